// The map window's side panel: the player's resources and outposts, the hover panel of the
// cell under the pointer, the home, jump and bookmarks buttons with the jump popup, the
// bookmark menu and the new-bookmark popup.
#include <algorithm>
#include <cmath>
#include <string>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/MapRoomSideArt.hpp"
#include "maproom_advanced/TribePortrait.hpp"
#include "mailbox/SIGNS.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "alliances/AllyInfo.hpp"
#include "alliances/POWERUPS.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/bubblepopup.hpp"
#include "ui/hud_pictures.hpp"
#include "ui/markup.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/utils/HolderSet.hpp"
#include "ui/Button.hpp"
#include "ui/TextFit.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

using Json = value::Json;

namespace {

// Turns clicks on the side panel into moves of the map, and the state of the game into texts, bars
// and icons. wireSide attaches the button handlers during Setup, after layOut has placed the frame
// the resource rows are positioned from. The handlers reach the window through weak pointers,
// because the window owns the art that holds them. A jump by button, bookmark or typed numbers
// ends in MapRoom::JumpTo. The jump and new-bookmark popups lay one blocker when shown and remove
// it when closed, while the bookmark menu and the power bubble lay none.
constexpr double kJumpX = 450, kJumpY = 250;
constexpr double kMenuLeft = 115;
constexpr int kBarMost = 90;
// The side panel's owner and alliance lines keep to one line: a long name is set smaller,
// down to this.
constexpr double kSmallestSideSize = 8;

std::string boldText(const std::string& text) { return "<b>" + text + "</b>"; }

// A typed coordinate: blanks around it ignored, empty as 0, the typographic minus as '-'.
double readCoordinate(std::string text) {
  static const std::string minus = "\xE2\x88\x92";
  // The search starts over after each replacement, so several signs in one text are all changed.
  // It ends because the hyphen put in does not contain the sign searched for.
  for (std::size_t at = text.find(minus); at != std::string::npos; at = text.find(minus)) text.replace(at, minus.size(), "-");
  return value::textToNumber(text);
}

// Replaces the click handlers of the target instead of adding to them, so wiring a reused button
// again still gives one action per click. Any click listener set elsewhere on the same target is
// lost too.
template <class F>
void whenClicked(const std::shared_ptr<DisplayObject>& target, F&& action) {
  target->removeEventListeners(events::kClick);
  target->addEventListener(events::kClick, [action = std::forward<F>(action)](Event&) { action(); });
}

}  // namespace

// Binds the class to its art name on first use and then creates an instance, so callers need no
// set-up step of their own. The bound check keeps a later call from binding the name again.
template <class T>
std::shared_ptr<T> makeSideArt() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(T::kArt)) lib.bind<T>(T::kArt);
  return lib.create<T>(T::kArt);
}
// The template's body is in this source file, so each type that other sources ask for has to be
// instantiated here. A new side art class needs its own line, or its callers fail to link.
template std::shared_ptr<MapRoomPopupJump> makeSideArt<MapRoomPopupJump>();
template std::shared_ptr<MapRoomBookmark> makeSideArt<MapRoomBookmark>();
template std::shared_ptr<PopupNewBookmark> makeSideArt<PopupNewBookmark>();

// Drops the two ways back into the window, the save click and onHide. MapRoomPopup::Cleanup calls
// this before it takes the popup off the window.
void PopupNewBookmark::Cleanup() {
  child<Button>("bSave")->removeEventListeners(events::kClick);
  onHide = nullptr;
}

// --- wiring ---

void MapRoomPopup::wireSide() {
  const std::weak_ptr<MapRoomPopup> weak = weak_from_this();
  // Wraps a member function as a click action that does nothing once the window is gone. A strong
  // pointer here would form a cycle, window to art to button to handler to window, and the window
  // would not be freed.
  auto with = [weak](void (MapRoomPopup::*action)()) {
    return [weak, action] {
      if (auto w = weak.lock()) ((*w).*action)();
    };
  };
  auto home = art_->child<Button>("bHome");
  auto jump = art_->child<Button>("bJump");
  auto marks = art_->child<Button>("bBookmarks");
  if (!MapRoom::_viewOnly()) {
    home->SetupKey("btn_home");
    whenClicked(home, [weak] {
      if (auto w = weak.lock()) {
        // The menu is closed first, as its entries belong to the view being left.
        w->HideBookmarkMenu();
        MapRoom::JumpTo(GLOBAL::_mapHome());
      }
    });
    jump->SetupKey("btn_jump");
    whenClicked(jump, with(&MapRoomPopup::JumpPopupShow));
    marks->SetupKey("btn_bookmarks", false, 120);
    whenClicked(marks, with(&MapRoomPopup::ShowBookmarkMenu));
    UpdateResourceDisplay();
  } else {
    // On a view-only visit the bookmarks button serves as the home button and jumps to the invite
    // location. That is why updateBookmarksButton keeps it enabled on such a visit even with no
    // bookmarks.
    marks->SetupKey("btn_home", false, 120);
    marks->Enabled(true);
    whenClicked(marks, [] { MapRoom::JumpTo(MapRoom::_inviteLocation()); });
    home->setVisible(false);
    jump->setVisible(false);
    HideResourceDisplay();
  }
  auto info = art_->child<Sprite>("mcInfo");
  const bool portal = GLOBAL::flagTruthy("appportal") || GLOBAL::flagTruthy("gameportal");
  info->getChild<TextField>("labelOwner")->setHtmlText(boldText(KEYS::Get("label_owner")));
  info->getChild<TextField>("labelAlliance")->setHtmlText(boldText(KEYS::Get(portal ? "label_type" : "label_alliance")));
  info->getChild<TextField>("labelStatus")->setHtmlText(boldText(KEYS::Get("label_status")));
  info->getChild<TextField>("labelLocation")->setHtmlText(boldText(KEYS::Get("label_location")));
}

// Takes the click handlers off the three buttons. Cleanup may run more than once, and removing
// listeners that are already gone changes nothing.
void MapRoomPopup::unwireSide() {
  if (!art_) return;
  for (const char* name : {"bHome", "bJump", "bBookmarks"}) art_->child<Button>(name)->removeEventListeners(events::kClick);
}

// --- resources ---

void MapRoomPopup::UpdateResourceDisplay() {
  if (!art_) return;
  // Rows are placed from the frame's current position, so layOut must have run before. They then
  // follow the frame into either display state without a layout of their own.
  const auto frame = art_->child<DisplayObject>("mcFrame2");
  const Point side{frame->x(), frame->y()};
  const HolderSet& stock = *GLOBAL::_resources();
  for (int i = 1; i <= 4; ++i) {
    auto row = art_->child<Sprite>("mcR" + std::to_string(i));
    // Rows lie 36 apart: offsets 18, 54, 90 and 126 for i = 1 to 4. The outposts line at 162
    // continues the same spacing as a fifth row.
    row->setPosition(side.x + 20, side.y + 18 + (i - 1) * 36);
    const std::string key = "r" + std::to_string(i);
    const double amount = static_cast<double>(stock.get(key));
    const double cap = static_cast<double>(stock.get(key + "max"));
    row->getChild<TextField>("tR")->setText(GLOBAL::FormatNumber(amount));
    // The percentage filled is used directly as the bar's width and then limited to 90. With a cap
    // of 1000, an amount of 500 gives a width of 50, while 950 gives 95 and is cut to 90. A cap of
    // 0 gives an empty bar instead of a division by zero.
    const double width = cap == 0 ? 0 : std::trunc(100 / cap * amount);
    row->getChild<DisplayObject>("mcBar")->setWidth(std::clamp(width, 0.0, static_cast<double>(kBarMost)));
  }
  auto outposts = art_->child<Sprite>("mcOutposts");
  outposts->setPosition(side.x + 20, side.y + 162);
  outposts->getChild<TextField>("tR")->setText(std::to_string(GLOBAL::_mapOutpost().size()) + " " +
                                               KEYS::Get("newmap_outposts"));
}

// Hides the rows once for a view-only visit. Tick still calls UpdateResourceDisplay there, but
// that method sets no visibility, so the rows stay hidden.
void MapRoomPopup::HideResourceDisplay() {
  for (int i = 1; i <= 4; ++i) art_->child<DisplayObject>("mcR" + std::to_string(i))->setVisible(false);
  art_->child<DisplayObject>("mcOutposts")->setVisible(false);
}

// --- hover panel ---

void MapRoomPopup::ShowInfo(IMapRoomCell* target) {
  // The hovered cell is recorded even when the panel can't be filled. A cell without its record
  // leaves the texts of the previous cell standing.
  hovered = target;
  auto* cell = dynamic_cast<MapRoomCell*>(target);
  if (!cell || !cell->_updated || !art_) return;
  // The new number marks tribe pictures requested for earlier fills as outdated; TribePic's
  // callback compares it with the number it captured. Portraits of players are dropped through
  // portrait_.unload() below instead.
  ++infoShown_;
  auto info = art_->child<Sprite>("mcInfo");
  info->getChild<Sprite>("mcProfilePic")->getChild<Sprite>("mcImage")->removeChildren();
  auto alliancePic = info->getChild<Sprite>("mcAlliancePic");
  alliancePic->getChild<Sprite>("mcImage")->removeChildren();
  alliancePic->setVisible(false);
  portrait_.unload();
  if (cell->baseType() == 1 && !cell->name().empty()) TribePic(cell->name());
  if (cell->baseType() > 1) {
    // Tells whether the cell has a portrait to ask for, not whether one gets loaded. The
    // assignments inside the conditions are intended: the alliance picture below depends on the
    // result, even if ProfilePicPortal then turns the address down.
    bool asked = false;
    if (!GLOBAL::flagTruthy("appportal")) {
      if ((asked = !cell->portrait().empty())) ProfilePicPortal(cell->portrait());
    } else if ((asked = cell->socialID() != 0)) {
      ProfilePic(cell->socialID());
    }
    // The owner's alliance picture goes with the portrait.
    if (const auto& alliance = cell->alliance(); asked && alliance && alliance->image != 0) {
      alliance->AlliancePic(AllyInfo::sizeM, alliancePic->getChild<Sprite>("mcImage"),
                            alliancePic->getChild<Sprite>("mcBG"), true);
      alliancePic->setVisible(true);
    }
  }
  auto text = [&info](const char* name) { return info->getChild<TextField>(name); };
  auto userId = text("tUserId");
  if (cell->water()) {
    text("tAlliance")->setText("");
    text("tOwner")->setText("");
    text("tStatus")->setText(KEYS::Get("status_water"));
    // Water has no owner, so the user id line is hidden. The branch for land has to show it again,
    // because the same panel serves every cell.
    userId->setVisible(false);
  } else {
    const int kind = cell->baseType();
    const bool mine = cell->mine() != 0;
    std::string kindText;
    if (kind == 1) kindText = KEYS::Get("newmap_wm");
    if (kind == 2) kindText = KEYS::Get(mine ? "newmap_my" : "newmap_ey");
    if (kind == 3) kindText = KEYS::Get(mine ? "newmap_outposts" : "newmap_eo");
    // For a player's yard or outpost the alliance name takes the place of the general wording
    // chosen above. A wild-monster cell keeps its wording whatever its alliance.
    if ((kind == 2 || kind == 3) && cell->alliance()) kindText = cell->alliance()->name;
    text("tAlliance")->setText(kindText);
    fitOnOneLine(*text("tAlliance"), kSmallestSideSize);
    // Names come from other players: shown as plain text, never read as markup.
    if (cell->damage() != 0)
      text("tStatus")->setHtmlText("<font color=\"#FF0000\">" +
                                   KEYS::Get("newmap_inf_damaged", Json{{"v1", cell->damage()}}) + "</font>");
    else
      text("tStatus")->setText(kind < 1 ? KEYS::Get("newmap_re") : "Fine");
    text("tOwner")->setText(cell->name());
    fitOnOneLine(*text("tOwner"), kSmallestSideSize);
    userId->setText(KEYS::Get("label_userid", Json{{"v1", cell->userID()}}));
    userId->setVisible(true);
  }
  text("tLocation")->setText(std::to_string(cell->X) + " x " + std::to_string(cell->Y));
  info->setVisible(true);
}

void MapRoomPopup::TribePic(const std::string& tribe) {
  const std::string picture = tribePortrait(tribe);
  // A tribe with no picture leaves the holder empty, since ShowInfo has cleared it just before.
  if (picture.empty()) return;
  const std::weak_ptr<MapRoomPopup> weak = weak_from_this();
  // Copied by value, so the callback holds the number of this fill while the member counts on. If
  // fill 7 asks and fill 8 begins before the picture arrives, 7 differs from 8 and the picture is
  // dropped.
  const int shown = infoShown_;
  ImageCache::GetImageWithCallBack(
      picture,
      ImageCache::Plain([weak, shown](const std::string&, const Picture& loaded) {
        auto w = weak.lock();
        // A portrait for a cell the panel no longer shows is dropped.
        if (!w || !loaded || !w->art_ || w->infoShown_ != shown) return;
        auto holder = w->art_->path<Sprite>("mcInfo.mcProfilePic.mcImage");
        auto image = std::make_shared<Bitmap>(loaded);
        image->setWidth(50);
        image->setHeight(50);
        holder->addChild(image);
      }));
}

void MapRoomPopup::ProfilePic(double socialId) { showPortrait(profilePictureAddressOf(Json(socialId))); }

void MapRoomPopup::ProfilePicPortal(const std::string& address) {
  // The address comes from another player's record: only pictures of the image root.
  if (SIGNS::contentPictureKey(address)) showPortrait(address);
}

// Needs no fill number of its own: all player portraits go through the one loader portrait_, which
// ShowInfo unloads before each new fill. The callback still checks the window and its art, because
// the load may finish after the window has gone.
void MapRoomPopup::showPortrait(const std::string& address) {
  const std::weak_ptr<MapRoomPopup> weak = weak_from_this();
  // A failed load shows nothing.
  portrait_.load(address, [weak](const BitmapDataPtr& loaded) {
    auto w = weak.lock();
    if (!w || !w->art_) return;
    auto image = std::make_shared<Bitmap>(loaded, true);
    image->setWidth(50);
    image->setHeight(50);
    w->art_->path<Sprite>("mcInfo.mcProfilePic.mcImage")->addChild(image);
  });
}

// --- jump ---

void MapRoomPopup::JumpPopupShow() {
  HideBookmarkMenu();
  // One jump popup at a time: a second click on the button neither lays another blocker nor clears
  // what has been typed.
  if (_popupJump) return;
  auto popup = makeSideArt<MapRoomPopupJump>();
  popup->child<TextField>("tMessage")->setText(KEYS::Get("label_jumptolocation"));
  popup->child<TextField>("tX")->setText("");
  popup->child<TextField>("tY")->setText("");
  auto go = popup->child<Button>("bJump");
  go->SetupKey("btn_jump");
  const std::weak_ptr<MapRoomPopup> weak = weak_from_this();
  whenClicked(go, [weak] {
    auto w = weak.lock();
    if (!w || !w->_popupJump) return;
    const std::string message = w->JumpToCoordinate(w->_popupJump->child<TextField>("tX")->text(),
                                                    w->_popupJump->child<TextField>("tY")->text());
    // An error leaves the popup open with its text, so the player can correct it. An empty message
    // means that the map has moved and the popup can go.
    if (!message.empty())
      GLOBAL::Message(message);
    else
      w->JumpPopupHide();
  });
  popup->onHide = [weak] {
    if (auto w = weak.lock()) w->JumpPopupHide();
  };
  popup->setPosition(kJumpX, kJumpY);
  // The blocker goes on before the popup, so the popup lies above it and can be clicked.
  GLOBAL::BlockerAdd(mc);
  mc->addChild(popup);
  _popupJump = std::move(popup);
}

void MapRoomPopup::JumpPopupHide() {
  if (!_popupJump) return;
  // The local pointer keeps the popup alive until its handlers are removed, even when the call
  // comes from one of them. The member is already empty by then, so a nested call returns at once
  // and the blocker is removed one time.
  const std::shared_ptr<MapRoomPopupJump> popup = std::move(_popupJump);
  _popupJump.reset();
  GLOBAL::BlockerRemove();
  popup->child<Button>("bJump")->removeEventListeners(events::kClick);
  popup->onHide = nullptr;
  popup->removeFromParent();
}

std::string MapRoomPopup::JumpToCoordinate(const std::string& column, const std::string& row) {
  const double x = readCoordinate(column), y = readCoordinate(row);
  // Must come before the conversion to integers, which would lose the difference between text that
  // is no number and a real coordinate.
  if (std::isnan(x) || std::isnan(y)) return KEYS::Get("map_notanumber");
  const std::int32_t cx = value::toInt32(x), cy = value::toInt32(y);
  // Valid coordinates run from 0 to one below the size: on a map 800 wide, 799 is accepted and 800
  // is refused. Typed coordinates are not wrapped around the edge as the cells of the field are.
  if (cx < 0 || cx >= MapRoom::_mapWidth() || cy < 0 || cy >= MapRoom::_mapHeight())
    return KEYS::Get("map_coordinateoffmap");
  const Point to{static_cast<double>(cx), static_cast<double>(cy)};
  // Stored as well as jumped to, because instance() lays out its window around this point. The
  // home button and the bookmarks jump without changing it.
  MapRoom::_homePoint() = to;
  MapRoom::JumpTo(to);
  return "";
}

// --- bookmark menu ---

void MapRoomPopup::updateBookmarksButton() {
  if (!art_) return;
  art_->child<Button>("bBookmarks")->Enabled(!MapRoom::_bookmarks().empty() || MapRoom::_viewOnly());
}

void MapRoomPopup::ShowBookmarkMenu() {
  SOUNDS::Play("click1");
  const auto& list = MapRoom::_bookmarks();
  // The button works as a switch: a click while the menu is open closes it. With no bookmarks
  // there is nothing to open either.
  if (_menuShown || list.empty()) {
    HideBookmarkMenu();
    return;
  }
  // HideBookmarkMenu takes entries off the window but keeps them in the vector, so the old ones
  // are dropped here before the list is built anew.
  _popupBookmarkMenu.clear();
  const std::weak_ptr<MapRoomPopup> weak = weak_from_this();
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto entry = makeSideArt<MapRoomBookmark>();
    entry->index = i;
    // Another player's yard name may hold markup: it is shown as typed.
    auto name = entry->child<TextField>("tName");
    name->setText(list[i].name);
    // With its mouse off, the name does not catch clicks meant for the background, which carries
    // the select action.
    name->setMouseEnabled(false);
    const std::weak_ptr<MapRoomBookmark> self = entry;
    whenClicked(entry->child<DisplayObject>("mcBG"), [weak, self] {
      auto w = weak.lock();
      auto e = self.lock();
      // The index is read from the entry at the time of the click, not captured as i, because
      // BookmarkRemove renumbers the entries that follow a deleted one.
      if (w && e) w->BookmarkSelect(e->index);
    });
    whenClicked(entry->child<DisplayObject>("bDelete"), [weak, self] {
      auto w = weak.lock();
      auto e = self.lock();
      if (w && e) w->BookmarkRemove(e->index);
    });
    mc->addChild(entry);
    _popupBookmarkMenu.push_back(std::move(entry));
  }
  placeMenuEntries();
  _menuShown = true;
}

void MapRoomPopup::placeMenuEntries() {
  const auto button = art_->child<DisplayObject>("bBookmarks");
  // Entries are stacked downwards from the button's top edge. With the button at (40, 255) and
  // entries 20 high, they stand at x 155 and y 255, 275, 295.
  double y = button->y();
  for (const auto& entry : _popupBookmarkMenu) {
    entry->setPosition(button->x() + kMenuLeft, y);
    y += entry->height();
  }
}

void MapRoomPopup::HideBookmarkMenu() {
  // Callers close the menu without asking whether it is open; this check keeps them from playing
  // the close sound for nothing.
  if (!_menuShown) return;
  for (const auto& entry : _popupBookmarkMenu) entry->removeFromParent();
  _menuShown = false;
  SOUNDS::Play("close");
}

void MapRoomPopup::BookmarkSelect(std::size_t position) {
  HideBookmarkMenu();
  const auto& list = MapRoom::_bookmarks();
  if (position < list.size()) MapRoom::JumpTo(list[position].location);
}

void MapRoomPopup::BookmarkRemove(std::size_t position) {
  if (position >= MapRoom::_bookmarks().size()) return;
  // The bookmark list and the menu share their positions, so both lose the same position here. The
  // entries are then renumbered to match the list again.
  MapRoom::RemoveBookmark(position);
  if (position < _popupBookmarkMenu.size()) {
    _popupBookmarkMenu[position]->removeFromParent();
    _popupBookmarkMenu.erase(_popupBookmarkMenu.begin() + static_cast<std::ptrdiff_t>(position));
  }
  for (std::size_t i = position; i < _popupBookmarkMenu.size(); ++i) {
    auto& entry = _popupBookmarkMenu[i];
    entry->index = i;
    // Each later entry moves up by its own height, which closes the gap as long as entries are
    // equally high. After removing position 1 of four, the entries 2 and 3 become 1 and 2.
    entry->setY(entry->y() - entry->height());
  }
  if (MapRoom::_bookmarks().empty()) {
    for (const auto& entry : _popupBookmarkMenu) entry->removeFromParent();
    _popupBookmarkMenu.clear();
    _menuShown = false;
  }
}

// --- power icons ---

void MapRoomPopup::DisplayBuffs() {
  if (!art_) return;
  const auto holder = art_->child<Sprite>("mcBuffHolder");
  for (int i = 0; i < holder->numChildren(); ++i) {
    const DisplayObjectPtr icon = holder->getChildAt(i);
    icon->removeEventListeners(events::kMouseOver);
    icon->removeEventListeners(events::kMouseOut);
  }
  holder->removeChildren();
  if (POWERUPS::CheckPowers("", "NORMAL") <= 0) {
    // With no icons left, no mouse-out can arrive to close an open bubble, so it is closed here.
    BuffHide();
    return;
  }
  const std::weak_ptr<MapRoomPopup> weak = weak_from_this();
  int placed = 0;
  for (const POWERUPS::Power& power : POWERUPS::GetPowerups()) {
    auto icon = uiLibrary().create<clips::LibraryClip>(UI_TOP::kBuffIconArt);
    // frameOfLabel gives 0 for a power that has no frame of its own, and the general icon is shown
    // then.
    icon->gotoAndStop(icon->frameOfLabel(power.name) != 0 ? power.name : std::string(UI_TOP::kBuffIconOther));
    // BuffShow reads the power back from this name to find its time left and its description.
    icon->setName(power.name);
    // Columns count leftwards from the holder and rows downwards. The fifth icon has placed = 4,
    // so it stands one step left (4 % 3 = 1) and one step down (4 / 3 = 1).
    icon->setPosition(-UI_TOP::kBuffIconStep * (placed % 3), UI_TOP::kBuffIconStep * (placed / 3));
    ++placed;
    const std::weak_ptr<DisplayObject> self = icon;
    icon->addEventListener(events::kMouseOver, [weak, self](Event&) {
      auto w = weak.lock();
      auto i = self.lock();
      if (w && i) w->BuffShow(*i);
    });
    icon->addEventListener(events::kMouseOut, [weak](Event&) {
      if (auto w = weak.lock()) w->BuffHide();
    });
    holder->addChild(icon);
    hud::fillSlots(*icon);
  }
}

void MapRoomPopup::BuffShow(DisplayObject& icon) {
  const double left = POWERUPS::Timeleft(icon.name());
  const std::string text = KEYS::Get(icon.name() + "_desc");
  const std::string duration =
      left > 0 ? boldMarkup(KEYS::Get("buff_duration")) + " " + GLOBAL::ToTime(left, true) : std::string();
  // A bubble already open gets new text and stays where it is, as when the icon under the pointer
  // has been rebuilt.
  if (_popupBuff) {
    _popupBuff->Update(text, duration);
    return;
  }
  auto bubble = bubblepopupBuff::create();
  bubble->Setup(0, 0, text, duration);
  const auto holder = art_->child<DisplayObject>("mcBuffHolder");
  double x = holder->x() + icon.x() + icon.width() / 2;
  // The first column sits at the window's right edge: the bubble opens further left.
  if (x >= holder->x()) {
    x -= 60;
    // The arrow moves right by as much as the bubble moved left, so it still points at the icon.
    // An icon centre at 685 puts the bubble at 625 and the arrow at 625 + 60 = 685.
    bubble->child<DisplayObject>("mcArrow")->setX(60);
  }
  bubble->setPosition(x, holder->y() + icon.y() + icon.height() + 4);
  mc->addChild(bubble);
  _popupBuff = std::move(bubble);
}

void MapRoomPopup::BuffHide() {
  if (!_popupBuff) return;
  _popupBuff->Cleanup();
  _popupBuff->removeFromParent();
  _popupBuff.reset();
}

// --- new bookmark ---

void MapRoomPopup::ShowBookmarkAddPopup(IMapRoomCell* target) {
  auto* cell = dynamic_cast<MapRoomCell*>(target);
  if (!cell || !_popupBookmarkAdd) return;
  SOUNDS::Play("click1");
  // AddBookmark is given the name alone, so the place has to be stored here before the save.
  MapRoom::_currentPosition() = Point{static_cast<double>(cell->X), static_cast<double>(cell->Y)};
  auto& popup = *_popupBookmarkAdd;
  popup.child<TextField>("tName")->setText(KEYS::Get("map_yardowner", Json{{"v1", cell->name()}}));
  popup.child<TextField>("tMessage")->setText(KEYS::Get("newmap_bm_add"));
  auto save = popup.child<Button>("bSave");
  save->SetupKey("btn_save");
  const std::weak_ptr<MapRoomPopup> weak = weak_from_this();
  whenClicked(save, [weak] {
    if (auto w = weak.lock()) w->HideBookmarkAddPopupWithAdd();
  });
  // A popup already on the window has just been refilled for the new cell; it must not get a
  // second blocker, as closing removes one.
  if (_popupBookmarkAdd->parent() == mc.get()) return;
  GLOBAL::BlockerAdd(mc);
  mc->addChild(_popupBookmarkAdd);
}

void MapRoomPopup::HideBookmarkAddPopupWithAdd() {
  if (!_popupBookmarkAdd || _popupBookmarkAdd->parent() != mc.get()) return;
  const MapRoom::AddResult result = MapRoom::AddBookmark(_popupBookmarkAdd->child<TextField>("tName")->text());
  // The result decides about closing separately from its message, so a refused bookmark can leave
  // the popup open for another name.
  if (result.hide) {
    GLOBAL::BlockerRemove();
    mc->removeChild(_popupBookmarkAdd);
  }
  if (result.message != "SUCCESS") GLOBAL::Message(result.message);
  SOUNDS::Play("close");
  // The first bookmark saved enables the menu button at once, without waiting for the next update.
  updateBookmarksButton();
}

void MapRoomPopup::HideBookmarkAddPopup() {
  if (!_popupBookmarkAdd || _popupBookmarkAdd->parent() != mc.get()) return;
  mc->removeChild(_popupBookmarkAdd);
  GLOBAL::BlockerRemove();
}

}  // namespace qf
