/*
 * Fills, places and tears down the map's hover card and its icon buttons. Show drives the rest:
 * SetInfo empties the card and refills it for the cell, then SetPosition and ShowButtons place it,
 * both needing the button row that SetInfo has just built. What is on display is not tracked
 * separately: the children of the button and text sprites are the current row and lines, and
 * layout reads them back. Pictures arrive later through callbacks, and a generation counter raised
 * by ClearInfo marks old requests as stale. A click goes through OnButtonClick, which acts on the
 * cell stored by the last SetInfo.
 */
#include "maproom3/MapRoom3CellMouseover.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "alliances/ALLIANCES.hpp"
#include "mailbox/Message.hpp"
#include "maproom3/BookmarksManager.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3CellGraphic.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {

namespace {
using Json = value::Json;

// Text starts right of the portrait with a gap of 6: 2 + 50 + 6 = 58 from the info box's left
// edge.
constexpr double kTextX = MapRoom3CellMouseover::PORTRAIT_OFFSET_X + MapRoom3CellMouseover::PORTRAIT_WIDTH + 6;
constexpr const char* kFont = "DejaVu Sans";
constexpr double kFontSize = 11;

BitmapPtr assetBitmap(const std::string& path) {
  return std::make_shared<Bitmap>(MapRoom3AssetCache::instance().GetAsset(path), true);
}

// Left auto-sizing lets a line grow to the right with its text while its left edge stays put.
// Mouse input is off so that the text does not take the pointer for itself.
std::shared_ptr<TextField> infoLine(std::uint32_t colour, bool bold) {
  auto t = std::make_shared<TextField>();
  TextFormat f(kFont, kFontSize, colour, bold);
  t->setDefaultTextFormat(f);
  t->setAutoSize(TextFieldAutoSize::Left);
  t->setMouseEnabled(false);
  return t;
}

std::string number(double v) { return value::toText(Json(v)); }

// Kept as a service of the current GameContext rather than in a static variable, so the shared
// bubble belongs to the context and not to the process.
struct ToolTip {
  std::shared_ptr<clips::LibraryClip> bubble;
};
}  // namespace

// ---- buttons --------------------------------------------------------------------------------

MapRoom3CellMouseoverButton::MapRoom3CellMouseoverButton(const std::string& image, const std::string& rolloverImage,
                                                         std::string toolTip)
    : m_BackgroundImage(assetBitmap(MapRoom3AssetCache::MOUSEOVER_BUTTON_BACKGROUND)),
      m_ButtonImage(assetBitmap(image)),
      m_ButtonRolloverImage(assetBitmap(rolloverImage)),
      m_ToolTip(std::move(toolTip)) {}

std::shared_ptr<MapRoom3CellMouseoverButton> MapRoom3CellMouseoverButton::Create(const std::string& image,
                                                                             const std::string& rolloverImage,
                                                                             std::string toolTip) {
  auto b = std::make_shared<MapRoom3CellMouseoverButton>(image, rolloverImage, std::move(toolTip));
  // Both pictures occupy the same spot above the background, so exactly one of them should be
  // visible; OnMouseOver and OnMouseOut swap them as a pair.
  b->m_ButtonRolloverImage->setVisible(false);
  b->addChild(b->m_BackgroundImage);
  b->addChild(b->m_ButtonImage);
  b->addChild(b->m_ButtonRolloverImage);
  b->setButtonMode(true);
  // Called only for its side effect: it builds the bubble now instead of at the first hover.
  s_ButtonToolTip();
  return b;
}

std::shared_ptr<clips::LibraryClip> MapRoom3CellMouseoverButton::s_ButtonToolTip() {
  ToolTip& t = GameContext::current().service<ToolTip>();
  if (!t.bubble) {
    t.bubble = uiLibrary().build("bubblepopup5");
    // The bubble ignores the mouse, children included. If it took the pointer while lying near the
    // button, the button would get a pointer-out and hide it again.
    t.bubble->setMouseEnabled(false);
    t.bubble->setMouseChildren(false);
    if (auto text = t.bubble->getChild<TextField>("mcText")) text->setAutoSize(TextFieldAutoSize::Left);
  }
  return t.bubble;
}

bool MapRoom3CellMouseoverButton::showsRollover() const { return m_ButtonRolloverImage->visible(); }

double MapRoom3CellMouseoverButton::buttonWidth() const {
  // The size comes from the background picture alone, not from the sprite's bounds. Without
  // picture data it is 0, and LayoutButtons then reserves no room for the button.
  const auto& d = m_BackgroundImage->bitmapData();
  return d ? d->width() : 0;
}

double MapRoom3CellMouseoverButton::buttonHeight() const {
  const auto& d = m_BackgroundImage->bitmapData();
  return d ? d->height() : 0;
}

void MapRoom3CellMouseoverButton::OnMouseOver() {
  m_ButtonImage->setVisible(false);
  m_ButtonRolloverImage->setVisible(true);
  const auto bubble = s_ButtonToolTip();
  const auto text = bubble->getChild<TextField>("mcText");
  // The stored tool tip is a text key; it is looked up at each hover, not when the button is made.
  // The text has to be set before the background is resized, because the auto-sized field's width
  // is what the background follows.
  if (text) text->setHtmlText(boldMarkup(KEYS::Get(m_ToolTip)));
  if (auto background = bubble->getChild<clips::LibraryClip>("mcBG"); background && text)
    background->resizeArt(text->width() + 10, background->artHeight());
  const auto& layer = GLOBAL::_layerUI();
  if (!layer) return;
  // The bubble hangs from the middle of the button's bottom edge. That point is taken to stage
  // coordinates and then into the UI layer's own, since the button and the bubble have different
  // parents.
  const Point where = layer->globalToLocal(localToGlobal({buttonWidth() / 2, buttonHeight()}));
  bubble->setPosition(where.x, where.y);
  layer->addChild(bubble);
}

void MapRoom3CellMouseoverButton::OnMouseOut() {
  m_ButtonImage->setVisible(true);
  m_ButtonRolloverImage->setVisible(false);
  const auto bubble = s_ButtonToolTip();
  if (auto text = bubble->getChild<TextField>("mcText")) text->setText("");
  const auto& layer = GLOBAL::_layerUI();
  // The bubble is shared, so it is removed only if it really is in the UI layer; it may have been
  // taken out already, or never have been added because there was no layer at hover time.
  if (layer && bubble->parent() == layer.get()) layer->removeChild(bubble);
}

// ---- the card -------------------------------------------------------------------------------

MapRoom3CellMouseover::MapRoom3CellMouseover()
    : m_InfoDisplay(std::make_shared<Sprite>()),
      m_ButtonDisplay(std::make_shared<Sprite>()),
      m_TextDisplay(std::make_shared<Sprite>()),
      m_InfoBackground(assetBitmap(MapRoom3AssetCache::MOUSEOVER_BACKGROUND)),
      m_Portrait(std::make_shared<Sprite>()),
      m_ProfilePictureImage(std::make_shared<Bitmap>()),
      m_WildMonsterPortrait(std::make_shared<Bitmap>()),
      m_DamageBarIcon(std::make_shared<Bitmap>()),
      m_AllianceIcon(std::make_shared<Bitmap>()),
      m_TruceIcon(assetBitmap(MapRoom3AssetCache::MOUSEOVER_ICON_TRUCE)),
      m_InfoTextCellName(infoLine(INFO_TEXT_COLOR_DEFAULT, true)),
      m_InfoTextAlliance(infoLine(INFO_TEXT_COLOR_DEFAULT, false)),
      m_InfoTextCellType(infoLine(INFO_TEXT_COLOR_DEFAULT, false)),
      m_InfoTextBuff1(infoLine(INFO_TEXT_COLOR_BUFF_BLUE, false)),
      m_InfoTextBuff2(infoLine(INFO_TEXT_COLOR_BUFF_RED, false)) {
  using A = MapRoom3AssetCache;
  // All seven buttons are made once and reused for every cell. SetInfo only chooses which of them
  // are in the row, so their identity can be compared in OnButtonClick.
  m_ScoutAttackButton = MakeButton(A::MOUSEOVER_BUTTON_SCOUT_ATTACK, A::MOUSEOVER_BUTTON_SCOUT_ATTACK_ROLLOVER,
                                   "mr3_scout_attack_tool_tip");
  m_EnterOwnedCellButton =
      MakeButton(A::MOUSEOVER_BUTTON_ENTER, A::MOUSEOVER_BUTTON_ENTER_ROLLOVER, "mr3_enter_owned_base_tool_tip");
  m_AddBookmarkButton = MakeButton(A::MOUSEOVER_BUTTON_BOOKMARK_ADD, A::MOUSEOVER_BUTTON_BOOKMARK_ADD_ROLLOVER,
                                   "mr3_add_bookmark_tool_tip");
  m_RemoveBookmarkButton = MakeButton(A::MOUSEOVER_BUTTON_BOOKMARK_REMOVE,
                                      A::MOUSEOVER_BUTTON_BOOKMARK_REMOVE_ROLLOVER, "mr3_remove_bookmark_tool_tip");
  m_SendMessageButton = MakeButton(A::MOUSEOVER_BUTTON_SEND_MESSAGE, A::MOUSEOVER_BUTTON_SEND_MESSAGE_ROLLOVER,
                                   "mr3_send_message_tool_tip");
  m_InviteToAllianceButton =
      MakeButton(A::MOUSEOVER_BUTTON_INVITE_TO_ALLIANCE, A::MOUSEOVER_BUTTON_INVITE_TO_ALLIANCE_ROLLOVER,
                 "mr3_invite_to_alliance_tool_tip");
  m_RequestTruceButton = MakeButton(A::MOUSEOVER_BUTTON_REQUEST_TRUCE, A::MOUSEOVER_BUTTON_REQUEST_TRUCE_ROLLOVER,
                                    "mr3_request_truce_tool_tip");
}

std::shared_ptr<MapRoom3CellMouseover> MapRoom3CellMouseover::Create() {
  auto panel = std::make_shared<MapRoom3CellMouseover>();
  panel->build();
  return panel;
}

void MapRoom3CellMouseover::build() {
  m_InfoDisplay->addChild(m_InfoBackground);
  m_Portrait->setPosition(PORTRAIT_OFFSET_X, PORTRAIT_OFFSET_Y);
  // The order is the stacking order: the truce icon goes in last and lies over the portrait, the
  // damage bar and the alliance icon.
  for (const auto& image : {m_ProfilePictureImage, m_WildMonsterPortrait, m_DamageBarIcon, m_AllianceIcon, m_TruceIcon})
    m_Portrait->addChild(image);
  m_TruceIcon->setPosition(TRUCE_ICON_OFFSET_X, TRUCE_ICON_OFFSET_Y);
  m_InfoDisplay->addChild(m_Portrait);
  m_TextDisplay->setX(kTextX);
  m_InfoDisplay->addChild(m_TextDisplay);
  addChild(m_InfoDisplay);
  addChild(m_ButtonDisplay);
  // Brings a new card to the same empty state as one that has been hidden, so the first Show
  // starts from known contents.
  ClearInfo();
  ShowButtons(false);
  setVisible(false);
}

MapRoom3CellMouseover::~MapRoom3CellMouseover() {
  // Makes every outstanding picture request stale before the members go. The callbacks hold the
  // counter weakly, so they also stop once it has been freed.
  ++*m_Generation;
  DetachButtons();
}

// The buttons' listeners reach back into the card.
void MapRoom3CellMouseover::DetachButtons() {
  for (ButtonPtr* b : {&m_ScoutAttackButton, &m_EnterOwnedCellButton, &m_AddBookmarkButton, &m_RemoveBookmarkButton,
                       &m_SendMessageButton, &m_InviteToAllianceButton, &m_RequestTruceButton}) {
    // Buttons are handed out as shared pointers by button() and rowButtons() and can outlive the
    // card, while their click listener holds a bare pointer to it. Called by both Clear and the
    // destructor; a second run finds nothing to remove.
    if (*b) (*b)->removeAllEventListeners();
  }
}

MapRoom3CellMouseover::ButtonPtr MapRoom3CellMouseover::MakeButton(const std::string& image,
                                                                   const std::string& rollover,
                                                                   const std::string& toolTip) {
  auto b = MapRoom3CellMouseoverButton::Create(image, rollover, toolTip);
  // A bare pointer is enough for the hover listeners, since the button itself owns them. A shared
  // pointer here would make the button keep itself alive; the click listener uses a weak one for
  // the same reason.
  MapRoom3CellMouseoverButton* raw = b.get();
  b->addEventListener(events::kMouseOver, [raw](Event&) { raw->OnMouseOver(); });
  b->addEventListener(events::kMouseOut, [raw](Event&) { raw->OnMouseOut(); });
  std::weak_ptr<MapRoom3CellMouseoverButton> weak = b;
  b->addEventListener(events::kClick, [this, weak](Event& e) {
    const ButtonPtr button = weak.lock();
    if (!button) return;
    // The bookmark buttons swap in place; the click goes no further.
    if (button == m_AddBookmarkButton || button == m_RemoveBookmarkButton) e.stopPropagation();
    OnButtonClick(button);
  });
  return b;
}

const MapRoom3CellMouseover::ButtonPtr& MapRoom3CellMouseover::button(const std::string& key) const {
  for (const ButtonPtr* b : {&m_ScoutAttackButton, &m_EnterOwnedCellButton, &m_AddBookmarkButton,
                             &m_RemoveBookmarkButton, &m_SendMessageButton, &m_InviteToAllianceButton,
                             &m_RequestTruceButton}) {
    if ((*b)->toolTipKey() == key) return *b;
  }
  // The function returns a reference, so the "not found" answer needs an object that outlives the
  // call.
  static const ButtonPtr none;
  return none;
}

void MapRoom3CellMouseover::Show(MapRoom3Cell* cell, double x, double y, bool withButtons) {
  // The order matters: SetInfo fills the row, whose height SetPosition and ShowButtons read, and
  // SetPosition also reads m_WithButtons to know whether the row counts.
  SetInfo(cell);
  m_WithButtons = withButtons;
  SetPosition(x, y);
  setVisible(true);
  ShowButtons(withButtons);
}

void MapRoom3CellMouseover::Hide() {
  // Emptying the card also forgets the selected cell, so a click that still arrives after hiding
  // does nothing.
  ClearInfo();
  setVisible(false);
}

void MapRoom3CellMouseover::Clear() {
  Hide();
  ShowButtons(false);
  // The bubble lives in the UI layer, not in the card, so removing the card's children would leave
  // it on screen.
  if (const auto bubble = MapRoom3CellMouseoverButton::s_ButtonToolTip(); bubble->parent())
    bubble->parent()->removeChild(bubble);
  m_ProfilePicture.unload();
  // From here on the card is taken apart for good: its sprites lose their children and the buttons
  // their listeners, and Show puts back neither.
  removeChildren();
  DetachButtons();
  m_InfoDisplay->removeChildren();
  m_TextDisplay->removeChildren();
  m_Portrait->removeChildren();
}

std::vector<MapRoom3CellMouseover::ButtonPtr> MapRoom3CellMouseover::rowButtons() const {
  std::vector<ButtonPtr> out;
  // Child order is the order in which SetInfo added the buttons, and so their order from left to
  // right.
  for (const auto& child : m_ButtonDisplay->children())
    if (auto b = std::dynamic_pointer_cast<MapRoom3CellMouseoverButton>(child)) out.push_back(b);
  return out;
}

std::vector<std::shared_ptr<TextField>> MapRoom3CellMouseover::shownLines() const {
  std::vector<std::shared_ptr<TextField>> out;
  for (const auto& child : m_TextDisplay->children())
    if (auto t = std::dynamic_pointer_cast<TextField>(child)) out.push_back(t);
  return out;
}

void MapRoom3CellMouseover::ClearInfo() {
  // Raised before anything is emptied, and before SetInfo asks for new pictures. A request started
  // afterwards takes the new number; those from earlier cells no longer match.
  ++*m_Generation;
  // A button leaving the row under the pointer gets no pointer-out: its look and the bubble
  // are put back here.
  for (const ButtonPtr& b : rowButtons())
    if (b->showsRollover()) b->OnMouseOut();
  // Must follow the loop above, which finds the buttons through this same child list.
  m_ButtonDisplay->removeChildren();
  m_TextDisplay->removeChildren();
  // The player portrait's callback does not compare generations, so dropping an earlier request
  // rests on this unload.
  m_ProfilePicture.unload();
  for (const auto& image : {m_ProfilePictureImage, m_WildMonsterPortrait, m_DamageBarIcon, m_AllianceIcon}) {
    image->setBitmapData(nullptr);
    image->setVisible(false);
  }
  // The truce icon is only hidden. Its picture is set once in the constructor and is the same for
  // every cell, unlike the four images above, which lose their data.
  m_TruceIcon->setVisible(false);
  for (const auto& t : {m_InfoTextCellName, m_InfoTextAlliance, m_InfoTextCellType, m_InfoTextBuff1, m_InfoTextBuff2})
    t->setText("");
  m_PortraitRequest.clear();
  m_SelectedCell = nullptr;
}

std::string MapRoom3CellMouseover::tribeImageFor(const std::string& cellName) {
  std::string lower = cellName;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of non-ASCII names have where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The name becomes part of a path, so one other character rejects it whole instead of being
  // dropped: "Red_Ants" gives "worldmap/rollover/tribe_red_ants.png", while "red ants", "../red"
  // and an empty name give "".
  const bool plain = !lower.empty() && std::all_of(lower.begin(), lower.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
  return plain ? "worldmap/rollover/tribe_" + lower + ".png" : "";
}

int MapRoom3CellMouseover::GetPercentageBuffFromStrongholdLevel(int level) {
  // Only these exact levels carry a bonus; there is no rounding down, so level 35 or 45 gives 0.
  switch (level) {
    case 30:
      return 10;
    case 40:
      return 20;
    case 50:
      return 30;
    default:
      return 0;
  }
}

void MapRoom3CellMouseover::SetPortrait(MapRoom3Cell& cell) {
  std::weak_ptr<std::uint64_t> generation = m_Generation;
  const std::uint64_t now = *m_Generation;
  // Holds only while the card still shows the cell the picture was asked for.
  auto current = [generation, now] {
    const auto g = generation.lock();
    return g && *g == now;
  };
  // Wild-monster cells take a tribe picture from the image cache, all others a profile picture
  // through the card's own loader. Each goes into its own bitmap, and both are hidden until a
  // picture arrives.
  if (cell.isOwnedByWildMonster()) {
    m_PortraitRequest = tribeImageFor(cell.name());
    // An unusable name means no request at all, and the portrait stays hidden.
    if (m_PortraitRequest.empty()) return;
    // The callback keeps the bitmap itself alive through this copy and does not touch the card,
    // which may be gone by then.
    BitmapPtr image = m_WildMonsterPortrait;
    ImageCache::GetImageWithCallBack(
        m_PortraitRequest,
        ImageCache::Plain([current, image](const std::string&, const Picture& picture) {
          if (!picture || !current()) return;
          image->setBitmapData(picture);
          image->setSmoothing(true);
          image->setWidth(PORTRAIT_WIDTH);
          image->setHeight(PORTRAIT_HEIGHT);
          image->setVisible(true);
        }),
        true, 1);
    return;
  }
  m_PortraitRequest = profilePictureAddress(cell.socialID());
  BitmapPtr image = m_ProfilePictureImage;
  // A failed load leaves the portrait empty.
  m_ProfilePicture.load(m_PortraitRequest, [image](const BitmapDataPtr& picture) {
    image->setBitmapData(picture);
    image->setSmoothing(true);
    image->setWidth(PORTRAIT_WIDTH);
    image->setHeight(PORTRAIT_HEIGHT);
    image->setVisible(true);
  });
}

void MapRoom3CellMouseover::AddLine(const std::shared_ptr<TextField>& line, const std::string& text) {
  line->setText(text);
  m_TextDisplay->addChild(line);
}

void MapRoom3CellMouseover::SetStrongholdLines(MapRoom3Cell& cell) {
  // Comes first because the stronghold list is reached through a pointer that is followed without
  // a further check.
  if (!cell.isInRangeOfStronghold()) return;
  // The tower bonus of the player's own strongholds reaches only the player's own cells, where it
  // equals the monster bonus; the combined line tells of both.
  int monsterSum = 0, ownerSum = 0;
  for (const MapRoom3Cell* stronghold : *cell.inRangeOfStrongholds()) {
    if (!stronghold) continue;
    // The cast drops any fraction of the level before the exact comparison, so 30.5 counts as 30.
    const int bonus = GetPercentageBuffFromStrongholdLevel(static_cast<int>(stronghold->baseLevel()));
    if (stronghold->isOwnedByPlayer()) {
      // Bonuses add up. Own strongholds of levels 30 and 50 in reach of a cell give 10 + 30 = 40
      // in the first line; a level 40 stronghold of the cell's other owner gives 20 in the second.
      monsterSum += bonus;
    } else if (stronghold->userID() == cell.userID() && stronghold->wildMonsterTribeId() == cell.wildMonsterTribeId()) {
      ownerSum += bonus;
    }
  }
  // At most one of these two lines appears, because they share one text field. The player's own
  // cells get the combined wording, all others the one for monsters alone.
  if (cell.isOwnedByPlayer() && monsterSum > 0) {
    AddLine(m_InfoTextBuff1, KEYS::Get("mr3_shbuff_towermonster", Json{{"v1", monsterSum}}));
  } else if (monsterSum > 0) {
    AddLine(m_InfoTextBuff1, KEYS::Get("mr3_shbuff_monster", Json{{"v1", monsterSum}}));
  }
  if (ownerSum > 0) AddLine(m_InfoTextBuff2, KEYS::Get("mr3_shbuff_tower", Json{{"v1", ownerSum}}));
}

void MapRoom3CellMouseover::SetInfo(MapRoom3Cell* cell) {
  // Has to run before m_SelectedCell is set, since it resets that pointer. With no cell the card
  // simply stays empty.
  ClearInfo();
  m_SelectedCell = cell;
  if (!cell) return;
  SetPortrait(*cell);

  if (Picture segment = MapRoom3AssetCache::instance().GetDamageBarSegmentAsset(cell->damagePercentage())) {
    m_DamageBarIcon->setBitmapData(segment);
    // The bar is centred under the portrait and ends at the info box's bottom edge. The portrait
    // sits 2 down in the box, hence the subtraction: with the default height of 64, a segment 40
    // wide and 6 high goes to x = 5, y = 64 - 2 - 6 = 56.
    m_DamageBarIcon->setPosition((PORTRAIT_WIDTH - segment->width()) / 2.0,
                                 infoHeight() - PORTRAIT_OFFSET_Y - segment->height());
    m_DamageBarIcon->setVisible(true);
  }

  // A player level of 0 counts as "none", and the base level takes its place after the name.
  const double level = cell->playerLevel() != 0 ? static_cast<double>(cell->playerLevel()) : cell->baseLevel();
  AddLine(m_InfoTextCellName, cell->name() + " (" + number(level) + ")");

  if (const MapRoom3AllianceData* alliance = cell->GetAllianceData()) {
    AddLine(m_InfoTextAlliance, alliance->name());
    std::weak_ptr<std::uint64_t> generation = m_Generation;
    const std::uint64_t now = *m_Generation;
    BitmapPtr icon = m_AllianceIcon;
    ImageCache::GetImageWithCallBack(
        "alliances/" + std::to_string(alliance->imageId()) + "_small.png",
        ImageCache::Plain([generation, now, icon](const std::string&, const Picture& picture) {
          const auto g = generation.lock();
          if (!picture || !g || *g != now) return;
          icon->setBitmapData(picture);
          // The icon is pinned by its bottom right corner at (55, 52), just outside the 50 by 50
          // portrait, so its position depends on the picture's size and can only be set here. A
          // picture 20 by 20 goes to (35, 32).
          icon->setPosition(PORTRAIT_WIDTH + ALLIANCE_ICON_OFFSET_X - picture->width(),
                            PORTRAIT_HEIGHT + ALLIANCE_ICON_OFFSET_Y - picture->height());
          icon->setVisible(true);
        }),
        true, 1);
  }

  AddLine(m_InfoTextCellType, cell->GetLocalisedCellTypeName() + " (" + number(cell->baseLevel()) + ")");
  SetStrongholdLines(*cell);

  // The order of adding is the order in the row. For another player's cell without a truce, seen
  // by a member of a different alliance, it is attack, message, invite, truce, bookmark; a
  // wild-monster cell gets only attack and bookmark.
  if (cell->isOwnedByPlayer()) {
    m_ButtonDisplay->addChild(m_EnterOwnedCellButton);
  } else {
    m_ButtonDisplay->addChild(m_ScoutAttackButton);
    if (!cell->isOwnedByWildMonster()) {
      m_ButtonDisplay->addChild(m_SendMessageButton);
      if (ALLIANCES::_myAlliance() != nullptr && cell->allianceID() != ALLIANCES::_allianceID())
        m_ButtonDisplay->addChild(m_InviteToAllianceButton);
      if (!cell->hasTruce()) m_ButtonDisplay->addChild(m_RequestTruceButton);
    }
  }
  m_ButtonDisplay->addChild(BookmarksManager::instance().IsBookmarked(cell) ? m_RemoveBookmarkButton
                                                                           : m_AddBookmarkButton);
  m_TruceIcon->setVisible(cell->hasTruce());
  // Layout comes last, as it works on whatever buttons and lines have been added above.
  LayoutButtons();
  LayoutLines();
}

void MapRoom3CellMouseover::LayoutButtons() {
  double x = 0;
  for (const ButtonPtr& b : rowButtons()) {
    b->setPosition(x, 0);
    x += b->buttonWidth();
  }
  // Centres the row on the card's origin and rests its bottom edge there: three buttons 30 wide
  // stand at 0, 30 and 60, and the row moves to x = -45.
  m_ButtonDisplay->setPosition(-x / 2, -rowHeight());
}

void MapRoom3CellMouseover::LayoutLines() {
  const auto lines = shownLines();
  // Up to three lines start lower, to sit nearer the middle of the box: three stand at 6, 18 and
  // 30. Four or five need the room and start at 0, the fifth standing at 48.
  double y = lines.size() <= 3 ? 6 : 0;
  for (const auto& line : lines) {
    line->setPosition(0, y);
    y += TEXT_LINE_SPACING;
  }
}

double MapRoom3CellMouseover::infoWidth() const {
  const auto& d = m_InfoBackground->bitmapData();
  return d ? d->width() : INFO_DEFAULT_WIDTH;
}

double MapRoom3CellMouseover::infoHeight() const {
  const auto& d = m_InfoBackground->bitmapData();
  return d ? d->height() : INFO_DEFAULT_HEIGHT;
}

double MapRoom3CellMouseover::rowHeight() const {
  double h = 0;
  // Measures the row even while it is hidden, so callers add the height only when the buttons are
  // to be shown. An empty row gives 0.
  for (const ButtonPtr& b : rowButtons()) h = std::max(h, b->buttonHeight());
  return h;
}

void MapRoom3CellMouseover::SetPosition(double x, double y) {
  const double half = infoWidth() / 2;
  const double left = GLOBAL::StageX(), right = GLOBAL::StageX() + GLOBAL::StageWidth();
  // Keeps the whole box within the stage sideways. On a stage from 0 to 760 with a box 200 wide, x
  // = 30 becomes 100 and x = 700 becomes 660. The outer max lets the left edge win if the stage is
  // narrower than the box.
  x = std::max(left + half, std::min(x, right - half));
  const double edge = MapRoom3CellGraphic::HEX_EDGE_LENGTH / 2.0 * m_VerticalZoom;
  // The box's top relative to the anchor, with or without the button row beneath it.
  const double boxTop = INFO_DISPLAY_OFFSET_Y - (m_WithButtons ? rowHeight() : 0) - infoHeight();
  const double above = y - edge;
  // The card goes above the hex unless its top would enter the margin. With a stage top of 0, zoom
  // 1, height 64 and no buttons, boxTop is 8 - 64 = -56 and edge is 18. For y = 160 the top would
  // be 142 - 56 = 86, so it stays above; for y = 150 it would be 76, under 80, so the card goes
  // below, at 150 + 18 + 64 = 232.
  const bool below = above + boxTop < GLOBAL::StageY() + STAGE_TOP_MARGIN;
  setPosition(x, below ? y + edge + infoHeight() : above);
}

void MapRoom3CellMouseover::ShowButtons(bool on) {
  // Must agree with boxTop in SetPosition, or the test against the stage's top would judge a
  // different box. With a row 30 high and the default size the box stands at (-100, -86); without
  // the row it drops to (-100, -56).
  m_InfoDisplay->setPosition(-infoWidth() / 2, INFO_DISPLAY_OFFSET_Y - (on ? rowHeight() : 0) - infoHeight());
  m_ButtonDisplay->setVisible(on);
  // A card without buttons lets the pointer through, so it does not cut the map beneath off from
  // the mouse.
  setMouseEnabled(on);
  setMouseChildren(on);
}

void MapRoom3CellMouseover::SwapBookmarkButton(const ButtonPtr& from, const ButtonPtr& to) {
  // The index is read before the removal so that the new button takes the same slot. If the old
  // one is no longer in the row, nothing changes.
  const int at = m_ButtonDisplay->getChildIndex(from.get());
  if (at < 0) return;
  // The position is copied because the row is not laid out again after a swap.
  to->setPosition(from->x(), from->y());
  m_ButtonDisplay->removeChild(from);
  m_ButtonDisplay->addChildAt(to, at);
}

void MapRoom3CellMouseover::OnButtonClick(const ButtonPtr& button) {
  MapRoom3Cell* cell = m_SelectedCell;
  if (!cell) return;
  if (button == m_ScoutAttackButton) {
    cell->LoadForAttack();
  } else if (button == m_EnterOwnedCellButton) {
    cell->LoadForBuild();
  } else if (button == m_AddBookmarkButton) {
    // A full list refuses the bookmark with its message; the slot switches all the same.
    BookmarksManager::instance().AddBookmark(cell);
    SwapBookmarkButton(m_AddBookmarkButton, m_RemoveBookmarkButton);
  } else if (button == m_RemoveBookmarkButton) {
    BookmarksManager::instance().RemoveBookmark(cell);
    SwapBookmarkButton(m_RemoveBookmarkButton, m_AddBookmarkButton);
  } else if (button == m_InviteToAllianceButton) {
    ALLIANCES::AllianceInvite(cell->userID());
  } else if (button == m_SendMessageButton) {
    ShowMailboxMessage("message", "", "");
  } else if (button == m_RequestTruceButton) {
    ShowMailboxMessage("trucerequest", KEYS::Get("mr3_trucerequest", Json{{"v1", cell->name()}}),
                       KEYS::Get("map_trucemessage"));
  }
}

void MapRoom3CellMouseover::ShowMailboxMessage(const std::string& requestType, const std::string& subject,
                                               const std::string& body) {
  MapRoom3Cell* cell = m_SelectedCell;
  if (!cell) return;
  // At most one compose window opened from this card stays up: an earlier one still on display is
  // closed before its pointer is replaced.
  if (m_MailboxMessage && m_MailboxMessage->parent()) m_MailboxMessage->Close();
  // The recipient is the cell's owner, with the cell's name as first name and an empty last name,
  // and is already selected when the window opens.
  auto contact = std::make_shared<Contact>(
      std::to_string(cell->userID()),
      Json{{"first_name", cell->name()}, {"last_name", ""}, {"pic_square", profilePictureAddress(cell->socialID())}});
  m_MailboxMessage = Message::Create();
  m_MailboxMessage->picker.preloadSelection(contact);
  m_MailboxMessage->requestType = requestType;
  m_MailboxMessage->subject_txt->setText(subject);
  m_MailboxMessage->body_txt->setText(body);
  // Runs after the recipient and both texts are filled in, so that the button's state is worked
  // out from the finished message.
  m_MailboxMessage->refreshSendButton();
  GLOBAL::BlockerAdd();
  if (const auto& layer = GLOBAL::_layerWindows()) {
    // Centred across the stage, 120 below its top: a window 400 wide on a stage 760 wide starts
    // 180 from the left edge.
    m_MailboxMessage->setPosition(GLOBAL::StageX() + (GLOBAL::StageWidth() - m_MailboxMessage->width()) / 2,
                                  GLOBAL::StageY() + 120);
    layer->addChild(m_MailboxMessage);
  }
}

}  // namespace qf
