#pragma once
// A vertical, scrollable list of bookmark rows, read from a live bookmark list of the
// BookmarksManager. The rows come from a row maker (bookmark, index in the list) and stand
// one below the other. The list does not clip its rows: whoever holds it masks it (the
// expandable frame by its background, the bookmarks popup by its mask part).
#include <functional>
#include <memory>
#include <vector>

#include "maproom3/BookmarksManager.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class Bookmark;
class ScrollSetV;

// A row that lets go of its handlers when the list takes it down.
class BookmarkRow {
 public:
  virtual ~BookmarkRow() = default;
  virtual void Clear() = 0;
};

// Centres the open map window on the bookmark's cell; nothing without a window or a cell.
void NavigateToBookmark(const Bookmark& bookmark);

class BookmarksDisplayList : public Sprite {
 public:
  using BookmarkList = BookmarksManager::BookmarkList;
  using RowMaker = std::function<DisplayObjectPtr(const std::shared_ptr<Bookmark>&, int)>;

  // Alpha of the visible area's white fill: there for the pointer's hit tests only.
  static constexpr double SCROLL_MASK_ALPHA = 0.01;

  // Makes the rows, the visible area and the scroll bar. A `maxVisibleRows` other than -1
  // that is smaller than the number of rows makes the visible height that many first rows.
  // `list` is the manager's live list (none gives an empty list).
  static std::shared_ptr<BookmarksDisplayList> Create(const BookmarkList* list, RowMaker maker,
                                                      int maxVisibleRows = -1);
  ~BookmarksDisplayList() override;

  // The visible height, fixed when the list was made.
  double maxDisplayListHeight() const { return m_MaxDisplayListHeight; }
  // Makes the rows again from the live list and lets the scroll bar re-measure; the visible
  // height stays as it was made.
  void Refresh();
  // Takes the rows down (clearing each), removes the scroll bar, the area and the container,
  // and forgets the list and the row maker.
  void Clear();
  // Steps to the next bookmark (wrapping) and centres the map window on its cell; nothing
  // with an empty list. Serves as a click handler.
  void NavigateToNextBookmark(Event* event = nullptr);

  const std::vector<DisplayObjectPtr>& rows() const { return m_BookmarkDisplays; }
  int lastSelectedBookmarkIndex() const { return m_LastSelectedBookmarkIndex; }
  const std::shared_ptr<Sprite>& container() const { return m_Container; }
  const std::shared_ptr<Sprite>& scrollMask() const { return m_ScrollMask; }
  const std::shared_ptr<ScrollSetV>& scrollBar() const { return m_ScrollBar; }
  // The scroll bar is on show: the rows are taller than the visible area.
  bool scrollBarShown() const;

 private:
  BookmarksDisplayList() = default;
  void makeRows();
  void takeRowsDown();
  double rowsWidth() const;
  double rowsHeight() const;

  const BookmarkList* m_BookmarksToDisplay = nullptr;
  std::vector<DisplayObjectPtr> m_BookmarkDisplays;
  RowMaker m_BookmarkDisplayFactory;
  std::shared_ptr<Sprite> m_Container;
  std::shared_ptr<Sprite> m_ScrollMask;
  std::shared_ptr<ScrollSetV> m_ScrollBar;
  double m_MaxDisplayListHeight = 0;
  int m_LastSelectedBookmarkIndex = -1;
};

}  // namespace qf
