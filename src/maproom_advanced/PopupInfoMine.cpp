/*
 * Shows one map cell to the player and turns button clicks into calls on the map window, the base
 * loader or the message service. Create binds the art and wires the buttons, Setup points the
 * popup at a cell and fills the texts, and Update redoes what depends on the cell's monsters and
 * its _updated flag. The actions read _cell, so Setup must come first; without a cell they return
 * at once. Sending or revoking an invitation clears _updated, which keeps the invitation button's
 * action blocked until that flag is set again.
 */
#include "maproom_advanced/PopupInfoMine.hpp"

#include "alliances/POWERUPS.hpp"
#include "mailbox/Message.hpp"
#include "maproom_advanced/CellBonus.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/PopupInfoMonster.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/fx/ease.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr int kMineRings = 10;
constexpr double kRowColumns = 130, kRowLines = 35, kRowInset = 5;

}  // namespace

// The class is bound to its art once, on first use. The wiring is done here, after creation,
// because wire calls shared_from_this, which needs an object already owned by a shared_ptr.
std::shared_ptr<PopupInfoMine> PopupInfoMine::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<PopupInfoMine>(kArt);
  auto popup = lib.create<PopupInfoMine>(kArt);
  popup->wire("bOpen", &PopupInfoMine::Open, "open");
  popup->wire("bMonsters", &PopupInfoMine::StartTransferM, "monsters");
  popup->wire("bRelocate", &PopupInfoMine::Relocate, "relocateme");
  popup->wire("bInviteMigrate", &PopupInfoMine::ShowInviteMigrate, "invitemigrate");
  popup->wire("bBookmark", &PopupInfoMine::Bookmark, "bookmark");
  return popup;
}

void PopupInfoMine::setup() {
  auto list = child<Sprite>("mMonsters");
  // The rows get a sprite of their own inside the masked clip. The scroll set is given this inner
  // sprite, and Update empties only it, so the mask and the clip from the art stay in place.
  _mcMonsters = std::make_shared<Sprite>();
  list->addChild(_mcMonsters);
  list->setMask(child<DisplayObject>("mMonstersMask"));
  const auto place = child<DisplayObject>("scroll");
  _scroller = std::make_shared<ScrollSet>();
  _scroller->setPosition(place->x(), place->y());
  _scroller->isHiddenWhileUnnecessary = true;
  _scroller->AutoHideEnabled(false);
  _scroller->Init(_mcMonsters, child<DisplayObject>("mMonstersMask"), ScrollSet::BROWN, 0, place->height());
  addChild(_scroller);
  button("bOpen")->SetupKey("btn_open");
  button("bOpen")->Highlight(true);
  button("bMonsters")->SetupKey("newmap_tr_from");
  button("bRelocate")->SetupKey("btn_movemainyardhere");
  button("bInviteMigrate")->SetupKey("btn_invitetomove");
  button("bBookmark")->SetupKey("newmap_bookmark_btn");
}

std::shared_ptr<Button> PopupInfoMine::button(const char* name) const { return child<Button>(name); }

// The listeners hold the popup weakly: the buttons are its children, so a strong pointer in them
// would form a cycle and the popup would never be freed. The locked pointer keeps it alive while
// the action runs, even if the action closes it.
void PopupInfoMine::wire(const char* name, void (PopupInfoMine::*action)(), const char* tip) {
  auto b = button(name);
  std::weak_ptr<PopupInfoMine> weak = std::static_pointer_cast<PopupInfoMine>(shared_from_this());
  b->addEventListener(events::kClick, [weak, action](Event&) {
    if (auto p = weak.lock()) ((*p).*action)();
  });
  b->addEventListener(events::kMouseOver, [weak, tip = std::string(tip)](Event&) {
    if (auto p = weak.lock()) p->ButtonInfo(tip);
  });
}

// Decides, in Setup, Update and StartTransferM alike, whether a monster transfer can be offered.
bool PopupInfoMine::ownsOutposts() const { return !GLOBAL::_mapOutpost().empty(); }

// May be called again for another cell, so every text, flag and button state that depends on the
// cell is set anew. A null cell is stored and leaves the display as it was.
void PopupInfoMine::Setup(const std::shared_ptr<MapRoomCell>& cell) {
  _cell = cell;
  if (!_cell) return;
  const MapRoomCell& c = *_cell;
  const bool outpost = c.baseType() == 3;
  child<TextField>("tLabel1")->setHtmlText(boldMarkup(KEYS::Get("popup_label_name")));
  child<TextField>("tLabel2")->setHtmlText(boldMarkup(KEYS::Get("popup_label_thisyardhas")));
  child<TextField>("tLabel3")->setHtmlText(boldMarkup(KEYS::Get("popup_label_locationheight")));
  child<TextField>("tLabel4")->setHtmlText(boldMarkup(KEYS::Get("popup_label_monstershoused")));

  // The power is applied to 0, so the result is the bonus alone, or 0 without the power. A bonus
  // of 2 would make the range 10 + 2 = 12 rings.
  const double war = POWERUPS::CheckPowers(POWERUPS::ALLIANCE_DECLAREWAR, "NORMAL") != 0
                         ? POWERUPS::Apply(POWERUPS::ALLIANCE_DECLAREWAR, {0})
                         : 0;
  if (const auto& window = MapRoom::_mc())
    GLOBAL::_attackerCellsInRange() = window->GetCellsInRange(c.X, c.Y, kMineRings + static_cast<int>(war));

  // The owner's name is escaped because the field takes HTML; a "<" in a name would otherwise be
  // read as markup.
  child<TextField>("tName")->setHtmlText(
      KEYS::Get(outpost ? "map_outpostowner" : "map_yardowner", Json{{"v1", escapeHtml(c.name())}}));
  child<TextField>("tLocation")->setHtmlText(cellLocation(c.X, c.Y));
  child<TextField>("tHeight")->setHtmlText(cellHeightText(c.cellHeight()));
  child<TextField>("tBonus")->setHtmlText(
      CellBonus::of(c.baseType(), c.cellHeight(), static_cast<double>(GLOBAL::_averageAltitude().Get())).lines());

  button("bMonsters")->Enabled(ownsOutposts());
  ButtonInfo("open");
  // Cleared before the search, or the result for the previous cell would carry over. A bookmark
  // counts only when both coordinates match.
  _bookmarked = false;
  for (const MapRoom::Bookmark& b : MapRoom::_bookmarks())
    if (b.location.x == c.X && b.location.y == c.Y) _bookmarked = true;
  button("bBookmark")->Enabled(!_bookmarked);
  button("bRelocate")->setVisible(outpost);
  button("bInviteMigrate")->setVisible(outpost);
  // An invitePendingID of 0 means no invitation is out. ShowInviteMigrate tests the same value, so
  // the label and the action agree.
  button("bInviteMigrate")->SetupKey(c.invitePendingID() == 0 ? "btn_invitetomove" : "btn_revokeinvitation");
  // Runs last because it narrows the transfer button, enabled above for owning outposts alone, to
  // cells that also house monsters.
  Update();
}

// Can be called alone when the cell's data has changed. It empties the list before refilling it,
// so repeated calls do not pile up rows.
void PopupInfoMine::Update() {
  if (!_cell) return;
  button("bInviteMigrate")->Enabled(_cell->_updated);
  _mcMonsters->removeChildren();
  int n = 0;
  for (const auto& [id, count] : _cell->monsters().entries()) {
    if (count.Get() <= 0) continue;
    auto row = PopupInfoMonster::create();
    // Two columns, filled left to right. n counts only the rows shown, so skipped kinds leave no
    // gap: the fourth row has n = 3 and lands at x = 5 + 1 * 130 = 135, y = 5 + 1 * 35 = 40.
    row->Setup(kRowInset + (n % 2) * kRowColumns, kRowInset + (n / 2) * kRowLines, id, count.Get());
    row->setName(id);
    _mcMonsters->addChild(row);
    ++n;
  }
  // Kept for StartTransferM, which checks it again before it opens the choice.
  _hasMonsters = n > 0;
  button("bMonsters")->Enabled(_hasMonsters && ownsOutposts());
  // Comes after the rows are in, so that the scroll set works with the new content.
  _scroller->Update();
}

void PopupInfoMine::Hide() {
  if (const auto& window = MapRoom::_mc()) window->HideInfoMine();
}

// Clears the frame and the scope that holds the arrow's tween.
void PopupInfoMine::Cleanup() {
  child<frame>("mcFrame")->Clear();
  tweens_.clear();
}

// Leaves the map for the cell's yard. A locked cell gives a message instead, before anything on
// the map has been touched.
void PopupInfoMine::Open() {
  if (!_cell) return;
  const std::shared_ptr<MapRoomCell> cell = _cell;
  if (cell->isLocked()) {
    GLOBAL::Message(KEYS::Get("newmap_attacked"));
    return;
  }
  // Hide and the calls after it may drop the window's hold on this popup. This pointer and the
  // copy of the cell keep both valid to the end of the method.
  const std::shared_ptr<PopupInfoMine> keep = std::static_pointer_cast<PopupInfoMine>(shared_from_this());
  // The current cell is set before the map's cells are cleared, and from the local copy.
  GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
  Hide();
  MapRoomManager::instance().Hide();
  MapRoom::ClearCells();
  GLOBAL::_attackerCellsInRange().clear();
  // Base type 3 is loaded as an outpost, any other type as a main yard.
  BASE::LoadBase("", 0, cell->baseID(), "build", false,
                 static_cast<int>(cell->baseType() == 3 ? EnumYardType::OUTPOST : EnumYardType::MAIN_YARD));
}

// The conditions behind the button's state are tested again because the method is public and can
// be called without a click. A monster or resource transfer already in progress also stops it.
void PopupInfoMine::StartTransferM() {
  if (!_cell || !button("bMonsters")->Enabled()) return;
  if (MapRoom::_monsterTransferInProgress() || MapRoom::_resourceTransferInProgress()) return;
  if (!ownsOutposts() || !_hasMonsters) return;
  if (const auto& window = MapRoom::_mc()) window->ShowMonstersA(_cell.get(), false);
}

void PopupInfoMine::Relocate() {
  if (!_cell) return;
  if (const auto& window = MapRoom::_mc()) window->ShowRelocateMePopup(_cell.get());
}

// One button serves both directions: with an invitation pending it revokes, otherwise it opens a
// message form already filled in. Nothing happens until _updated is true, since the pending id
// decides the direction.
void PopupInfoMine::ShowInviteMigrate() {
  if (!_cell || !_cell->_updated) return;
  if (_cell->invitePendingID() != 0) {
    RevokeInvitation();
    return;
  }
  // An earlier form still on display is closed first, so that two are not open together.
  if (_message && _message->parent()) _message->Close();
  _message = Message::Create("map2friends");
  _message->requestType = "migraterequest";
  _message->subject_txt->setText(KEYS::Get("invite_subject"));
  _message->body_txt->setText(KEYS::Get("invite_body"));
  _message->baseID = _cell->baseID();
  if (const auto& window = MapRoom::_mc()) {
    GLOBAL::BlockerAdd(window->mc);
    window->mc->addChild(_message);
  }
  // Stays disabled until Update runs again with the cell's _updated set.
  button("bInviteMigrate")->Enabled(false);
}

// The 1 only has to differ from 0 for the label and the tip to show a pending invitation. Clearing
// _updated matters as much: RevokeInvitation sends invitePendingID as the thread id, and it
// refuses to run while the flag is false.
void PopupInfoMine::PendingInvite() {
  if (!_cell) return;
  _cell->invitePendingID(1);
  _cell->_updated = false;
  MapRoom::GetCell(_cell->X, _cell->Y, true);
}

void PopupInfoMine::RevokeInvitation() {
  if (!_cell || !_cell->_updated) return;
  SOUNDS::Play("click1");
  // The callbacks hold the cell strongly and the popup weakly: the answer must still reach the
  // cell, while a waiting request should not keep a closed popup alive.
  const std::shared_ptr<MapRoomCell> cell = _cell;
  std::weak_ptr<PopupInfoMine> weak = std::static_pointer_cast<PopupInfoMine>(shared_from_this());
  // The revocation goes out as a message on the invitation's own thread, addressed to the player's
  // own id.
  URLLoaderApi().load(
      GLOBAL::_apiURL() + "player/sendmessage",
      {{"threadid", cell->invitePendingID()},
       {"targetid", LOGIN::_playerID()},
       {"targetbaseid", 0},
       {"type", "migraterevoke"},
       {"subject", KEYS::Get("invite_subject")},
       {"message", KEYS::Get("invite_revoke")}},
      [weak, cell](const Json& reply) { revokeAnswered(weak, cell, reply); },
      [weak, cell](const std::string& failure) {
        if (auto self = weak.lock(); self && self->parent()) self->Hide();
        GLOBAL::Message(KEYS::Get("msg_err_revoke") + failure);
        LOGGER::Log("err", "PopupInfoMine.RevokeInvitation HTTP ", true);
      });
}

// The reply may come after the card or the map is gone: then only the cell and the message remain.
void PopupInfoMine::revokeAnswered(const std::weak_ptr<PopupInfoMine>& popup, const std::shared_ptr<MapRoomCell>& cell,
                                   const Json& reply) {
  if (auto self = popup.lock(); self && self->parent()) self->Hide();
  // A missing error field counts as 0. Thus {} and {"error": 0} and {"error": null} all mean
  // success, while {"error": "text"} shows that text and leaves the cell unchanged.
  const Json error = reply.is_object() ? reply.value("error", Json(0)) : Json(0);
  if (!error.is_null() && !value::looseEqualsZero(error)) {
    GLOBAL::Message(KEYS::Get("msg_err_revoke") +
                    escapeHtml(error.is_string() ? error.get<std::string>() : value::toText(error)));
    return;
  }
  // The id is cleared at once, and _updated is dropped so that no new invitation starts from old
  // data. The cell is requested again only while the map is open.
  cell->invitePendingID(0);
  cell->_updated = false;
  if (MapRoom::_open()) MapRoom::GetCell(cell->X, cell->Y, true);
  GLOBAL::Message(KEYS::Get("msg_revoke_success"));
}

// Relies on _bookmarked as the last Setup worked it out.
void PopupInfoMine::Bookmark() {
  if (!_cell) return;
  if (_bookmarked) {
    GLOBAL::Message(KEYS::Get("newmap_bm_done"));
    return;
  }
  if (const auto& window = MapRoom::_mc()) window->ShowBookmarkAddPopup(_cell.get());
}

// Uses the tip names given to wire in Create, so the two lists must match. An unknown name leaves
// the text and arrow as they are.
void PopupInfoMine::ButtonInfo(const std::string& name) {
  struct Tip {
    const char* name;
    const char* button;
    const char* key;
  };
  static constexpr Tip kTips[] = {{"open", "bOpen", "newmap_inf_open"},
                                  {"monsters", "bMonsters", "newmap_inf_tr"},
                                  {"bookmark", "bBookmark", "newmap_bookmark"},
                                  {"relocateme", "bRelocate", "newmap_relocate_exp"},
                                  {"invitemigrate", "bInviteMigrate", "newmap_invite_exp"}};
  for (const Tip& tip : kTips) {
    if (name != tip.name) continue;
    // The invitation button has a second text for a pending invitation; it is chosen here because
    // the table holds one key for each button.
    const bool pending = name == "invitemigrate" && _cell && _cell->invitePendingID() != 0;
    child<TextField>("txtButtonInfo")->setHtmlText(KEYS::Get(pending ? "newmap_revokepending" : tip.key));
    pointArrowAt(button(tip.button));
    return;
  }
}

// Under the middle of the button, 5 pixels to its left, then a short elastic slide right.
void PopupInfoMine::pointArrowAt(const std::shared_ptr<Button>& b) {
  auto arrow = child<DisplayObject>("mcArrow");
  // For a button at x = 100 and 80 wide, the arrow starts at 135 and slides to 140.
  const double to = b->x() + b->width() / 2;
  arrow->setX(to - 5);
  fx::TweenOptions options;
  options.ease = fx::ease::elasticOut();
  // Ties the tween to this popup's scope, which Cleanup clears.
  options.scope = &tweens_;
  GLOBAL::tweener().to(arrow, 0.6, {fx::prop(arrow, "x", &DisplayObject::x, &DisplayObject::setX, to)}, options);
}

}  // namespace qf
