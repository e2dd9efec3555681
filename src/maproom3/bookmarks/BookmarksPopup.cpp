/*
 * Builds the bookmarks window's art once and fills it anew at each Show: the rows sit in a display
 * list that is held only from Show to Hide. The close callback and a click on a row both end in
 * Hide, while Refresh changes the rows of an open window.
 */
#include "maproom3/bookmarks/BookmarksPopup.hpp"

#include "maproom3/bookmarks/BookmarksDisplayList.hpp"
#include "maproom3/bookmarks/BookmarksPopupMenuItem.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

std::shared_ptr<BookmarksPopup> BookmarksPopup::Create() {
  std::shared_ptr<BookmarksPopup> popup(new BookmarksPopup());
  popup->build();
  return popup;
}

BookmarksPopup::~BookmarksPopup() = default;

void BookmarksPopup::build() {
  m_Art = uiLibrary().build(kArt);
  addChild(m_Art);
  m_Art->child<TextField>("titleText")->setHtmlText(KEYS::Get("mr3_bookmarks_popup_title"));
  m_Art->child<DisplayObject>("contentsFrame")->setMouseEnabled(false);
  auto mask = m_Art->child<DisplayObject>("contentsMask");
  mask->setMouseEnabled(false);
  m_Art->child<Sprite>("contentsContainer")->setMask(mask);
  // Weak, because the window owns the art that holds this callback.
  std::weak_ptr<BookmarksPopup> weak = std::static_pointer_cast<BookmarksPopup>(shared_from_this());
  m_Art->child<frame>("mcFrame")->Setup(true, [weak] {
    if (auto self = weak.lock()) self->Hide();
  });
}

void BookmarksPopup::Show(const BookmarksManager::BookmarkList* list) {
  // Takes down the rows of an earlier Show, so that a second call does not stack two lists in the
  // container.
  Hide();
  m_BookmarkDisplayList = BookmarksDisplayList::Create(
      list, [](const std::shared_ptr<Bookmark>& bookmark, int) { return BookmarksPopupMenuItem::Create(bookmark); },
      MAX_BOOKMARKS_DISPLAY_LIST_LENGTH);
  m_Art->child<Sprite>("contentsContainer")->addChild(m_BookmarkDisplayList);
  POPUPS::Push(shared_from_this());
}

void BookmarksPopup::Hide() {
  // Only this window is closed: another one on show stays (it has its own close).
  if (POPUPS::currentWindow().get() == this) POPUPS::Next();
  if (!m_BookmarkDisplayList) return;
  // The member is emptied before the rows are cleared, so a call of Hide or Refresh from within
  // finds no list. The local keeps the list alive until it has left the container.
  const std::shared_ptr<BookmarksDisplayList> list = std::move(m_BookmarkDisplayList);
  m_BookmarkDisplayList.reset();
  list->Clear();
  list->removeFromParent();
}

void BookmarksPopup::Refresh() {
  if (m_BookmarkDisplayList) m_BookmarkDisplayList->Refresh();
}

}  // namespace qf
