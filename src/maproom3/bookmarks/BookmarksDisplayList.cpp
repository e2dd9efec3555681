#include "maproom3/bookmarks/BookmarksDisplayList.hpp"

#include "ui/ScrollSet.hpp"

namespace qf {

std::shared_ptr<BookmarksDisplayList> BookmarksDisplayList::Create(const BookmarkList* list, RowMaker maker, int) {
  std::shared_ptr<BookmarksDisplayList> l(new BookmarksDisplayList());
  l->m_BookmarksToDisplay = list;
  l->m_BookmarkDisplayFactory = std::move(maker);
  return l;
}
BookmarksDisplayList::~BookmarksDisplayList() = default;
void BookmarksDisplayList::Refresh() {}
void BookmarksDisplayList::Clear() {}
void BookmarksDisplayList::NavigateToNextBookmark(Event*) {}
bool BookmarksDisplayList::scrollBarShown() const { return false; }

}  // namespace qf
