#pragma once
// The one entry to the yard planner: the planner building's window and the front page open
// it, a wild-monster raid closes it, a yard expansion refreshes it. The server flag
// "yp_version" chooses the classic window (1) or the template planner (2); 0 disables it.
#include <memory>

#include "shell/GameContext.hpp"

namespace qf {

class BasePlanner;
class Event;
class PLANNERPOPUP;

class PLANNER {
 public:
  PLANNER() = delete;
  static constexpr int TYPE = 10;  // the yard planner building
  static constexpr const char* k_DISABLED = ">Yard PLANNER has been disabled for this ENVIRONMENT";

  struct State {
    bool open = false;
    bool useOldPlanner = true;
    bool openedClassic = true;  // the kind the open window was opened as
    bool selected = false;
    std::shared_ptr<PLANNERPOPUP> mc;
    std::shared_ptr<BasePlanner> basePlanner;
  };
  static State& state() { return GameContext::current().service<State>(); }

  static bool& _open() { return state().open; }
  static bool& _useOldPlanner() { return state().useOldPlanner; }
  static bool& _selected() { return state().selected; }
  static const std::shared_ptr<PLANNERPOPUP>& _mc() { return state().mc; }
  // The template planner's controller, made on first use.
  static BasePlanner& basePlanner();
  static bool isOpen() { return _open(); }

  static void Show(Event* event = nullptr);
  static void Hide(Event* event = nullptr);
  // After a yard expansion: the classic window is built again at the new size.
  static void Update();
};

}  // namespace qf
