/*
 * Opens, closes and rebuilds the yard planner, keeping one shared state for its two kinds of
 * window. Show() picks the kind from the server flag and records it, and Hide() closes by that
 * record. The input blocker is added on opening and removed on closing, so the two must stay
 * paired through the open flag.
 */
#include "baseplanner/PLANNER.hpp"

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/PLANNERPOPUP.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "store/STORE.hpp"
#include "ui/WindowShown.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// "yp_version": 0 disables the planner, 1 and 2 choose it; anything else keeps the choice.
enum class Choice { Disabled, Keep, Classic, Templates };

// Without usable flags the previous choice stands, which is the classic window at first.
Choice plannerChoice() {
  const value::Json& flags = GLOBAL::_flags();
  if (!flags.is_object()) return Choice::Keep;
  auto it = flags.find("yp_version");
  if (it == flags.end() || !it->is_number()) return Choice::Keep;
  const double v = it->get<double>();
  if (v == 0) return Choice::Disabled;
  if (v == 1) return Choice::Classic;
  if (v == 2) return Choice::Templates;
  return Choice::Keep;
}

}  // namespace

BasePlanner& PLANNER::basePlanner() {
  std::shared_ptr<BasePlanner>& p = state().basePlanner;
  if (!p) p = std::make_shared<BasePlanner>();
  return *p;
}

void PLANNER::Show(Event*) {
  if (BFOUNDATION* b = GLOBAL::_selectedBuilding()) b->StopMoveB();
  if (BFOUNDATION* b = GLOBAL::_newBuilding()) b->Cancel();
  BASE::BuildingDeselect();
  _selected() = false;

  switch (plannerChoice()) {
    case Choice::Disabled:
      // Returns before the open state is touched, so a planner already open stays open.
      GLOBAL::Message(k_DISABLED);
      return;
    case Choice::Classic: _useOldPlanner() = true; break;
    case Choice::Templates: _useOldPlanner() = false; break;
    case Choice::Keep: break;
  }
  State& s = state();
  // The template planner draws no window of this class to look for.
  if (s.openedClassic) stillOpen(s.open, {s.mc.get()});
  if (s.open) return;
  s.open = true;
  // useOldPlanner can change with a later flag while the window is up, so Hide() and Update() rely
  // on this copy.
  s.openedClassic = s.useOldPlanner;
  SOUNDS::Play("click1");
  BASE::BuildingDeselect();
  GLOBAL::BlockerAdd();
  if (s.openedClassic) {
    if (GLOBAL::isFullScreen()) GLOBAL::goFullScreen();
    s.mc = PLANNERPOPUP::create();
    if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.mc);
  } else {
    basePlanner().setup();
  }
}

void PLANNER::Hide(Event*) {
  State& s = state();
  if (s.open) GLOBAL::BlockerRemove();
  if (BFOUNDATION* b = GLOBAL::_selectedBuilding(); b && b->_class != "mushroom") b->StopMoveB();
  if (BFOUNDATION* b = GLOBAL::_newBuilding()) b->Cancel();
  BASE::BuildingDeselect();
  // The building clean-up above runs even with no planner open; only the closing itself depends on
  // it.
  if (!s.open) return;
  SOUNDS::Play("close");
  s.open = false;
  if (s.openedClassic) {
    // Moving the pointer out empties the state before the window is taken down.
    if (std::shared_ptr<PLANNERPOPUP> mc = std::move(s.mc)) {
      mc->Remove();
      mc->removeFromParent();
    }
  } else if (s.basePlanner) {
    s.basePlanner->hide();
  }
}

// Show() reads the flag again, so the reopened planner may be of the other kind, or stay closed if
// it is now disabled. A rebuilt classic window starts at its default zoom and position.
void PLANNER::Update() {
  if (!_open() || !state().openedClassic) return;
  STORE::Hide();
  Hide();
  Show();
}

}  // namespace qf
