/*
 * Puts a bold label on a library clip at once and adds its picture when the image cache hands it
 * over, so the label never waits for the image.
 */
#include "progression/SpecialRewardInfo.hpp"

#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<SpecialRewardInfo> SpecialRewardInfo::create() {
  clips::ClipLibrary& lib = uiLibrary();
  // The art is bound to this class once, before the first clip is made from it.
  if (!lib.bound(kArt)) lib.bind<SpecialRewardInfo>(kArt);
  return lib.create<SpecialRewardInfo>(kArt);
}

std::string SpecialRewardInfo::text(const std::string& name, std::int64_t quantity) {
  if (quantity == 0) return "<b>" + name + "</b>";
  // A count of 5 for "X" gives "<b>X: 5</b>"; a negative count is shown too, as only 0 drops it.
  return "<b>" + name + ": " + GLOBAL::FormatNumber(static_cast<double>(quantity)) + "</b>";
}

void SpecialRewardInfo::Setup(const std::string& name, std::int64_t quantity, const std::string& image) {
  child<TextField>("tName")->setHtmlText(text(name, quantity));
  if (image.empty()) return;
  // Held weakly, so a pending image does not keep the line alive; a line gone by then is skipped.
  const std::weak_ptr<SpecialRewardInfo> weak = std::static_pointer_cast<SpecialRewardInfo>(shared_from_this());
  ImageCache::GetImageWithCallBack(image, ImageCache::Plain([weak](const std::string&, const Picture& loaded) {
                                     auto line = weak.lock();
                                     if (!line || !loaded) return;
                                     auto holder = line->child<Sprite>("mcImage");
                                     auto icon = std::make_shared<Bitmap>(loaded);
                                     // The picture is forced to 30 by 27, whatever its own
                                     // proportions.
                                     icon->setWidth(kIconWidth);
                                     icon->setHeight(kIconHeight);
                                     holder->addChild(icon);
                                   }));
}

}  // namespace qf
