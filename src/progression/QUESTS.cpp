/*
 * Counts the player's progress, marks the quests it completes and pays their rewards. `Check`
 * raises a counter and sets a met quest to 1 in the completion map; a collect accepts only a 1,
 * pays, sets it to 2 and runs `Check` again. Lookups go through `_quests`, which picks the realm
 * or the main table by the yard now loaded. `Setup` prepares the table and clears counters and
 * completions, so it has to run before `Data` brings in the stored map. `Show` and `Hide` handle
 * the quest window.
 */
#include "progression/QUESTS.hpp"

#include <cmath>
#include <exception>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/SiegeBuilding.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "progression/ASHDEEP_QUESTS.hpp"
#include "progression/QUESTSPOPUP.hpp"
#include "progression/QuestCollectedPopup.hpp"
#include "progression/QuestTables.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/Console.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeapons.hpp"
#include "ui/POPUPS.hpp"
#include "ui/WindowShown.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr int kFeedStage = 200;  // the tutorial's end, from which collects offer a feed post

// `Setup` seeds the counters from this list, and `Check` raises only seeded names, so a quest rule
// on a new counter needs its name here. The loops spell out names such as "b1lvl" to "b26lvl",
// "destroy_tribe4" and "siege_jars_level".
std::vector<std::string> makeCounterNames() {
  std::vector<std::string> names{"blvl", "brlvl"};
  for (int t = 1; t <= 26; ++t) names.push_back("b" + std::to_string(t) + "lvl");
  for (int t : {51, 113, 128, 129, 130, 132}) names.push_back("b" + std::to_string(t) + "lvl");
  for (const char* n : {"kills", "bonus_fan", "bonus_bookmark", "bonus_gifts", "bonus_invites", "mushroomspicked",
                        "goldmushroomspicked", "monstersblended", "monstersblendedgoo", "singleclickbank"})
    names.emplace_back(n);
  for (int t = 1; t <= 4; ++t) names.push_back("destroy_tribe" + std::to_string(t));
  names.emplace_back("worder_count");
  for (const char* kind : {"hatch_champ", "upgrade_champ"})
    for (int t = 1; t <= 3; ++t) names.push_back(kind + std::to_string(t));
  for (const char* n : {"gift_accept", "destroy_baseL", "email_build", "email_att", "email_news"}) names.emplace_back(n);
  for (const char* w : {"decoy", "vacuum", "jars"})
    for (const char* what : {"_built", "_level"}) names.push_back(std::string("siege_") + w + what);
  return names;
}

bool inRealmYard() { return BASE::isAshdeepMainYardOrOutpost(); }

// The id is one that a server flag or the tutorial holds back.
bool heldBack(const QuestRecord& q) {
  // BOOKMARK and FAN need both the flag and the finished tutorial; ids starting with INVITE need
  // only the flag.
  const bool bonus = q.id == "BOOKMARK" || q.id == "FAN";
  if ((bonus || q.id.rfind("INVITE", 0) == 0) && !GLOBAL::flagTruthy("fanfriendbookmarkquests")) return true;
  return bonus && TUTORIAL::_stage() < kFeedStage;
}

bool ruleMet(const QuestRule& r) {
  if (r.counter == "UNLOCK") {
    const Json& locker = CREATURELOCKER::_lockerData();
    if (!locker.is_object() || !locker.contains(r.unlock)) return false;
    const Json& entry = locker[r.unlock];
    return !(entry.is_object() && entry.contains("t") && value::toNumber(entry["t"]) == 1);
  }
  // A counter that is absent fails the rule, the opposite of the achievement rules, where an
  // absent stat passes.
  return QUESTS::_global().contains(r.counter) && QUESTS::counter(r.counter) >= r.minimum;
}

// Quests whose id starts with UC send their monsters from the locker when there is one, others
// from the town hall. With neither building the start is a default `Point`.
Point monsterStart(const QuestRecord& q) {
  BFOUNDATION* locker = GLOBAL::_bLocker();
  if (q.id.rfind("UC", 0) == 0 && locker) return locker->_position;
  if (BFOUNDATION* hall = GLOBAL::townHall()) return hall->_position;
  return {};
}

// Houses the reward monsters (as many as fit); their value goes to the running value.
void houseMonsters(const QuestRecord& q, double& running) {
  const Point start = monsterStart(q);
  for (int i = 0; i < q.monster_reward; ++i) {
    HOUSING::HousingStore(q.reward_creatureid, start);
    running += CREATURES::GetProperty(q.reward_creatureid, "cResource");
  }
}

void completeWeapon(const QuestRecord& q) {
  if (q.siegeweapon_reward.empty() || q.siegeweapon_rewardcount == 0) return;
  if (SiegeFactory* factory = SiegeBuilding::factory()) factory->CompleteUpgradingWeapon(q.siegeweapon_reward, false);
}

// One point per 50 of value, rounded up: 1001 gives 21.
void addPoints(double running) { BASE::PointsAdd(std::ceil(running / 50)); }

// A 2 stays truthy, so `Check` skips the quest and cannot set it back to 1, and `collectable`
// refuses a second payout.
void markCollected(const std::string& id) { QUESTS::_completed()[id] = 2; }

// Shows the housing warning; its button collects what fits. False: there is room for all.
bool housingShort(const QuestRecord& q) {
  HOUSING::HousingSpace();
  const double free = static_cast<double>(HOUSING::_housingSpace().Get());
  const double one = CREATURES::GetProperty(q.reward_creatureid, "cStorage");
  if (free >= one * q.monster_reward) return false;
  // The button may be pressed long after this call, when the table could have been rebuilt, so the
  // callback holds a copy of the id and looks the quest up again.
  const std::string id = q.id;
  const auto collect = [id](const Json&) { QUESTS::CollectSpecial(id); };
  const bool realm = inRealmYard();
  std::string text;
  // With 250 free, 100 per monster and a reward of 5, the need is 500 and the text names 2, from
  // 2.5 cut down. With 60 free not even one fits and the other text is used; the button collects
  // in both cases.
  if (free < one)
    text = KEYS::Get(realm ? "msg_questi_housing" : "msg_quest_housing");
  else
    text = KEYS::Get(realm ? "ash_msg_housinglimited" : "msg_housinglimited",
                     Json{{"v1", static_cast<std::int64_t>(std::trunc(free / one))}});
  GLOBAL::Message(text, KEYS::Get("btn_collect"), collect);
  return true;
}

// A siege weapon needs an idle, empty factory.
bool noRoomForWeapon(const QuestRecord& q) {
  if (!q.givesWeapon()) return false;
  SiegeFactory* factory = SiegeBuilding::factory();
  // A missing factory counts as no room too, so the quest stays at 1 and can be collected later.
  if (factory && !factory->upgradingWeapon() && !SiegeFactory::hasBuiltWeapon()) return false;
  const SiegeWeapon* w = SiegeWeapons::getWeapon(q.siegeweapon_reward);
  GLOBAL::Message(KEYS::Get("msg_quest_noroomsiegeweapon", Json{{"v1", w ? w->name : q.siegeweapon_reward}}));
  return true;
}

// The quest of a collect, or none: an id the table lacks is reported and the windows close.
const QuestRecord* collectable(const std::string& questID) {
  const QuestRecord* q = QUESTS::find(questID);
  if (!q) {
    GLOBAL::Message(KEYS::Get("q_errorcollecting"));
    QUESTS::Hide();
    return nullptr;
  }
  // A quest not yet met (0) or already collected (2) gives none without a message.
  return QUESTS::completion(questID) == 1 ? q : nullptr;
}

void offerFeed(const QuestRecord& q) {
  if (TUTORIAL::_stage() >= kFeedStage && !q.streamTitle.empty()) QuestCollectedPopup::Queue(q);
}

}  // namespace

const std::vector<std::string>& QUESTS::counterNames() {
  static const std::vector<std::string> names = makeCounterNames();
  return names;
}

// Falls back to the shared realm table while `setupAshdeepQuests` has not yet set the pointer.
const QuestTable& QUESTS::_ashdeepQuests() {
  State& s = state();
  return s.ashdeepQuests ? *s.ashdeepQuests : ASHDEEP_QUESTS::_ashdeepQuests();
}

const QuestTable& QUESTS::_quests() { return inRealmYard() ? _ashdeepQuests() : state().mainQuests; }

// Counts entries of the map, so met and collected quests both add one.
int QUESTS::amountCompleted() {
  const Json& c = _completed();
  return c.is_object() ? static_cast<int>(c.size()) : 0;
}

// Searches the current yard's table only. The pointer leads into that table and must not be kept
// across a rebuild such as `setupMainQuests`.
const QuestRecord* QUESTS::find(const std::string& questID) {
  for (const QuestRecord& q : _quests())
    if (q.id == questID) return &q;
  return nullptr;
}

// 0 is not met, 1 is met and waiting to be collected, 2 is collected.
int QUESTS::completion(const std::string& questID) {
  const Json& c = _completed();
  if (!c.is_object() || !c.contains(questID)) return 0;
  return value::toInt32(value::toNumber(c[questID]));
}

void QUESTS::Setup() {
  State& s = state();
  s.global = Json::object();
  for (const std::string& name : counterNames()) s.global[name] = 0;
  s.groups = {{0, "q_construction"}, {1, "q_monsters"}, {2, "q_attacking"}, {3, "q_good"}, {4, "q_evil"}};
  s.displayedInstructions = false;
  if (inRealmYard())
    setupAshdeepQuests();
  else
    setupMainQuests();
  // Drops the completions of the previous yard.
  s.completed = Json::object();
}

void QUESTS::setupMainQuests() {
  state().mainQuests = quests::buildMainQuests(GLOBAL::flagTruthy("gameportal") || GLOBAL::flagTruthy("appportal"));
}

void QUESTS::setupAshdeepQuests() { state().ashdeepQuests = &ASHDEEP_QUESTS::_ashdeepQuests(); }

void QUESTS::Data(const Json& completed) {
  if (!completed.is_object()) return;
  Json map = completed;
  // The old id of the twelfth kind's quest; a collected mark is never lost to it.
  if (map.contains("UC100") && value::truthy(map["UC100"])) {
    const double old = value::toNumber(map["UC100"]);
    // The higher mark wins: UC100 at 2 over UC12 at 1 gives 2, while UC12 at 2 stays 2 against
    // UC100 at 1.
    if (!map.contains("UC12") || value::toNumber(map["UC12"]) < old) map["UC12"] = map["UC100"];
    map.erase("UC100");
  }
  _completed() = std::move(map);
}

// The counter is raised before the quests are walked, so a rule that it satisfies is met in the
// same call. Without a name the call just evaluates, as after a collect.
void QUESTS::Check(const std::string& name, double value) {
  try {
    if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD) return;
    if (MapRoomManager::instance().isInMapRoom3() && !BASE::isMainYardOrAshdeepMainYard()) return;
    State& s = state();
    ++s.checks;
    // Counters hold whole numbers, so 4.9 counts as 4. NaN and infinity become 0 and raise
    // nothing; casting them to an integer below would be undefined.
    const double whole = std::isfinite(value) ? std::trunc(value) : 0;
    if (!name.empty() && s.global.contains(name) && value::toNumber(s.global[name]) < whole)
      s.global[name] = static_cast<std::int64_t>(whole);
    if (!s.completed.is_object()) s.completed = Json::object();
    for (const QuestRecord& q : _quests()) {
      // Held-back quests are looked at afresh on each pass, so one becomes markable at the first
      // check after its flag or the tutorial stage allows it.
      if (q.group == 99 || q.block || heldBack(q)) continue;
      if (s.completed.contains(q.id) && value::truthy(s.completed[q.id])) continue;
      // A quest without rules stays met and is marked on the first pass that reaches it.
      bool met = true;
      for (const QuestRule& r : q.rules) met = met && ruleMet(r);
      if (!met) continue;
      s.completed[q.id] = 1;
      // The literal is the key the achievement stats hold; the constant of the same name carries
      // different text that the stats lack. The count already includes the quest just marked, so
      // the tenth one passes 10, the minimum of achievement 21.
      if (inRealmYard()) ACHIEVEMENTS::Check("ASHDEEP_QUESTS_COMPLETED", amountCompleted());
    }
  } catch (const std::exception& e) {
    LOGGER::Log("err", std::string("Quests.Check: ") + e.what() + " | " + Console::getStackTrace());
  }
}

// The refusals come before the first payment, so a quest turned away for housing or for the
// factory has paid nothing and keeps its 1. True is also returned while a purchase is pending,
// when nothing is paid.
bool QUESTS::CollectB(const std::string& questID, bool) {
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD) return false;
  if (BASE::purchasePending()) return true;
  const QuestRecord* found = collectable(questID);
  if (!found) return false;
  const QuestRecord q = *found;  // the table may be rebuilt by what follows
  if (q.givesMonsters() && housingShort(q)) return false;
  if (noRoomForWeapon(q)) return false;

  double running = 0;
  bool radud = false;
  for (std::size_t i = 0; i < q.reward.size(); ++i) {
    const auto amount = static_cast<double>(q.reward[i]);
    if (amount == 0) continue;
    // Positions 0 to 3 fund resources 1 to 4, later ones add credits, and both count towards the
    // points. A reward of {1000, 1000, 0, 0, 5} funds resources 1 and 2, adds 5 credits and leaves
    // 2005, worth 41 points.
    if (i < 4) {
      BASE::Fund(static_cast<int>(i) + 1, amount, true);
    } else {
      // Marked ahead of `Purchase`, so the quest no longer stands at 1 while that purchase runs.
      markCollected(q.id);
      BASE::_credits().Set(static_cast<double>(BASE::_credits().Get()) + amount);
      BASE::Purchase("Q" + q.id, 1, "quest");
      radud = true;
    }
    running += amount;
  }
  // Has to precede `addPoints`, because the monsters' value is added to the running total.
  if (q.givesMonsters()) houseMonsters(q, running);
  completeWeapon(q);
  markCollected(q.id);
  addPoints(running);
  if (q.id == "C0") BASE::PointsAdd(100);
  // A credit reward has already gone through `Purchase`, so the separate save is left out.
  if (!radud) BASE::Save();
  Check();
  offerFeed(q);
  return true;
}

// The housing warning's button leads here. The quest is looked up and its mark tested again, since
// time has passed since the warning; a repeated press finds a 2 and stops.
void QUESTS::CollectSpecial(const std::string& questID) {
  if (BASE::purchasePending()) return;
  const QuestRecord* found = collectable(questID);
  if (!found) return;
  const QuestRecord q = *found;
  double running = 0;
  houseMonsters(q, running);
  completeWeapon(q);
  markCollected(q.id);
  addPoints(running);
  BASE::Save();
  Check();
  offerFeed(q);
  Hide();
}

bool QUESTS::shown() {
  State& s = state();
  // The list's detail window stands for the quests while it is the queue's window.
  return stillOpen(s.open, {s.mc ? s.mc.get() : POPUPS::currentWindow().get()});
}

void QUESTS::Show(Event*) {
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD) return;
  // Runs before the test for an open window, so a building being placed is cancelled even when the
  // quests are already showing.
  if (BFOUNDATION* placing = GLOBAL::_newBuilding()) placing->Cancel();
  State& s = state();
  if (shown()) return;
  SOUNDS::Play("click1");
  s.open = true;
  BASE::BuildingDeselect();
  // Paired with the `BlockerRemove` in `Hide`, which runs only while `mc` is set; the two have to
  // be set and cleared together.
  GLOBAL::BlockerAdd();
  auto window = QUESTSPOPUP::create();
  s.mc = window;
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(window);
  window->Center();
  window->ScaleUp();
}

void QUESTS::Hide(Event*) {
  State& s = state();
  if (!s.open) return;
  // Cleared before `POPUPS::Next`, so a `Hide` reached again from there would return at once.
  s.open = false;
  // The queue's own window closes only when it is the one being hidden (the mission details
  // the mission list queued); a quest window of our own leaves a queued window, such as the
  // collected window its last collect pushed, standing.
  if (!s.mc || !POPUPS::currentWindow()) POPUPS::Next();
  // Only a window made by `Show` has a blocker to remove. It may have no parent, as `Show`
  // attaches it only when the window layer exists.
  if (s.mc) {
    GLOBAL::BlockerRemove();
    if (auto parent = s.mc->parent()) parent->removeChild(s.mc);
    s.mc = nullptr;
  }
}

}  // namespace qf
