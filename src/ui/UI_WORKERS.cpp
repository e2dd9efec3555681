/*
 * Draws the worker column from the worker queue and turns pointer events into job bubbles, jumps
 * or hire offers. Setup throws the old column away and builds new icons; Update then copies queue
 * slot i into icon i and redraws only if a hired or busy flag changed. Everything lives in one
 * State per game context, and the icon handlers carry just an index into it.
 */
#include "ui/UI_WORKERS.hpp"

#include <cmath>

#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "ui/UI2.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/bubblepopup.hpp"
#include "ui/hud_pictures.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

namespace {

// Show leaves the column hidden until the tutorial reaches this stage.
constexpr int kVisibleFromStage = 192;

clips::LibraryClipPtr makeIcon(int i) {
  auto icon = uiLibrary().create(GLOBAL::AshdeepMode() ? "icon_worker_ashdeep" : "icon_worker");
  // Icons stand 45 apart from y 20, so icon 2 is at y 110.
  icon->setY(20 + UI_WORKERS::_workerMCOffset * i);
  icon->setButtonMode(true);
  icon->setUseHandCursor(true);
  icon->setMouseChildren(false);
  icon->addEventListener(events::kClick, [i](Event&) { UI_WORKERS::click(i); });
  icon->addEventListener(events::kMouseOver, [i](Event&) { UI_WORKERS::over(i); });
  icon->addEventListener(events::kMouseOut, [i](Event&) { UI_WORKERS::out(i); });
  hud::fillSlots(*icon);
  return icon;
}

// Handlers keep an index and not an icon, so it is checked against the present list, which Setup
// may have emptied or shortened.
bool validIcon(int i) { return i >= 0 && static_cast<std::size_t>(i) < UI_WORKERS::_workers().size(); }

}  // namespace

void UI_WORKERS::Setup() {
  State& s = state();
  // The bubble sits on the UI layer, not in the column, so removing the column would leave it
  // behind.
  PopupHide();
  if (s.mc) s.mc->removeFromParent();
  s.mc = std::make_shared<Sprite>();
  s.workers.clear();
  s.maxWorkers = 0;
  s.popupID = -1;
  // Outside build mode the column stays empty and is not added to a layer.
  if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD) {
    s.maxWorkers = BASE::isMainYard() ? kMainYardIcons : 1;
    for (int i = 0; i < s.maxWorkers; ++i) {
      Worker w;
      w.mc = makeIcon(i);
      s.mc->addChild(w.mc);
      s.workers.push_back(std::move(w));
    }
    if (const auto& layer = GLOBAL::_layerUI()) layer->addChild(s.mc);
    redraw();  // every icon starts on the hire frame until its slot is seen
  }
  Update();
  if (!UI2::_showBottom()) Hide();
}

void UI_WORKERS::Update() {
  State& s = state();
  ++s.updates;
  const std::vector<WorkerSlot>& stack = QUEUE::_stack();
  bool changed = false;
  // Stops at the shorter of the two lists; icons beyond the queue keep the hire frame and offer a
  // worker.
  for (std::size_t i = 0; i < s.workers.size() && i < stack.size(); ++i) {
    Worker& w = s.workers[i];
    const WorkerSlot& slot = stack[i];
    w.id = slot.id.value_or("");
    w.message = "<b>" + slot.title + "</b> " + slot.message;
    if (!w.purchased) {
      w.purchased = true;  // a hired icon never goes back to the hire frame
      changed = true;
    }
    if (w.active != slot.active) {
      w.active = slot.active;
      changed = true;
    }
    // Keeps an open bubble's text current while its worker is busy. popupID survives PopupHide,
    // but PopupUpdate does nothing without a popup.
    if (w.active && s.popupID == static_cast<int>(i)) PopupUpdate(w.message);
  }
  if (changed) redraw();
  Resize();
}

void UI_WORKERS::redraw() {
  const bool betterTools = STORE::owns("BST");
  for (Worker& w : state().workers) {
    if (w.purchased) {
      w.mc->gotoAndStop(w.active ? kFrameBusy : kFrameIdle);
      w.mc->child<clips::LibraryClip>("mcIcon")->gotoAndStop(betterTools ? kBadgeBetter : kBadgePlain);
    } else {
      w.mc->gotoAndStop(kFrameHire);
      w.mc->child<TextField>("label_txt")->setHtmlText("<b>" + KEYS::Get("ui_worker_hireicon") + "</b>");
    }
  }
}

void UI_WORKERS::Resize() {
  const auto& column = state().mc;
  if (!column) return;
  const Rect& screen = GLOBAL::_SCREEN();
  column->setX(screen.x + screen.width - _workerMCOffset);
  // The column moves down for what is shown above it: the monster bar and two timers give 50 + 20
  // + 60 = 130 on a screen starting at y 0.
  double y = screen.y + 50;
  if (UI2::wildMonsterBarShown()) y += 20;
  y += 30 * UI2::TimersVisible();
  column->setY(y);
}

void UI_WORKERS::Show() {
  if (const auto& column = state().mc) column->setVisible(TUTORIAL::_stage() >= kVisibleFromStage);
}

void UI_WORKERS::Hide() {
  if (const auto& column = state().mc) column->setVisible(false);
}

void UI_WORKERS::PopupShow(double x, double y, const std::string& text, int slot) {
  // Removing the earlier bubble first keeps at most one on the layer.
  PopupHide();
  State& s = state();
  s.popupID = slot;
  s.popup = bubblepopupRight::create();
  s.popup->Setup(x, y, text);
  s.popup->Nudge("left");
  if (const auto& layer = GLOBAL::_layerUI()) layer->addChild(s.popup);
}

void UI_WORKERS::PopupUpdate(const std::string& text) {
  if (const auto& popup = state().popup) popup->Update(text);
}

void UI_WORKERS::PopupHide() {
  State& s = state();
  if (s.popup) s.popup->removeFromParent();
  s.popup = nullptr;
}

void UI_WORKERS::over(int i) {
  if (!validIcon(i)) return;
  const State& s = state();
  const Worker& w = s.workers[static_cast<std::size_t>(i)];
  const std::string text =
      w.purchased ? (w.active ? w.message : KEYS::Get("ui_worker_idle")) : KEYS::Get("ui_worker_hire");
  // The bubble stands 5 left of the column; with the column at y 50, icon 2 gives 50 + 45 + 90 =
  // 185.
  PopupShow(std::trunc(s.mc->x() - 5), std::trunc(s.mc->y() + _workerMCOffset + _workerMCOffset * i), text, i);
}

void UI_WORKERS::out(int) { PopupHide(); }

// A hired icon jumps to its worker; any other opens the store on the BEW item.
void UI_WORKERS::click(int i) {
  if (!validIcon(i)) return;
  if (state().workers[static_cast<std::size_t>(i)].purchased)
    QUEUE::JumpToWorker(i);
  else
    STORE::ShowB(1, 0, {"BEW"});
}

}  // namespace qf
