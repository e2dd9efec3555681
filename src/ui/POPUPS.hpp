#pragma once
// The modal popup queue: one queued window at a time over the dim background on the top
// layer, in five named groups; and the free-standing popups kept aligned beside it.
#include <concepts>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/value.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/event.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"

namespace qf {

// What runs when a queued window is shown: a function of none to four values, called with
// the values of the entry's argument list.
class PopupShowFunction {
 public:
  using Json = value::Json;
  using Values = std::vector<Json>;

  PopupShowFunction() = default;
  PopupShowFunction(std::nullptr_t) {}  // NOLINT: reads like an absent function
  template <class F>
    requires(!std::same_as<std::decay_t<F>, PopupShowFunction>)
  PopupShowFunction(F f) {  // NOLINT: callers hand lambdas as they are
    if constexpr (requires { f == nullptr; }) {
      if (f == nullptr) return;
    }
    fn_ = wrap(std::move(f));
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(const Values& values) const { fn_(values); }

 private:
  static const Json& at(const Values& v, std::size_t i) {
    static const Json none;
    return i < v.size() ? v[i] : none;
  }
  template <class F>
  static std::function<void(const Values&)> wrap(F f) {
    using J = const Json&;
    if constexpr (std::invocable<F>)
      return [f = std::move(f)](const Values&) { f(); };
    else if constexpr (std::invocable<F, J>)
      return [f = std::move(f)](const Values& v) { f(at(v, 0)); };
    else if constexpr (std::invocable<F, J, J>)
      return [f = std::move(f)](const Values& v) { f(at(v, 0), at(v, 1)); };
    else if constexpr (std::invocable<F, J, J, J>)
      return [f = std::move(f)](const Values& v) { f(at(v, 0), at(v, 1), at(v, 2)); };
    else {
      static_assert(std::invocable<F, J, J, J, J>, "a show function takes up to four values");
      return [f = std::move(f)](const Values& v) { f(at(v, 0), at(v, 1), at(v, 2), at(v, 3)); };
    }
  }
  std::function<void(const Values&)> fn_;
};

// One queued popup: the window, what runs on showing and with what, its sound and picture.
struct PopupEntry {
  DisplayObjectPtr window;
  PopupShowFunction onShow;
  value::Json args;  // null: no arguments; else one to four values (a list, or one value)
  std::string sound, image;
};

class POPUPS {
 public:
  POPUPS() = delete;
  static constexpr int k_TOP_LEFT = 1;
  static constexpr int k_CENTER = 2;
  static constexpr const char* kGroups[] = {"now", "alerts", "gifts", "wait", "tip"};

  // Empties the five groups and clears _open (after login and at every yard load); forgets the
  // shown window and its dim background once the player no longer sees it, and the blockers no
  // drawn window stands above.
  static void Setup();
  // Queues a window; onShow runs when it is shown, with the values of args.
  static void Push(const DisplayObjectPtr& window, PopupShowFunction onShow = {}, value::Json args = nullptr,
                   const std::string& sound = "", const std::string& image = "", bool immediate = false,
                   const std::string& group = "now");
  // Shows the head of a group when nothing is open.
  static void Show(const std::string& group = "now");
  // The close action of every queued window: closes it and moves the queue on.
  static void Next(Event* event = nullptr);
  static int QueueCount(const std::string& group = "now");
  static bool hasPopupsOpen();
  static bool Done() { return !_open(); }

  static void AddBG();
  static void RemoveBG(const DisplayObjectPtr& clip = nullptr);

  static void Add(const DisplayObjectPtr& object, int align = 0);
  static void Remove(const DisplayObjectPtr& object = nullptr);
  static void assignAlignToUpperLeft(const DisplayObjectPtr& object);
  static void assignAlignToCenter(const DisplayObjectPtr& object);

  // Inner steps.
  static void Hide();
  static void HideB();
  static void NextDelayed(int ms = 200);
  static void TimerDone(Event* event = nullptr);

  static bool& _open() { return queue()._open; }
  static const std::string& _lastGroup() { return queue()._lastGroup; }
  // The queued window on screen (null when none), and the dim background.
  static const DisplayObjectPtr& currentWindow() { return queue().current; }
  static const DisplayObjectPtr& background() { return queue().background; }
  // The windows waiting in a group, head first.
  static std::vector<DisplayObjectPtr> queuedWindows(const std::string& group = "now");

  // A window that stands outside the queue and waits for the player's answer (the portal
  // raid's warning): while it is on the stage the queue shows none of its windows, so no dim
  // background of the queue covers it; the queue goes on once it has left the stage.
  static void StandAside(const DisplayObjectPtr& window);
  static bool standingWindowOpen();

  // A background of its own (a halting window's) in the one background slot.
  static void takeBackgroundSlot(const DisplayObjectPtr& background);

  // ---- the ready-made windows and page dialogs (POPUPS_canned.cpp) ----
  // The not-enough-Radud window, queued or only built.
  static void DisplayGetRadud(Event* event = nullptr);
  static std::shared_ptr<clips::LibraryClip> GetRadudPopup();
  // All workers busy: action 0 build (target: the type), 1 upgrade, 2 pick, 3 fortify
  // (target: the building's id).
  static void DisplayWorker(int action, int target);
  // The get-more-Radud invitation; the same text for every reason.
  static void DisplayPleaseBuy(const std::string& key);
  // A window filled by the caller: texts already looked up, a literal button label.
  static void DisplayGeneric(const std::string& title, const std::string& body, const std::string& buttonLabel,
                             const std::string& image, std::function<void()> action);
  // A dialogue with a portrait whose bottom-left corner goes to imageOffset.
  static std::shared_ptr<clips::LibraryClip> DisplayDialogue(const std::string& title, const std::string& message,
                                                             const std::string& button, const std::string& image,
                                                             Point imageOffset, std::function<void()> action);
  static void DisplayRate();
  static void Gift(bool showingamepopup = false);
  static void Invite(bool showingamepopup = false);
  // The idle prompt, at most once a run and only past the tutorial.
  static void AFK();
  static void DisplayGiftSelect(Event* event = nullptr);
  static void DisplayInviteSelect(Event* event = nullptr);
  static void DisplaySR(Event* event = nullptr);
  static void DisplayWelcome(Event* event = nullptr);
  // The halting windows: the game stops until the page reloads.
  static void NoConnection();
  static void Timeout();
  // Page callbacks "callbackgift" and "callbackradud".
  static void CallbackGift(const std::string& result);
  static void CallbackRadud(const std::string& json);

 private:
  struct Queue {
    std::map<std::string, std::deque<PopupEntry>> groups;
    std::string _lastGroup = "alerts";
    bool _open = false;
    DisplayObjectPtr current, background;
    std::vector<TimerHandle> pending;  // armed delayed steps; the first to expire acts
    struct Aligned {
      std::weak_ptr<DisplayObject> object;
      ListenerId listener;
    };
    std::vector<Aligned> alignments;
    std::vector<std::weak_ptr<DisplayObject>> standing;  // windows the queue waits for
    Queue();
    ~Queue();
  };
  static Queue& queue() { return GameContext::current().service<Queue>(); }
  static void showEntry(PopupEntry entry);
  static void refuse(const PopupEntry& entry);
  static void waitStep();
  static void cancelPending();
  static void placePicture(const DisplayObjectPtr& window, const std::string& image);
  static void keepAligned(const DisplayObjectPtr& object, bool centre);
  static void stopAligning(const DisplayObject& object);
  static void prefetch(const std::string& image);
};

}  // namespace qf
