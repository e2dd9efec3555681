/*
 * Fills a reusable card for one map cell and carries out the actions of its buttons. Setup first
 * works out whether an own yard reaches the cell, leaving the verdict in MapRoom and the
 * surrounding cells in GLOBAL, and only then sets the button states that depend on it. Clicks and
 * pointer events are wired from one table of member pointers. Attack sorts out takeovers, refusals
 * and confirmations before DoAttack asks the map window for the launch popup, while View leaves
 * the map and loads the target base. The tips and the message composer are placed in the map
 * window rather than in the card, so they have to be removed separately.
 */
#include "maproom_advanced/PopupInfoEnemy.hpp"

#include <cmath>
#include <cstdlib>

#include "alliances/ALLIANCES.hpp"
#include "alliances/AllyInfo.hpp"
#include "alliances/POWERUPS.hpp"
#include "mailbox/Message.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/PopupTakeover.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/bubblepopup.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

// Ties a button's child name to its text key and to the member its click calls. The name is also
// what ButtonInfo receives to choose the tip.
struct ButtonRole {
  const char* name;
  const char* label;
  void (PopupInfoEnemy::*click)();
};
// wireButtons and Cleanup both walk this table, so a new row gets its listeners added and removed
// without further code; its tip text needs its own line in ButtonInfo.
const ButtonRole kButtons[] = {{"bAttack", "map_attack_btn", &PopupInfoEnemy::Attack},
                               {"bView", "map_view_btn", &PopupInfoEnemy::View},
                               {"bSendMessage", "map_message_btn", &PopupInfoEnemy::ShowMessage},
                               {"bTruce", "newmap_truce_btn", &PopupInfoEnemy::ShowTruce},
                               {"bAlliance", "btn_invitetoalliance", &PopupInfoEnemy::ShowAllianceInvite},
                               {"bBookmark", "newmap_bookmark_btn", &PopupInfoEnemy::Bookmark}};

// A lock of 0 means nobody holds the cell, and a lock by the player does not count against them.
bool heldByAnother(const MapRoomCell& c) { return c.locked() != 0 && c.locked() != LOGIN::_playerID(); }

// The limit itself already blocks: with 3499 outposts one more can be taken, with 3500 none.
bool atOutpostCap() { return GLOBAL::_mapOutpost().size() >= PopupInfoEnemy::k_MAX_NUMBER_OF_OUTPOSTS; }

// The war bonus in rings: what the declare-war power adds, when the player holds it.
int warBonus() {
  if (!POWERUPS::CheckPowers(POWERUPS::ALLIANCE_DECLAREWAR, "NORMAL")) return 0;
  return static_cast<int>(POWERUPS::Apply(POWERUPS::ALLIANCE_DECLAREWAR, {0}));
}

// The sign is written by hand and the text gets the absolute value, so -20 reads as a minus
// followed by 20. Zero counts as a gain and takes the plus.
std::string bonusLine(int value, const char* key) {
  if (value >= 0) return "<font color=\"#003300\">+" + KEYS::Get(key, Json{{"v1", value}}) + "</font>";
  return "<font color=\"#330000\">- " + KEYS::Get(key, Json{{"v1", std::abs(value)}}) + "</font>";
}

}  // namespace

// One flag for all instances, set by Setup for the cell on show and read by Bookmark.
bool& PopupInfoEnemy::_bookmarked() {
  static bool bookmarked = false;
  return bookmarked;
}

std::shared_ptr<PopupInfoEnemy> PopupInfoEnemy::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<PopupInfoEnemy>(kArt);
  auto popup = lib.create<PopupInfoEnemy>(kArt);
  POPUPSETTINGS::AlignToCenter(*popup);
  const std::pair<const char*, const char*> labels[] = {{"tNameLabel", "popup_label_name"},
                                                        {"tLocationLabel", "popup_label_location"},
                                                        {"tHeightLabel", "popup_label_height"},
                                                        {"tYardHasLabel", "popup_label_thisyardhas"}};
  for (const auto& [field, key] : labels) popup->child<TextField>(field)->setHtmlText(boldMarkup(KEYS::Get(key)));
  // Called on the finished object because it uses shared_from_this, which needs a shared pointer
  // to own the popup already.
  popup->wireButtons();
  return popup;
}

void PopupInfoEnemy::wireButtons() {
  const std::weak_ptr<PopupInfoEnemy> weak = std::static_pointer_cast<PopupInfoEnemy>(shared_from_this());
  for (const ButtonRole& role : kButtons) {
    auto button = child<Button>(role.name);
    button->SetupKey(role.label);
    // Old listeners go first, so wiring the same popup twice would not make one click run its
    // action twice.
    button->removeEventListeners(events::kClick);
    button->removeEventListeners(events::kMouseOver);
    button->removeEventListeners(events::kMouseOut);
    // The button belongs to the popup, so a shared pointer here would keep the popup alive for
    // good. The member pointer is copied from the table row into the handler.
    button->addEventListener(events::kClick, [weak, click = role.click](Event&) {
      if (auto p = weak.lock()) ((*p).*click)();
    });
    button->addEventListener(events::kMouseOver, [weak, name = std::string(role.name)](Event&) {
      if (auto p = weak.lock()) p->ButtonInfo(name);
    });
    button->addEventListener(events::kMouseOut, [weak](Event&) {
      if (auto p = weak.lock()) p->PopupHide();
    });
  }
  auto attack = child<Button>("bAttack");
  attack->Enabled(true);
  attack->Highlight(true);
}

// The reach comes from the shared MapRoom flag and not from the cell, so the answer is right only
// for the cell that flag was last worked out for.
bool PopupInfoEnemy::openToTakeover(const MapRoomCell& c) {
  return c.isDestroyed() && !c.isProtected && !heldByAnother(c) && MapRoom::_flingerInRange();
}

std::string PopupInfoEnemy::bonusLines(const MapRoomCell& c) {
  // Cells of type 2 skip the calculation and show two zero bonuses.
  int tower = 0, production = 0;
  if (c.baseType() != 2) {
    // The two bonuses run against each other. With an average of 100 and a height of 125, the
    // tower bonus is 125 * 100 / 100 - 100 = 25 and the production bonus 100 * 100 / 125 - 100 =
    // -20.
    const double a = static_cast<double>(GLOBAL::_averageAltitude().Get()), h = c.cellHeight();
    // A height of 0 divides to infinity, which the cut makes 0.
    tower = value::toInt32(std::trunc(h * 100 / a - 100));
    production = value::toInt32(std::trunc(100 * a / h - 100));
  }
  return bonusLine(tower, "newmap_h1") + "<br>" + bonusLine(production, "newmap_h2");
}

std::string PopupInfoEnemy::ownerName() const { return _cell ? _cell->name() : ""; }

void PopupInfoEnemy::Setup(std::shared_ptr<MapRoomCell> cell, bool flingerInRange) {
  if (!cell) return;
  _cell = std::move(cell);
  const MapRoomCell& c = *_cell;
  const int w = warBonus();
  const auto& window = MapRoom::_mc();
  // The war bonus widens the search as well as the reach tested below; otherwise a yard that
  // reaches only through the bonus could lie outside the list. Without a map window the list is
  // empty.
  GLOBAL::_attackerCellsInRange() =
      window ? window->GetCellsInRange(c.X, c.Y, static_cast<int>(kSearchRadius) + w) : hub::CellList{};
  // The caller's value is the starting point: a yard in reach can turn it to true, but nothing
  // below turns it back to false.
  MapRoom::_flingerInRange() = flingerInRange;
  // Needs an own cell whose range plus the bonus is at least the distance: range 7 with a bonus of
  // 1 reaches a target at 8 but not one at 9.
  for (const CellData& entry : GLOBAL::_attackerCellsInRange())
    if (entry.cell && entry.cell->mine() != 0 && entry.cell->flingerRange() + w >= entry.range)
      MapRoom::_flingerInRange() = true;

  // fillByKind may have hidden this button for the previous cell, so it is shown again before the
  // new cell is judged.
  child<DisplayObject>("bAlliance")->setVisible(true);
  auto attack = child<Button>("bAttack");
  // Has to follow the reach test above, whose flag it reads. At the outpost limit the takeover
  // label stays, but the button is disabled and loses its highlight.
  if (openToTakeover(c)) {
    attack->SetupKey("btn_takeover");
    attack->Enabled(!atOutpostCap());
    attack->Highlight(!atOutpostCap());
  } else {
    attack->SetupKey("map_attack_btn");
    // Protection, another player's lock or lack of reach takes the highlight away. For the first
    // two, Attack gives the reason when the button is clicked.
    if (c.isProtected || heldByAnother(c) || !MapRoom::_flingerInRange()) {
      attack->Highlight(false);
    } else {
      attack->Highlight(true);
      attack->Enabled(true);
    }
  }
  fillByKind();
  child<TextField>("tLocation")->setText(std::to_string(c.X) + "x" + std::to_string(c.Y));
  // Heights are shown relative to 100, so a cell height of 130 reads 30m and one of 90 reads -10m.
  child<TextField>("tHeight")->setText(value::toText(c.cellHeight() - 100) + "m");
  child<TextField>("tBonus")->setHtmlText(bonusLines(c));
  child<Button>("bView")->SetupKey(c.friendYard() ? "btn_help" : "map_view_btn");
  // Worked out afresh from the coordinates for each cell, so the answer for the previous one does
  // not carry over.
  _bookmarked() = false;
  for (const MapRoom::Bookmark& b : MapRoom::_bookmarks())
    if (b.location.x == c.X && b.location.y == c.Y) _bookmarked() = true;
  child<Button>("bBookmark")->Enabled(!_bookmarked());
}

void PopupInfoEnemy::fillByKind() {
  const MapRoomCell& c = *_cell;
  // Types below 2 are handled as tribes, which cannot be written to, asked for a truce or invited.
  const bool tribe = c.baseType() < 2;
  child<Button>("bSendMessage")->Enabled(!tribe);
  child<Button>("bTruce")->Enabled(!tribe);
  auto alliance = child<Button>("bAlliance");
  if (tribe) {
    alliance->Enabled(false);
    alliance->setVisible(false);
  } else {
    const bool member = ALLIANCES::_myAlliance() != nullptr;
    alliance->Enabled(member);
    // A player without an alliance normally sees the invite button disabled; with either portal
    // flag set it is hidden altogether.
    if (!member && (GLOBAL::flagTruthy("appportal") || GLOBAL::flagTruthy("gameportal"))) alliance->setVisible(false);
  }
  // Names come from other players: escaped into the line.
  const std::string name = escapeHtml(c.name());
  // Added for outposts and tribes only; the line for type 2 leaves it out.
  const std::string destroyed = c.isDestroyed() ? " (" + KEYS::Get("newmap_inf_destroyed") + ")" : "";
  std::string line;
  if (c.baseType() == 3) line = name + "'s " + KEYS::Get("b_outpost") + destroyed;
  if (c.baseType() == 2) line = KEYS::Get("map_yardowner", Json{{"v1", name}});
  if (tribe) line = KEYS::Get("ai_tribe", Json{{"v1", name}}) + destroyed;
  line = boldMarkup(line);
  // Appended after the bold markup is closed, so the alliance name stands in normal weight on its
  // own line.
  if (!tribe && c.alliance()) line += "<br>" + escapeHtml(c.alliance()->name);
  child<TextField>("tName")->setHtmlText(line);
  _profilePic.show(c, child<Sprite>("mcProfilePic")->getChild<Sprite>("mcBG"));
  auto level = child<Sprite>("mcLevel");
  level->setVisible(c.level() != 0);
  // The text is written only when there is a level to show; at level 0 the whole badge is hidden
  // instead.
  if (c.level() != 0) level->getChild<TextField>("lv_txt")->setHtmlText(boldMarkup(std::to_string(c.level())));
  showEmblem();
}

void PopupInfoEnemy::showEmblem() {
  const MapRoomCell& c = *_cell;
  auto emblem = child<Sprite>("mcAlliancePic");
  auto relations = child<Sprite>("mcRelations");
  // Without an alliance or a social id, or for a tribe, both sprites are hidden, as the card may
  // still show those of an earlier cell.
  if (!c.alliance() || c.socialID() == 0 || c.baseType() < 2) {
    emblem->setVisible(false);
    relations->setVisible(false);
    return;
  }
  auto image = emblem->getChild<Sprite>("mcImage");
  // The card is reused, so the earlier pictures are taken out before AlliancePic is handed the
  // same holders.
  image->removeChildren();
  relations->removeChildren();
  emblem->setVisible(true);
  relations->setVisible(true);
  auto background = emblem->getChild<Sprite>("mcBG");
  background->removeChildren();
  c.alliance()->AlliancePic(AllyInfo::sizeM, image, background, true);
}

void PopupInfoEnemy::Hide() {
  // The tip is a child of the window and not of this card, so it would stay on screen after the
  // card is gone.
  PopupHide();
  _profilePic.clear();
  if (const auto& window = MapRoom::_mc()) window->HideInfoEnemy();
}

void PopupInfoEnemy::Cleanup() {
  PopupHide();
  for (const ButtonRole& role : kButtons) {
    auto button = child<Button>(role.name);
    for (const char* type : {events::kClick, events::kMouseOver, events::kMouseOut}) button->removeEventListeners(type);
  }
  // Clears the frame as well as the listeners. Setup does not wire the buttons again, so this
  // belongs at the end of the card's life.
  child<frame>("mcFrame")->Clear();
}

void PopupInfoEnemy::Attack() {
  if (!_cell) return;
  const MapRoomCell& c = *_cell;
  // Attacks are blocked only when the flag is present and equals zero; a missing flag lets them
  // through.
  if (GLOBAL::_flags().is_object() && GLOBAL::_flags().contains("attacking") &&
      value::looseEqualsZero(GLOBAL::_flags()["attacking"])) {
    GLOBAL::Message(KEYS::Get("map_msg_attackingdisabled"));
    return;
  }
  if (openToTakeover(c)) {
    // Tested again here because a click can arrive although Setup disabled the button at the
    // limit.
    if (atOutpostCap()) {
      GLOBAL::Message(KEYS::Get("mr2_opcap"));
      return;
    }
    // The blocker goes into the layer first so that the takeover popup is added above it.
    GLOBAL::BlockerAdd(GLOBAL::_layerTop());
    GLOBAL::_layerTop()->addChild(PopupTakeover::create(_cell));
    return;
  }
  if (heldByAnother(c)) {
    GLOBAL::Message(KEYS::Get(c.baseType() == 1 ? "newmap_take2" : "newmap_take3"));
    return;
  }
  if (c.isProtected) {
    GLOBAL::Message(KEYS::Get("newmap_dp"));
    return;
  }
  // A truce of 0 means there is none, and one whose end has passed no longer stops the attack.
  if (c.truce != 0 && c.truce > GLOBAL::Timestamp()) {
    GLOBAL::Message(KEYS::Get("newmap_truce"));
    return;
  }
  const std::weak_ptr<PopupInfoEnemy> weak = std::static_pointer_cast<PopupInfoEnemy>(shared_from_this());
  // Capturing by reference is fine for this helper because it is called only before Attack
  // returns. The answer comes later, so the inner handler holds just the weak pointer.
  auto confirm = [&](const char* key) {
    GLOBAL::Message(KEYS::Get(key, Json{{"v1", escapeHtml(c.name())}}), KEYS::Get("map_attack_btn"),
                    [weak](const Json&) {
                      if (auto p = weak.lock()) p->DoAttack();
                    });
  };
  const auto& ally = c.alliance();
  // The first match returns, so the player is asked one question at most: own alliance, then an
  // alliance with a positive relationship, then a friend. With no match the attack goes ahead at
  // once.
  if (ally && c.allianceID() == ALLIANCES::_allianceID()) return confirm("map_attack_ally");
  if (ally && ally->relationship > 0) return confirm("map_attack_allyfriend");
  if (c.friendYard()) return confirm("map_msg_attackfriend");
  DoAttack();
}

void PopupInfoEnemy::DoAttack() {
  // The launch covers the button, so no pointer-out will come to take its tip away.
  PopupHide();
  if (const auto& window = MapRoom::_mc(); window && _cell) window->ShowAttack(_cell.get());
}

void PopupInfoEnemy::View() {
  if (!_cell) return;
  // Hiding the map tears the window down, and this popup with it.
  const auto keep = shared_from_this();
  // Holds the cell beyond the hiding of the map, since its coordinates, base id and type are still
  // read below.
  const std::shared_ptr<MapRoomCell> cell = _cell;
  if (const auto& window = MapRoom::_mc()) window->HideInfoEnemy();
  MapRoomManager::instance().Hide();
  // Looked up again because hiding the map may have removed the window. If it has, the list stored
  // by Setup stays in use.
  if (const auto& window = MapRoom::_mc())
    GLOBAL::_attackerCellsInRange() = window->GetCellsInRange(cell->X, cell->Y, static_cast<int>(kSearchRadius));
  GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
  const bool tribe = cell->baseType() < 2;
  // The tribe test comes first, so the friend test only chooses between help and view for players'
  // yards.
  const std::string mode = tribe ? "wmview" : cell->friendYard() ? "help" : "view";
  const std::uint32_t type = cell->baseType() == 3 ? EnumYardType::OUTPOST : EnumYardType::MAIN_YARD;
  BASE::LoadBase("", 0, cell->baseID(), mode, false, static_cast<int>(type));
}

void PopupInfoEnemy::compose(const std::string& type, const std::string& subject, const std::string& body) {
  // Only one composer is kept: one still on display is closed before the new one takes its place.
  if (_message && _message->parent()) _message->Close();
  const MapRoomCell& c = *_cell;
  // The recipient is built from the cell and preselected, with the whole name as first name and
  // the last name left empty.
  auto contact = std::make_shared<Contact>(
      std::to_string(c.userID()),
      Json{{"first_name", c.name()}, {"last_name", ""}, {"pic_square", profilePictureAddressOf(Json(c.socialID()))}});
  _message = Message::Create("all");
  _message->picker.preloadSelection(contact);
  _message->requestType = type;
  _message->subject_txt->setText(subject);
  _message->body_txt->setText(body);
  // Comes after the recipient, subject and body are set, so that the button is judged on the
  // filled form.
  _message->refreshSendButton();
  const auto& window = MapRoom::_mc();
  // Without a map window the message exists but is not put on display.
  if (!window) return;
  GLOBAL::BlockerAdd(window->mc);
  // Half the message's own size is taken off to centre it on the card's position: at x 380, a
  // width of 400 starts at 180.
  _message->setPosition(x() - _message->width() / 2, y() - _message->height() / 2);
  window->mc->addChild(_message);
}

void PopupInfoEnemy::ShowMessage() {
  if (!_cell) return;
  if (_cell->baseType() < 2) {
    GLOBAL::Message(KEYS::Get("newmap_wmmsg"));
    return;
  }
  compose("message", "", "");
}

void PopupInfoEnemy::ShowTruce() {
  if (!_cell) return;
  if (_cell->baseType() < 2) {
    GLOBAL::Message(KEYS::Get("newmap_wmtruce", Json{{"v1", escapeHtml(_cell->name())}}));
    return;
  }
  // The name goes in unescaped because the subject is set as plain text, unlike the message for
  // tribes above.
  compose("trucerequest", KEYS::Get("map_trucerequest") + " " + _cell->name(), KEYS::Get("map_trucemessage"));
}

void PopupInfoEnemy::ShowAllianceInvite() {
  if (_cell) ALLIANCES::AllianceInvite(_cell->userID());
}

void PopupInfoEnemy::Bookmark() {
  if (!_cell) return;
  // Uses the answer Setup found when the card was filled; the bookmarks are not searched again
  // here.
  if (_bookmarked()) {
    GLOBAL::Message(KEYS::Get("newmap_bm_done"));
    return;
  }
  if (const auto& window = MapRoom::_mc()) window->ShowBookmarkAddPopup(_cell.get());
}

void PopupInfoEnemy::ButtonInfo(const std::string& name) {
  if (!_cell) return;
  const auto& window = MapRoom::_mc();
  if (!window) return;
  // Removes the earlier tip first, as the pointer can enter a second button while the bubble of
  // the first is still up.
  PopupHide();
  std::string text;
  if (name == "bAttack") text = KEYS::Get(_cell->isDestroyed() ? "newmap_take5" : "newmap_att4");
  if (name == "bView") text = KEYS::Get("newmap_view", Json{{"v1", _cell->name()}});
  if (name == "bSendMessage") text = KEYS::Get("newmap_msg");
  if (name == "bTruce") text = KEYS::Get("newmap_reqtruce");
  if (name == "bBookmark") text = KEYS::Get("newmap_bookmark");
  if (name == "bAlliance") text = KEYS::Get("btn_invitetoalliance");
  auto button = child<DisplayObject>(name);
  // The button's position is in the card's coordinates while the bubble is added to the window, so
  // the point goes through global coordinates. It marks the middle of the button's left edge: y
  // 200 with a height of 30 gives 215.
  const Point at = window->mc->globalToLocal(localToGlobal(Point{button->x(), button->y() + button->height() / 2}));
  _popupmc = bubblepopupRight::create();
  _popupmc->Setup(at.x - 4, at.y, text);
  _popupmc->Nudge("left");
  window->mc->addChild(_popupmc);
}

void PopupInfoEnemy::PopupHide() {
  // Having no tip is a normal case, which lets Hide, Cleanup, DoAttack and ButtonInfo call this
  // without checking. The pointer is reset so that a second call does nothing.
  if (!_popupmc) return;
  _popupmc->removeFromParent();
  _popupmc.reset();
}

}  // namespace qf
