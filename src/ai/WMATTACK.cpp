/*
 * Decides when a wild-monster raid on the open yard is due, has a planner compose it, then queues,
 * launches and closes it. Setup rebuilds the state from the saved history at a load, and Tick
 * drives the rest. When planning is due, Trigger picks an attacker and its planner answers through
 * Queue, NoTarget or PlanningEnded. A queued raid then passes the warning, bar and launch steps
 * until SendAttack spawns it, and EndTest runs the end handler once no raider is left fighting.
 * The history is what gets saved, while the queued raid is held beside it and has to be synced
 * into it after a change.
 */
#include "ai/WMATTACK.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ai/ATTACK.hpp"
#include "ai/CUSTOMATTACKS.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/PLANNER.hpp"
#include "ai/TRIBES.hpp"
#include "ai/WMBASE.hpp"
#include "baseplanner/PLANNER.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BTRAP.hpp"
#include "buildings/HATCHERY.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/random.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "ui/UI_WILDMONSTERBAR.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

constexpr double kLongWait = 345600;     // four days without a raid: the next comes soon
constexpr double kSoonAfterOpen = 60;    // how soon "soon" is
constexpr std::int64_t kQueueDelay = 300, kQuickQueueDelay = 5;
constexpr std::int64_t kEndTestPeriod = 10;  // game seconds between the behaviour counts
constexpr int kRepairTestPeriod = 10;        // frames between the repair tests
constexpr int kFewestOffMainYard = 10;       // fewer counted buildings: an outpost is not raided

double nowSeconds() { return static_cast<double>(GLOBAL::Timestamp()); }

// The seed of a raid's battle from its start and the yard it falls on.
std::uint64_t raidSeed(std::int64_t start, std::int64_t yardId) {
  // The multiplication wraps in unsigned arithmetic, and because the factor is odd, two different
  // start times on one yard cannot give the same seed.
  return static_cast<std::uint64_t>(start) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(yardId);
}
bool ashdeepYard() { return BASE::isAshdeepMainYardOrOutpost(); }
// The sanctuary value is compared as an end time, so a yard without protection is one whose value
// is not ahead of the clock.
bool protectionOver() { return BASE::_isSanctuary() <= GLOBAL::Timestamp(); }
bool raidsMayCome() {
  return WMATTACK::_enabled() && protectionOver() && !ASHDEEP_EMERGENCE_EVENT::ShouldRunEvent();
}
bool hasQueuedRaid() { return WMATTACK::_queued().is_object(); }
// A raid without the field counts as not yet warned.
int warnedOf(const Json& queued) { return value::toInt32(queued.value("warned", Json(0))); }

Json& historyObject() {
  // A history that is null or of another type is replaced by an empty object here, so callers may
  // index the result straight away.
  Json& h = WMATTACK::_history();
  if (!h.is_object()) h = Json::object();
  return h;
}
double historyNumber(const char* field) {
  const Json& h = historyObject();
  // The contains test is needed because the const object cannot create a missing field; an absent
  // one reads as 0.
  return h.contains(field) ? value::toNumber(h[field]) : 0;
}

// The planned raid travels as the history's "queued" (except the trojan's): written back
// after every change so the next save carries it.
void syncQueued() {
  WMATTACK::State& s = WMATTACK::state();
  // With the flag off the history's own "queued" entry is left untouched, neither written nor
  // erased.
  if (!s.queuedInHistory) return;
  if (s.queued.is_object())
    historyObject()["queued"] = s.queued;
  else
    historyObject().erase("queued");
}

void dropQueued() {
  WMATTACK::_queued() = nullptr;
  historyObject().erase("queued");
  // Clearing the flag as well keeps a later sync from touching the history; AttackC drops the raid
  // without doing this.
  WMATTACK::state().queuedInHistory = false;
}

// The trojan state [phase, time, delivered]; an empty array when there is none.
Json trojanState() {
  const Json& h = historyObject();
  return h.contains("s1") && h["s1"].is_array() ? h["s1"] : Json::array();
}
int trojanPhase() {
  const Json s1 = trojanState();
  return s1.empty() ? 0 : value::toInt32(s1[0]);
}
bool trojanPlanned() {
  const Json s1 = trojanState();
  // Phase 1 with the delivered mark still 0. A two-entry array does not count, which is why Setup
  // pads it first.
  return s1.size() >= 3 && value::toInt32(s1[0]) == 1 && value::toInt32(s1[2]) == 0;
}

// An old stored raid may name the big-eyed kind by its older id.
Json renamedOldKind(const Json& byKind) {
  if (!byKind.is_object() || !byKind.contains("C100")) return byKind;
  Json out = Json::object();
  for (const auto& [id, v] : byKind.items()) out[id == "C100" ? "C12" : id] = v;
  return out;
}

// The counted buildings are those that are neither towers nor traps: a damaged one holds the
// raids back until it is repaired, and an outpost with few of them is not worth a raid.
bool yardUnderRepair() {
  int counted = 0;
  bool damaged = false;
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    // Towers and traps are skipped before the count, so a damaged tower does not hold raids back.
    if (!b || dynamic_cast<BTOWER*>(b) || dynamic_cast<BTRAP*>(b)) continue;
    ++counted;
    if (b->health() < b->maxHealth()) damaged = true;
  }
  // An outpost with 9 counted buildings reports true even at full health, while a main yard with 9
  // reports true only if one is damaged.
  return damaged || (!BASE::isMainYard() && counted < kFewestOffMainYard);
}

bool behaviourStillFighting(const MonsterBase& m) {
  switch (m._behaviour.kind()) {
    case Behaviour::Attack:
    case Behaviour::Bounce:
    case Behaviour::Heal:
    case Behaviour::Buff:
    case Behaviour::Hunt:
      return true;
    default:
      // Looting has no case of its own above and is recognised by its text; a monster in another
      // state no longer keeps the raid going.
      return m._behaviour.text() == "loot";
  }
}

bool raidersLeft() {
  // An empty field ends the raid at once, without waiting for the next behaviour count.
  if (CREEPS::_creepCount() == 0) return false;
  // Between counts the raid is taken as still running: at 1003 this returns true unexamined, at
  // 1010 the monsters are looked at.
  if (GLOBAL::Timestamp() % kEndTestPeriod != 0) return true;
  for (const auto& entry : CREEPS::_creeps())
    if (entry.second && behaviourStillFighting(*entry.second)) return true;
  return false;
}

void runEndHandler() {
  // Taken as a copy, since a handler that calls setEnd would otherwise destroy the function object
  // it is running in.
  const WMATTACK::EndHandler handler = WMATTACK::state().cleanUpFunc;  // it may replace itself
  if (handler)
    handler();
  else
    WMATTACK::CleanUp();
}

// -- the frame tick's three steps for a queued raid --

void warningStep(const WMATTACK::State& s) {
  // The first test costs nothing and rules out most frames; the zero test on "warned" keeps a raid
  // that was already announced from opening the window again.
  if (GLOBAL::_catchup() || s.warningPopup || s.trojan || warnedOf(s.queued) != 0 || s.underRepair) return;
  if (!raidsMayCome() || PLANNER::isOpen()) return;
  WMATTACK::ShowWarning();
}

void barStep(const WMATTACK::State& s) {
  if (!GLOBAL::_catchup() && !s.trojan && warnedOf(s.queued) == 1 && !UI2::wildMonsterBarShown() && !s.inProgress &&
      !s.underRepair && raidsMayCome()) {
    UI2::Show("wmbar");
  } else if (s.underRepair && !GLOBAL::_catchup()) {
    // Damage cancels the queued raid rather than delaying it. "nextAttack" stays as it was, so a
    // new raid can be planned once the yard is whole and the other conditions hold.
    dropQueued();
    if (UI2::wildMonsterBarShown()) UI2::Hide("wmbar");
  }
}

void launchStep(const WMATTACK::State& s) {
  if (!hasQueuedRaid()) return;  // dropped by the bar step
  // A missing time reads as 0 and is therefore already due.
  const double attackTime = value::toNumber(s.queued.value("attackTime", Json(0)));
  if (!s.underRepair && attackTime <= nowSeconds() && s.enabled && !PLANNER::isOpen() && protectionOver()) {
    // While a custom attack is running the raid simply stays queued, and a later Tick tries again.
    if (!s.inProgress && !CUSTOMATTACKS::_started()) WMATTACK::LaunchQueuedAttack();
  } else if (UI2::wildMonsterBarShown() && !s.underRepair) {
    if (const auto bar = UI2::state()._wildMonsterBar)
      if (const auto eta = bar->eta_txt())
        eta->setText(KEYS::Get("ai_eta", Json{{"v1", GLOBAL::ToTime(attackTime - nowSeconds())}}));
  }
}

bool planningDue(const WMATTACK::State& s) {
  const Json& h = historyObject();
  if (GLOBAL::_catchup() || s.underRepair || s.processing || s.trojan) return false;
  // Setup adds one session per load and ResetWait sets the count to 0, so with the default of 4
  // the fourth load after a raid is the first that can plan another.
  if (historyNumber("sessionsSinceLastAttack") < s.sessionsBetweenAttacks) return false;
  // Without "nextAttack" nothing is planned; ResetWait removes it, and _attackPreference or the
  // next Setup puts it back.
  if (!h.contains("nextAttack") || !(nowSeconds() > value::toNumber(h["nextAttack"]))) return false;
  return BASE::_baseLevel() >= 9 && raidsMayCome() && !PLANNER::isOpen();
}

// -- the attacker --

struct Attacker {
  int baseID = 1;
  int type = WMATTACK::TYPE_TOWERS;
  std::string process = "PROCESS3";
};

// The tribe to raid from the player's wild-monster bases; none when no base qualifies (or the
// qualifying base has no tribe).
std::optional<Attacker> attackerFromBases() {
  // Bases more than ten levels below the yard are passed over: at level 25 a base of level 14 is
  // skipped and one of level 15 qualifies.
  const int lowest = BASE::_baseLevel() - 10;
  for (const WMBASE::WildBaseRecord& b : WMBASE::_bases()) {
    if (b.destroyed != 0 || b.level < lowest) continue;
    if (ashdeepYard()) return Attacker{b.baseid, WMATTACK::TYPE_SWARM, "PROCESS_ASHDEEP1"};
    // The first base that qualifies decides; if it has no tribe the search stops instead of trying
    // the next one.
    if (!b.tribe || !*b.tribe) return std::nullopt;
    return Attacker{b.baseid, b.tribe->type, b.tribe->process};
  }
  return std::nullopt;
}

const Attacker kDrawnTribes[] = {{10, WMATTACK::TYPE_TOWERS, "PROCESS3"},
                                 {20, WMATTACK::TYPE_SWARM, "PROCESS4"},
                                 {30, WMATTACK::TYPE_KAMIKAZE, "PROCESS5"},
                                 {40, WMATTACK::TYPE_NERD, "PROCESS7"}};

Attacker chooseAttacker() {
  if (WMBASE::_bases().empty()) return kDrawnTribes[simulationRandom().range(0, 4)];
  // The fallback is the default Attacker: base 1, towers, "PROCESS3".
  return attackerFromBases().value_or(Attacker{});
}

void startPlanner(const Attacker& a, double intelligence) {
  // Base and kind must be set before the planner starts, because Queue copies them into the raid
  // and the planner may finish inside its Trigger call.
  WMATTACK::_attackersBaseID() = a.baseID;
  WMATTACK::_type() = a.type;
  if (const auto& start = WMATTACK::state().plannerStart) {
    start(a.process, intelligence);
    return;
  }
  WMATTACK::processor() = CreatePlanner(a.process);
  if (!WMATTACK::processor()) {
    // Tick has already raised the processing flag, so an unknown planner name has to release it or
    // planning would stay blocked.
    WMATTACK::PlanningEnded();
    return;
  }
  // The planner may finish inside Trigger: keep it alive through the call.
  const std::shared_ptr<IPROCESS> planner = WMATTACK::processor();
  planner->Trigger(intelligence);
}

// -- the end of a raid --

struct DefenceSums {
  double health = 0, maxHealth = 0;
};

// Path costs back, repairs started, and the health of what counts for the rating.
DefenceSums restoreYard() {
  DefenceSums sums;
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    if (!b) continue;
    // Comes before the repair test so that buildings already being repaired get their path cost
    // back too.
    b->GridCost(true);
    // A building already under repair is left out of the rating sums as well as the repair orders.
    if (b->_repairing == 1) continue;
    // Traps and walls do not count for the rating but are still repaired below.
    if (b->_class != "trap" && b->_class != "wall") {
      sums.health += b->health();
      sums.maxHealth += b->maxHealth();
    }
    // Health is summed before this call, so the rating sees the damage as the raid left it.
    if (b->health() < b->maxHealth()) b->Repair();
  }
  return sums;
}

void endShared() {
  WMATTACK::State& s = WMATTACK::state();
  s.inProgress = false;
  UI2::Show("top");
  UI2::Show("bottom");
  UI2::Hide("warning");
  UI2::Hide("scareAway");
  s.warningPopup = nullptr;
  if (trojanPhase() == 1) {
    Json& s1 = historyObject()["s1"];
    // Phase 2 closes the trojan: trojanPlanned turns false, and since "s1" remains in the history
    // Queue will not start a second one.
    s1[0] = 2;
    s.trojan = false;
  }
  // Only a scheduled raid restarts the waiting period; other raids leave the schedule alone.
  if (s.isAI) WMATTACK::ResetWait();
  SOUNDS::PlayMusic(ashdeepYard() ? "musicibuild" : "musicbuild");
}

DefenceSums endYard() {
  const DefenceSums sums = restoreYard();
  // AttackB set this block when the raid began; it has to come off before the save that records
  // the repaired yard.
  BASE::_blockSave() = false;
  BASE::Save();
  return sums;
}

void rateDefence(const DefenceSums& sums) {
  const bool scared = MONSTERBAITER::_scaredAway();
  // Scaring the raiders away allows no damage at all. With 950 of 1000 health left, a scared-away
  // raid rates poor, while one fought to the end rates well because 950 is above 900. A
  // scared-away raid with no damage gets neither window, except in the tutorial, which rates as
  // poor.
  if (scared && sums.health < sums.maxHealth)
    ATTACK::PoorDefense();
  else if (sums.health < 0.9 * sums.maxHealth || TUTORIAL::isRunning())
    ATTACK::PoorDefense();
  else if (!scared)
    ATTACK::WellDefended(true);
}

void endFlags() {
  // Must follow rateDefence, which reads this flag.
  MONSTERBAITER::_scaredAway() = false;
  CUSTOMATTACKS::_started() = false;
  QUESTS::Check();
  MONSTERBAITER::_attacking() = 0;
}

struct Pace {
  // The wait is in seconds, counted from the last raid.
  double wait, amplifier;
  int hitsPerCreep;
  const char* stat;
};

Pace paceFor(int preference) {
  if (preference == -1) return {345600, 0.5, 20, "slow"};
  if (preference == 1) return {172800, 1.3, 50, "fast"};
  // Any preference other than -1 or 1 lands here with a three-day wait, against four days for
  // fewer raids and two for more.
  return {259200, 1, 30, "med"};
}

}  // namespace

void WMATTACK::Setup(const value::Json& history) {
  State& s = state();
  // A load drops the path finder's requests unanswered: a planning under way ends with it.
  s.processing = false;
  if (!inBuildMode()) {
    const std::string& mode = GLOBAL::mode();
    if (mode == "attack" || mode == "view" || mode == "help") {
      // Another player's yard keeps its history as received, so that Export returns it unchanged;
      // the cleared flag below stops syncQueued from writing this state's raid into it.
      s.history = history.is_object() ? history : Json::object();
      s.queuedInHistory = false;
    }
    return;
  }
  s.enabled = true;
  // An object with a "currentid" field is not accepted as a history and is replaced by an empty
  // one.
  s.history = history.is_object() && !history.contains("currentid") ? history : Json::object();
  Json& h = s.history;
  for (const char* field : {"sessionsSinceLastAttack", "lastattack", "attackPreference"})
    if (!h.contains(field) || value::looseEqualsZero(h[field])) h[field] = 0;
  // Each build-mode load counts as one session towards the next raid.
  h["sessionsSinceLastAttack"] = value::toInt32(h["sessionsSinceLastAttack"]) + 1;
  s.inProgress = false;
  // A handler left by a raid on the yard open before must not end one on this yard.
  s.cleanUpFunc = nullptr;

  // A stored trojan may have only phase and time; the added 0 marks it as not delivered, which
  // trojanPlanned needs to recognise it.
  if (h.contains("s1") && h["s1"].is_array() && h["s1"].size() == 2 && value::toInt32(h["s1"][0]) == 1)
    h["s1"].push_back(0);
  if (trojanPlanned()) {
    s.trojan = true;
    // A pending trojan takes the place of an ordinary raid, so a stored one is discarded before
    // the restore below looks for it.
    h.erase("queued");
  }

  s.queued = nullptr;
  s.queuedInHistory = false;
  if (h.contains("queued") && h["queued"].is_object() && h["queued"].contains("type") && h["queued"].contains("t")) {
    Json q = h["queued"];
    if (!q.contains("warned")) q["warned"] = 0;
    if (q.contains("attack")) q["attack"] = renamedOldKind(q["attack"]);
    if (q.contains("distances")) q["distances"] = renamedOldKind(q["distances"]);
    // Kind and attacker are restored with the raid, since no planner runs again to set them.
    s.type = value::toInt32(q["type"]);
    s.attackersBaseID = value::toInt32(q["t"]);
    s.queued = std::move(q);
    s.queuedInHistory = true;
    // Writes the filled-in and renamed fields back, so the next save carries the repaired form.
    syncQueued();
  }

  const double sinceLast = nowSeconds() - historyNumber("lastattack");
  // A yard that was never raided has "lastattack" 0 and so also takes this branch: its next raid
  // is timed a minute after the load, though the session and level tests still apply.
  if (sinceLast > kLongWait) {
    // The next raid is timed on the game clock, the one the frame tick compares it with.
    if (trojanPhase() != 1) h["nextAttack"] = nowSeconds() + kSoonAfterOpen;
  } else if (!h.contains("nextAttack")) {
    _attackPreference(value::toInt32(h["attackPreference"]));
  }
}

void WMATTACK::Tick() {
  CallTrace::note("WMATTACK.Tick");
  if (!inBuildMode()) return;
  State& s = state();
  // The counter starts at 0, so the first Tick already replaces the initial "under repair" with a
  // real result.
  if (s.frameCounter % kRepairTestPeriod == 0) s.underRepair = yardUnderRepair();
  ++s.frameCounter;

  // The order matters: the bar step may drop the raid, and the launch step then finds nothing to
  // launch.
  if (hasQueuedRaid() && !s.inProgress) {
    warningStep(s);
    barStep(s);
    launchStep(s);
  }
  if (!hasQueuedRaid() && !s.inProgress && planningDue(s)) {
    // Raised before Trigger, because Trigger can finish or give up within the call and lower it
    // again; setting it afterwards would leave planning blocked.
    s.processing = true;
    Trigger();
  }
  // The steps test it first; this catches a raid whose monsters went between steps.
  EndTest();
}

void WMATTACK::BattleBegins() {
  State& s = state();
  // Only a raid sent through LaunchQueuedAttack leaves a seed; other battles go on with the stream
  // as it is.
  if (!s.battleSeed) return;
  simulationRandom().seed(*s.battleSeed);
  // Used once, so a later battle is not reseeded with the same value.
  s.battleSeed.reset();
  if (ChampionBase* champion = CREATURES::_guardian()) champion->settleInPen();
}

void WMATTACK::EndTest() {
  if (!inBuildMode()) return;
  if (state().inProgress && !raidersLeft()) runEndHandler();
}

std::int64_t WMATTACK::tickLimit() {
  constexpr std::int64_t kNoLimit = std::numeric_limits<std::int32_t>::max();
  const State& s = state();
  if (!s.queued.is_object() || s.inProgress) return kNoLimit;
  const std::int64_t due = value::toInt64(s.queued.value("attackTime", Json(0)));
  // With the raid due at 1300 and the clock at 1000 a step may last 300 seconds; a raid already
  // due sets no limit, as the next Tick can launch it.
  return due > GLOBAL::Timestamp() ? due - GLOBAL::Timestamp() : kNoLimit;
}

void WMATTACK::Trigger(bool quick, double intelligence) {
  CallTrace::note("WMATTACK.Trigger");
  if (!inBuildMode() || !GLOBAL::_render() || !POPUPS::Done()) {
    PlanningEnded();  // no planner started: planning may start again once the yard is shown
    return;
  }
  State& s = state();
  s.quick = quick;
  s.intelligence = intelligence;
  startPlanner(chooseAttacker(), intelligence);
}

void WMATTACK::TriggerType(int kind) {
  static const Attacker kKinds[] = {{1, TYPE_TOWERS, "PROCESS3"},
                                    {1, TYPE_SWARM, "PROCESS4"},
                                    {1, TYPE_KAMIKAZE, "PROCESS5"},
                                    {1, TYPE_NERD, "PROCESS7"},
                                    {1, TYPE_TOWERS, "ASHDEEP_EMERGENCE_PROCESS"}};
  // Kinds 1 to 5 map to entries 0 to 4. Neither the quick flag nor the processing flag is set
  // here, so Queue uses the delay of the last Trigger.
  if (kind < 1 || kind > 5) return;
  startPlanner(kKinds[kind - 1], 1);
}

void WMATTACK::PlanningEnded() { _processing() = false; }

void WMATTACK::NoTarget() { _processing() = true; }  // Setup releases it

void WMATTACK::Queue(const Solution& solution) {
  State& s = state();
  // Planned at 1000, a raid comes at 1300, or at 1005 when the quick flag was given.
  const std::int64_t delay = s.quick ? kQuickQueueDelay : kQueueDelay;
  const std::int64_t worth = value::toInt64(BASE::_basePoints() + BASE::_baseValue());
  const std::int64_t now = GLOBAL::Timestamp();
  s.queued = Json{{"type", s.type},
                  {"attack", solution.attack},
                  {"attackTime", now + delay},
                  {"degrees", solution.degrees},
                  {"distances", solution.distances},
                  {"warned", 0},
                  {"t", s.attackersBaseID}};
  Json& h = historyObject();
  // The trojan comes at most once per history, to a yard that is not the main one and whose worth
  // exceeds the threshold.
  if (static_cast<double>(worth) > s.trojanThreshold && !h.contains("s1") && !BASE::isMainYard()) {
    s.trojan = true;
    h["s1"] = Json::array({1, now, 0});
    // Due at once, so the next Tick can launch it; the warning and bar steps skip a trojan.
    s.queued["attackTime"] = now;
    // The trojan is saved through "s1" instead, so its queued form stays out of the history.
    s.queuedInHistory = false;
  } else {
    s.queuedInHistory = true;
    syncQueued();
  }
  s.processing = false;
  BASE::Save();
}

void WMATTACK::Attack(const std::string&) {
  if (!hasQueuedRaid()) return;  // dropped while its window stayed open
  PreemptQueue();
}

void WMATTACK::PreemptQueue() {
  Json& q = _queued();
  if (!q.is_object()) return;
  q["attackTime"] = GLOBAL::Timestamp();
  // A missing or zero kind falls back to loot.
  _type() = q.contains("type") && value::truthy(q["type"]) ? value::toInt32(q["type"]) : TYPE_LOOT;
  syncQueued();
  BASE::Save(0, false, true);
  // Launches within this call if the launch conditions hold; otherwise the raid stays due for a
  // later Tick, unless the bar step drops it for repairs.
  Tick();
}

void WMATTACK::LaunchQueuedAttack() {
  PATHING::ResetCosts();
  // A copy is needed because SendAttack clears the queue through AttackC while these values are
  // still in use.
  const Json q = _queued();  // the launch drops it
  // The raid's battle draws from a stream of its own making from its first step on: the same
  // raid on the same yard gives the same battle at any load, watched or fought while away.
  state().battleSeed = raidSeed(value::toInt64(q.value("attackTime", Json(0))), BASE::_baseID());
  SendAttack(q.value("attack", Json::object()), value::toNumber(q.value("degrees", Json(0))),
             q.value("distances", Json::object()));
}

void WMATTACK::SendAttack(const value::Json& attack, double degrees, const value::Json& distances) {
  State& s = state();
  Json& h = historyObject();
  if (trojanPlanned() && !ashdeepYard()) {
    // Marked as delivered before the hand-over, so trojanPlanned no longer holds and the same
    // trojan is not sent twice.
    h["s1"][2] = 1;
    h["lastattack"] = GLOBAL::Timestamp();
    s.trojan = true;
    dropQueued();
    CUSTOMATTACKS::TrojanHorse();
    return;
  }
  AttackB();
  AttackC();
  historyObject()["lastattack"] = GLOBAL::Timestamp();
  // Makes endShared restart the waiting period and CleanUp offer the attack settings afterwards.
  s.isAI = true;
  SOUNDS::PlayMusic(ashdeepYard() ? "musicipanic" : "musicpanic");

  std::vector<RaidSpawnRow> rows;
  if (attack.is_object())
    for (const auto& [id, count] : attack.items()) {
      const double distance =
          distances.is_object() && distances.contains(id) ? value::toNumber(distances[id]) : 0;
      // Every kind comes from the same direction; one without a stored distance gets a scatter of
      // 0.
      rows.push_back(RaidSpawnRow{id, "bounce", value::toInt32(count), distance, degrees, 0, 0});
    }
  const std::vector<SpawnGroup> groups = SpawnA(rows);
  for (const SpawnGroup& group : groups)
    for (const MonsterHandle& m : group)
      if (MonsterBase* monster = m.get()) monster->_hitLimit = s.hitsPerCreep;
  // The camera goes to the first monster of the first group and stays put if that group came out
  // empty.
  if (!groups.empty() && !groups.front().empty())
    if (MonsterBase* first = groups.front().front().get()) MAP::FocusTo(first->x(), first->y(), 1);
}

void WMATTACK::AttackB() {
  State& s = state();
  ++s.attackStarts;
  HideWarning();
  s.inProgress = true;
  ATTACK::Setup();  // a raid on the own yard starts with an empty log and loot
  // Holds saves back during the fight; endYard lifts it, so a custom end handler has to reach
  // CleanUp or CleanUpLite, or lift it itself.
  BASE::_blockSave() = true;
  UI2::Hide("top");
  UI2::Hide("wmbar");
  UI2::Hide("bottom");
  UI2::Show("warning");
  if (const auto& banner = UI2::_warning()) banner->Update(KEYS::Get("msg_dontpanic"), 28);
  PLANNER::Hide();
  STORE::Hide();
  if (HATCHERY::_open()) HATCHERY::Hide();
  if (HATCHERYCC::_open()) HATCHERYCC::Hide();
}

void WMATTACK::AttackC() {
  _queued() = nullptr;
  historyObject().erase("queued");
}

// An empty handler makes runEndHandler fall back to CleanUp.
void WMATTACK::setEnd(EndHandler handler) { state().cleanUpFunc = std::move(handler); }

void WMATTACK::CleanUp() {
  const bool scheduled = _isAI();
  endShared();
  const DefenceSums sums = endYard();
  // Uses the sums taken before the repairs and must run before endFlags clears the scared-away
  // flag.
  rateDefence(sums);
  endFlags();
  if (scheduled) ShowAttackSettings();
}

// Ends a raid like CleanUp but without rating the defence or showing the attack settings.
void WMATTACK::CleanUpLite() {
  endShared();
  endYard();
  endFlags();
}

void WMATTACK::ResetWait() {
  Json& h = historyObject();
  h.erase("nextAttack");
  // Only the history entry goes; a raid still held in the state would be written back by the next
  // sync.
  h.erase("queued");
  h["sessionsSinceLastAttack"] = 0;
}

void WMATTACK::_attackPreference(int preference) {
  State& s = state();
  const Pace pace = paceFor(preference);
  Json& h = historyObject();
  h["attackPreference"] = preference;
  // Counted from the last raid, not from now: after a raid at 1000000, preference 1 gives 1172800,
  // which may already have passed.
  h["nextAttack"] = historyNumber("lastattack") + pace.wait;
  s.attackVolumeAmplifier = pace.amplifier;
  s.hitsPerCreep = pace.hitsPerCreep;
  if (ashdeepYard()) LOGGER::Stat(Json::array({89, pace.stat}));
  BASE::Save();
}

value::Json WMATTACK::Export() {
  // Brings "queued" up to date first, so the save matches the raid held in memory.
  syncQueued();
  return _history();
}

}  // namespace qf
