#include "maproom3/bookmarks/BookmarksPopupMenuItem.hpp"

#include "maproom3/Bookmark.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"

namespace qf {

std::shared_ptr<BookmarksPopupMenuItem> BookmarksPopupMenuItem::Create(std::shared_ptr<Bookmark> bookmark) {
  std::shared_ptr<BookmarksPopupMenuItem> i(new BookmarksPopupMenuItem());
  i->m_BookmarkToDisplay = std::move(bookmark);
  return i;
}
BookmarksPopupMenuItem::~BookmarksPopupMenuItem() = default;
void BookmarksPopupMenuItem::Clear() { m_BookmarkToDisplay.reset(); }
std::shared_ptr<TextField> BookmarksPopupMenuItem::nameText() const { return nullptr; }
std::shared_ptr<TextField> BookmarksPopupMenuItem::coordinatesText() const { return nullptr; }
std::shared_ptr<Button> BookmarksPopupMenuItem::removeButton() const { return nullptr; }

}  // namespace qf
