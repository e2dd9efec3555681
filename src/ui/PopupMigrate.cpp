#include "ui/PopupMigrate.hpp"

#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {

namespace {

struct MigrateState {
  std::shared_ptr<PopupMigrate> window;
};
MigrateState& migrateState() { return GameContext::current().service<MigrateState>(); }

BFOUNDATION* mapRoom() { return GLOBAL::_bMap().get(); }

}  // namespace

void PopupMigrate::Show(CloseHandler closeHandler) {
  MigrateState& s = migrateState();
  if (s.window) s.window->removeFromParent();
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<PopupMigrate>(kArt);
  s.window = lib.create<PopupMigrate>(kArt);
  s.window->closeHandler_ = std::move(closeHandler);
  s.window->wire();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.window);
  POPUPSETTINGS::AlignToCenter(*s.window);
  POPUPSETTINGS::ScaleUp(s.window);
}

std::shared_ptr<PopupMigrate> PopupMigrate::current() {
  const std::shared_ptr<PopupMigrate>& w = migrateState().window;
  return w && !w->ended_ ? w : nullptr;
}

std::shared_ptr<Button> PopupMigrate::bResources() const { return child<Button>("bResources"); }
std::shared_ptr<Button> PopupMigrate::bInstant() const { return child<Button>("bInstant"); }
DisplayObjectPtr PopupMigrate::closeButton() const { return child<frame>("mcFrame")->closeHolder(); }

void PopupMigrate::setup() {
  child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get("popup_migrate_title")));
  child<TextField>("tBody")->setHtmlText(KEYS::Get("popup_migrate_body"));
  bResources()->SetupKey("btn_startupgrade");
  const BFOUNDATION* room = mapRoom();
  bInstant()->Setup(
      KEYS::Get("popup_migrate_instant", value::Json{{"v1", room ? room->InstantUpgradeCost() : 0}}));
  bInstant()->Highlight(true);
}

void PopupMigrate::wire() {
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  auto on = [weak](const DisplayObjectPtr& control, void (PopupMigrate::*action)()) {
    control->addEventListener(events::kClick, [weak, action](Event&) {
      if (auto self = std::dynamic_pointer_cast<PopupMigrate>(weak.lock())) ((*self).*action)();
    });
  };
  on(bResources(), &PopupMigrate::UpgradeResources);
  on(bInstant(), &PopupMigrate::UpgradeInstant);
}

void PopupMigrate::End() {
  if (ended_) return;
  ended_ = true;
  // The state keeps the ended window until the next offer: the frame that asked for the
  // end still reaches it after this returns.
  removeFromParent();
  if (CloseHandler handler = std::move(closeHandler_)) handler();
}

// The window ends before the upgrade starts, so that a window the upgrade pushes to the popup
// queue is shown after the offer's own end has moved the queue on, not closed by it.
void PopupMigrate::UpgradeResources() {
  if (ended_) return;
  End();
  if (BFOUNDATION* room = mapRoom()) room->Upgrade();
}

void PopupMigrate::UpgradeInstant() {
  if (ended_) return;
  End();
  if (BFOUNDATION* room = mapRoom()) room->DoInstantUpgrade();
}

}  // namespace qf
