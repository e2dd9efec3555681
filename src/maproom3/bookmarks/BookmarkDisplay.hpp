#pragma once
// One row of a bookmark strip over the hex map: its background frame ("bgLight" or "bgDark"),
// the strip's thumbnail with the cell's damage segment over its bottom edge, the bookmark's
// name and the cell's coordinates. A click centres the map on the cell. The row is fixed once
// made.
#include <memory>
#include <string>

#include "maproom3/bookmarks/BookmarksDisplayList.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/ImageCache.hpp"

namespace qf {

class Bookmark;
namespace clips {
class LibraryClip;
}

class BookmarkDisplay : public Sprite, public BookmarkRow {
 public:
  static constexpr const char* kArt = "MapRoom3BookmarkDisplay";
  static constexpr const char* BG_LIGHT = "bgLight";
  static constexpr const char* BG_DARK = "bgDark";
  // The background of a strip's row by its index: light for even, dark for odd.
  static const char* BackgroundLabelFor(int index) { return index % 2 ? BG_DARK : BG_LIGHT; }

  // `thumbnail` may be none (the map's pictures have not arrived): the row then shows no
  // thumbnail and no damage segment.
  static std::shared_ptr<BookmarkDisplay> Create(std::shared_ptr<Bookmark> bookmark, const std::string& backgroundLabel,
                                                 Picture thumbnail);
  ~BookmarkDisplay() override;

  // Detaches the click and forgets the bookmark.
  void Clear() override;

  const std::shared_ptr<clips::LibraryClip>& art() const { return m_Art; }
  const std::shared_ptr<Bookmark>& bookmark() const { return m_BookmarkToDisplay; }
  const std::shared_ptr<Bitmap>& thumbnailIcon() const { return m_ThumbnailIcon; }
  const std::shared_ptr<Bitmap>& damageBarIcon() const { return m_DamageBarIcon; }

 private:
  BookmarkDisplay() = default;
  void fill(const std::string& backgroundLabel, Picture thumbnail);
  void OnClick();

  std::shared_ptr<clips::LibraryClip> m_Art;
  std::shared_ptr<Bookmark> m_BookmarkToDisplay;
  std::shared_ptr<Bitmap> m_ThumbnailIcon;
  std::shared_ptr<Bitmap> m_DamageBarIcon;
  ListenerId m_onClick;
};

}  // namespace qf
