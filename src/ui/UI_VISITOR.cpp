/*
 * Builds the visitor panel for the current mode and map, then keeps its help list and position up
 * to date. Create binds the art, publishes the inner clip through the context's Statics and runs
 * construct, which labels the buttons, attaches weakly held click handlers and ends in Update.
 * Update rebuilds the help list in help mode and finishes with Resize, because the panel's x
 * depends on the background width. Clicks on the attack button go through checks on the current
 * cell and then either load the yard, show the map, offer a paid attack or explain the refusal.
 */
#include "ui/UI_VISITOR.hpp"
#include "shell/BaseModes.hpp"

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "catalogue/catalogue.hpp"
#include "catalogue/images.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/Maproom3AttackCostPopup.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "platform/display/event.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/hud_pictures.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

struct Statics {
  clips::LibraryClipPtr mc;
  std::shared_ptr<Sprite> helpButtons;
};
Statics& statics() { return GameContext::current().service<Statics>(); }

bool helpMode() { return GLOBAL::mode() == "help"; }
MapRoomManager& maps() { return MapRoomManager::instance(); }
bool ashdeepYard() { return BASE::isAshdeepMainYardOrOutpost(); }

// Both casts give null when there is no current cell or when it belongs to the other map
// generation, so callers test the result before use.
MapRoom3Cell* cell3() { return dynamic_cast<MapRoom3Cell*>(GLOBAL::_currentCell().get()); }
MapRoomCell* cell2() { return dynamic_cast<MapRoomCell*>(GLOBAL::_currentCell().get()); }

// The current cell of the map the player is on, and whether it is destroyed and locked.
struct CellView {
  bool exists = false, destroyed = false, locked = false;
};
// With no matching cell all three flags stay false, and construct then offers no attack button.
CellView currentCell() {
  if (maps().isInMapRoom3()) {
    if (const MapRoom3Cell* c = cell3()) return {true, c->isDestroyed(), c->isLocked()};
  } else if (const MapRoomCell* c = cell2()) {
    return {true, c->isDestroyed(), c->isLocked()};
  }
  return {};
}

void message(const char* key) { GLOBAL::Message(KEYS::Get(key)); }

bool helpedBy(const BFOUNDATION& b, std::int64_t player) {
  for (std::int64_t id : b._helpList)
    if (id == player) return true;
  return false;
}

}  // namespace

// --- button_buildings ---

std::shared_ptr<button_buildings> button_buildings::create() {
  clips::ClipLibrary& lib = uiLibrary();
  // The art name is bound to this class once per library, before create, so that the instance
  // comes out as a button_buildings.
  if (!lib.bound(kArt)) lib.bind<button_buildings>(kArt);
  return lib.create<button_buildings>(kArt);
}

void button_buildings::showType(int type) {
  gotoAndStop(type);
  const catalogue::BuildingProps* record = GLOBAL::catalogue().liveRecord(type);
  // Without a catalogue record, thumbnail data or an image set the frame is still shown and the
  // picture slot is left as it was. Otherwise the first set supplies the image.
  if (!record || !record->thumbImgData || record->thumbImgData->sets.empty()) return;
  const catalogue::ButtonImageData& thumb = *record->thumbImgData;
  hud::fillSlot(child<clips::ImageSlot>("mcPicture"), catalogue::pictureKey(thumb.baseurl, thumb.sets.begin()->second.img));
}

// --- UI_VISITOR ---

clips::LibraryClipPtr& UI_VISITOR::mc() { return statics().mc; }
std::shared_ptr<Sprite>& UI_VISITOR::_helpButtons() { return statics().helpButtons; }

std::shared_ptr<Button> UI_VISITOR::bReturn() const { return path<Button>("mc.bReturn"); }
std::shared_ptr<Button> UI_VISITOR::bAttack() const { return path<Button>("mc.bAttack"); }
clips::LibraryClipPtr UI_VISITOR::mcBG() const { return path<clips::LibraryClip>("mc.mcBG"); }

std::shared_ptr<UI_VISITOR> UI_VISITOR::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<UI_VISITOR>(kArt);
  auto panel = lib.create<UI_VISITOR>(kArt);
  mc() = panel->child<clips::LibraryClip>("mc");
  // Dropping the earlier list here keeps rebuildHelpList from touching a sprite that belonged to
  // the previous panel. construct runs only after the panel is owned by a shared_ptr, since it
  // calls shared_from_this.
  _helpButtons() = nullptr;
  panel->construct();
  return panel;
}

bool UI_VISITOR::isLevelLimited() {
  const Json& reply = BASE::loadObject();
  // Only a canattack field that is present and falsy limits the player; a reply without the field
  // counts as no limit.
  return reply.is_object() && reply.contains("canattack") && !value::truthy(reply["canattack"]);
}

void UI_VISITOR::setBackgroundWidth(double width) {
  const clips::LibraryClipPtr bg = mcBG();
  bg->resizeArt(width, bg->artHeight());
}

void UI_VISITOR::construct() {
  const bool map3 = maps().isInMapRoom3();
  const std::shared_ptr<Button> home = bReturn(), attack = bAttack();
  // The buttons belong to the panel and hold these handlers, so a strong pointer in them would
  // form a cycle and keep the panel alive.
  std::weak_ptr<UI_VISITOR> weak = std::static_pointer_cast<UI_VISITOR>(shared_from_this());
  if (inAttackMode()) {
    setBackgroundWidth(kPlainWidth);
    home->SetupKey("btn_endattack");
    attack->setVisible(false);
  } else if (maps().isInMapRoom2or3() && !ashdeepYard()) {
    home->SetupKey("btn_openmap");
    const CellView cell = currentCell();
    // Help mode rules the attack button out on the second-generation map but not on the third. A
    // view-only map, a missing cell or a flinger out of range rules it out on both.
    const bool offered = (!helpMode() || map3) && !maps().viewOnly() && cell.exists && maps().flingerInRange();
    if (offered) {
      attack->SetupKey(cell.destroyed ? "newmap_take_btn" : "map_attack_btn");
      attack->Enabled(!cell.locked && !isLevelLimited() && ATTACK::hasCreaturesToAttackWith());
      // A disabled button still answers: the third-generation handler names the reason; the
      // second-generation one names a locked cell and otherwise acts as if enabled.
      attack->addEventListener(events::kClick, [weak, map3](Event&) {
        if (const auto p = weak.lock()) map3 ? p->AttackMR3() : p->Attack();
      });
    } else {
      attack->setVisible(false);
      // In help mode outside the third-generation map the width is left to rebuildHelpList, which
      // the closing Update calls.
      if (!(helpMode() && !map3)) setBackgroundWidth(kPlainWidth);
    }
  } else {
    // This branch also takes the Ashdeep yards when a second- or third-generation map is in use,
    // as the condition above excludes them.
    home->SetupKey("btn_returnhome");
    attack->setVisible(false);
    if (!(helpMode() && !map3)) setBackgroundWidth(kPlainWidth);
  }
  home->addEventListener(events::kClick, [weak](Event&) {
    if (const auto p = weak.lock()) p->ReturnCB();
  });
  child<clips::LibraryClip>("mc")->gotoAndStop(1);
  Update();
}

void UI_VISITOR::ReturnCB() {
  // A building still being placed is cancelled first, so it is not carried into the yard or map
  // that opens next.
  if (BFOUNDATION* placing = GLOBAL::_newBuilding()) {
    placing->Cancel();
    GLOBAL::_newBuilding() = nullptr;
  }
  const bool map3 = maps().isInMapRoom3();
  if (inAttackMode()) {
    ATTACK::End();
  } else if (maps().isInMapRoom2or3() && GLOBAL::_loadmode() == GLOBAL::mode()) {
    maps().SetupAndShow();
  } else if (ashdeepYard()) {
    // From an Ashdeep yard, a descent returns to the player's normal yard, whose type depends on
    // the map, while other visits return to the Ashdeep yard through its own base URL.
    if (MAPROOM_DESCENT::InDescent())
      BASE::LoadBase("", 0, 0, "build", false,
                     static_cast<int>(map3 ? EnumYardType::PLAYER : EnumYardType::MAIN_YARD));
    else
      BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, static_cast<int>(EnumYardType::ASHDEEP_YARD));
  } else {
    BASE::LoadBase("", 0, 0, "build", false, static_cast<int>(EnumYardType::MAIN_YARD));
  }
}

// The checks run in a fixed order and the first that fails gives the message, so a locked cell
// under truce reports the lock. A cell in range loads at once without payment; one out of range
// needs the cost popup first.
void UI_VISITOR::AttackMR3() {
  MapRoom3Cell* cell = cell3();
  if (!cell) return;
  if (!ATTACK::hasCreaturesToAttackWith()) return message("msg_nocreaturesattack");
  if (cell->isLocked()) return message("mr3_base_locked_cannot_attack");
  if (isLevelLimited()) return message("map_msg_leveltoolow");
  if (cell->hasTruce()) return message("newmap_truce");
  if (cell->hasDamageProtection()) return message("newmap_dp");
  if (cell->isInAttackRange()) return loadAttack(nullptr);
  if (!attackCostPopup) {
    attackCostPopup = std::make_shared<Maproom3AttackCostPopup>(*cell);
    std::weak_ptr<UI_VISITOR> weak = std::static_pointer_cast<UI_VISITOR>(shared_from_this());
    // The listener's id is known only after addEventListener returns, so the handler reads it
    // through a shared holder that is filled afterwards.
    auto listening = std::make_shared<ListenerId>();
    *listening = attackCostPopup->addEventListener(Maproom3AttackCostPopup::k_LOAD_ATTACK, [weak, listening](Event&) {
      const auto p = weak.lock();
      if (!p || !p->attackCostPopup) return;
      // This local pointer keeps the popup alive while its own handler runs, even after the member
      // is cleared. The payment is copied before that, because loadAttack needs it.
      const std::shared_ptr<Maproom3AttackCostPopup> popup = p->attackCostPopup;
      popup->removeEventListener(*listening);
      POPUPS::Next();
      const Json payment = popup->addtionalLoadParameters;
      p->attackCostPopup = nullptr;
      p->loadAttack(payment);
    });
  }
  // Closed without paying, the same popup is queued again on the next click.
  POPUPS::Push(attackCostPopup->graphic);
}

void UI_VISITOR::loadAttack(const Json& payment) {
  const MapRoom3Cell* cell = cell3();
  if (!cell) return;
  // An attack without payment passes null; a paid one passes the pair "attackcost" and the payment
  // encoded as JSON text. An owner id of 0 selects the wild-monster attack mode below.
  const Json extra = payment.is_null() ? Json(nullptr) : Json::array({"attackcost", json::encode(payment)});
  BASE::LoadBase("", 0, cell->baseID(), cell->userID() == 0 ? "wmattack" : "attack", false,
                 static_cast<int>(cell->cellType()), maps().CalculateCellId(cell->cellX(), cell->cellY()), extra);
}

void UI_VISITOR::Attack() {
  MapRoomCell* cell = cell2();
  if (!cell) return;
  if (cell->isLocked()) return message(cell->online ? "msg_cantattackoccupied" : "msg_cantattackbeingattacked");
  // The truce holds while its time is later than now: an end of 1000 is over at timestamp 1000.
  const bool truce = cell->truce > GLOBAL::Timestamp();
  // A destroyed cell is tested before protection and truce, so neither stops it from being taken.
  // Both success paths only raise a wait flag and show the map; no yard is loaded here.
  if (cell->isDestroyed()) {
    MapRoom::showEnemyWait() = true;
    maps().Show();
  } else if (!cell->isProtected && !truce) {
    MapRoom::showAttackWait() = true;
    maps().Show();
  } else if (cell->isProtected) {
    message("newmap_dp");
  } else {
    message("newmap_truce");
  }
}

std::function<void()> UI_VISITOR::Focus(BFOUNDATION& building) {
  // The building may be gone by the time of the click, so the closure keeps a handle and does
  // nothing when it yields null.
  return [handle = BuildingHandle(&building)] {
    BFOUNDATION* b = handle.get();
    if (!b) return;
    MAP::FocusTo(b->x(), b->y(), 0.6);
    BASE::BuildingSelect(*b, true);
  };
}

void UI_VISITOR::Update() {
  if (inAttackMode()) {
    if (ATTACK::_countdown() < 0) bReturn()->Highlight(true);
  } else if (helpMode()) {
    rebuildHelpList();
  }
  Resize();
}

void UI_VISITOR::rebuildHelpList() {
  const bool map3 = maps().isInMapRoom3();
  const clips::LibraryClipPtr panel = child<clips::LibraryClip>("mc");
  std::shared_ptr<Sprite>& list = _helpButtons();
  if (list) list->removeFromParent();
  list = std::make_shared<Sprite>();
  panel->addChild(list);
  list->setPosition(map3 ? 310 : 210, 5);
  const std::int64_t player = LOGIN::_playerID();
  int n = 0;
  for (const auto& [key, b] : BASE::_buildingsAll()) {
    if (!b) continue;
    // A building is listed while any build, upgrade or fortify time remains: 0 + 120 + 0 is
    // listed, 0 + 0 + 0 is skipped.
    if (b->_countdownBuild.Get() + b->_countdownUpgrade.Get() + b->_countdownFortify.Get() <= 0) continue;
    panel->gotoAndStop(2);
    if (map3) panel->getChildAt(2)->setX(200);
    auto button = button_buildings::create();
    button->showType(b->_type);
    // n counts listed buildings only, so skipped ones leave no gap: the third button stands at x
    // 90.
    button->setX(45.0 * n);
    list->addChild(button);
    // A building the player has not helped yet is clickable and hides its tick; a helped one keeps
    // the tick and ignores the mouse.
    if (!helpedBy(*b, player)) {
      button->setButtonMode(true);
      button->setUseHandCursor(true);
      button->setMouseChildren(false);
      button->addEventListener(events::kClick, [focus = Focus(*b)](Event&) { focus(); });
      button->mcTick()->setVisible(false);
    } else {
      button->setMouseEnabled(false);
      button->setMouseChildren(false);
    }
    ++n;
  }
  if (n > 0) {
    // Two listed buildings give 220 + 90 = 310, or 410 on the third-generation map.
    setBackgroundWidth((map3 ? 320 : 220) + 45.0 * n);
  } else {
    setBackgroundWidth(map3 ? 210 : kPlainWidth);
    panel->gotoAndStop(1);
  }
}

void UI_VISITOR::Resize() {
  // The screen is refreshed on the first call and when its rectangle has changed; the copy is
  // taken after the refresh so that the next comparison uses the new values.
  if (!m_oldScreen || *m_oldScreen != GLOBAL::_SCREEN()) {
    GLOBAL::RefreshScreen();
    m_oldScreen = GLOBAL::_SCREEN();
  }
  const Rect& screen = GLOBAL::_SCREEN();
  const clips::LibraryClipPtr panel = child<clips::LibraryClip>("mc");
  const clips::LibraryClipPtr bg = mcBG();
  // Leaves 10 pixels at the right: on a screen 760 wide from x 0, a background of 100 puts the
  // panel at x 650.
  panel->setX(screen.x + screen.width - bg->width() - 10);
  if (GLOBAL::flagTruthy("appportal"))
    panel->setY(screen.y + screen.height - (panel->height() + 10));
  else
    panel->setY(GLOBAL::_SCREENHUD().y - (bg->height() + 10));
}

}  // namespace qf
