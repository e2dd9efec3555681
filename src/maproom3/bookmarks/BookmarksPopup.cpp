#include "maproom3/bookmarks/BookmarksPopup.hpp"

#include "maproom3/bookmarks/BookmarksDisplayList.hpp"
#include "platform/clips/library_clip.hpp"

namespace qf {

std::shared_ptr<BookmarksPopup> BookmarksPopup::Create() { return std::shared_ptr<BookmarksPopup>(new BookmarksPopup()); }
BookmarksPopup::~BookmarksPopup() = default;
void BookmarksPopup::Show(const BookmarksManager::BookmarkList*) {}
void BookmarksPopup::Hide() {}
void BookmarksPopup::Refresh() {}

}  // namespace qf
