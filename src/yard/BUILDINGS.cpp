/*
 * Runs the build menu as a single window over a blocker. Show cancels an unfinished placement,
 * makes the menu if none stands and opens the information page of a preset type. Hide takes the
 * menu down but leaves group, sub-group and page alone, so the next opening finds them; a full
 * Reset puts them back to 1, 0 and 0.
 */
#include "yard/BUILDINGS.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/WindowShown.hpp"
#include "yard/BASE.hpp"

namespace qf {

void BUILDINGS::Show(Event*) {
  if (MapRoomManager::instance().isInMapRoom3() && !BASE::isMainYardOrAshdeepMainYard()) return;
  GLOBAL::BlockerAdd();
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD) return;
  if (BFOUNDATION* placing = GLOBAL::_newBuilding()) {
    placing->Cancel();
    GLOBAL::_newBuilding() = nullptr;
  }
  State& s = state();
  // A menu open when the yard loaded went with the old yard's layers: it opens anew rather than
  // leave the blocker just pushed over no menu.
  if (s._open && !stillOpen(s._open, {s._mc.get()})) s._mc = nullptr;
  if (!s._open) {
    SOUNDS::Play("click1");
    BASE::BuildingDeselect();
    s._open = true;
    s._mc = BUILDINGSPOPUP::create();
    if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s._mc);
    s._mc->Center();
    s._mc->ScaleUp();
  }
  // Runs for a menu that was already open too, so Show with a preset type turns the standing menu
  // to that type's page.
  if (s._buildingID > 0 && s._mc) s._mc->ShowInfo(s._buildingID);
}

bool BUILDINGS::shown() {
  State& s = state();
  if (s._open && !openOnTheLayers(s._open, s._mc.get())) s._mc = nullptr;
  return s._open;
}

void BUILDINGS::Hide(Event*) {
  GLOBAL::BlockerRemove();
  State& s = state();
  if (!s._open) return;
  SOUNDS::Play("close");
  s._open = false;
  if (s._mc) {
    s._mc->HideInfo();
    s._mc->removeFromParent();
  }
  s._mc = nullptr;
}

void BUILDINGS::Reset(bool full) {
  State& s = state();
  if (full) {
    s._menuA = 1;
    s._menuB = 0;
    s._page = 0;
  }
  s._buildingID = 0;
  Hide();
}

}  // namespace qf
