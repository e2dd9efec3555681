#pragma once
// The worker icons: a column at the right edge in build mode of the main yard (5 icons) and
// of the Ashdeep main yard (1), one per worker slot, with a job bubble under the pointer.
// A click jumps to the worker, or offers to hire one.
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class bubblepopupRight;

class UI_WORKERS {
 public:
  UI_WORKERS() = delete;
  static constexpr int kMainYardIcons = 5;
  static constexpr int _workerMCOffset = 45;
  // Icon frames and the tool badge's.
  static constexpr int kFrameIdle = 1, kFrameBusy = 2, kFrameHire = 3;
  static constexpr int kBadgePlain = 1, kBadgeBetter = 2;

  struct Worker {
    bool purchased = false;  // a worker exists in this slot
    bool active = false;     // the worker is busy
    std::string id;          // the slot's job id
    std::string message;     // the bubble text of a busy worker
    clips::LibraryClipPtr mc;
  };
  struct State {
    std::shared_ptr<Sprite> mc;  // the column
    std::vector<Worker> workers;
    int maxWorkers = 0;
    int popupID = -1;
    std::shared_ptr<bubblepopupRight> popup;
    int updates = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static std::shared_ptr<Sprite>& _mc() { return state().mc; }
  static std::vector<Worker>& _workers() { return state().workers; }
  static int _maxWorkers() { return state().maxWorkers; }
  static int _popupID() { return state().popupID; }

  static void Setup();
  // Icon i shows slot i of the worker queue.
  static void Update();
  static void Resize();
  static void Show();
  static void Hide();
  static void PopupShow(double x, double y, const std::string& text, int slot);
  static void PopupUpdate(const std::string& text);
  static void PopupHide();

  // The pointer and click handlers of icon i.
  static void over(int i);
  static void out(int i);
  static void click(int i);

 private:
  static void redraw();
};

}  // namespace qf
