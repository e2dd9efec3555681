/*
 * Builds the tribe records from fixed rows and language texts, and finds the tribe behind a base
 * id or a tribe id. The state holds separate main, Ashdeep and event tables, filled when it is
 * created and refilled by Setup. Both lookups answer with the Ashdeep tribe first when that load
 * mode is on, then search ids, and in map room 3 fall back on a digit of the id. They return
 * references to stored records, so callers own nothing.
 */
#include "ai/TRIBES.hpp"

#include <algorithm>

#include "ai/WMATTACK.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr int kRaidTowers = WMATTACK::TYPE_TOWERS, kRaidSwarm = WMATTACK::TYPE_SWARM,
              kRaidKamikaze = WMATTACK::TYPE_KAMIKAZE, kRaidNerd = WMATTACK::TYPE_NERD;

struct TribeRow {
  const char* key;
  int id;
  const char* word;  // the language keys' word: "ai_" + word + "_name", ...
  const char* process;
  int type;
  const char* splash;
  const char* profilepic;
  const char* streampostpic;
  const char* behaviour;
};

// The order counts: the rows fill the main table by index, and the last one is the answer for map
// room 3 bases whose digit matches no tribe.
constexpr TribeRow kMainRows[] = {
    {"l", 1, "legion", "PROCESS3", kRaidTowers, "popups/tribe_dizaradazuv.v2.png",
     "monsters/tribe_dizaradazuv_50.v2.jpg", "tribe-dizaradazuv.v2.png", ""},
    {"k", 2, "zoda", "PROCESS4", kRaidSwarm, "popups/tribe_zoda.v2.png", "monsters/tribe_zoda_50.v2.jpg",
     "tribe-zoda.v2.png", ""},
    {"a", 3, "zeroviro", "PROCESS5", kRaidKamikaze, "popups/tribe_zeroviro.v2.png",
     "monsters/tribe_zeroviro_50.v2.jpg", "tribe-zeroviro.v2.png", "juice"},
    {"d", 4, "dread", "PROCESS7", kRaidNerd, "popups/tribe_dideriver.v2.png", "monsters/tribe_dideriver_50.v2.jpg",
     "tribe-dideriver.v2.png", ""},
};
// Key "d" and id 1 also occur among the main rows. That causes no clash, because this row fills a
// table of its own.
constexpr TribeRow kAshdeepRow = {"d", 1, "descenttribe", "PROCESS7", kRaidNerd, "popups/tribe_zoviza.png",
                                  "monsters/tribe_zoviza_50.jpg", "tribe-zoviza.v2.png", ""};
constexpr TribeRow kEventRow = {"b", 1, "zeviduru", "PROCESS7", kRaidNerd, "popups/tribe_zeviduru.png",
                                "monsters/tribe_zeviduru_50.jpg", "tribe_zeviduru.png", ""};

// Both ends of a span are included: {1, 10} and {41, 42} give 12 ids.
std::vector<int> idRange(std::initializer_list<std::pair<int, int>> spans) {
  std::vector<int> ids;
  for (const auto& [from, to] : spans)
    for (int id = from; id <= to; ++id) ids.push_back(id);
  return ids;
}

void fill(TRIBES::Tribe& t, const TribeRow& row) {
  // The word "zoda" leads to the keys "ai_zoda_name", "ai_zoda_taunt" and so on.
  const std::string w = std::string("ai_") + row.word;
  t.id = row.id;
  t.key = row.key;
  t.name = KEYS::Get(w + "_name");
  t.process = row.process;
  t.type = row.type;
  t.taunt = KEYS::Get(w + "_taunt");
  t.splash = row.splash;
  t.description = KEYS::Get(w + "_description");
  t.succ = KEYS::Get(w + "_succ");
  t.succ_stream = KEYS::Get(w + "_succstream");
  t.fail = KEYS::Get(w + "_fail");
  t.profilepic = row.profilepic;
  t.streampostpic = row.streampostpic;
  t.behaviour = row.behaviour;
}

void fillTables(TRIBES::State& s) {
  // kMainRows must have at least as many rows as the main table has places.
  for (std::size_t i = 0; i < s.main.size(); ++i) fill(s.main[i], kMainRows[i]);
  fill(s.ashdeep[0], kAshdeepRow);
  fill(s.event[0], kEventRow);
}

bool tribeListHolds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The Ashdeep load modes are the ones whose base mode differs from the load mode.
bool tribesInAshdeepLoadMode() { return GLOBAL::_loadmode() != GLOBAL::mode(); }

const TRIBES::Tribe& mainTribeByKey(const std::string& key) {
  for (const TRIBES::Tribe& t : TRIBES::state().main)
    if (t.key == key) return t;
  return TRIBES::None();
}

const TRIBES::Tribe* tribeWithId(std::span<const TRIBES::Tribe> table, int id) {
  for (const TRIBES::Tribe& t : table)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace

const std::vector<int> TRIBES::L_IDS = idRange({{1, 10}, {41, 42}});
const std::vector<int> TRIBES::K_IDS = idRange({{11, 20}, {43, 44}});
const std::vector<int> TRIBES::A_IDS = idRange({{21, 30}, {45, 46}});
const std::vector<int> TRIBES::D_IDS = idRange({{31, 40}, {47, 48}, {101, 110}});

TRIBES::State::State() { fillTables(*this); }

// Overwrites the records in place, reading the language texts again.
void TRIBES::Setup() { fillTables(state()); }

// One shared empty record stands for "no tribe", so the lookups can return a reference in every
// case.
const TRIBES::Tribe& TRIBES::None() {
  static const Tribe none;
  return none;
}

// Digits count from 0 at the right: Digit(352, 1) drops the 2 and gives 5. Asking beyond the first
// digit, as in Digit(35, 2), gives -1, as do ids of 0 or less and negative positions.
int TRIBES::Digit(int id, int digit) {
  if (id <= 0 || digit < 0) return -1;
  for (int i = 0; i < digit; ++i) {
    id /= 10;
    if (id == 0) return -1;
  }
  return id % 10;
}

const TRIBES::Tribe& TRIBES::TribeForBaseID(int baseID, int) {
  State& s = state();
  if (tribesInAshdeepLoadMode()) return s.ashdeep[0];
  const std::vector<int>& events = s.eventBaseIds;
  // Events are tested before the fixed lists, so they win an id that is in both. Base 0 counts as
  // an event base, and so does every id from the first listed event id upwards, listed or not.
  if (baseID == 0 || (!events.empty() && baseID >= events.front()) || tribeListHolds(events, baseID)) return s.event[0];
  const std::pair<const std::vector<int>*, const char*> lists[] = {
      {&L_IDS, "l"}, {&K_IDS, "k"}, {&A_IDS, "a"}, {&D_IDS, "d"}};
  // Base 43, when no event claims it, is found in K_IDS and gives the tribe with key "k".
  for (const auto& [ids, key] : lists)
    if (tribeListHolds(*ids, baseID)) return mainTribeByKey(key);
  if (MapRoomManager::instance().isInMapRoom3()) {
    // A digit no main tribe has still names one: the last the search visits.
    if (const Tribe* t = tribeWithId(s.main, Digit(baseID, k_DIGIT_TRIBE))) return *t;
    return s.main.back();
  }
  return None();
}

const TRIBES::Tribe& TRIBES::TribeForID(int tribeID, int table) {
  if (tribesInAshdeepLoadMode()) return state().ashdeep[0];
  if (const Tribe* t = tribeWithId(ChooseTribesTable(table), tribeID)) return *t;
  // The digit is matched against the main table even if another was asked for. Unlike the base
  // lookup, a miss here ends in the empty record.
  if (MapRoomManager::instance().isInMapRoom3())
    if (const Tribe* t = tribeWithId(state().main, Digit(tribeID, k_DIGIT_TRIBE))) return *t;
  return None();
}

std::span<const TRIBES::Tribe> TRIBES::ChooseTribesTable(int table) {
  // Zero or less means the table is chosen by the current yard. Of the explicit values, 2 is the
  // Ashdeep table and all others are the main one.
  if (table <= 0) table = BASE::isAshdeepMainYardOrOutpost() ? 2 : 1;
  return table == 2 ? _ashdeeptribes() : _tribes();
}

}  // namespace qf
