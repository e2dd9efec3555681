#pragma once
// The modal popup queue, as far as the hub needs it so far: the idle prompts.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "ui/POPUPSETTINGS.hpp"

namespace qf {

class POPUPS {
 public:
  POPUPS() = delete;
  struct State {
    int afkCalls = 0;
    int timeoutCalls = 0;
    int noConnectionCalls = 0;
    int setupCalls = 0;
    int callbackGiftCalls = 0;
    std::vector<std::string> callbackRadud;
    std::map<std::string, std::vector<DisplayObjectPtr>> groups;  // queued windows by group
    DisplayObjectPtr open;                                          // the window shown now
    std::vector<std::pair<int, int>> workersBusy;                   // DisplayWorker: kind, type
    std::vector<std::string> pleaseBuy;                             // DisplayPleaseBuy reasons
    struct Pushed {
      DisplayObjectPtr mc;
      std::string sound, image;
    };
    std::vector<Pushed> pushed;  // every Push with its sound and header picture (kept, not played yet)
  };
  static State& state() { return GameContext::current().service<State>(); }
  // The invitation to get more Radud (its window comes with the store).
  static void DisplayPleaseBuy(const std::string& reason) { state().pleaseBuy.push_back(reason); }
  // Empties the queue groups; the login calls it before the first yard load.
  static void Setup() { ++state().setupCalls; }
  // The not-enough-Radud window; counted until the window exists.
  struct GetRadud {
    int shown = 0;
  };
  static void DisplayGetRadud() { ++GameContext::current().service<GetRadud>().shown; }
  // Page callbacks "callbackgift" and "callbackradud": a halted game asks the page to reload.
  static void CallbackGift(const std::string&) {
    ++state().callbackGiftCalls;
    if (GLOBAL::_halt()) GLOBAL::CallJS("reloadPage");
  }
  static void CallbackRadud(const std::string& text) {
    state().callbackRadud.push_back(text);
    if (GLOBAL::_halt()) GLOBAL::CallJS("reloadPage");
  }
  // The workers-busy window (kind 0: for a new building of the type).
  static void DisplayWorker(int kind, int type) { state().workersBusy.emplace_back(kind, type); }
  // The away prompt.
  static void AFK() {
    ++state().afkCalls;
    GLOBAL::_promptedAFK() = true;
  }
  // The time-out box: halts the game until the page reloads.
  static void Timeout() {
    ++state().timeoutCalls;
    GLOBAL::_halt() = true;
  }
  // The no-connection box: halts the game until the page reloads.
  static void NoConnection() {
    ++state().noConnectionCalls;
    GLOBAL::_halt() = true;
  }
  // Queues a window in a group ("now", "alerts", "gifts", "wait", "tip"); an immediate one
  // first closes the open window.
  static void Push(const DisplayObjectPtr& mc, const std::function<void()>& /*onShow*/ = {},
                   const value::Json& /*args*/ = nullptr, const std::string& sound = "",
                   const std::string& image = "", bool immediate = false, const std::string& group = "now") {
    state().pushed.push_back({mc, sound, image});
    if (immediate && state().open) {
      state().open->removeFromParent();
      state().open = nullptr;
    }
    state().groups[group].push_back(mc);
  }
  // Closes the open window (the queue's next window waits for the next Show).
  static void Next() {
    if (state().open) state().open->removeFromParent();
    state().open = nullptr;
  }
  // Shows the next window of the group on the top layer, centred and scaled up.
  static void Show(const std::string& group = "now") {
    auto& queue = state().groups[group];
    if (state().open || queue.empty()) return;
    DisplayObjectPtr mc = queue.front();
    queue.erase(queue.begin());
    state().open = mc;
    if (const auto& top = GLOBAL::_layerTop()) top->addChild(mc);
    POPUPSETTINGS::AlignToCenter(*mc);
    POPUPSETTINGS::ScaleUp(mc);
  }
};

}  // namespace qf
