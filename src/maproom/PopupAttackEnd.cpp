/*
 * Builds the window shown after an attack and decides where the player goes next. Create picks the
 * texts from the result and the current map, then leaves the button disabled while a frame
 * listener waits for the last save. Once that is settled the button comes alive, and a click runs
 * Action, which moves the popup queue on and opens the map or loads a yard. The choice of texts
 * and of destination both read the global game mode at the time they run, not a copy taken when
 * the attack began.
 */
#include "maproom/PopupAttackEnd.hpp"

#include <functional>
#include <memory>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

void PopupAttackEnd::LoadHome() {
  // A load mode that differs from the mode marks an attack in the realm. Without the descent
  // passed, even such an attack leads to the main home yard, whose type depends on whether the
  // third map is in use.
  const bool realmAttack = GLOBAL::_loadmode() != GLOBAL::mode();
  if (realmAttack && MAPROOM_DESCENT::DescentPassed())
    BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD);
  else
    BASE::LoadBase("", 0, 0, "build", false,
                   MapRoomManager::instance().isInMapRoom3() ? EnumYardType::PLAYER : EnumYardType::MAIN_YARD);
}

void PopupAttackEnd::Show(bool victory) {
  auto window = popup_attackend::Create(victory);
  window->child<frame>("mcFrame")->Setup(false);
  POPUPS::Push(window);
}

// --- popup_attackend ---

std::pair<std::string, std::string> popup_attackend::textKeys(bool success) {
  // The title depends on the result alone; the branches below choose only the message. Their order
  // matters: the second map is tested first, so the realm's texts are used only outside it. A lost
  // attack on a wild yard there, outside the realm, gives popup_attackended_title with
  // popup_attackended_failedWMTH.
  const std::string title = success ? "newmap_destroyed" : "popup_attackended_title";
  const bool wild = GLOBAL::mode() == "wmattack";
  auto pick = [&](const char* won, const char* lost) { return std::make_pair(title, std::string(success ? won : lost)); };
  if (MapRoomManager::instance().isInMapRoom2()) {
    if (wild) return pick("newmap_des_wm2", "popup_attackended_failedWMYard");
    if (BASE::isOutpost()) return pick("newmap_des_pl1", "popup_attackended_failedOutpost");
    return pick("newmap_des_pl1", "");
  }
  if (wild && BASE::isAshdeepMainYardOrOutpost()) {
    if (MAPROOM_DESCENT::InDescent()) return pick("descent_newmap_des_wm2", "descent_popup_attackended_failedWMTH");
    return pick("ash_newmap_des_wm2", "ash_popup_attackended_failedWMTH");
  }
  if (wild) return pick("newmap_des_wm2", "popup_attackended_failedWMTH");
  return pick("newmap_des_pl2", "");
}

std::shared_ptr<popup_attackend> popup_attackend::Create(bool success) {
  clips::ClipLibrary& lib = uiLibrary();
  // The art is bound to this class once; later windows reuse the binding.
  if (!lib.bound(kArt)) lib.bind<popup_attackend>(kArt);
  auto window = lib.create<popup_attackend>(kArt);
  window->_success = success;
  const auto [title, message] = textKeys(success);
  window->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get(title)));
  // An empty key means there is no message, as after a lost attack on a player, so the lookup is
  // skipped and the field is blanked.
  window->child<TextField>("tMessage")->setHtmlText(message.empty() ? "" : KEYS::Get(message));
  window->child<TextField>("tProcessing")->setHtmlText(KEYS::Get("please_wait"));
  auto button = window->bAction();
  button->Enabled(false);
  const bool home = !MapRoomManager::instance().isInMapRoom2() || BASE::isAshdeepMainYardOrOutpost();
  button->SetupKey(home ? "btn_returnhome" : "btn_openmap");
  std::weak_ptr<popup_attackend> weak = window;
  button->addEventListener(events::kClick, [weak](Event&) {
    // The click also checks ready_, so Action depends on the settled save itself and not only on
    // the button's disabled state.
    if (auto w = weak.lock(); w && w->ready_) w->Action();
  });
  window->startSaveWait();
  return window;
}

std::shared_ptr<Button> popup_attackend::bAction() const { return child<Button>("bAction"); }

ListenerId whenSaveSettled(DisplayObject& window, std::function<void()> settled) {
  // The id is known only after addEventListener returns, yet the closure needs it to remove
  // itself. Both share this heap cell, which is filled before a later frame reads it.
  auto listener = std::make_shared<ListenerId>();
  std::weak_ptr<DisplayObject> weak = window.shared_from_this();
  *listener = window.addEventListener(events::kEnterFrame, [weak, listener, settled = std::move(settled)](Event&) {
    if (!BASE::saveSettled()) return;
    const auto w = weak.lock();
    if (!w) return;
    // Removing the listener ends this closure: what runs after lives on the stack.
    const std::function<void()> run = settled;
    // Removed before the callback runs, so settled is called once even if it throws or starts
    // another wait on the same window.
    w->removeEventListener(*listener);
    run();
  });
  return *listener;
}

// Frame by frame until no save is outstanding; then the button responds.
void popup_attackend::startSaveWait() {
  std::weak_ptr<popup_attackend> weak = std::static_pointer_cast<popup_attackend>(shared_from_this());
  whenSaveSettled(*this, [weak] {
    const auto w = weak.lock();
    if (!w) return;
    w->ready_ = true;
    w->bAction()->Enabled(true);
    w->child<TextField>("tProcessing")->setHtmlText("");
  });
}

void popup_attackend::Action() {
  // Moving the queue on may release the last other reference to this window, and _success is still
  // read afterwards.
  const std::shared_ptr<popup_attackend> keep = std::static_pointer_cast<popup_attackend>(shared_from_this());
  // The queue moves on first: a yard load starts its catch-up at once, and the queue does not
  // move during a catch-up.
  POPUPS::Next();
  if (MapRoomManager::instance().isInMapRoom2()) {
    MapRoom::showEnemyWait() = true;
    // Only a win marks the cell. The cast gives null when there is no current cell or it is of
    // another type, and the mark is then skipped.
    if (_success)
      if (auto* cell = dynamic_cast<MapRoomCell*>(GLOBAL::_currentCell().get())) cell->destroyed(1);
    MapRoomManager::instance().Show();
  } else if (GLOBAL::_loadmode() == GLOBAL::mode()) {
    // Equal modes mean the attack was not in the realm, so the way leads to the main yard.
    BASE::LoadBase("", 0, 0, "build", false, static_cast<int>(EnumYardType::MAIN_YARD));
  } else if (MAPROOM_DESCENT::_inDescent()) {
    // Still the descent's attack even once its last base has fallen: home to the main yard.
    MAPROOM_DESCENT::ExitDescent();
    BASE::LoadBase("", 0, 0, "build", false, static_cast<int>(EnumYardType::MAIN_YARD));
  } else {
    BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, static_cast<int>(EnumYardType::ASHDEEP_YARD));
  }
}

}  // namespace qf
