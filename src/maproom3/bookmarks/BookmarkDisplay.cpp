#include "maproom3/bookmarks/BookmarkDisplay.hpp"

#include "maproom3/Bookmark.hpp"
#include "platform/clips/library_clip.hpp"

namespace qf {

std::shared_ptr<BookmarkDisplay> BookmarkDisplay::Create(std::shared_ptr<Bookmark> bookmark, const std::string&, Picture) {
  std::shared_ptr<BookmarkDisplay> d(new BookmarkDisplay());
  d->m_BookmarkToDisplay = std::move(bookmark);
  return d;
}
BookmarkDisplay::~BookmarkDisplay() = default;
void BookmarkDisplay::Clear() { m_BookmarkToDisplay.reset(); }

}  // namespace qf
