/*
 * Runs the one window that asks the player to confirm the move to the hex map. Show dresses it for
 * the offered or the forced form, attaches the click listeners and pushes it on the popup queue;
 * Hide detaches them and moves the queue on. Confirm goes through Hide and then starts the account
 * upgrade in MapRoomManager. The window lives in a service of the current game context, so later
 * calls reuse the same object.
 */
#include "maproom_manager/MapRoom3ConfirmMigrationPopup.hpp"

#include "maproom_manager/MapRoomManager.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {

namespace {

struct MigrationPopupState {
  std::shared_ptr<MapRoom3ConfirmMigrationPopup> window;
};
MigrationPopupState& migrationPopupState() { return GameContext::current().service<MigrationPopupState>(); }

// "maproom2" given and neither 0 nor empty: the server keeps the player off the hex map.
bool hexMapHeldBack() {
  const value::Json& flags = GLOBAL::_flags();
  if (!flags.is_object() || !flags.contains("maproom2")) return false;
  const value::Json& flag = flags["maproom2"];
  return !flag.is_null() && !value::looseEqualsZero(flag);
}

}  // namespace

std::shared_ptr<MapRoom3ConfirmMigrationPopup> MapRoom3ConfirmMigrationPopup::window() {
  MigrationPopupState& s = migrationPopupState();
  if (!s.window) {
    clips::ClipLibrary& lib = uiLibrary();
    // The class must be tied to the art name before create, which makes the clip from that name;
    // the check keeps a later creation from binding twice.
    if (!lib.bound(kArt)) lib.bind<MapRoom3ConfirmMigrationPopup>(kArt);
    s.window = lib.create<MapRoom3ConfirmMigrationPopup>(kArt);
  }
  return s.window;
}

MapRoom3ConfirmMigrationPopup& MapRoom3ConfirmMigrationPopup::instance() { return *window(); }

std::shared_ptr<Button> MapRoom3ConfirmMigrationPopup::btnJuice() const { return child<Button>("btnJuice"); }
std::shared_ptr<Button> MapRoom3ConfirmMigrationPopup::btnCancel() const { return child<Button>("btnCancel"); }

void MapRoom3ConfirmMigrationPopup::Show(bool forced) {
  // A repeated call must stop here: running on would attach a second pair of listeners and
  // overwrite the stored ids, leaving Hide unable to remove the first pair.
  if (m_IsShowing || hexMapHeldBack()) return;
  forced_ = forced;
  child<TextField>("tfTitle")->setHtmlText(boldMarkup(KEYS::Get("nwm_confirm_title")));
  child<TextField>("tfBody")->setHtmlText(KEYS::Get(forced ? "nwm_confirm_force" : "nwm_confirm"));
  const std::shared_ptr<Button> confirm = btnJuice();
  confirm->SetupKey(forced ? "btn_ok" : "btn_joinnow");
  confirm->Highlight(!forced);
  btnCancel()->SetupKey("btn_cancel");
  btnCancel()->setVisible(!forced);
  // With cancel hidden, the button is centred on x = 0: a width of 120 gives x = -60.
  if (forced) confirm->setX(-confirm->width() / 2);
  // The forced form's frame has no close button.
  if (auto f = child<frame>("mcFrame")) {
    f->Clear();
    f->Setup(!forced);
  }

  // The listeners hold a weak pointer because the window's own buttons keep them; a shared one
  // would make a cycle and the window would never be freed.
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<MapRoom3ConfirmMigrationPopup>(weak.lock()); };
  confirmListener_ = confirm->addEventListener(events::kClick, [self](Event&) {
    if (auto p = self()) p->Confirm();
  });
  cancelListener_ = btnCancel()->addEventListener(events::kClick, [self](Event&) {
    if (auto p = self()) p->Hide();
  });
  POPUPS::Push(shared_from_this());
  m_IsShowing = true;
}

void MapRoom3ConfirmMigrationPopup::Confirm() {
  // The window leaves the queue before the upgrade puts up its wait message, and its confirm
  // listener is gone before the request starts.
  Hide();
  MapRoomManager::instance().UpgradeToMapRoom3();
}

void MapRoom3ConfirmMigrationPopup::Hide() {
  if (confirmListener_) btnJuice()->removeEventListener(confirmListener_);
  if (cancelListener_) btnCancel()->removeEventListener(cancelListener_);
  confirmListener_ = cancelListener_ = ListenerId{};
  SOUNDS::Play("close");
  POPUPS::Next();
  m_IsShowing = false;
}

void MapRoom3ConfirmMigrationPopup::Resize() {
  const Point& centre = GLOBAL::_SCREENCENTER();
  setX(centre.x);
  setY(centre.y);
}

}  // namespace qf
