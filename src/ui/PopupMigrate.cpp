/*
 * Runs a single offer window whose pointer lives in the current GameContext. Show builds the
 * window, stores it and connects its buttons, while setup fills in the texts and reads the prices
 * from the map room. Both upgrade buttons pass through End, which latches ended_ and runs the
 * close handler before the map room is asked to upgrade. An ended window can stay in the shared
 * state, so current tests the flag as well as the pointer.
 */
#include "ui/PopupMigrate.hpp"
#include "ui/TextFit.hpp"

#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

struct MigrateState {
  std::shared_ptr<PopupMigrate> window;
};
MigrateState& migrateState() { return GameContext::current().service<MigrateState>(); }

BFOUNDATION* mapRoom() { return GLOBAL::_bMap().get(); }
constexpr double kSmallestTimeSize = 7;

}  // namespace

void PopupMigrate::Show(CloseHandler closeHandler) {
  MigrateState& s = migrateState();
  if (s.window) s.window->removeFromParent();
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<PopupMigrate>(kArt);
  s.window = lib.create<PopupMigrate>(kArt);
  s.window->closeHandler_ = std::move(closeHandler);
  // Must follow create: weak_from_this yields an empty pointer until a shared_ptr owns the window,
  // and the listeners would then do nothing.
  s.window->wire();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.window);
  POPUPSETTINGS::AlignToCenter(*s.window);
  POPUPSETTINGS::ScaleUp(s.window);
}

std::shared_ptr<PopupMigrate> PopupMigrate::current() {
  const std::shared_ptr<PopupMigrate>& w = migrateState().window;
  return w && !w->ended_ ? w : nullptr;
}

void PopupMigrate::HideCurrent() {
  MigrateState& s = migrateState();
  if (s.window) s.window->removeFromParent();
  s.window.reset();
}

std::shared_ptr<Button> PopupMigrate::bResources() const { return path<Button>("mcResources.bAction"); }
std::shared_ptr<Button> PopupMigrate::bInstant() const { return path<Button>("mcInstant.bAction"); }
DisplayObjectPtr PopupMigrate::closeButton() const { return child<frame>("mcFrame")->closeHolder(); }

void PopupMigrate::setup() {
  child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get("msg_mr2pop_title")));
  child<TextField>("tDescription")->setHtmlText(KEYS::Get("msg_mr2pop_desc"));
  // The picture can arrive after the window has gone, so the callback holds it weakly and does
  // nothing if the lock fails.
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  ImageCache::GetImageWithCallBack("popups/outpost-takeover.png",
                                   ImageCache::Plain([weak](const std::string&, const Picture& picture) {
                                     auto self = std::dynamic_pointer_cast<PopupMigrate>(weak.lock());
                                     if (self && picture)
                                       self->child<Sprite>("mcImage")->addChild(std::make_shared<Bitmap>(picture));
                                   }));
  const BFOUNDATION* room = mapRoom();
  path<TextField>("mcInstant.tDescription")->setHtmlText(KEYS::Get("buildoptions_upgradeinstant"));
  path<DisplayObject>("mcInstant.gCoin")->setMouseEnabled(false);
  // The instant price as a plain number, without separators (the label is bold).
  bInstant()->Setup(KEYS::Get("btn_useradud", value::Json{{"v1", room ? room->InstantUpgradeCost() : 0}}));
  bInstant()->Highlight(true);
  bResources()->SetupKey("buildoptions_resources");
  const value::Json cost = room ? room->UpgradeCost() : value::Json::object();
  const auto& names = GLOBAL::_resourceNames();
  // Cells 1 to 4 are resources and cell 5 is the time. For i = 3 the clip is mcResources.mcR3 at
  // frame 3, the name is names[2] and the amount is cost field r3. Without a map room the cost is
  // an empty object and each amount reads 0.
  for (int i = 1; i <= 5; ++i) {
    const bool time = i == 5;
    auto icon = path<clips::LibraryClip>(time ? std::string("mcResources.mcTime") : "mcResources.mcR" + std::to_string(i));
    icon->gotoAndStop(i);
    const std::string key = time ? "#r_time#" : i <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i - 1)] : "";
    icon->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get(key)));
    const std::string field = time ? "time" : "r" + std::to_string(i);
    const double amount = cost.is_object() ? value::toNumber(cost.value(field, value::Json(0))) : 0;
    if (time) {
      // Days, hours, minutes and seconds are more than the cell holds at its own size.
      const auto value = icon->child<TextField>("tValue");
      value->setHtmlText(boldMarkup(GLOBAL::ToTime(amount, true)));
      fitOnOneLine(*value, kSmallestTimeSize);
      continue;
    }
    std::string value = boldMarkup(GLOBAL::FormatNumber(amount));
    // Strictly less: with a cost of 500, a stock of 500 stays plain and 499 turns red.
    if (static_cast<double>(BASE::_resources().get(i)) < amount) value = std::string("<font color=\"#") + kShortOfColour + "\">" + value + "</font>";
    icon->child<TextField>("tValue")->setHtmlText(value);
  }
}

void PopupMigrate::wire() {
  // The listeners sit on the window's own children, so a strong pointer here would form a cycle
  // and keep the window alive.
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
  // Set before the handler runs, so a call back into End from there returns at once.
  ended_ = true;
  // The state keeps the ended window until the next offer: the frame that asked for the
  // end still reaches it after this returns.
  removeFromParent();
  // Moved into a local because the handler may call Show or HideCurrent, which can release this
  // window while the function is still running.
  if (CloseHandler handler = std::move(closeHandler_)) handler();
}

// The window ends before the upgrade starts, so that a window the upgrade pushes to the popup
// queue is shown after the offer's own end has moved the queue on, not closed by it.
void PopupMigrate::UpgradeResources() {
  // On a second press End would return quietly and the upgrade would still start, so the flag is
  // tested here too.
  if (ended_) return;
  End();
  // Touches no member, because the close handler run by End may have released the window.
  if (BFOUNDATION* room = mapRoom()) room->Upgrade();
}

void PopupMigrate::UpgradeInstant() {
  if (ended_) return;
  End();
  if (BFOUNDATION* room = mapRoom()) room->DoInstantUpgrade();
}

}  // namespace qf
