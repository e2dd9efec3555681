/*
 * Holds a player's monster roster, training levels and heal queue, and converts them to and from
 * their saved form. monsterList and healQueue pick the set for the current yard at each call, and
 * m_monsterIndexList maps a type id to its position in the list. Training levels have to be
 * imported before the roster, because makeEntry reads them to set full health. The queries by id
 * take a type or "B" with a bunker number, and for a bunker they gather the answer across the
 * types. tickHeal works on the front of the queue and drops it once its heal step finds nothing
 * left.
 */
#include "player/Player.hpp"

#include <algorithm>

#include "baseBuffs/BaseBuffHandler.hpp"
#include "kingOfTheHill/KOTHHandler.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/reader.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/debug/Console.hpp"
#include "shell/interfaces/IPlayerHandler.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// A saved training end at or below this is the time still to run (162 hours), not a second.
constexpr std::int64_t kRelativeTimeLimit = 583200;
constexpr int kGoo = 4;

// Starting rfind at 0 makes it a prefix test, so other roster members such as "Q" are passed over.
bool monsterKey(const std::string& id) { return id.rfind("C", 0) == 0 || id.rfind("IC", 0) == 0; }

// The older id of "C12" is read as "C12".
std::string currentId(const std::string& id) { return id == "C100" ? "C12" : id; }

// A server roster member that would size the records past the bound is logged and skipped.
void logOverBound(const std::string& id, const Json& v) {
  LOGGER::Log("err", "Player.fillMonsterData: " + id + " above " + std::to_string(Player::k_MAX_CREEPS_PER_TYPE) +
                         " records, skipped: " + value::toText(v).substr(0, 40));
}

}  // namespace

// The reward handler has to stay first: initializeHandlers starts the replayable events right
// after index 0.
Player::Player()
    : _handlers{&RewardHandler::instance(), &KOTHHandler::instance(), &BaseBuffHandler::instance()} {}

// Carries over who the player is and the time played; roster, levels and queues start empty.
// Without a last record the result is blank.
std::shared_ptr<Player> Player::freshRecordOf(const Player* last) {
  auto fresh = std::make_shared<Player>();
  if (!last) return fresh;
  fresh->ID = last->ID;
  fresh->name = last->name;
  fresh->lastName = last->lastName;
  fresh->picture = last->picture;
  fresh->timePlayed = last->timePlayed;
  fresh->email = last->email;
  return fresh;
}

// "B12" gives 12. Callers test whether there is a value, not the number itself, to tell a bunker
// from a type.
std::optional<std::uint32_t> Player::bunkerNumber(const std::string& id) {
  if (id.empty() || id[0] != 'B') return std::nullopt;
  return value::toUint32(value::textToNumber(id.substr(1)));
}

// The choice is made anew on each call, so don't hold the reference across a change of yard.
// During a descent m_monsterList is used even on an ashdeep yard.
std::vector<MonsterData>& Player::monsterList() {
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost() && !MAPROOM_DESCENT::_inDescent();
  return ashdeep ? m_iMonsterList : m_monsterList;
}

std::vector<std::string>& Player::healQueue() {
  return BASE::isAshdeepMainYardOrOutpost() ? m_iHealQueue : m_healQueue;
}

// Positions start at 1, so 1 names list[0], and a position outside the current list gives null.
// The pointer goes stale when the list grows.
MonsterData* Player::monsterListByID(const std::string& id) {
  if (bunkerNumber(id)) {
    Console::trace("ERROR. ERROR. tried to get monsterListByID of a bunker.");
    return nullptr;
  }
  auto it = m_monsterIndexList.find(id);
  std::vector<MonsterData>& list = monsterList();
  if (it == m_monsterIndexList.end() || it->second < 1 || it->second > static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(it->second - 1)];
}

// The level is looked up under the current id, so a roster "C100" finds the training of "C12".
// Without a training record full health stays 0 and the entry's records all count as full.
MonsterData Player::makeEntry(const std::string& id, int records) {
  MonsterData entry;
  entry.m_creatureID = currentId(id);
  entry.add(records);
  if (auto it = m_upgrades.find(entry.m_creatureID); it != m_upgrades.end()) entry.level(it->second.level);
  return entry;
}

void Player::addMonster(const std::string& id, MonsterBase* monster) {
  if (MonsterData* entry = monsterListByID(id)) {
    entry->add(1, monster);
    return;
  }
  MonsterData entry = makeEntry(id, 0);
  entry.add(1, monster);
  std::vector<MonsterData>& list = monsterList();
  list.push_back(std::move(entry));
  // Written after the push, when the size is already the new entry's position counted from 1.
  m_monsterIndexList[list.back().m_creatureID] = static_cast<int>(list.size());
}

// Reads two forms: a number per type, or an array with one object per record. The old list and
// index go first, so a roster that is not an object leaves both empty.
void Player::fillMonsterData(const Json& roster) {
  std::vector<MonsterData>& list = monsterList();
  list.clear();
  m_monsterIndexList.clear();
  if (!roster.is_object()) return;

  bool recordForm = false;
  for (const auto& [id, member] : roster.items()) {
    if (!monsterKey(id)) continue;
    // The switch holds for the rest of the loop: once one type is not a plain number, later plain
    // numbers give n = 0 and are skipped.
    if (!member.is_number()) recordForm = true;
    std::int64_t n = 0;
    if (!recordForm) {
      const std::optional<std::int64_t> count = value::boundedCount(member, k_MAX_CREEPS_PER_TYPE);
      if (!count) {
        logOverBound(id, member);
        continue;
      }
      n = *count;
    } else if (member.is_array()) {
      // Checked before makeEntry, because the array's size decides how many records are created.
      if (member.size() > static_cast<std::size_t>(k_MAX_CREEPS_PER_TYPE)) {
        logOverBound(id, Json(member.size()));
        continue;
      }
      n = static_cast<std::int64_t>(member.size());
    }
    if (n <= 0) continue;

    MonsterData entry = makeEntry(id, static_cast<int>(n));
    if (recordForm) {
      // The entry was built with one record per array element, so member[i] is in range.
      for (std::size_t i = 0; i < entry.m_creeps.size(); ++i) {
        const value::Reader saved(member[i]);
        CreepInfo& c = entry.m_creeps[i];
        const double health = saved.number("health");
        // A saved health that is not above 0, NaN included, becomes 1, the same floor
        // exportMonsters applies to live monsters.
        c.health(health > 0 ? health : 1);
        c.ownerID = value::toUint32(saved.number("ownerID"));
        c.queued = saved.has("q") ? value::toUint32(saved.number("q")) : 0;
      }
    }
    list.push_back(std::move(entry));
    // emplace leaves an existing key alone, so if a roster has both "C100" and "C12" the index
    // keeps naming the first one read.
    m_monsterIndexList.emplace(list.back().m_creatureID, static_cast<int>(list.size()));
  }

  if (roster.contains("Q") && roster["Q"].is_array()) {
    const Json& saved = roster["Q"];
    if (saved.size() > static_cast<std::size_t>(k_MAX_CREEPS_PER_TYPE)) {
      logOverBound("Q", Json(saved.size()));
      return;
    }
    std::vector<std::string>& queue = healQueue();
    for (std::size_t i = 0; i < saved.size(); ++i) {
      const std::string id = value::toText(saved[i]);
      if (i < queue.size()) {
        queue[i] = id;
      } else {
        queue.push_back(id);
      }
    }
  }
}

// Outside map room 3 only the count per type is written, so health, bunkers, marks and the queue
// are left out. Inside it each record is written in full, and the records themselves are first
// brought up to date from their live monsters.
Json Player::exportMonsters() {
  Json out = Json::object();
  if (!MapRoomManager::instance().isInMapRoom3()) {
    for (const MonsterData& entry : monsterList()) out[entry.m_creatureID] = entry.numCreeps();
    return out;
  }
  for (MonsterData& entry : monsterList()) {
    Json records = Json::array();
    for (CreepInfo& c : entry.m_creeps) {
      if (MonsterBase* m = c.self.get()) {
        // A monster below its record loses its heal mark. Only the record's whole part is
        // compared, because heal steps move the monster by whole points: a record at 50.75 with a
        // monster at 50 keeps its mark.
        if (m->health() < static_cast<double>(value::toInt64(c.health()))) c.queued = 0;
        c.health(m->health() > 0 ? m->health() : 1);
      }
      records.push_back(Json{{"health", c.health()}, {"ownerID", c.ownerID}, {"q", c.queued}});
    }
    out[entry.m_creatureID] = std::move(records);
  }
  const std::vector<std::string>& queue = healQueue();
  if (!queue.empty()) out["Q"] = Json(queue);
  return out;
}

// Replaces the training records as a whole; anything but an object leaves none.
void Player::importAcademyData(const Json& academy) {
  m_upgrades.clear();
  if (!academy.is_object()) return;
  const std::int64_t now = GLOBAL::Timestamp();
  for (const auto& [id, saved] : academy.items()) {
    if (!monsterKey(id) || !saved.is_object() || saved.empty()) continue;
    const value::Reader r(saved);
    AcademyRecord record;
    record.level = r.int32("level", 1);
    // A small value is time left and is made absolute: 600 read at second 1000000 becomes 1000600.
    // A larger one already is a second and stays; 0 leaves the field unset.
    if (const std::int64_t time = r.whole("time"); time != 0)
      record.time = time <= kRelativeTimeLimit ? time + now : time;
    if (const std::int32_t duration = r.int32("duration"); duration != 0) record.duration = duration;
    if (const std::int32_t powerup = r.int32("powerup"); powerup != 0) record.powerup = powerup;
    m_upgrades[id] = record;
  }
  // Done after the loop, so the record saved as "C100" replaces one saved as "C12" whatever order
  // they came in.
  if (auto old = m_upgrades.find("C100"); old != m_upgrades.end()) {
    m_upgrades["C12"] = old->second;
    m_upgrades.erase("C100");
  }
}

// Fields that are unset or 0 are left out, which importAcademyData reads back as unset. The time
// goes out as the stored second, not as time left.
Json Player::exportAcademyData() const {
  Json out = Json::object();
  for (const auto& [id, record] : m_upgrades) {
    Json saved{{"level", record.level}};
    if (record.time && *record.time != 0) saved["time"] = *record.time;
    if (record.duration && *record.duration != 0) saved["duration"] = *record.duration;
    if (record.powerup && *record.powerup != 0) saved["powerup"] = *record.powerup;
    out[id] = std::move(saved);
  }
  return out;
}

// Adds the growth in full health instead of refilling: from 100 to 120, a record at 40 goes to 60
// and a full one stays full. Live monsters get the same gain on top of their own health.
void Player::upgradeHealthData(const std::string& id) {
  MonsterData* entry = monsterListByID(id);
  if (!entry) return;
  auto it = m_upgrades.find(currentId(id));
  const int level = it != m_upgrades.end() ? it->second.level : 1;
  // Must come before level(), which overwrites the old full health this subtracts.
  const auto gain = value::toInt32(CREATURES::GetProperty(id, "health", level) - entry->maxHealth());
  entry->level(level);
  for (CreepInfo& c : entry->m_creeps) {
    c.health(c.health() + gain);
    if (MonsterBase* m = c.self.get()) m->setHealth(m->health() + gain);
  }
}

// Cuts the links to live monsters in the current yard's list; the records remain.
void Player::clear() {
  for (MonsterData& entry : monsterList()) entry.clear();
}

void Player::unlinkCreep(MonsterBase* monster) {
  for (MonsterData& entry : monsterList()) entry.unlinkCreepFromData(monster);
}

// Calls f for every type in the list, including those with nothing in the bunker, so f has to
// filter by bunker itself and cope with zero records.
template <class F>
void Player::eachTypeInBunker(F&& f) {
  for (MonsterData& entry : monsterList()) f(entry);
}

int Player::numCreepsByID(const std::string& id) {
  if (auto b = bunkerNumber(id)) return numCreepsInBunker(*b);
  MonsterData* entry = monsterListByID(id);
  return entry ? entry->numHousedCreeps() : 0;
}

int Player::totalHealthByID(const std::string& id) {
  if (auto b = bunkerNumber(id)) {
    int sum = 0;
    eachTypeInBunker([&](MonsterData& e) { sum += e.totalOwnedHealth(*b); });
    return sum;
  }
  MonsterData* entry = monsterListByID(id);
  return entry ? entry->totalHealth() : 0;
}

int Player::curHealthByID(const std::string& id) {
  if (auto b = bunkerNumber(id)) {
    int sum = 0;
    eachTypeInBunker([&](MonsterData& e) { sum += e.curHealth(*b); });
    return sum;
  }
  MonsterData* entry = monsterListByID(id);
  return entry ? entry->curHealth() : 0;
}

// Counts housed records only; those of the same type in bunkers show up under the bunker's id.
double Player::getStorageByID(const std::string& id) {
  if (auto b = bunkerNumber(id)) return getBunkerStorage(*b);
  MonsterData* entry = monsterListByID(id);
  return entry ? entry->numHousedCreeps() * CREATURES::GetProperty(entry->m_creatureID, "cStorage") : 0;
}

int Player::numCreepsInBunker(std::uint32_t bunker) {
  int n = 0;
  eachTypeInBunker([&](MonsterData& e) { n += e.numCreepsByHouse(bunker); });
  return n;
}

double Player::getBunkerStorage(std::uint32_t bunker) {
  double space = 0;
  eachTypeInBunker([&](MonsterData& e) {
    if (const int n = e.numCreepsByHouse(bunker); n > 0) space += n * CREATURES::GetProperty(e.m_creatureID, "cStorage");
  });
  return space;
}

// Covers bunkers as well as housing: all records less the full ones.
int Player::getNumDamagedCreeps() {
  int n = 0;
  for (const MonsterData& e : monsterList()) n += e.numCreeps() - e.numTotalHealthyCreeps();
  return n;
}

bool Player::needsHeals() {
  const std::vector<MonsterData>& list = monsterList();
  return std::any_of(list.begin(), list.end(), [](const MonsterData& e) { return e.needsHeals(); });
}

// --- the heal queue ---

void Player::queueHeal(const std::string& id, bool requeue) {
  std::vector<std::string>& queue = healQueue();
  const bool queued = std::find(queue.begin(), queue.end(), id) != queue.end();
  // An id stands in the queue once. With requeue set, a queued id gets its marks refreshed, which
  // picks up records damaged since, and keeps its place.
  if (queued && !requeue) return;
  if (auto b = bunkerNumber(id)) {
    eachTypeInBunker([&](MonsterData& e) { e.setQueued(true, *b); });
  } else if (MonsterData* entry = monsterListByID(id)) {
    entry->setQueued(true, 0);
  }
  if (!queued) queue.push_back(id);
}

// An id already queued is left as it is. As n counts positions from the front of the list, the
// order left by getNumToHealByResourceCost, damaged records first, must still stand. The id is
// queued even when nothing was marked, and tickHeal then drops it as finished.
void Player::queuePartialHeal(const std::string& id, int n) {
  if (checkQueued(id)) return;
  // A limit of 0 would mark every record: an amount that pays for none marks none.
  if (MonsterData* entry = monsterListByID(id); entry && n > 0) entry->setQueued(true, 0, n);
  healQueue().push_back(id);
}

// Clears the marks along with the queue entry, so records do not stay marked for an id that is no
// longer queued. An id that is not queued changes nothing and causes no save.
void Player::queueRemove(const std::string& id) {
  std::vector<std::string>& queue = healQueue();
  auto it = std::find(queue.begin(), queue.end(), id);
  if (it == queue.end()) return;
  if (auto b = bunkerNumber(id)) {
    eachTypeInBunker([&](MonsterData& e) { e.setQueued(false, *b); });
  } else if (MonsterData* entry = monsterListByID(id)) {
    entry->setQueued(false, 0);
  }
  queue.erase(it);
  BASE::SaveB();
}

bool Player::checkQueued(const std::string& id) {
  const std::vector<std::string>& queue = healQueue();
  return std::find(queue.begin(), queue.end(), id) != queue.end();
}

bool Player::checkForNonQueuedCreepsByID(const std::string& id) {
  if (auto b = bunkerNumber(id)) {
    bool any = false;
    eachTypeInBunker([&](MonsterData& e) { any = any || e.checkForNonQueuedCreeps(*b); });
    return any;
  }
  MonsterData* entry = monsterListByID(id);
  return entry && entry->checkForNonQueuedCreeps(0);
}

int Player::getNumQueuedCreepsByID(const std::string& id) {
  if (auto b = bunkerNumber(id)) {
    int n = 0;
    // Counts marked records still below full, so the number falls as they heal.
    eachTypeInBunker([&](MonsterData& e) { n += e.numHealingCreeps(*b); });
    return n;
  }
  MonsterData* entry = monsterListByID(id);
  return entry ? entry->numHealingCreeps(0) : 0;
}

bool Player::healHead(const std::string& id) {
  if (auto b = bunkerNumber(id)) {
    bool done = true;
    // The heal call stands before done on purpose: the other way round, the first type with work
    // left would keep the types after it from getting their step.
    eachTypeInBunker([&](MonsterData& e) { done = e.heal(*b) && done; });
    return done;
  }
  MonsterData* entry = monsterListByID(id);
  // An id without an entry counts as finished, so it cannot block the queue.
  return !entry || entry->heal(0);
}

// Runs n heal steps, all on the head of the queue. Finding the head finished uses up a step, so
// the next id starts healing one step later.
void Player::tickHeal(int n) {
  for (int i = 0; i < n; ++i) {
    std::vector<std::string>& queue = healQueue();
    if (queue.empty()) return;
    if (healHead(queue.front())) queue.erase(queue.begin());
  }
}

void Player::healInstantSingleByID(const std::string& id) {
  if (auto b = bunkerNumber(id)) {
    eachTypeInBunker([&](MonsterData& e) { e.healInstant(*b); });
  } else if (MonsterData* entry = monsterListByID(id)) {
    entry->healInstant(0);
  }
  // Comes after the healing because it saves the base; if the id was not queued it returns without
  // saving.
  queueRemove(id);
}

void Player::healInstantAll() {
  std::vector<std::string> types;
  for (MonsterData& e : monsterList()) {
    // With all set the house is ignored, so monsters in bunkers are healed too.
    e.healInstant(0, true);
    types.push_back(e.m_creatureID);
  }
  // Each removal saves, so it waits until every type is healed; otherwise the first save could
  // hold a half-healed roster. Bunker ids stay in the queue until tickHeal finds nothing marked
  // and drops them.
  for (const std::string& id : types) queueRemove(id);
}

// --- heal time and cost: at the academy level (level 0) ---

namespace {

struct Selected {
  int count = 0;
  double current = 0;  // each record's health capped at full
};

// Full health is passed in because the estimates use the academy level's, which can differ from
// the entry's own. The cap keeps an untouched record from adding 2147483647.
Selected selectedRecords(const MonsterData& e, std::uint32_t house, bool markedOnly, double full) {
  Selected s;
  for (const CreepInfo& c : e.m_creeps) {
    if (c.ownerID != house || (markedOnly && !c.queued)) continue;
    ++s.count;
    s.current += std::min(c.health(), full);
  }
  return s;
}

double academyStat(const MonsterData& e, const char* stat) {
  return static_cast<double>(value::toInt64(CREATURES::GetProperty(e.m_creatureID, stat)));
}

// Missing health divided by health per second, as if one slot healed the records one after
// another. With health 100 and hTime 50 the rate is 2, so a record at 40 and an untouched one need
// 60 / 2 = 30 seconds.
double secsTillDone(const MonsterData& e, std::uint32_t house, bool allCreeps) {
  const double health = academyStat(e, "health"), hTime = academyStat(e, "hTime");
  const Selected s = selectedRecords(e, house, !allCreeps, health);
  if (s.count == 0) return 0;
  return (s.count * health - s.current) / (health / hTime);
}

// Prices the missing share of full health. With health 100 and hResource 50, two records at 75
// cost 50 * (2 - 1.5) = 25. The budget walk in MonsterData cuts each record's price to a whole
// number instead and, for the same stats, reaches 12 + 12 = 24.
double resourceCost(const MonsterData& e, std::uint32_t house, bool queuedOnly) {
  const double health = academyStat(e, "health"), hResource = academyStat(e, "hResource");
  const Selected s = selectedRecords(e, house, queuedOnly, health);
  if (s.count == 0) return 0;
  return hResource * (s.count - s.current / health);
}

}  // namespace

int Player::getSecsTillDoneByID(const std::string& id, bool allCreeps) {
  if (auto b = bunkerNumber(id)) {
    std::int64_t sum = 0;
    // The running sum is cut to a whole number after each type: two types of 1.5 seconds give 1,
    // then 2.
    eachTypeInBunker([&](MonsterData& e) { sum = value::toInt64(static_cast<double>(sum) + secsTillDone(e, *b, allCreeps)); });
    return value::toInt32(static_cast<double>(sum));
  }
  MonsterData* entry = monsterListByID(id);
  return entry ? value::toInt32(secsTillDone(*entry, 0, allCreeps)) : 0;
}

// For a bunker, the longest slot times of the types are added up. This is no pure query: it sorts
// the records, so pointers to them go stale.
int Player::getHighestTimeHealingUsingNumberOfHousing(const std::string& id) {
  if (auto b = bunkerNumber(id)) {
    int sum = 0;
    eachTypeInBunker([&](MonsterData& e) { sum += e.getHighestTimeWithHousingSplit(*b); });
    return sum;
  }
  MonsterData* entry = monsterListByID(id);
  return entry ? entry->getHighestTimeWithHousingSplit(0) : 0;
}

double Player::getResourceCostByID(const std::string& id, bool queuedOnly) {
  if (auto b = bunkerNumber(id)) {
    std::int64_t sum = 0;
    eachTypeInBunker([&](MonsterData& e) { sum = value::toInt64(static_cast<double>(sum) + resourceCost(e, *b, queuedOnly)); });
    return static_cast<double>(sum);
  }
  MonsterData* entry = monsterListByID(id);
  return entry ? static_cast<double>(value::toInt64(resourceCost(*entry, 0, queuedOnly))) : 0;
}

std::int64_t Player::getResourceCostInRadudByID(const std::string& id) {
  // Bunker ids too, as every other query of a row: a bunker's heal is priced like a kind's.
  return GLOBAL::getRadudCostFromResourceAmt(getResourceCostByID(id));
}

MonsterData::HealBudget Player::getNumToHealByResourceCost(const std::string& id, double amount) {
  if (auto b = bunkerNumber(id)) {
    MonsterData::HealBudget out{0, amount};
    for (MonsterData& e : monsterList()) {
      // Stops at 0, since full records of later types cost nothing and would still add to num.
      if (out.resoLeft == 0) break;
      const MonsterData::HealBudget part = e.getNumCreepsCanHealWithSpecificResourceAmount(out.resoLeft, *b);
      out.num += part.num;
      out.resoLeft = part.resoLeft;
    }
    return out;
  }
  MonsterData* entry = monsterListByID(id);
  return entry ? entry->getNumCreepsCanHealWithSpecificResourceAmount(amount, 0) : MonsterData::HealBudget{0, amount};
}

// The refund is worked out from the records as they are now, so for marked records it has to run
// before queueRemove clears the marks.
void Player::refundResources(const std::string& id, bool queuedOnly) {
  const double cost = getResourceCostByID(id, queuedOnly);
  if (cost == 0) return;
  const bool ashdeep = !id.empty() && id[0] == 'I' && !BASE::isAshdeepMainYardOrOutpost();
  BASE::Fund(kGoo, cost, true, nullptr, ashdeep);
}

// --- handlers ---

void Player::initializeHandlers(const Json& reply) {
  const value::Reader r(reply);
  for (std::size_t i = 0; i < _handlers.size(); ++i) {
    IHandler* h = _handlers[i];
    const std::string key = h->name();
    h->initialize(r.at(key.c_str()));
    if (i == 0) ReplayableEventHandler::initialize(r.at("events"));
  }
}

void Player::importPlayerSpecificHandlers(const Json& reply) {
  const value::Reader r(reply);
  // An attacking player reads its own part; otherwise the defender's part is used if the reply has
  // one, else the plain player part.
  const char* key = isAttacking ? "attackingplayer" : r.has("defendingplayer") ? "defendingplayer" : "player";
  const Json& player = r.at(key);
  // Without a player part the handlers stay bound to whichever player they had.
  if (player.is_null()) return;
  const value::Reader p(player);
  for (IHandler* h : _handlers) {
    // Handlers that do not implement IPlayerHandler hold nothing per player and are passed over.
    auto* handler = dynamic_cast<IPlayerHandler*>(h);
    if (!handler) continue;
    // Set before importData, so the import already works on this player, and set even when the
    // reply has no data for the handler.
    handler->player(this);
    const std::string name = h->name();
    if (p.contains(name.c_str())) handler->importData(p.at(name.c_str()));
  }
}

// Leaves only a trace note; heal steps come through tickHeal, which is not called from here.
void Player::tick() { CallTrace::note("Player.tick"); }

}  // namespace qf

