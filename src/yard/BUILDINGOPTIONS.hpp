#pragma once
// Opens and closes the building options window for one building, and remembers which
// building it is about (also after the window closes).
#include <cstdint>
#include <memory>
#include <string>

#include "shell/GameContext.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"

namespace qf {

class BFOUNDATION;
class Event;

class BUILDINGOPTIONS {
 public:
  BUILDINGOPTIONS() = delete;
  struct State {
    std::shared_ptr<BUILDINGOPTIONSPOPUP> _do;
    BFOUNDATION* building = nullptr;  // read through _building(): it may be gone
    std::uint32_t buildingId = 0;
    bool _open = false;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static const std::shared_ptr<BUILDINGOPTIONSPOPUP>& _do() { return state()._do; }
  static bool _open() { return state()._open; }
  // Open, and its window still on the current screen layers: a yard load that took the window
  // away clears the flag.
  static bool shown();
  // The building the window is about; none once that building has left the yard.
  static BFOUNDATION* _building();

  static void Show(BFOUNDATION& building, const std::string& mode = "info");
  static void Hide(Event* event = nullptr);
};

}  // namespace qf
