// Opening the simulated yard: rendering on and the catch-up off, the yard-level services
// started, the windows a player sees after a load queued, the HUD shown and the first save.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "store/BUY.hpp"
#include "store/STORE.hpp"
#include "ai/ATTACK.hpp"
#include "ai/WMATTACK.hpp"
#include "alliances/ALLIANCES.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTRAP.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "effects/EFFECTS.hpp"
#include "effects/Smoke.hpp"
#include "frontPage/FrontPageHandler.hpp"
#include "kits/popup_prefab_help.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "marketing/GIFTS.hpp"
#include "marketing/MARKETING.hpp"
#include "monsters/CREEPS.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/settings.hpp"
#include "platform/text/html_text.hpp"
#include "player/Player.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/GRID.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/NewPopupSystem.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "shell/GameContext.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenNeighbours.hpp"
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavu.hpp"
#include "yard/OpenWindows.hpp"
#include "yard/UPDATES.hpp"

namespace qf {

namespace {

using Json = value::Json;

// The 2011 promotion's information page, a setting of the client.
constexpr const char* kPromotionPageSetting = "promotionPage";

// Matches the current mode exactly, so "attack" does not cover "wmattack"; callers that want both
// test both.
bool modeIs(const char* m) { return GLOBAL::mode() == m; }

// A building already under repair does not count as damaged here. The same test selects buildings
// when a repair button is clicked, so one whose repair began after the count is passed over.
bool damagedIdle(const BFOUNDATION& b) { return b.health() < b.maxHealth() && b._repairing == 0; }

// Tallies of one pass over the yard, taken once in ProcessD and handed to the windows and messages
// that follow. A building counts as helped only if it is also under work, so underWork minus
// helped never drops below zero.
struct Counts {
  int damaged = 0, underWork = 0, helped = 0;
};

// Redraws and counts in the same loop. ProcessD calls it after rendering is turned on and the
// catch-up turned off, so both the forced update and the tallies see the yard in that state.
Counts redrawAndCount() {
  Counts c;
  const std::int64_t me = LOGIN::_playerID();
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    b->Update(true);
    if (damagedIdle(*b)) ++c.damaged;
    // The three timers are summed, so a building counts once whichever of them is running: 0 + 120
    // + 0 adds one to underWork, and a finished building with 0 + 0 + 0 adds nothing.
    if (b->_countdownBuild.Get() + b->_countdownUpgrade.Get() + b->_countdownFortify.Get() > 0) {
      ++c.underWork;
      if (std::find(b->_helpList.begin(), b->_helpList.end(), me) != b->_helpList.end()) ++c.helped;
    }
  }
  return c;
}

bool thirdGenOutpost() { return MapRoomManager::instance().isInMapRoom3() && BASE::isOutpost(); }

// Fills in the shared parts of a window and returns it unqueued; the caller adds its buttons and
// then pushes it.
YardWindowPtr window(const char* kind, const std::string& title, const std::string& text, const char* image) {
  auto w = std::make_shared<YardWindow>();
  w->kind = kind;
  w->title = title;
  w->text = text;
  w->image = image;
  return w;
}

// Repair all (first button) and repair now (second button) of the damaged window.
void startRepairs(YardWindow& w) {
  // On these outposts the minimum repair runs before the loop, so the loop tests each building's
  // health as that call left it.
  if (thirdGenOutpost()) BASE::repairAllBuildingsToMinimumPercentage(0.25);
  w.removeHandlers();
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (damagedIdle(*b)) b->Repair();
  SOUNDS::Play("repair1", 0.25);
}

void queueDamagedWindow(int damaged) {
  YardWindowPtr w = window("damaged", KEYS::Get("pop_damaged_title"),
                           KEYS::Get("pop_damaged", Json{{"v1", damaged}}), "duct-tape.png");
  // The window owns its buttons and the buttons own these callbacks. Capturing the shared pointer
  // would make the window keep itself alive for good, so the callbacks hold a weak one and lock it
  // on click. If the window is gone the repairs are skipped, but the queue still advances.
  std::weak_ptr<YardWindow> weak = w;
  w->buttons.push_back({KEYS::Get("pop_damaged_repairall_btn"), false, [weak] {
                          if (auto self = weak.lock()) startRepairs(*self);
                          POPUPS::Next();
                        }});
  // Repairing at once is bought in the store: offered only where the store opens.
  if (STORE::reachable())
    w->buttons.push_back({KEYS::Get("pop_damaged_repairnow_btn"), true, [weak] {
                            // Ordinary repairs are started first and the store is opened on "FIX"
                            // afterwards, so a player who leaves the store without buying still
                            // has the repairs running.
                            if (auto self = weak.lock()) startRepairs(*self);
                            STORE::ShowB(3, 1, {"FIX"}, true);
                            POPUPS::Next();
                          }});
  POPUPS::Push(w, {}, nullptr, "", "duct-tape.png");
  // The limit is exclusive: 30 damaged buildings queue only the window above, 31 also bring up the
  // catapult offer.
  if (damaged > 30) MARKETING::Show("catapult");
}

void queueInjuredWindow() {
  YardWindowPtr w =
      window("injured", KEYS::Get("pop_injured_title"),
             KEYS::Get("pop_injured", Json{{"1", GLOBAL::player() ? GLOBAL::player()->getNumDamagedCreeps() : 0}}), "duct-tape.png");
  std::weak_ptr<YardWindow> weak = w;
  // Turns a plain function into a button callback. The weak pointer and the function pointer are
  // captured by value, because the callback runs long after this function has returned; the action
  // runs even if the window no longer exists.
  auto run = [weak](void (*action)()) {
    return [weak, action] {
      if (auto self = weak.lock()) self->removeHandlers();
      action();
    };
  };
  w->buttons.push_back({KEYS::Get("btn_startheal"), false, run(&BASE::startHealAllHelper)});
  w->buttons.push_back({KEYS::Get("btn_healnow"), true, run(&BASE::healRadudNowHelper)});
  POPUPS::Push(w, {}, nullptr, "", "duct-tape.png");
}

// Both services are initialised before the players' handlers take their data from the load reply,
// and the front page is set up and shown only after those imports. Keep that order when adding a
// handler.
void startHandlers() {
  const Json& reply = BASE::loadObject();
  FrontPageHandler::initialize();
  DuvadodEdovavu::initialize();
  if (const std::shared_ptr<Player>& player = GLOBAL::player()) {
    player->initializeHandlers(reply);
    player->importPlayerSpecificHandlers(reply);
  }
  // When attacker and yard owner are the same object this is skipped, so the reply is not imported
  // into one player twice. A separate attacker gets the import but not initializeHandlers.
  if (const std::shared_ptr<Player>& attacker = GLOBAL::attackingPlayer(); attacker && attacker != GLOBAL::player())
    attacker->importPlayerSpecificHandlers(reply);
  if (!BASE::isAshdeepMainYardOrOutpost()) DuvadodEdovavu::updateVaveviStats();
  // A reply without "frontpage" passes a null value on, so setup runs on every load and must
  // accept null.
  FrontPageHandler::setup(reply.is_object() && reply.contains("frontpage") ? reply["frontpage"] : Json());
  FrontPageHandler::showPopup();
}

// Looks in storage first, under the key "b120", then among the standing buildings for type 120. A
// stored entry with a count of zero does not count as owned.
bool ownsPromoDecoration() {
  auto it = BASE::_buildingsStored().find("b120");
  if (it != BASE::_buildingsStored().end() && it->second.Get() > 0) return true;
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b->_type == 120) return true;
  return false;
}

void promotion() {
  // Every condition must hold at once: a valid promotion, the player's own main yard in build
  // mode, the tutorial over, at least five sessions, neither portal flag set, not displayed
  // already, and the decoration not owned.
  if (!BASE::isShopPromoValid() || !modeIs("build") || !BASE::isMainYard() ||
      TUTORIAL::_stage() <= TUTORIAL::kOverStage || GLOBAL::_sessionCount() < 5 ||
      GLOBAL::flagTruthy("appportal") || GLOBAL::flagTruthy("gameportal") || GLOBAL::_displayedPromoNew() ||
      ownsPromoDecoration())
    return;
  // A stat of 0 means no showing has been recorded. Otherwise more than _fbPromoTimer must have
  // passed: with a timer of 100, a window stamped at 1000 may return at 1101 but not at 1100.
  const std::int64_t shown = GLOBAL::StatGet("fbpromotimer");
  if (!(shown == 0 || GLOBAL::Timestamp() - shown > GLOBAL::_fbPromoTimer) || GLOBAL::_countryCode() != "us")
    return;
  YardWindowPtr w = window("promo", "", "", "");
  // Each button opens the promotion's page (a setting of the client) and closes the window.
  auto open = [] {
    const std::string page = GameContext::current().settings().extraText(kPromotionPageSetting);
    if (!page.empty()) GLOBAL::gotoURL(page);
    POPUPS::Next();
  };
  w->buttons.push_back({KEYS::Get("btn_goldenbigcup"), false, open});
  w->buttons.push_back({KEYS::Get("btn_hatcheryoverdrives"), false, open});
  w->buttons.push_back({KEYS::Get("btn_info"), false, open});
  POPUPS::Push(w, [] { BUY::logFBShopPromoShown(); });
  // Stamped when the window is queued, not when it is closed, so the waiting time runs even if the
  // player never presses a button.
  GLOBAL::StatSet("fbpromotimer", static_cast<double>(GLOBAL::Timestamp()));
  GLOBAL::_displayedPromoNew() = true;
}

void helpMessage(const Counts& c) {
  if (!modeIs("help") || thirdGenOutpost()) return;
  if (c.underWork == 0) {
    GLOBAL::Message(KEYS::Get("base_nohelpneeded"));
    return;
  }
  // With 3 buildings under work and 2 already helped, one is left and the singular text is used;
  // with 5 and 1 the plural text says 4. When the visitor has helped with everything, left is 0
  // and nothing is said.
  const int left = c.underWork - c.helped;
  if (left == 1)
    GLOBAL::Message(KEYS::Get("base_pleasehelp"));
  else if (left > 1)
    GLOBAL::Message(KEYS::Get("base_pleasehelpx", Json{{"v1", left}}));
}

// In build mode both bars appear unless a raid is running. The two attack modes get the top bar
// even during a raid, and other modes get it only when there is none.
void showHud() {
  const bool raid = WMATTACK::_inProgress();
  if (modeIs("build")) {
    if (!raid) {
      UI2::Show("top");
      UI2::Show("bottom");
    }
  } else if (modeIs("attack") || modeIs("wmattack") || !raid) {
    UI2::Show("top");
  }
}

// Smoke marks buildings still standing at half health or less and not under repair. Of 100 health,
// 50 smokes, 51 does not, and a building at 0 gets none.
void smokeOverBadlyDamaged() {
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b->_repairing == 0 && b->health() > 0 && b->health() <= b->maxHealth() * 0.5)
      Smoke::CreateStream(Point{b->x, b->y - b->_middle});
}

// Shown to a visitor in help mode, and only once a full day (86400 seconds) has gone by since
// _damagedBaseWarnTime.
void damagedYardWarning(const Counts& c) {
  if (!modeIs("help") || thirdGenOutpost() || c.damaged == 0) return;
  if (static_cast<double>(GLOBAL::Timestamp() - 86400) < BASE::_damagedBaseWarnTime()) return;
  const std::string owner = BASE::_ownerName();
  YardWindowPtr w = window("damagedvisit", KEYS::Get("base_damaged_title"),
                           KEYS::Get("base_damaged_body", Json{{"v1", escapeHtml(owner)}}), "");
  w->buttons.push_back(
      {KEYS::Get("base_damaged_alert_btn"), true, [owner] {
         // The feed is sent the owner's name as it is, whereas the window's body above got it
         // escaped because that text is markup. The name is captured by value, since the click
         // comes after this function has ended.
         GLOBAL::CallJS("sendFeed", Json::array({"warn-damaged", KEYS::Get("base_damaged_streamtitle"),
                                                 KEYS::Get("base_damaged_streambody", Json{{"v1", owner}}),
                                                 "monstersatwork.png", BASE::_loadedFBID()}));
         Json record = Json::array({"DBU"});
         UPDATES::Create(record);
         POPUPS::Next();
       }});
  POPUPS::Push(w);
}

// Runs its course once per takeover, because the marker is set back to 0 at the end. Value 1
// selects the base texts and achievement, 2 the outpost ones; any other non-zero value only resets
// the raid history.
void takeoverAnnouncement() {
  const int takeover = BASE::_takeoverFirstOpen();
  if (takeover == 0) return;
  Json& history = WMATTACK::_history();
  if (!history.is_object()) history = Json::object();
  // The raid scheduler reads "lastattack"; a yard just taken over gets twelve hours of peace.
  history["lastattack"] = GLOBAL::Timestamp() + 43200;
  history["sessionsSinceLastAttack"] = 0;
  // Dropping the planned and queued raids goes with the future "lastattack" above; left in place,
  // they would remain in the history beside the new quiet period.
  history.erase("nextAttack");
  history.erase("queued");
  const std::string name = BASE::_takeoverPreviousOwnersName();
  const bool base = takeover == 1;
  if (base) {
    ACHIEVEMENTS::Check("wmoutpost", 1);
  } else if (takeover == 2) {
    ACHIEVEMENTS::Increment("playeroutpost");
  }
  if (takeover == 1 || takeover == 2) {
    const std::string text = base ? "destroyedbase_takeover" : "destroyedoutpost_takeover";
    const Json feed = base ? Json::array({"upgrade-mr", KEYS::Get("conqueredbase", Json{{"v1", name}}),
                                          KEYS::Get("newmap_destroyed3"), "build-outpost.png"})
                           : Json::array({"upgrade-mr", KEYS::Get("conqueredoutpost", Json{{"v1", name}}),
                                          KEYS::Get("venividivici"), "build-outpost.png"});
    // The owner's name is another player's text: it goes into the window's markup escaped.
    POPUPS::DisplayGeneric(KEYS::Get("venividivici"), KEYS::Get(text, Json{{"v1", escapeHtml(name)}}),
                           KEYS::Get("btn_brag"), "building-outpost.png", [feed] {
                             GLOBAL::CallJS("sendFeed", feed);
                             POPUPS::Next();
                           });
  }
  BASE::_takeoverFirstOpen() = 0;
}

// Queues the lost-yard window at most once while _empireDestroyedShown stays set. Traps and walls
// are left out of the health sums, so intact walls cannot hide a ruined yard.
void lostMainYard() {
  double hp = 0, maxHp = 0;
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    if (b->_class == "trap" || b->_class == "wall") continue;
    hp += b->health();
    maxHp += b->maxHealth();
  }
  const bool inAlliance = ALLIANCES::_myAlliance() != nullptr;
  if (inAlliance || GLOBAL::_empireDestroyedShown()) return;
  // Health must be strictly under a tenth: with a maximum of 1000, 99 qualifies and 100 does not.
  // A yard with nothing to count compares 0 with 0 and does not qualify either.
  if (!(MapRoomManager::instance().isInMapRoom2() && BASE::isMainYard() && !WMATTACK::_inProgress() &&
        (GLOBAL::_mapOutpost().empty() || GLOBAL::_empireDestroyed() == 1) && hp < maxHp / 10))
    return;
  GLOBAL::_empireDestroyedShown() = true;
  neighbours::popupLostMainBase();
}

void buildModeWindows() {
  if (!modeIs("build")) return;
  // These outposts get at most the help window, and only while a single building stands; the
  // return keeps marketing, the offer spot and the lost-yard check for other yards.
  if (BASE::isOutpostMapRoom2Only() || BASE::isOutpostAshdeepOnly()) {
    if (BASE::_buildingCount() == 1) POPUPS::Push(popup_prefab_help::Create());
    return;
  }
  MARKETING::Process();
  // Flags that are not an object, or lack this key, read as 0 and leave the offer spot off. The
  // session limit is exclusive: 10 is too few, 11 is enough.
  if (value::toNumber(GLOBAL::_flags().is_object() ? GLOBAL::_flags().value("offerwallOfferspot", Json(0))
                                                   : Json(0)) == 1 &&
      TUTORIAL::_stage() > TUTORIAL::kOverStage && GLOBAL::_sessionCount() > 10)
    UI2::InitOfferspot();
  lostMainYard();
}

}  // namespace

// The order matters throughout. Catch-up work, gifts and housing are settled before rendering
// starts; the buildings are then counted and the windows queued from those counts. The wait screen
// goes and the resources are calculated before the first save. s_processing stays true for the
// whole run, while _loading drops earlier, just before the check for a held purchase.
void BASE::ProcessD() {
  s_processing() = true;
  if (modeIs("attack") || modeIs("wmattack")) ATTACK::Setup();
  if (modeIs("build") && CREEPS::_creepCount() == 0)
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) b->GridCost(true);
  EFFECTS::Process(static_cast<std::int64_t>(_catchupTime()));
  if (isMainYard()) CREATURELOCKER::Tick();

  if (!_tempGifts().empty()) GIFTS::Process(Json(_tempGifts()));
  if (!_tempSentGifts().empty()) GIFTS::ProcessAcceptedGifts(Json(_tempSentGifts()));
  if (!_tempSentInvites().empty()) GIFTS::ProcessAcceptedInvites(Json(_tempSentInvites()));

  UPDATES::Catchup();
  HOUSING::Cull();
  HOUSING::Populate();
  SOUNDS::Setup();

  GLOBAL::_render() = true;
  GLOBAL::_catchup() = false;

  const Counts counts = redrawAndCount();
  // Neither window is queued during a raid or outside build mode. The damaged window goes into the
  // queue ahead of the injured one.
  if (modeIs("build") && !WMATTACK::_inProgress()) {
    if (counts.damaged > 0) queueDamagedWindow(counts.damaged);
    if (GLOBAL::player() && GLOBAL::player()->needsHeals()) queueInjuredWindow();
  }

  ASHDEEP_EMERGENCE_EVENT::Initialize();
  // A descent base loaded for attack: its leader speaks first.
  if (const int level = MAPROOM_DESCENT::_descentLvl();
      ASHDEEP_DESCENT_POPUPS::isInDescent() && level > 0 && level < MAPROOM_DESCENT::_descentLvlMax)
    ASHDEEP_DESCENT_POPUPS::ShowTauntDialog(level);
  startHandlers();
  promotion();
  if (value::toNumber(GLOBAL::_flags().is_object() ? GLOBAL::_flags().value("fbcncpshow", Json(0))
                                                   : Json(0)) == 2 &&
      GLOBAL::_fbcncp() > 0)
    BUY::FBCNcpCheckEligibility();
  helpMessage(counts);

  UI2::Update();
  PLEASEWAIT::Hide();
  CalcResources();
  UI2::_scrollMap() = true;
  showHud();

  // The level and both timestamps are set before Save, so the first save is made with this yard's
  // values and not those of the yard before it.
  _baseLevel() = BaseLevel().level;
  _loadTime() = GLOBAL::Timestamp();
  _lastSaved() = GLOBAL::Timestamp();
  Save();

  smokeOverBadlyDamaged();
  QUESTS::TutorialCheck();
  QUESTS::Check();
  PATHING::ResetCosts();
  TUTORIAL::Process();
  neighbours::mushroomsSetup();
  NewPopupSystem::instance().CheckAll(true);

  damagedYardWarning(counts);
  LOGGER::Stat(Json::array({29, GLOBAL::mode()}));
  LOGGER::Stat(Json::array({88, GLOBAL::_loadmode(), yardType()}));
  _loading() = false;
  // A purchase held while a map had the yard down goes now, with this yard standing.
  if (purchasePending()) Save();
  takeoverAnnouncement();
  buildModeWindows();
  GLOBAL::CallJS("kq.injectFriendsSwf");
  neighbours::findMissingTotem();
  s_processing() = false;
  HideFootprints();
}

}  // namespace qf
