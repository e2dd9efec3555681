// The chamber's window: opened over a blocker when there is a champion to freeze or thaw.
#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/CHAMPIONCHAMBER.hpp"
#include "monsters/CREATURES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/WindowShown.hpp"
#include "windows/CHAMPIONCHAMBERPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf {

CHAMPIONCHAMBER::Window& CHAMPIONCHAMBER::window() { return GameContext::current().service<Window>(); }

void CHAMPIONCHAMBER::Show() {
  const CHAMPIONCHAMBER* chamber = yardChamber();
  const bool frozen = chamber && !chamber->_frozen.empty();
  if (!CREATURES::_guardian() && !frozen) {
    GLOBAL::Message(KEYS::Get("msg_chamber_nochamp"));
    return;
  }
  // A normal champion missing from the yard comes back into the cage first.
  if (!CREATURES::_guardian()) CHAMPIONCAGE::SpawnAllGuardians();
  if (stillOpen(_open(), {_popup().get()})) return;
  _open() = true;
  GLOBAL::BlockerAdd();
  _popup() = CHAMPIONCHAMBERPOPUP::create();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(_popup());
  _popup()->Center();
  _popup()->ScaleUp();
}

void CHAMPIONCHAMBER::Hide(Event*) {
  if (!_open()) return;
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  BASE::BuildingDeselect();
  if (_popup()) _popup()->removeFromParent();
  _popup() = nullptr;
  _open() = false;
}

}  // namespace qf
