#pragma once
// The window of the player's own bookmarks over the hex map: one row per bookmark, at most 10
// visible at a time, scrolled past the rest. It goes through the popup queue; the rows are
// made again at each Show and after each removal.
#include <memory>

#include "maproom3/BookmarksManager.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

namespace clips {
class LibraryClip;
}
class BookmarksDisplayList;

class BookmarksPopup : public Sprite {
 public:
  static constexpr const char* kArt = "MapRoom3BookmarksPopup";
  static constexpr int MAX_BOOKMARKS_DISPLAY_LIST_LENGTH = 10;

  static std::shared_ptr<BookmarksPopup> Create();
  ~BookmarksPopup() override;

  // Hides first, then makes the rows of the live list and queues the window.
  void Show(const BookmarksManager::BookmarkList* list);
  // Closes whatever queued window is showing and drops the rows.
  void Hide();
  // Makes the rows again from the live list, if there are any.
  void Refresh();

  const std::shared_ptr<BookmarksDisplayList>& displayList() const { return m_BookmarkDisplayList; }
  const std::shared_ptr<clips::LibraryClip>& art() const { return m_Art; }

 private:
  BookmarksPopup() = default;
  void build();

  std::shared_ptr<clips::LibraryClip> m_Art;
  std::shared_ptr<BookmarksDisplayList> m_BookmarkDisplayList;
};

}  // namespace qf
