/*
 * Keeps the creature table of the loaded yard in the game context and answers lookups against it.
 * Setup resets the locker state and copies one of two master tables, which modifyCreepData then
 * reprices on the third-generation map. The list functions filter rows by id prefix through
 * rowsWhere and hand out pointers into that same table, so they need Setup to have run.
 * GetSortedCreatures builds on those filters, while the name and stat lookups read the table by
 * id.
 */
#include "buildings/CREATURELOCKER.hpp"

#include <algorithm>

#include "buildings/HATCHERY.hpp"
#include "windows/CREATURELOCKERPOPUP.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CreepTypeManager.hpp"
#include "monsters/creeps/rebalance/RebalancedCreatures.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr std::string_view kLooter = "C200";

// With the search position at 0, rfind can match only at the start, so "IC1" has the prefix "I"
// but not "C".
bool startsWith(std::string_view s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// Scans the whole table in its own order. The pointers lead to the live rows, so a write through
// one changes the table.
template <class Keep>
CREATURELOCKER::Rows rowsWhere(Keep keep) {
  CREATURELOCKER::Rows out;
  for (CreatureTable::Entry& e : CREATURELOCKER::_mainCreatures().rows())
    if (keep(e.first)) out.push_back(&e);
  return out;
}

bool aboveKind(std::string_view id) { return startsWith(id, "C") && id != kLooter; }
bool ashdeepKind(std::string_view id) { return startsWith(id, "I"); }

// Each value times the factor.
void scale(std::vector<double>* values, double factor) {
  if (!values) return;
  for (double& v : *values) v *= factor;
}

// Entry i of the heal list becomes a quarter of entry i of the source (its last past its end).
void quarterOf(std::vector<double>* heal, const std::vector<double>* source) {
  // An empty source has no last entry, and size() - 1 would wrap round, so the heal list is then
  // left as it was.
  if (!heal || !source || source->empty()) return;
  // The heal list keeps its own length: with a source of 300 and 600, three heal entries become
  // 75, 150 and 150, while a one-entry list becomes just 75.
  for (std::size_t i = 0; i < heal->size(); ++i) (*heal)[i] = 0.25 * (*source)[std::min(i, source->size() - 1)];
}

std::vector<double>* mutableStat(CreatureRow& row, std::string_view stat) {
  auto it = row.props.find(stat);
  return it == row.props.end() ? nullptr : &it->second;
}

// A fresh copy of the rebalanced table; it has no heal columns, so every kind heals for 10
// in 2 seconds at every level.
CreatureTable rebalancedTable() {
  CreatureTable table = RebalancedCreatures::REBALANCED_CREATURES();
  for (auto& [id, row] : table.rows()) {
    row.props["hResource"] = {10};
    row.props["hTime"] = {2};
  }
  return table;
}

// By `index`, ties kept in table order.
void sortByIndex(std::vector<CreatureRow*>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const CreatureRow* a, const CreatureRow* b) { return a->index < b->index; });
}

}  // namespace

// Digits count wherever they stand: for "C12" n goes 0, 1, 12. An id without digits gives 0.
int CREATURELOCKER::kindNumber(std::string_view id) {
  int n = 0;
  for (char c : id)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

std::string CREATURELOCKER::getFirstCreatureID() { return BASE::isAshdeepMainYardOrOutpost() ? "IC1" : "C1"; }

void CREATURELOCKER::Setup() {
  State& s = state();
  s.page = 1;
  s.popupCreatureID = getFirstCreatureID();
  s.lockerData = value::Json::object();
  s.open = false;
  s.unlocking.clear();
  if (s.window) s.window->removeFromParent();
  s.window = nullptr;
  s.mainCreatures = seam().useRebalancedMonsters ? rebalancedTable() : masterCreatureTable();
  modifyCreepData();
  // The data-defined types come after the third-generation prices, so they are never tripled.
  CreepTypeManager::instance().AddExposedCreepTypes(s.mainCreatures);
}

// Works in place, so it may run only once on a fresh table: a second pass would leave prices at
// nine times the master table's.
void CREATURELOCKER::modifyCreepData() {
  if (!MapRoomManager::instance().isInMapRoom3()) return;
  for (auto& [id, row] : _mainCreatures().rows()) {
    std::vector<double>* price = mutableStat(row, "cResource");
    std::vector<double>* time = mutableStat(row, "cTime");
    // The tripling comes before the heal columns are derived: a price of 100 becomes 300 here and
    // gives a heal price of 75, not 25.
    scale(price, 3);
    scale(time, 3);
    std::vector<double>* healPrice = mutableStat(row, "hResource");
    // A row without a heal price keeps its heal time unchanged as well.
    if (!healPrice) continue;
    quarterOf(healPrice, price);
    quarterOf(mutableStat(row, "hTime"), time);
  }
}

CREATURELOCKER::Rows CREATURELOCKER::GetAppropriateCreatures() {
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  return rowsWhere([ashdeep](std::string_view id) { return ashdeep ? ashdeepKind(id) : aboveKind(id); });
}

// Any kind but the two named ones, the default "full" included, means the realm of the loaded
// yard.
CREATURELOCKER::Rows CREATURELOCKER::GetCreatures(std::string_view kind) {
  if (kind == "ashdeep") return GetAshdeepCreatures();
  if (kind == "above") return GetAboveCreatures();
  return GetAppropriateCreatures();
}

CREATURELOCKER::Rows CREATURELOCKER::GetAboveCreatures() { return rowsWhere(aboveKind); }
CREATURELOCKER::Rows CREATURELOCKER::GetAshdeepCreatures() { return rowsWhere(ashdeepKind); }

int CREATURELOCKER::maxCreatures(std::string_view kind) {
  if (kind == "ashdeep" || kind == "above") return static_cast<int>(GetCreatures(kind).size());
  // Unlike GetCreatures, the default here counts the kinds of both realms, leaving out only C200.
  return static_cast<int>(rowsWhere([](std::string_view id) { return id != kLooter; }).size());
}

std::vector<CreatureRow*> CREATURELOCKER::GetSortedCreatures(bool includeBlocked) {
  auto listed = [includeBlocked](const Rows& rows, bool mainYard) {
    std::vector<CreatureRow*> out;
    for (CreatureTable::Entry* e : rows) {
      CreatureRow& row = e->second;
      if (row.blocked && !includeBlocked) continue;
      row.id = e->first;
      if (mainYard) row.type = kindNumber(e->first);
      out.push_back(&row);
    }
    sortByIndex(out);
    return out;
  };
  const bool ashdeepYard = BASE::isAshdeepMainYardOrOutpost();
  std::vector<CreatureRow*> sorted;
  if (!ashdeepYard) sorted = listed(GetCreatures("above"), true);
  // On an Ashdeep yard the list stays empty until the descent is passed. The parts are sorted
  // apart, so a realm kind with index 1 still follows a main-yard kind with index 9.
  if (MAPROOM_DESCENT::DescentPassed() && (ashdeepYard || HATCHERYCC::doesShowAshdeepCreeps())) {
    const std::vector<CreatureRow*> realm = listed(GetCreatures("ashdeep"), false);
    sorted.insert(sorted.end(), realm.begin(), realm.end());
  }
  return sorted;
}

std::string CREATURELOCKER::getShortCreatureName(const std::string& id) {
  const CreatureRow* row = _creatures().find(id);
  if (!row) return "";
  return row->shortName.empty() ? row->name : row->shortName;
}

double CREATURELOCKER::statAtLevel(const std::string& id, std::string_view stat, int level) {
  if (id.empty() || id[0] == 'G') return 0;
  const CreatureRow* row = _creatures().find(id == "C100" ? "C12" : id);
  return row ? row->stat(stat, level) : 0;
}

}  // namespace qf
