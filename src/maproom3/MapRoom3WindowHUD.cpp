/*
 * Lays the fixed controls over the scrolling hex map: resource rows, zoom and full-screen buttons
 * with a tip, two bottom bars and the bookmark strips. build() creates the parts first and places
 * them last, because the placement methods measure what has been built. A click goes through
 * listen() to a method here, which passes the request on to the map window, a popup or the base
 * loader. Placement is worked out again from the current screen rectangle on each Resize, and the
 * bottom bars also follow the chat box and the mission list. Clear() removes the listeners, drops
 * most of the parts and sets m_Cleared, after which positioning does nothing.
 */
#include "maproom3/MapRoom3WindowHUD.hpp"

#include <cmath>

#include "chat/Chat.hpp"
#include "maproom3/BookmarksManager.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/Maproom3JumpPopup.hpp"
#include "maproom3/bookmarks/BookmarkDisplay.hpp"
#include "maproom3/bookmarks/BookmarksDisplayList.hpp"
#include "maproom3/bookmarks/BookmarksExpandableFrame.hpp"
#include "maproom3/bookmarks/BookmarksPopup.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "missions/UI_MISSIONMENU.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/MapHome.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "ui/topbarButtons.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

Picture asset(const std::string& path) { return MapRoom3AssetCache::instance().GetAsset(path); }

// A bar's picture, nine-sliced so that it stretches to the bar's width.
std::shared_ptr<fx::ScaleBitmap> barBackground() {
  // The background starts at its picture's own size; layOutMenuBars later changes just the width,
  // so the height stays that of the picture. With no picture there is no size to read and setSize
  // is skipped.
  const Picture picture = asset(MapRoom3AssetCache::HUD_BUTTONS_BAR_BACKGROUND);
  auto background = std::make_shared<fx::ScaleBitmap>(picture, MapRoom3WindowHUD::BAR_BACKGROUND_GRID);
  if (picture) background->setSize(picture->width(), picture->height());
  return background;
}

std::shared_ptr<StoneButton> stoneButton(const char* key) {
  auto button = std::make_shared<StoneButton>();
  button->SetupKey(key);
  return button;
}

// Builds the key of a resource: resourceName(2) is "r2" and resourceName(2, "max") is "r2max", the
// amount and its cap.
std::string resourceName(int n, const char* suffix = "") { return "r" + std::to_string(n) + suffix; }

}  // namespace

// --- the resource rows ---

std::shared_ptr<MapRoom3ResourcesDisplay> MapRoom3ResourcesDisplay::Create() {
  auto display = std::make_shared<MapRoom3ResourcesDisplay>();
  display->m_Art = uiLibrary().build(kArt);
  display->addChild(display->m_Art);
  // The rows are for reading, so neither they nor their children take pointer events.
  display->setMouseEnabled(false);
  display->setMouseChildren(false);
  return display;
}

// The looks are frames of the art's timeline, so changing the look is a jump to a frame.
void MapRoom3ResourcesDisplay::showLook(int frame) { m_Art->gotoAndStop(frame); }
int MapRoom3ResourcesDisplay::look() const { return m_Art->currentFrame(); }

// The row number is part of the child's name: n = 1 finds "resourceDisplay1.tR". The callers here
// pass 1 to 4.
std::shared_ptr<TextField> MapRoom3ResourcesDisplay::amountText(int n) const {
  return m_Art->path<TextField>("resourceDisplay" + std::to_string(n) + ".tR");
}

DisplayObjectPtr MapRoom3ResourcesDisplay::bar(int n) const {
  return m_Art->path<DisplayObject>("resourceDisplay" + std::to_string(n) + ".mcBar");
}

// The filled share of a bar, kept between 0 and 1 so that a bar never outgrows its track: 30 of
// 120 gives 0.25, and 150 of 100 gives 1.
double MapRoom3ResourcesDisplay::fillOf(double amount, double cap) {
  // Nothing over a cap of nothing would be 0 / 0: an empty bar.
  if (cap == 0) return amount > 0 ? 1 : 0;
  // The division is reached only with a cap other than zero.
  return std::clamp(amount / cap, 0.0, 1.0);
}

// The bar's width is set from the full width each time, not scaled from its present one, so
// repeated calls do not add up. At 30 of 120 the bar is a quarter of REOURCE_BAR_WIDTH, while the
// text still shows the true amount even above the cap.
void MapRoom3ResourcesDisplay::setResource(int n, double amount, double cap) {
  amountText(n)->setHtmlText(boldMarkup(GLOBAL::FormatNumber(amount)));
  bar(n)->setWidth(REOURCE_BAR_WIDTH * fillOf(amount, cap));
}

// --- picture buttons ---

std::shared_ptr<MapRoom3HUDPictureButton> MapRoom3HUDPictureButton::Create(Picture picture) {
  auto button = std::make_shared<MapRoom3HUDPictureButton>();
  button->m_Picture = std::make_shared<Bitmap>(std::move(picture), true);
  button->addChild(button->m_Picture);
  return button;
}

// Lets go of the bitmap data as well as the child. A second call finds no picture and returns;
// from then on pictureWidth and pictureHeight give 0.
void MapRoom3HUDPictureButton::ClearPicture() {
  if (!m_Picture) return;
  m_Picture->setBitmapData(nullptr);
  m_Picture->removeFromParent();
  m_Picture.reset();
}

// The width of the bitmap data itself, 0 while there is none, so that the layout can use it
// without a test.
double MapRoom3HUDPictureButton::pictureWidth() const {
  const auto& data = m_Picture ? m_Picture->bitmapData() : nullptr;
  return data ? data->width() : 0;
}

double MapRoom3HUDPictureButton::pictureHeight() const {
  const auto& data = m_Picture ? m_Picture->bitmapData() : nullptr;
  return data ? data->height() : 0;
}

// --- construction ---

std::shared_ptr<MapRoom3WindowHUD> MapRoom3WindowHUD::Create() {
  // build() runs on an object that is already owned by a shared_ptr, not from within the
  // constructor.
  std::shared_ptr<MapRoom3WindowHUD> hud(new MapRoom3WindowHUD());
  hud->build();
  return hud;
}

// The order matters. layOutMenuBars needs the buttons and backgrounds of buildMenuBars; the bottom
// placement gives the bars a height to keep when there is no chat or mission list; and
// PositionHUDElements uses the bookmarks bar without a null test, so the strips must exist before
// it runs.
void MapRoom3WindowHUD::build() {
  buildResourcesDisplay();
  buildOptionButtons();
  buildMenuBars();
  layOutMenuBars();
  placeMenuBarsAtTheBottom();
  buildBookmarkStrips();
  UpdateResourcesDisplay();
  PositionHUDElements();
}

// The listeners hold a plain pointer to this HUD, so they must be gone before it is. Targets are
// held weakly, and one that has already died is skipped. The jump popup is not in m_Listeners and
// is handled apart; after Clear the list is empty and the loop does nothing.
MapRoom3WindowHUD::~MapRoom3WindowHUD() {
  for (const Listening& l : m_Listeners)
    if (auto target = l.target.lock()) target->removeEventListener(l.id);
  if (m_JumpPopup) m_JumpPopup->removeEventListener(m_JumpListener);
}

// Adds a listener and records it for removal in Clear or the destructor. Any action that captures
// this should be added through here, or be removed by hand as the jump popup's is.
void MapRoom3WindowHUD::listen(const DisplayObjectPtr& target, const char* type, std::function<void()> action) {
  const ListenerId id = target->addEventListener(type, [action = std::move(action)](Event&) { action(); });
  m_Listeners.push_back({target, id});
}

void MapRoom3WindowHUD::buildResourcesDisplay() {
  m_ResourcesDisplay = MapRoom3ResourcesDisplay::Create();
  // The look is chosen once, when the HUD is built.
  m_ResourcesDisplay->showLook(BASE::isAshdeepMainYardOrOutpost() ? MapRoom3ResourcesDisplay::LOOK_ASHDEEP
                                                                  : MapRoom3ResourcesDisplay::LOOK_SURFACE);
  addChild(m_ResourcesDisplay);
}

// Makes one button of the option bar with its tip wired up. The caller sets its place and click
// action, and for the full-screen button the key given here is replaced at each roll-over.
std::shared_ptr<MapRoom3HUDPictureButton> MapRoom3WindowHUD::optionButton(const std::string& picture,
                                                                          const std::string& tooltipKey) {
  auto button = MapRoom3HUDPictureButton::Create(asset(picture));
  // The listener captures a plain pointer: a shared_ptr to the button inside the button's own
  // listener would keep the button alive for as long as the listener stands.
  MapRoom3HUDPictureButton* shown = button.get();
  listen(button, events::kMouseOver, [this, shown, tooltipKey] {
    // The full-screen key follows the stage as it stands when the pointer comes in.
    std::string key = tooltipKey;
    // Compared when the pointer comes in, not when the listener is added: m_FullscreenButton is
    // assigned only after optionButton has returned.
    if (shown == m_FullscreenButton.get()) {
      const StagePtr& stage = GLOBAL::stage();
      const bool full = stage && stage->displayState() != DisplayState::Normal;
      key = full ? "settings_fullscreenexit" : "settings_fullscreenenter";
    }
    showToolTip(*shown, key);
  });
  listen(button, events::kMouseOut, [this] { hideToolTip(); });
  m_OptionButtonsBar->addChild(button);
  return button;
}

void MapRoom3WindowHUD::buildOptionButtons() {
  m_OptionButtonsBar = std::make_shared<Sprite>();
  m_OptionButtonsBar->setButtonMode(true);
  m_OptionButtonsBar->setUseHandCursor(true);
  m_ZoomOutButton = optionButton(MapRoom3AssetCache::HUD_BUTTON_ZOOM_OUT, "settings_zoomout");
  m_ZoomInButton = optionButton(MapRoom3AssetCache::HUD_BUTTON_ZOOM_IN, "settings_zoomin");
  m_FullscreenButton = optionButton(MapRoom3AssetCache::HUD_BUTTON_FULL_SCREEN, "");
  // The two zoom buttons share the place at x 0 and take turns being visible. Zoom-out shows
  // first, which fits a map at scale 1, the scale ZoomIn returns to.
  m_ZoomInButton->setVisible(false);
  // Measured from the zoom-in picture, since both zoom buttons stand in that one slot. With a 30
  // px picture and a spacing of 5 the full-screen button would be at 35.
  m_FullscreenButton->setX(m_ZoomInButton->pictureWidth() + OPTION_BUTTONS_BAR_BUTTON_SPACING);
  listen(m_ZoomOutButton, events::kClick, [this] { ZoomOut(); });
  listen(m_ZoomInButton, events::kClick, [this] { ZoomIn(); });
  listen(m_FullscreenButton, events::kClick, [] { GLOBAL::goFullScreen(); });
  addChild(m_OptionButtonsBar);

  // The tip is a child of the HUD and not of the option bar: inside the bar it would count towards
  // the width by which the bar is right-aligned. It takes no pointer events, so it cannot come
  // between the pointer and a button and cause a roll-out.
  m_OptionButtonToolTip = uiLibrary().build("bubblepopup5");
  m_OptionButtonToolTip->setVisible(false);
  m_OptionButtonToolTip->setMouseEnabled(false);
  m_OptionButtonToolTip->setMouseChildren(false);
  addChild(m_OptionButtonToolTip);
}

void MapRoom3WindowHUD::buildMenuBars() {
  m_LeftMenuButtonsBar = std::make_shared<Sprite>();
  // Added before the buttons so that it is drawn beneath them.
  m_LeftMenuButtonsContainerBackground = barBackground();
  m_LeftMenuButtonsBar->addChild(m_LeftMenuButtonsContainerBackground);
  m_BookmarksButton = stoneButton("mr3_bookmarks_button");
  m_LeftMenuButtonsBar->addChild(m_BookmarksButton);
  m_JumpButton = stoneButton("btn_jump");
  m_LeftMenuButtonsBar->addChild(m_JumpButton);

  // The label and its picture share one panel, so layOutMenuBars can move them as a single bar
  // item.
  m_CoordinatesPanel = std::make_shared<Sprite>();
  m_CoordinatesBackground = std::make_shared<Bitmap>(asset(MapRoom3AssetCache::HUD_COORDINATES_BACKGROUND), true);
  m_CoordinatesPanel->addChild(m_CoordinatesBackground);
  m_CoordinatesLabel = std::make_shared<TextField>();
  TextFormat format("DejaVu Sans", 12, 0xFFFFFF);
  format.align = TextAlign::Center;
  m_CoordinatesLabel->setDefaultTextFormat(format);
  m_CoordinatesLabel->setSelectable(false);
  m_CoordinatesLabel->setMouseEnabled(false);
  m_CoordinatesLabel->setY(10);
  const auto& background = m_CoordinatesBackground->bitmapData();
  // The label is as large as the panel's picture, which makes the centred format centre the text
  // on it. Without a picture the size is 0.
  m_CoordinatesLabel->setWidth(background ? background->width() : 0);
  m_CoordinatesLabel->setHeight(background ? background->height() : 0);
  m_CoordinatesLabel->setText("");
  m_CoordinatesPanel->addChild(m_CoordinatesLabel);
  m_LeftMenuButtonsBar->addChild(m_CoordinatesPanel);
  listen(m_BookmarksButton, events::kClick, [this] { showBookmarksPopup(); });
  listen(m_JumpButton, events::kClick, [this] { OpenJumpPopup(); });
  addChild(m_LeftMenuButtonsBar);

  m_RightMenuButtonsBar = std::make_shared<Sprite>();
  m_RightMenuButtonsContainerBackground = barBackground();
  m_RightMenuButtonsBar->addChild(m_RightMenuButtonsContainerBackground);
  m_FindBaseButton = stoneButton("mr3_find_base");
  m_RightMenuButtonsBar->addChild(m_FindBaseButton);
  m_EnterBaseButton = stoneButton("mr3_exit_to_base");
  m_RightMenuButtonsBar->addChild(m_EnterBaseButton);
  listen(m_FindBaseButton, events::kClick, [this] { FindBase(); });
  listen(m_EnterBaseButton, events::kClick, [this] { ExitToBase(); });
  addChild(m_RightMenuButtonsBar);
}

// One vertical place for every bar item: the stone buttons centred on the bar's picture (the
// stone's height counts 0 until its picture is in).
void MapRoom3WindowHUD::layOutMenuBars() {
  // Each half is cut to whole pixels before the subtraction: a picture 45 high and a button 29
  // high give 22 - 14 = 8.
  m_BarItemsY = std::trunc(m_LeftMenuButtonsContainerBackground->innerHeight() / 2) -
                std::trunc(m_BookmarksButton->getButtonHeight() / 2.0);
  const auto place = [this](DisplayObject& item, double x) {
    item.setPosition(x, m_BarItemsY);
  };
  // x walks from item to item and ends as the background's width. With a margin of 10, a spacing
  // of 5, buttons 80 and 60 wide and a panel of 70, the items stand at 10, 95 and 160 and the
  // background becomes 160 + 70 + 10 = 240.
  double x = MENU_BUTTONS_BAR_MARGIN_WIDTH;
  place(*m_BookmarksButton, x);
  x += m_BookmarksButton->getButtonWidth() + MENU_BUTTONS_BAR_BUTTON_SPACING;
  place(*m_JumpButton, x);
  x += m_JumpButton->getButtonWidth() + MENU_BUTTONS_BAR_BUTTON_SPACING;
  place(*m_CoordinatesPanel, x);
  const auto& panel = m_CoordinatesBackground->bitmapData();
  m_LeftMenuButtonsContainerBackground->setWidth(x + (panel ? panel->width() : 0) + MENU_BUTTONS_BAR_MARGIN_WIDTH);

  // The same walk for the right bar, with m_BarItemsY kept from the left one. The width set here
  // must be in place before PositionRightMenuButtonsBar aligns the bar to the screen's right edge.
  x = MENU_BUTTONS_BAR_MARGIN_WIDTH;
  place(*m_FindBaseButton, x);
  x += m_FindBaseButton->getButtonWidth() + MENU_BUTTONS_BAR_BUTTON_SPACING;
  place(*m_EnterBaseButton, x);
  m_RightMenuButtonsContainerBackground->setWidth(x + m_EnterBaseButton->getButtonWidth() +
                                                  MENU_BUTTONS_BAR_MARGIN_WIDTH);
}

// Where the bottom bars start: on the screen's bottom edge. The chat box and the mission list
// move them from there; while either is missing its bar keeps its place.
void MapRoom3WindowHUD::placeMenuBarsAtTheBottom() {
  const Rect& s = GLOBAL::_SCREEN();
  m_LeftMenuButtonsBar->setY(std::trunc(s.y + s.height - m_LeftMenuButtonsContainerBackground->innerHeight()));
  m_RightMenuButtonsBar->setY(std::trunc(s.y + s.height - m_RightMenuButtonsContainerBackground->innerHeight()));
}

// While the map is open no yard runs, so the values shown do not change under it.
void MapRoom3WindowHUD::UpdateResourcesDisplay() {
  // Without a resource store both amount and cap count as 0, which fillOf turns into empty bars.
  const auto& held = GLOBAL::_resources();
  for (int n = 1; n <= 4; ++n) {
    const double amount = held ? static_cast<double>(held->get(resourceName(n))) : 0;
    const double cap = held ? static_cast<double>(held->get(resourceName(n, "max"))) : 0;
    m_ResourcesDisplay->setResource(n, amount, cap);
  }
}

// --- placement ---

// The option buttons move from under a resting pointer, which then leaves no roll-out: their
// tip goes with them.
void MapRoom3WindowHUD::Resize() {
  hideToolTip();
  PositionHUDElements();
}

// The resource rows go first, because the bookmarks bar reads their right edge. After Clear
// several of these parts are null, hence the early return.
void MapRoom3WindowHUD::PositionHUDElements() {
  if (m_Cleared) return;
  PositionResourcesDisplay();
  PositionBookmarksBar();
  PositionOptionsButtonBar();
  PositionLeftMenuButtonsBar();
  PositionRightMenuButtonsBar();
}

void MapRoom3WindowHUD::PositionResourcesDisplay() {
  const Rect& s = GLOBAL::_SCREEN();
  m_ResourcesDisplay->setPosition(s.x, s.y);
}

double MapRoom3WindowHUD::resourceDisplayRight() const { return m_ResourcesDisplay->x() + m_ResourcesDisplay->width(); }

// Centred on the screen, but never starting left of the resource rows' right edge. On a screen
// from 0 to 760 a bar 300 wide would start at 230; if the rows end at 250, it starts at 250
// instead.
void MapRoom3WindowHUD::PositionBookmarksBar() {
  const Rect& s = GLOBAL::_SCREEN();
  const double centred = s.x + s.width * 0.5 - m_BookmarksBar->width() * 0.5;
  m_BookmarksBar->setPosition(std::max(centred, resourceDisplayRight()), s.y);
}

// Aligned by its right edge: the bar's own width and the padding are taken off the screen's right
// side.
void MapRoom3WindowHUD::PositionOptionsButtonBar() {
  const Rect& s = GLOBAL::_SCREEN();
  m_OptionButtonsBar->setPosition(s.x + s.width - m_OptionButtonsBar->width() - OPTION_BUTTONS_BAR_PADDING_RIGHT,
                                  s.y + OPTION_BUTTONS_BAR_PADDING_TOP);
}

// The bar stands on the top edge of the chat box; without a chat it keeps its height.
void MapRoom3WindowHUD::PositionLeftMenuButtonsBar() {
  if (m_Cleared || !m_LeftMenuButtonsBar) return;
  // x is set before the chat is looked for, so the bar follows the screen's left edge even when
  // its height has to stay as it is.
  m_LeftMenuButtonsBar->setX(std::trunc(GLOBAL::_SCREEN().x));
  const auto& chat = Chat::_qfnChat();
  if (!chat || !chat->chatBox || !chat->chatBox->background) return;
  // The three y values add up to the top edge of the chat background, and the bar's height is
  // taken off so that its foot rests there: 560 + 0 + 10 - 40 = 530.
  m_LeftMenuButtonsBar->setY(std::trunc(chat->y() + chat->chatBox->y() + chat->chatBox->background->y() -
                                        m_LeftMenuButtonsContainerBackground->innerHeight()));
}

// The bar overlaps the top edge of the mission list's frame by one pixel.
void MapRoom3WindowHUD::PositionRightMenuButtonsBar() {
  if (m_Cleared || !m_RightMenuButtonsBar) return;
  const Rect& s = GLOBAL::_SCREEN();
  const double height = m_RightMenuButtonsContainerBackground->innerHeight();
  // The right edge is aligned by the background's width, and, as on the left, before the test that
  // may leave the height alone.
  m_RightMenuButtonsBar->setX(std::trunc(s.x + s.width - m_RightMenuButtonsContainerBackground->innerWidth()));
  const auto& missions = UI_BOTTOM::_missions();
  if (!missions || !missions->frame) return;
  // The same sum as for the chat box plus one pixel down for the overlap: 560 + 10 - 40 + 1 = 531.
  m_RightMenuButtonsBar->setY(std::trunc(missions->y() + missions->frame->y() - height + 1));
}

// --- controls ---

void MapRoom3WindowHUD::showToolTip(const MapRoom3HUDPictureButton& button, const std::string& key) {
  fitHintBubble(*m_OptionButtonToolTip, key);
  // The bubble starts 2 px below its point: under a button taller than the top bar's toggles
  // the point moves down with the button's foot, so the bubble covers none of the buttons.
  const double down = std::max(TOOLTIP_OFFSET_Y, button.pictureHeight() - 2);
  // The button's position is relative to the option bar and the tip's to the HUD, so the bar's own
  // position is added.
  m_OptionButtonToolTip->setPosition(m_OptionButtonsBar->x() + button.x() + TOOLTIP_OFFSET_X,
                                     m_OptionButtonsBar->y() + button.y() + down);
  m_OptionButtonToolTip->setVisible(true);
  // Remembered so that toolTipFollows can tell whose tip is showing.
  m_ToolTipButton = &button;
}

void MapRoom3WindowHUD::hideToolTip() {
  // Resize calls this even after Clear, when the tip is already gone, hence the null test.
  if (m_OptionButtonToolTip) m_OptionButtonToolTip->setVisible(false);
  m_ToolTipButton = nullptr;
}

// When one zoom button replaces the other under the pointer, the tip passes to the new one with
// its text. It does so only if the tip showing belongs to the button going away, so a swap never
// raises a tip that was not there.
void MapRoom3WindowHUD::toolTipFollows(const MapRoom3HUDPictureButton& from, const MapRoom3HUDPictureButton& to,
                                       const std::string& key) {
  if (m_ToolTipButton == &from && m_OptionButtonToolTip && m_OptionButtonToolTip->visible()) showToolTip(to, key);
}

// A zoom while the other runs starts from where that one has got to.
void MapRoom3WindowHUD::ZoomOut() {
  // The buttons swap at once, while the map takes ZOOM_TIME to reach half scale, so the opposite
  // zoom can be clicked during the animation.
  m_ZoomOutButton->setVisible(false);
  m_ZoomInButton->setVisible(true);
  toolTipFollows(*m_ZoomOutButton, *m_ZoomInButton, "settings_zoomin");
  if (MapRoom3Window* window = MapRoom3::mapRoom3Window()) window->Zoom(0.5, ZOOM_TIME);
}

void MapRoom3WindowHUD::ZoomIn() {
  m_ZoomInButton->setVisible(false);
  m_ZoomOutButton->setVisible(true);
  toolTipFollows(*m_ZoomInButton, *m_ZoomOutButton, "settings_zoomout");
  if (MapRoom3Window* window = MapRoom3::mapRoom3Window()) window->Zoom(1, ZOOM_TIME);
}

void MapRoom3WindowHUD::OpenJumpPopup() {
  // Opening the popup again drops the listener on the former one, so only the newest popup can
  // make the map jump.
  if (m_JumpPopup) m_JumpPopup->removeEventListener(m_JumpListener);
  m_JumpPopup = Maproom3JumpPopup::Create();
  m_JumpListener = m_JumpPopup->addEventListener(Maproom3JumpPopup::k_clickedJump, [this](Event&) { OnJump(); });
  POPUPS::Push(m_JumpPopup);
}

// The popup names only cells of the map that are not the border.
void MapRoom3WindowHUD::OnJump() {
  // The local copy keeps the popup alive after m_JumpPopup is reset, since it is still hidden and
  // asked for its target cell below.
  const std::shared_ptr<Maproom3JumpPopup> popup = m_JumpPopup;
  if (!popup) return;
  popup->removeEventListener(m_JumpListener);
  // With the listener and the member cleared, neither the destructor nor the next OpenJumpPopup
  // tries to remove this listener again.
  m_JumpListener = {};
  m_JumpPopup.reset();
  popup->Hide();
  // The cast gives null when there is no target or it is of another type; the coordinates panel is
  // then blanked.
  const auto* cell = dynamic_cast<const MapRoom3Cell*>(popup->targetCell);
  if (MapRoom3Window* window = MapRoom3::mapRoom3Window()) window->NavigateToCell(cell);
  DisplayCoordinatesOfCell(cell);
}

void MapRoom3WindowHUD::DisplayCoordinatesOfCell(const MapRoom3Cell* cell) {
  // The label is null after Clear, yet a jump popup opened earlier may still report back through
  // OnJump.
  if (!m_CoordinatesLabel) return;
  if (!cell || cell->cellType() == EnumYardType::BORDER) {
    m_CoordinatesLabel->setText("");
    return;
  }
  // A cell at column 12, row 7 reads "12,7".
  m_CoordinatesLabel->setText(std::to_string(cell->cellX()) + "," + std::to_string(cell->cellY()));
}

// Without a known home cell there is nowhere to go.
void MapRoom3WindowHUD::FindBase() {
  if (!MapHome::_known()) return;
  if (MapRoom3Window* window = MapRoom3::mapRoom3Window()) window->NavigateToIndex(GLOBAL::_mapHome());
}

// The load closes the map first, which clears this HUD.
void MapRoom3WindowHUD::ExitToBase() {
  BASE::LoadBase("", 0, GLOBAL::_homeBaseID(), "build", false, static_cast<int>(EnumYardType::PLAYER));
}

// --- the bookmark views ---

// A strip of one automatic list: a frame around at most three rows, its header counting the
// list as it stands now; a click on the header takes the map to the next bookmark in turn.
void MapRoom3WindowHUD::buildBookmarkStrip(Strip& strip, int type, const char* headerKey, const std::string& thumbnail) {
  // The manager may have no list of this type; the count in the header is then 0.
  const BookmarksManager::BookmarkList* list = BookmarksManager::instance().GetBookmarksOfType(type);
  const Picture picture = asset(thumbnail);
  // The row factory holds the picture by value, so it can still build rows after this method has
  // returned.
  strip.list = BookmarksDisplayList::Create(
      list,
      [picture](const std::shared_ptr<Bookmark>& bookmark, int index) {
        return BookmarkDisplay::Create(bookmark, BookmarkDisplay::BackgroundLabelFor(index), picture);
      },
      MAX_BOOKMARKS_DISPLAY_LIST_LENGTH);
  const std::size_t count = list ? list->size() : 0;
  // The list must exist first, as the frame takes its full height from it. The header text is
  // fixed here and does not follow later changes of the list.
  strip.frame = BookmarksExpandableFrame::Create(strip.list, KEYS::Get(headerKey, value::Json{{"v1", count}}),
                                                 static_cast<int>(strip.list->maxDisplayListHeight()));
  // The click holds the list weakly: the listener does not keep it alive, and a click after it has
  // gone does nothing. As this listener does not capture the HUD it stays out of m_Listeners; its
  // id is kept in the strip for clearBookmarkStrips.
  std::weak_ptr<BookmarksDisplayList> shown = strip.list;
  strip.header = strip.frame->frameHeader();
  strip.onHeader = strip.header->addEventListener(events::kClick, [shown](Event& e) {
    if (auto l = shown.lock()) l->NavigateToNextBookmark(&e);
  });
  m_BookmarksBar->addChild(strip.frame);
}

void MapRoom3WindowHUD::buildBookmarkStrips() {
  m_BookmarksBar = std::make_shared<Sprite>();
  buildBookmarkStrip(m_ResourceStrip, BookmarksManager::TYPE_PLAYER_RESOURCES, "mr3_resource_bookmarks_header",
                     MapRoom3AssetCache::HUD_BOOKMARK_THUMBNAIL_RESOURCE);
  buildBookmarkStrip(m_StrongholdStrip, BookmarksManager::TYPE_PLAYER_STRONGHOLDS, "mr3_stronghold_bookmarks_header",
                     MapRoom3AssetCache::HUD_BOOKMARK_THUMBNAIL_STRONGHOLD);
  // The second strip starts where the first one ends, so the resource strip has to be built before
  // this.
  m_StrongholdStrip.frame->setX(m_ResourceStrip.frame->width() + BOOKMARKS_BAR_SPACING);
  addChild(m_BookmarksBar);
  // Only created here; it appears when showBookmarksPopup calls Show.
  m_BookmarksPopup = BookmarksPopup::Create();
}

void MapRoom3WindowHUD::clearBookmarkStrips() {
  for (Strip* strip : {&m_ResourceStrip, &m_StrongholdStrip}) {
    // A strip without a frame was never built or has already been cleared.
    if (!strip->frame) continue;
    strip->frame->removeFromParent();
    // The listener is removed while the strip still holds its header and the id; the reset below
    // forgets both.
    if (strip->header) strip->header->removeEventListener(strip->onHeader);
    strip->frame->Clear();
    *strip = Strip{};
  }
  if (m_BookmarksBar) m_BookmarksBar->removeFromParent();
  m_BookmarksBar.reset();
}

void MapRoom3WindowHUD::showBookmarksPopup() {
  // The custom list is fetched at each click rather than kept. After Clear there is no popup left
  // to show.
  if (m_BookmarksPopup)
    m_BookmarksPopup->Show(BookmarksManager::instance().GetBookmarksOfType(BookmarksManager::TYPE_CUSTOM));
}

void MapRoom3WindowHUD::clearBookmarksPopup() {
  if (m_BookmarksPopup) m_BookmarksPopup->Hide();
  m_BookmarksPopup.reset();
}

// --- teardown ---

void MapRoom3WindowHUD::Clear() {
  // A second call must stop here, because the lines below use bars, buttons and the tip without
  // null tests.
  if (m_Cleared) return;
  // Set before anything is taken down, so that a positioning call arriving in between returns
  // without touching half-cleared parts.
  m_Cleared = true;
  clearBookmarksPopup();
  clearBookmarkStrips();
  for (const Listening& l : m_Listeners)
    if (auto target = l.target.lock()) target->removeEventListener(l.id);
  // Emptied so that the destructor does not remove the same listeners again.
  m_Listeners.clear();
  for (auto* bar : {&m_RightMenuButtonsBar, &m_LeftMenuButtonsBar}) {
    (*bar)->removeFromParent();
    bar->reset();
  }
  // These parts are children of bars already off the display; resetting the members gives up the
  // HUD's own hold on them.
  m_LeftMenuButtonsContainerBackground.reset();
  m_RightMenuButtonsContainerBackground.reset();
  m_BookmarksButton.reset();
  m_JumpButton.reset();
  m_CoordinatesPanel.reset();
  m_CoordinatesBackground.reset();
  m_CoordinatesLabel.reset();
  m_FindBaseButton.reset();
  m_EnterBaseButton.reset();
  for (auto* button : {&m_ZoomOutButton, &m_ZoomInButton, &m_FullscreenButton}) {
    (*button)->ClearPicture();
    (*button)->removeFromParent();
    // The member is reset last, since the two calls before it still go through it.
    button->reset();
  }
  m_OptionButtonToolTip->removeFromParent();
  m_OptionButtonToolTip.reset();
  // A plain pointer to one of the buttons just released, so it must not outlive them.
  m_ToolTipButton = nullptr;
  m_OptionButtonsBar->removeFromParent();
  m_OptionButtonsBar.reset();
}

}  // namespace qf
