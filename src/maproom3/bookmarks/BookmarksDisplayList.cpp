/*
 * Stacks one row per bookmark in a container, shows them through a mask with a scroll bar, and
 * steps the map from bookmark to bookmark. The rows come from a factory passed in by the caller,
 * and Refresh() takes them down and makes them again from the same list. The list is borrowed, not
 * copied, so it must stay alive until Clear() drops the pointer.
 */
#include "maproom3/bookmarks/BookmarksDisplayList.hpp"

#include <algorithm>

#include "maproom3/Bookmark.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "ui/ScrollSet.hpp"

namespace qf {

// Does nothing when the map window is not there or the bookmark has no cell.
void NavigateToBookmark(const Bookmark& bookmark) {
  MapRoom3Window* window = MapRoom3::mapRoom3Window();
  if (window && bookmark.mapCell()) window->NavigateToCell(bookmark.mapCell());
}

std::shared_ptr<BookmarksDisplayList> BookmarksDisplayList::Create(const BookmarkList* list, RowMaker maker,
                                                                   int maxVisibleRows) {
  std::shared_ptr<BookmarksDisplayList> l(new BookmarksDisplayList());
  l->m_BookmarksToDisplay = list;
  l->m_BookmarkDisplayFactory = std::move(maker);
  l->m_Container = std::make_shared<Sprite>();
  l->addChild(l->m_Container);
  // The rows come first because the mask and the scroll bar's place are measured from them.
  l->makeRows();

  double visible = l->rowsHeight();
  // -1 means no limit. With rows 40 high and a limit of 3, five rows show 120 and two rows show
  // 80. The first row's height stands for all, so the rows are taken to be equally high.
  if (maxVisibleRows != -1 && maxVisibleRows < static_cast<int>(l->m_BookmarkDisplays.size()))
    visible = maxVisibleRows * l->m_BookmarkDisplays.front()->height();
  l->m_MaxDisplayListHeight = visible;

  const double width = l->rowsWidth();
  l->m_ScrollMask = std::make_shared<Sprite>();
  l->m_ScrollMask->graphics().beginFill(0xFFFFFF, SCROLL_MASK_ALPHA);
  l->m_ScrollMask->graphics().drawRect(0, 0, width, visible);
  l->m_ScrollMask->graphics().endFill();
  l->m_ScrollMask->setMouseEnabled(false);
  l->addChild(l->m_ScrollMask);

  l->m_ScrollBar = ScrollSetV::create(l->m_Container, l->m_ScrollMask);
  // The bar lies inside the right edge, over the rows, and does not widen the list.
  l->m_ScrollBar->setX(width - ScrollBarBase::kBarWidth);
  l->addChild(l->m_ScrollBar);
  return l;
}

BookmarksDisplayList::~BookmarksDisplayList() = default;

void BookmarksDisplayList::makeRows() {
  if (!m_BookmarksToDisplay || !m_BookmarkDisplayFactory) return;
  double y = 0;
  int index = 0;
  for (const auto& bookmark : *m_BookmarksToDisplay) {
    // The index moves on even when the factory returns no row, so it stays the bookmark's place in
    // the list; the skipped row leaves no gap in y.
    DisplayObjectPtr row = m_BookmarkDisplayFactory(bookmark, index++);
    if (!row) continue;
    row->setX(0);
    row->setY(y);
    y += row->height();
    m_Container->addChild(row);
    m_BookmarkDisplays.push_back(std::move(row));
  }
}

void BookmarksDisplayList::takeRowsDown() {
  for (const auto& row : m_BookmarkDisplays) {
    // Rows that implement BookmarkRow get to drop their listeners and bookmark before they leave
    // the container; others are simply removed.
    if (auto* clearable = dynamic_cast<BookmarkRow*>(row.get())) clearable->Clear();
    row->removeFromParent();
  }
  m_BookmarkDisplays.clear();
}

double BookmarksDisplayList::rowsWidth() const {
  double w = 0;
  for (const auto& row : m_BookmarkDisplays) w = std::max(w, row->width());
  return w;
}

double BookmarksDisplayList::rowsHeight() const {
  double h = 0;
  for (const auto& row : m_BookmarkDisplays) h += row->height();
  return h;
}

void BookmarksDisplayList::Refresh() {
  // No container means Clear() has run, and there is nothing left to rebuild.
  if (!m_Container) return;
  takeRowsDown();
  makeRows();
  // The new rows may add up to another height, so the bar has to measure again.
  if (m_ScrollBar) m_ScrollBar->checkResize();
}

void BookmarksDisplayList::Clear() {
  // Rows go first, while the container still holds them. Dropping the list and factory afterwards
  // makes later calls to makeRows() and NavigateToNextBookmark() return at once.
  takeRowsDown();
  for (DisplayObjectPtr part : {DisplayObjectPtr(m_ScrollBar), DisplayObjectPtr(m_ScrollMask), DisplayObjectPtr(m_Container)})
    if (part) part->removeFromParent();
  m_ScrollBar.reset();
  m_ScrollMask.reset();
  m_Container.reset();
  m_BookmarksToDisplay = nullptr;
  m_BookmarkDisplayFactory = nullptr;
}

void BookmarksDisplayList::NavigateToNextBookmark(Event*) {
  if (!m_BookmarksToDisplay || m_BookmarksToDisplay->empty()) return;
  // The list may have shrunk since the last step: wrap whenever the index runs past it.
  ++m_LastSelectedBookmarkIndex;
  // In a list of three, index 2 steps to 3 and wraps to 0. An empty entry still uses up its step,
  // but the map stays where it is.
  if (m_LastSelectedBookmarkIndex >= static_cast<int>(m_BookmarksToDisplay->size())) m_LastSelectedBookmarkIndex = 0;
  if (const auto& bookmark = (*m_BookmarksToDisplay)[m_LastSelectedBookmarkIndex]) NavigateToBookmark(*bookmark);
}

bool BookmarksDisplayList::scrollBarShown() const { return m_ScrollBar && m_ScrollBar->visible(); }

}  // namespace qf
