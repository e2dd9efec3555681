// Moving a placed building to another spot, and selecting it by a press and release on its
// hit shape.
#include <exception>

#include "buildings/BFOUNDATION.hpp"
#include "pathing/PATHING.hpp"
#include "baseplanner/PLANNER.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/Console.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

void halt(const char* text) {
  LOGGER::Log("err", "BFOUNDATION.StartMove: " + Console::getStackTrace());
  GLOBAL::ErrorMessage(text);
}

bool dragged() { return MAP::camera().dragged; }

}  // namespace

void BFOUNDATION::StartMove() {
  try {
    // No save goes out while the building is in the air.
    BASE::_blockSave() = true;
    BASE::BuildingSelect(*this, true);
    GridCost(false);
    _moving = true;
    ensurePointerShapes();
    _mc->setMouseEnabled(false);
    const auto& ground = MAP::_GROUND();
    if (!PLANNER::_open()) {
      if (!_listeners.follow)
        _listeners.follow = _mc->addEventListener(
            events::kEnterFrame, throughHandle([](BFOUNDATION& b, Event& e) { b.FollowMouseB(&e); }));
      if (ground && !_listeners.moveRelease)
        _listeners.moveRelease = ground->addEventListener(
            events::kMouseUp, throughHandle([](BFOUNDATION& b, Event& e) { b.StopMove(e); }));
      _mcHit->setMouseEnabled(false);
      BASE::ShowFootprints();
    }
    _oldPosition = {x, y};
    // The building keeps the point where it was taken while it follows the pointer.
    if (ground) _mouseOffset = {ground->mouseX() - x, ground->mouseY() - y};
  } catch (const std::exception&) {
    halt("BFOUNDATION.StartMove");
  }
}

void BFOUNDATION::StopMove(Event&) {
  // The release of the press that started the move is passed over.
  if (_mouseClicked) {
    _mouseClicked = false;
    if (!dragged()) {
      if (_listeners.moveRelease)
        if (const auto& ground = MAP::_GROUND()) ground->removeEventListener(_listeners.moveRelease);
      _listeners.moveRelease = {};
      _mc->setMouseEnabled(true);
      StopMoveB();
    }
  }
  _mouseClicked = true;
}

void BFOUNDATION::StopMoveB() {
  if (_moving) {
    try {
      _moving = false;
      ensurePointerShapes();
      if (!BASE::BuildBlockers(*this, _class == "decoration").empty()) {
        for (const DisplayObjectPtr& d : {DisplayObjectPtr(_mc), DisplayObjectPtr(_mcBase), DisplayObjectPtr(_mcFootprint)})
          d->setPosition(_oldPosition.x, _oldPosition.y);
        SOUNDS::Play("error1");
      } else {
        SOUNDS::Play("buildingplace");
      }
      _position = {x, y};
      _mc->setMouseEnabled(false);
      _mcHit->setMouseEnabled(true);
      stopFollowingMouse();
      if (_listeners.moveRelease)
        if (const auto& ground = MAP::_GROUND()) ground->removeEventListener(_listeners.moveRelease);
      _listeners.moveRelease = {};
      GridCost(true);
      PATHING::ResetCosts();
      BASE::BuildingDeselect();
      BASE::HideFootprints();
      BASE::_blockSave() = false;
      BASE::Save();
      updateRasterData();
    } catch (const std::exception&) {
      halt("BFOUNDATION.StartMove 2");
    }
  }
  onMove();
}

// --- selection ---

void BFOUNDATION::Mousedown(Event& event) {
  if (_placing) return;
  MAP::Click(&event);
  _mouseClicked = true;
}

void BFOUNDATION::Mouseup(Event&) {
  if (!_mouseClicked) return;
  _mouseClicked = false;
  if (!dragged()) Click();
}

void BFOUNDATION::Click(Event*) {
  const int stage = TUTORIAL::_stage();
  if (!value::truthy(GLOBAL::_openBase()) && !(stage >= 2 && stage != 90)) return;
  Description();
  if (dragged()) return;
  const std::string& mode = GLOBAL::mode();
  const bool running = _countdownBuild.Get() > 0 || _countdownUpgrade.Get() > 0 || _countdownFortify.Get() > 0;
  // Gifts and taunts go to the selection in every mode: it selects them for their sender.
  if (mode == "build" || (mode == "help" && running) || _class == "taunt" || _class == "gift")
    BASE::BuildingSelect(*this);
}

}  // namespace qf
