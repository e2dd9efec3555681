/*
 * Builds the gift news window from its library art and adds the other player's portrait once that
 * picture has loaded.
 */
#include "marketing/popup_gift.hpp"

#include "platform/display/sprite.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

std::shared_ptr<popup_gift> popup_gift::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  // The art name must be bound to this class before create can make a popup_gift from it.
  if (!lib.bound(kArt)) lib.bind<popup_gift>(kArt);
  auto w = lib.create<popup_gift>(kArt);
  w->child<frame>("mcFrame")->Setup();
  return w;
}

std::shared_ptr<Button> popup_gift::bReturn() const { return child<Button>("bReturn"); }
std::shared_ptr<Button> popup_gift::bThanks() const { return child<Button>("bThanks"); }

void popup_gift::showPortrait(const std::string& address) {
  if (address.empty()) return;
  // The callback holds only a weak reference, so a pending load does not keep a closed window
  // alive.
  std::weak_ptr<popup_gift> weak = std::static_pointer_cast<popup_gift>(shared_from_this());
  portrait_.load(address, [weak](const BitmapDataPtr& picture) {
    auto self = weak.lock();
    if (!self || !picture) return;
    auto holder = self->findChild<DisplayObjectContainer>("mcPic");
    if (!holder) return;
    auto shown = std::make_shared<Bitmap>(picture, true);
    shown->setWidth(50);
    shown->setHeight(50);
    holder->addChild(shown);
  });
}

}  // namespace qf
