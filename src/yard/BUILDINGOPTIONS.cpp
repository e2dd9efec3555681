/*
 * Keeps at most one options window up, tied to one building, with a screen blocker under it. Show
 * pushes the blocker and Hide pops it, each once per opening, because both return early when the
 * open flag already says the work is done.
 */
#include "ui/WindowShown.hpp"
#include "yard/BUILDINGOPTIONS.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "yard/BASE.hpp"

namespace qf {

// The pointer is matched against the live buildings before its id is read, so a removed building
// is never dereferenced. The id then rules out a new building that took the same address.
BFOUNDATION* BUILDINGOPTIONS::_building() {
  const State& s = state();
  if (!s.building) return nullptr;
  // Kept across yard loads: only a building still registered under the same id is it.
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b == s.building && b->_id == s.buildingId) return b;
  return nullptr;
}

void BUILDINGOPTIONS::Show(BFOUNDATION& building, const std::string& mode) {
  State& s = state();
  if (stillOpen(s._open, {s._do.get()})) return;
  GLOBAL::BlockerAdd();
  SOUNDS::Play("click1");
  BASE::BuildingDeselect();
  // Stored before the window is created, so the window can already ask _building() while it is
  // being made.
  s.building = &building;
  s.buildingId = building._id;
  s._open = true;
  s._do = BUILDINGOPTIONSPOPUP::create(mode);
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s._do);
  POPUPSETTINGS::AlignToCenter(*s._do);
  POPUPSETTINGS::ScaleUp(s._do);
}

bool BUILDINGOPTIONS::shown() { return openOnTheLayers(state()._open, state()._do.get()); }

void BUILDINGOPTIONS::Hide(Event*) {
  State& s = state();
  if (!s._open) return;
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  s._open = false;
  if (s._do) s._do->removeFromParent();
  s._do = nullptr;
}

}  // namespace qf
