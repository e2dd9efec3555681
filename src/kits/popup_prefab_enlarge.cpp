/*
 * Shows one kit's large picture in a window of its own and takes the window down again. Create
 * wires the frame's close control to Hide, Setup asks the image cache for the picture, and
 * ShowImage puts it in place when it arrives. Both callbacks hold the window weakly, so a picture
 * that comes after closing is dropped.
 */
#include "kits/popup_prefab_enlarge.hpp"

#include "platform/display/sprite.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

std::shared_ptr<popup_prefab_enlarge> popup_prefab_enlarge::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<popup_prefab_enlarge>(kArt);
  auto w = lib.create<popup_prefab_enlarge>(kArt);
  std::weak_ptr<popup_prefab_enlarge> weak = w;
  w->child<frame>("mcFrame")->Setup(true, [weak] {
    if (auto self = weak.lock()) self->Hide();
  });
  return w;
}

void popup_prefab_enlarge::Setup(int kit) {
  std::weak_ptr<popup_prefab_enlarge> weak = std::static_pointer_cast<popup_prefab_enlarge>(shared_from_this());
  // File numbers run one above the argument: kit 0 asks for prefab-large-1.
  ImageCache::GetImageWithCallBack("ui/prefab-large-" + std::to_string(kit + 1) + ".v5.jpg",
                                   ImageCache::Plain([weak](const std::string& key, const Picture& picture) {
                                     if (auto self = weak.lock()) self->ShowImage(key, picture);
                                   }),
                                   true, 1);
}

void popup_prefab_enlarge::ShowImage(const std::string&, const Picture& picture) {
  if (picture) child<Sprite>("mcImage")->addChild(std::make_shared<Bitmap>(picture));
}

void popup_prefab_enlarge::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void popup_prefab_enlarge::Hide(Event*) {
  // Removal may drop the parent's last reference, so this one keeps the window alive until Hide
  // returns.
  auto keep = shared_from_this();
  GLOBAL::BlockerRemove();
  if (auto* p = parent()) p->removeChild(keep);
}

}  // namespace qf
