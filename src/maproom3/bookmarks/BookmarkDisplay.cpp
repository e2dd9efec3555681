/*
 * Builds one clickable bookmark row from library art and takes the map to its cell on a click.
 * Create() fills the row once from the bookmark and its cell, then attaches the click; Clear()
 * cuts both links, after which the row is only a picture.
 */
#include "maproom3/bookmarks/BookmarkDisplay.hpp"

#include "maproom3/Bookmark.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {

std::shared_ptr<BookmarkDisplay> BookmarkDisplay::Create(std::shared_ptr<Bookmark> bookmark,
                                                         const std::string& backgroundLabel, Picture thumbnail) {
  std::shared_ptr<BookmarkDisplay> d(new BookmarkDisplay());
  d->m_BookmarkToDisplay = std::move(bookmark);
  d->m_Art = uiLibrary().build(kArt);
  d->addChild(d->m_Art);
  d->fill(backgroundLabel, std::move(thumbnail));
  // The row holds this listener itself, so a strong pointer here would keep it alive for ever.
  std::weak_ptr<BookmarkDisplay> weak = d;
  d->m_onClick = d->addEventListener(events::kClick, [weak](Event&) {
    if (auto self = weak.lock()) self->OnClick();
  });
  return d;
}

BookmarkDisplay::~BookmarkDisplay() = default;

void BookmarkDisplay::fill(const std::string& backgroundLabel, Picture thumbnail) {
  m_Art->child<Clip>("background")->gotoAndStop(backgroundLabel);
  setButtonMode(true);
  setUseHandCursor(true);

  // Both the bookmark and its cell may be absent; the row is still built, with an empty name or
  // placeholder coordinates.
  const MapRoom3Cell* cell = m_BookmarkToDisplay ? m_BookmarkToDisplay->mapCell() : nullptr;
  auto holder = m_Art->child<Sprite>("imageHolder");
  double thumbnailHeight = 0;
  if (thumbnail) {
    m_ThumbnailIcon = std::make_shared<Bitmap>(thumbnail, true);
    holder->addChild(m_ThumbnailIcon);
    thumbnailHeight = m_ThumbnailIcon->height();
  }
  if (cell) {
    if (Picture segment = MapRoom3AssetCache::instance().GetDamageBarSegmentAsset(cell->damagePercentage())) {
      m_DamageBarIcon = std::make_shared<Bitmap>(segment, true);
      // Lines the segment's lower edge up with the thumbnail's: heights of 50 and 8 put it at y =
      // 42. It is added after the thumbnail and so is drawn over it.
      m_DamageBarIcon->setY(thumbnailHeight - m_DamageBarIcon->height());
      holder->addChild(m_DamageBarIcon);
    }
  }

  const std::string name = m_BookmarkToDisplay ? m_BookmarkToDisplay->displayName() : std::string();
  // The field takes markup, so the name is escaped first; a "<" in it then shows as a character
  // instead of opening a tag.
  m_Art->child<TextField>("nameText")->setHtmlText(boldMarkup(escapeHtml(name)));
  m_Art->child<TextField>("descriptionText")
      ->setHtmlText(KEYS::Get("mr3_bookmark_coordinates_info",
                              value::Json{{"v1", cell ? cell->cellX() : -1}, {"v2", cell ? cell->cellY() : -1}}));
}

void BookmarkDisplay::OnClick() {
  if (m_BookmarkToDisplay) NavigateToBookmark(*m_BookmarkToDisplay);
}

// May be called more than once: the listener is removed only while its id is set, and a click
// without a bookmark does nothing.
void BookmarkDisplay::Clear() {
  if (m_onClick) removeEventListener(m_onClick);
  m_onClick = {};
  m_BookmarkToDisplay.reset();
}

}  // namespace qf
