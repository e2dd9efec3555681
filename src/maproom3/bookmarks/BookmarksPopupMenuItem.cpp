/*
 * Builds one row of the bookmarks window and ties its clicks to the map and to the bookmarks
 * manager. A row whose cell has no data yet shows a loading text and looks again on each frame
 * until the name can be set. The row is not told which window it is in: it walks up its parents to
 * find it when a click needs it. Clear must be able to run from within the row's own click, as
 * closing or refreshing the window takes the rows down.
 */
#include "maproom3/bookmarks/BookmarksPopupMenuItem.hpp"

#include <string>

#include "maproom3/Bookmark.hpp"
#include "maproom3/BookmarksManager.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/bookmarks/BookmarksPopup.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

// The bookmarks window the row sits in, if it sits in one.
BookmarksPopup* owningPopup(const DisplayObject& row) {
  for (DisplayObjectContainer* p = row.parent(); p; p = p->parent())
    if (auto* popup = dynamic_cast<BookmarksPopup*>(p)) return popup;
  return nullptr;
}

}  // namespace

std::shared_ptr<BookmarksPopupMenuItem> BookmarksPopupMenuItem::Create(std::shared_ptr<Bookmark> bookmark) {
  std::shared_ptr<BookmarksPopupMenuItem> item(new BookmarksPopupMenuItem());
  item->m_BookmarkToDisplay = std::move(bookmark);
  item->m_Art = uiLibrary().build(kArt);
  item->addChild(item->m_Art);
  item->fill();
  return item;
}

BookmarksPopupMenuItem::~BookmarksPopupMenuItem() = default;

std::shared_ptr<TextField> BookmarksPopupMenuItem::nameText() const { return m_Art->child<TextField>("nameText"); }
std::shared_ptr<TextField> BookmarksPopupMenuItem::coordinatesText() const {
  return m_Art->child<TextField>("coordinatesText");
}
std::shared_ptr<Button> BookmarksPopupMenuItem::removeButton() const { return m_Art->child<Button>("removeButton"); }

void BookmarksPopupMenuItem::fill() {
  setButtonMode(true);
  setUseHandCursor(true);
  nameText()->setMouseEnabled(false);
  coordinatesText()->setMouseEnabled(false);
  // Without a cell the coordinates text is left as the art has it, and the name is set at once.
  const MapRoom3Cell* cell = m_BookmarkToDisplay ? m_BookmarkToDisplay->mapCell() : nullptr;
  if (cell) coordinatesText()->setText("(" + std::to_string(cell->cellX()) + "," + std::to_string(cell->cellY()) + ")");
  auto background = m_Art->child<Clip>("background");
  background->gotoAndStop(BG_DEFAULT);
  auto remove = removeButton();
  remove->SetupKey("mr3_bookmarks_popup_remove_button_label");
  remove->setButtonMode(true);
  remove->setUseHandCursor(true);

  std::weak_ptr<BookmarksPopupMenuItem> weak = std::static_pointer_cast<BookmarksPopupMenuItem>(shared_from_this());
  // Makes a handler from a method. The locked pointer keeps the row alive until the method
  // returns, even if the method has the row taken down.
  auto on = [weak](void (BookmarksPopupMenuItem::*handler)(Event&)) {
    return [weak, handler](Event& e) {
      if (auto self = weak.lock()) ((*self).*handler)(e);
    };
  };
  m_onClick = addEventListener(events::kClick, on(&BookmarksPopupMenuItem::OnClick));
  // The two pointer handlers hold the background alone, not the row, so they make no ring with it.
  m_onOver = addEventListener(events::kRollOver, [background](Event&) { background->gotoAndStop(BG_MOUSEOVER); });
  m_onOut = addEventListener(events::kRollOut, [background](Event&) { background->gotoAndStop(BG_DEFAULT); });
  m_onRemove = remove->addEventListener(events::kClick, on(&BookmarksPopupMenuItem::OnRemove));

  if (cell && !cell->isDataLoaded()) {
    nameText()->setHtmlText(KEYS::Get("msg_loading"));
    m_onFrame = addEventListener(events::kEnterFrame, [weak](Event&) {
      if (auto self = weak.lock()) self->checkRecord();
    });
  } else {
    nameText()->setText(m_BookmarkToDisplay ? m_BookmarkToDisplay->displayName() : std::string());
  }
}

// Runs on each frame until the record is in, then detaches itself, so the name is set once. A cell
// that is not there counts as still waiting.
void BookmarksPopupMenuItem::checkRecord() {
  const MapRoom3Cell* cell = m_BookmarkToDisplay ? m_BookmarkToDisplay->mapCell() : nullptr;
  if (!cell || !cell->isDataLoaded()) return;
  removeEventListener(m_onFrame);
  m_onFrame = {};
  nameText()->setText(m_BookmarkToDisplay->displayName());
}

void BookmarksPopupMenuItem::OnClick(Event&) {
  if (!m_BookmarkToDisplay) return;
  // Navigation comes before Hide, because Hide clears the rows and with them m_BookmarkToDisplay.
  NavigateToBookmark(*m_BookmarkToDisplay);
  if (BookmarksPopup* popup = owningPopup(*this)) popup->Hide();
}

void BookmarksPopupMenuItem::OnRemove(Event& e) {
  // The remove is not also a click on the row.
  e.stopPropagation();
  if (!m_BookmarkToDisplay) return;
  // Looked up while the row still has its parents; the refresh below takes this row down.
  BookmarksPopup* popup = owningPopup(*this);
  BookmarksManager::instance().RemoveBookmark(m_BookmarkToDisplay->mapCell(), BookmarksManager::TYPE_CUSTOM);
  if (popup) popup->Refresh();
}

void BookmarksPopupMenuItem::Clear() {
  // Each id is emptied after use, so a second Clear does nothing, and waitingForRecord turns
  // false.
  for (ListenerId* id : {&m_onClick, &m_onOver, &m_onOut, &m_onFrame}) {
    if (*id) removeEventListener(*id);
    *id = {};
  }
  if (m_onRemove) removeButton()->removeEventListener(m_onRemove);
  m_onRemove = {};
  m_BookmarkToDisplay.reset();
}

}  // namespace qf
