#pragma once
// One row of the bookmarks popup: the bookmark's name (the loading text until its cell's
// record is in), its coordinates "(x,y)" and a remove button. A click on the row centres the
// map on the cell and closes the popup; the remove button drops the bookmark, saves, and has
// the popup make its rows again.
#include <memory>

#include "maproom3/bookmarks/BookmarksDisplayList.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class Bookmark;
class Button;
class TextField;
namespace clips {
class LibraryClip;
}

class BookmarksPopupMenuItem : public Sprite, public BookmarkRow {
 public:
  static constexpr const char* kArt = "MapRoom3BookmarksPopupItemDisplay";
  static constexpr const char* BG_DEFAULT = "default";
  static constexpr const char* BG_MOUSEOVER = "mouseover";

  static std::shared_ptr<BookmarksPopupMenuItem> Create(std::shared_ptr<Bookmark> bookmark);
  ~BookmarksPopupMenuItem() override;

  // Stops waiting for the record, detaches every handler and forgets the bookmark.
  void Clear() override;

  const std::shared_ptr<clips::LibraryClip>& art() const { return m_Art; }
  const std::shared_ptr<Bookmark>& bookmark() const { return m_BookmarkToDisplay; }
  std::shared_ptr<TextField> nameText() const;
  std::shared_ptr<TextField> coordinatesText() const;
  std::shared_ptr<Button> removeButton() const;
  // Still waiting for the cell's record.
  bool waitingForRecord() const { return static_cast<bool>(m_onFrame); }

 private:
  BookmarksPopupMenuItem() = default;
  void fill();
  void checkRecord();
  void OnClick(Event& e);
  void OnRemove(Event& e);

  std::shared_ptr<clips::LibraryClip> m_Art;
  std::shared_ptr<Bookmark> m_BookmarkToDisplay;
  ListenerId m_onClick, m_onOver, m_onOut, m_onRemove, m_onFrame;
};

}  // namespace qf
