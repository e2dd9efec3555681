/*
 * Puts one owner portrait at a time into a holder sprite owned elsewhere. Each request first
 * cancels the one before it, then takes either the image cache for tribes or the picture loader
 * for players. Both routes finish in a callback that holds the holder weakly and adds the picture
 * at a fixed size.
 */
#include "maproom_advanced/CellPortrait.hpp"

#include "mailbox/SIGNS.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/TribePortrait.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

namespace {

void addSized(const std::shared_ptr<Sprite>& holder, const std::shared_ptr<const BitmapData>& picture) {
  auto image = std::make_shared<Bitmap>(picture, true);
  image->setWidth(50);
  image->setHeight(50);
  holder->addChild(image);
}

}  // namespace

DisplayObjectPtr CellPortrait::shown() const {
  const auto h = holder_.lock();
  return h && h->numChildren() > 0 ? h->getChildAt(0) : nullptr;
}

void CellPortrait::clear() {
  // Outdates tribe callbacks still pending; they compare this counter with the value they were
  // started with. The loader's own request is dropped by unload.
  ++*asked_;
  loader_.unload();
  address_.clear();
  picture_.clear();
  if (auto h = holder_.lock()) h->removeChildren();
}

void CellPortrait::show(const MapRoomCell& cell, const std::shared_ptr<Sprite>& holder) {
  clear();
  holder_ = holder;
  // clear() emptied the previous holder, which may be a different sprite from this one.
  holder->removeChildren();
  const std::weak_ptr<Sprite> into = holder;
  if (cell.baseType() < 2) {
    const std::string picture = tribePortrait(cell.name());
    if (picture.empty()) return;
    picture_ = picture;
    // If one tribe is asked for at count 1 and another at count 2, the first callback finds 2
    // instead of 1 and adds nothing. The weak pointer also covers a CellPortrait destroyed in the
    // meantime.
    const std::weak_ptr<int> asked = asked_;
    const int now = *asked_;
    ImageCache::GetImageWithCallBack(
        picture,
        ImageCache::Plain([into, asked, now](const std::string&, const Picture& loaded) {
          const auto a = asked.lock();
          const auto h = into.lock();
          if (a && h && loaded && *a == now) addSized(h, loaded);
        }),
        true, 1);
    return;
  }
  // The address comes from another player's record: only pictures of the image root.
  if (!GLOBAL::flagTruthy("appportal")) {
    if (!cell.portrait().empty() && SIGNS::contentPictureKey(cell.portrait())) address_ = cell.portrait();
  } else if (cell.socialID() != 0) {
    address_ = profilePictureAddressOf(value::Json(cell.socialID()));
  }
  // A player without a usable address leaves the holder empty and asked() at "".
  if (address_.empty()) return;
  picture_ = address_;
  // A failed load shows nothing.
  loader_.load(address_, [into](const BitmapDataPtr& loaded) {
    if (const auto h = into.lock()) addSized(h, loaded);
  });
}

}  // namespace qf
