/*
 * Keeps the owner's monsters within the room of the yard's houses: it adds up capacity and use,
 * admits new monsters, drops those over the limit and puts recorded ones into the pens. Houses are
 * gathered afresh for each operation under a HouseRule, and the roster is the player's monster
 * list. HousingSpace caches the totals in the shared state, which HousingStore refreshes before it
 * decides. Catch-up adds bare records, so Populate has to run afterwards to give them bodies. The
 * remaining methods list the housed kinds and run the single housing window.
 */
#include "buildings/HOUSING.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/TRIBES.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING15.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/WindowShown.hpp"
#include "windows/HOUSINGPOPUP.hpp"
#include "windows/HousingPersistentPopup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

bool housingMap3() { return MapRoomManager::instance().isInMapRoom3(); }

// Which houses an operation counts: finished ones only, or any; health above the floor, or
// any health on the third-generation map, where houses never lose capacity to damage.
struct HouseRule {
  bool finishedOnly;
  double healthAbove;
};
// Room for newcomers needs health above 10, while Cull and the nearest-house search accept
// anything above 0. Outside the third-generation map, a finished house at health 5 therefore
// offers no new room, yet its capacity still protects the monsters already there.
constexpr HouseRule kSpaceHouses{true, 10};
constexpr HouseRule kStandingHouses{true, 0};
constexpr HouseRule kPenHouses{false, 0};

bool counts(const BFOUNDATION& h, HouseRule rule, bool map3) {
  // This test comes before the map exception, so an unfinished house is left out on the
  // third-generation map too when the rule asks for finished ones.
  if (rule.finishedOnly && h._countdownBuild.Get() > 0) return false;
  return map3 || h.health() > rule.healthAbove;
}

std::vector<BFOUNDATION*> housesBy(HouseRule rule) {
  const bool map3 = housingMap3();
  std::vector<BFOUNDATION*> out;
  for (BFOUNDATION* h : HOUSING::houses())
    if (counts(*h, rule, map3)) out.push_back(h);
  return out;
}

std::int64_t capacityOf(HouseRule rule) {
  std::int64_t total = 0;
  for (BFOUNDATION* h : housesBy(rule)) total += HOUSING::houseCapacity(*h);
  return total;
}

// Room the roster takes: size times records over the kinds, in 64 bits.
std::int64_t rosterRoom(const std::vector<MonsterData>& roster) {
  std::int64_t used = 0;
  for (const MonsterData& kind : roster)
    if (kind.numCreeps() > 0) used += HOUSING::creatureSize(kind.m_creatureID) * kind.numCreeps();
  return used;
}

std::vector<MonsterData>* ownerRoster() {
  const std::shared_ptr<Player>& player = GLOBAL::player();
  return player ? &player->monsterList() : nullptr;
}

bool boostRuns() {
  // The boost still counts in the very second it ends.
  return GLOBAL::_extraHousing() >= GLOBAL::Timestamp() && GLOBAL::_extraHousingPower() > 0;
}

// A wild-monster yard whose tribe juices what it is sent.
bool juiceView() {
  const std::string& mode = GLOBAL::mode();
  if (mode != "wmattack" && mode != "wmview") return false;
  return TRIBES::TribeForBaseID(BASE::_wmID()).behaviour == "juice";
}

Point housePoint(const BFOUNDATION& h) { return GRID::FromISO(h.x, h.y); }

}  // namespace

std::vector<BFOUNDATION*> HOUSING::houses() {
  std::vector<BFOUNDATION*> out;
  // Generic because the two instance lists hold different class types. Null instances are dropped
  // here, which lets callers dereference every house.
  auto take = [&out](auto list) {
    for (auto* h : list)
      if (h) out.push_back(h);
  };
  if (BASE::isAshdeepMainYardOrOutpost())
    take(InstanceManager::getInstancesByClass<HOUSINGBUNKER>());
  else
    take(InstanceManager::getInstancesByClass<BUILDING15>());
  return out;
}

std::int64_t HOUSING::houseCapacity(const BFOUNDATION& house) {
  if (!house._buildingProps || !house._buildingProps->capacity || house._buildingProps->capacity->empty())
    return 0;
  const auto& levels = *house._buildingProps->capacity;
  // A level of 0 reads the first capacity and one past the table reads the last.
  const std::int64_t level = std::clamp<std::int64_t>(house._lvl.Get(), 1, static_cast<std::int64_t>(levels.size()));
  const double capacity = levels[static_cast<std::size_t>(level - 1)];
  if (!boostRuns()) return static_cast<std::int64_t>(capacity);
  // Rounded down: a capacity of 225 at power 1.5 gives 337. A product that is not finite falls
  // back to the plain capacity, since casting it would be undefined.
  const double boosted = std::floor(capacity * GLOBAL::_extraHousingPower());
  return std::isfinite(boosted) ? static_cast<std::int64_t>(boosted) : static_cast<std::int64_t>(capacity);
}

std::int64_t HOUSING::creatureSize(const std::string& id) {
  const double size = CREATURES::GetProperty(id == "C100" ? "C12" : id, "cStorage", 0, true);
  if (!std::isfinite(size) || size <= 0) return 0;
  // The cap keeps the cast valid and leaves headroom for size times count in 64 bits, up to about
  // nine million monsters of one kind.
  return static_cast<std::int64_t>(std::min(size, 1e12));
}

void HOUSING::HousingSpace() {
  CallTrace::note("HOUSING.HousingSpace");
  State& s = state();
  const std::int64_t capacity = capacityOf(kSpaceHouses);
  const std::vector<MonsterData>* roster = ownerRoster();
  const std::int64_t used = roster ? rosterRoom(*roster) : 0;
  s.housingCapacity.Set(static_cast<double>(capacity));
  s.housingUsed.Set(static_cast<double>(used));
  // May go negative: capacity 400 with 450 used gives -50, and HousingStore then refuses even a
  // monster of size 0 unless the yard juices.
  s.housingSpace.Set(static_cast<double>(capacity - used));
}

bool HOUSING::HousingStore(const std::string& requested, Point point, bool test) {
  const std::string id = requested == "C100" ? "C12" : requested;
  const std::int64_t size = creatureSize(id);
  const bool juice = juiceView();
  // Recounted first, because the cached space may predate changes to the houses or the roster.
  HousingSpace();
  if (_housingSpace().Get() < size && !juice) return false;
  // A test answers from the room alone and stores nothing.
  if (test) return true;
  if (juice) {
    // The tribe's juicer blends what it is sent; a yard without one has nowhere to take the
    // monster, so it stays where it was made.
    if (!GLOBAL::_bJuicer()) return false;
    if (MonsterBase* m = CREATURES::Spawn(id, MAP::_BUILDINGTOPS(), "juice", point, 0)) m->changeModeJuice();
    return true;
  }
  const std::shared_ptr<Player>& player = GLOBAL::player();
  if (!player || !CREATURELOCKER::_creatures().find(id)) return false;
  if (GLOBAL::_catchup()) {
    // No monster during the catch-up: the record alone, drawn by Populate when the load ends.
    if (!getClosestHouseToPoint(point)) return false;
    player->addMonster(id);
    return true;
  }
  // Spawned before it is recorded, so a failed spawn leaves the roster as it was.
  MonsterBase* monster = createAndHouseCreep(id, point);
  if (!monster) return false;
  player->addMonster(id, monster);
  return true;
}

MonsterBase* HOUSING::createAndHouseCreep(const std::string& id, Point point) {
  BFOUNDATION* house = getClosestHouseToPoint(point);
  if (!house) return nullptr;
  return CREATURES::Spawn(id, MAP::_BUILDINGTOPS(), "housing", point, 0, housePoint(*house), house);
}

BFOUNDATION* HOUSING::getClosestHouseToPoint(Point point) {
  BFOUNDATION* best = nullptr;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (BFOUNDATION* h : housesBy(kStandingHouses)) {
    const double dx = h->x - point.x, dy = h->y - point.y;
    // Distances are compared in whole units and only a strictly smaller one wins: houses at 100.2
    // and 100.9 tie, and the earlier in the list is kept. Null comes back when no house stands.
    const double distance = std::trunc(std::sqrt(dx * dx + dy * dy));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = h;
    }
  }
  return best;
}

void HOUSING::Cull(bool /*flag*/) {
  ++state().cullCalls;
  std::vector<MonsterData>* roster = ownerRoster();
  if (roster) {
    const std::int64_t capacity = capacityOf(kStandingHouses);
    std::int64_t used = rosterRoom(*roster);
    // Each round takes one monster from every kind that still has some, then compares the new
    // total. With capacity 100, eight of size 10 and three of size 20 use 140; one round leaves
    // 110, the next 80, and it stops. As the total is compared only between rounds, the result can
    // fall below capacity. With no standing house, rounds go on until nothing that takes room is
    // left.
    while (used > capacity) {
      used = 0;
      for (MonsterData& kind : *roster) {
        if (kind.numCreeps() <= 0) continue;
        kind.add(-1, nullptr, true);
        used += creatureSize(kind.m_creatureID) * kind.numCreeps();
      }
    }
  }
  HousingSpace();
}

void HOUSING::Populate() {
  CallTrace::note("HOUSING.Populate");
  const std::vector<BFOUNDATION*> standing = housesBy(kPenHouses);
  std::vector<MonsterData>* roster = ownerRoster();
  // Leaving on an empty list also protects the random index below, which needs at least one house.
  if (standing.empty() || !roster) return;
  // House and rotation are drawn from the simulation's generator for each record in roster order,
  // so adding, dropping or reordering draws shifts every later result. PointInHouse uses the
  // cosmetic generator and does not disturb this sequence.
  Random& random = simulationRandom();
  for (MonsterData& kind : *roster) {
    for (CreepInfo& record : kind.m_creeps) {
      // Records with another owner id get no body in these pens.
      if (record.ownerID != 0) continue;
      BFOUNDATION* house = standing[static_cast<std::size_t>(random.range(0, static_cast<std::int64_t>(standing.size())))];
      const Point g = housePoint(*house);
      const double rotation = random.rangeReal(0, 360);
      record.self = CREATURES::Spawn(kind.m_creatureID, MAP::_BUILDINGTOPS(), "pen", PointInHouse(g), rotation, g,
                                     house, kind.level(), value::toInt32(record.health()));
    }
  }
}

void HOUSING::catchupTick(int seconds) {
  CallTrace::note("HOUSING.catchupTick");
  if (const std::shared_ptr<Player>& player = GLOBAL::player()) player->tickHeal(seconds);
}

Point HOUSING::PointInHouse(Point house) {
  Random& random = cosmeticRandom();
  // Each axis lands 40 to 120 units past the house's grid point: a house at (1000, 500) gives x
  // from 1040 and y from 540. Drawing x in its own statement fixes which draw comes first, as C++
  // leaves the order of arguments open.
  const double x = house.x + 40 + random.nextDouble() * 80;
  return GRID::ToISO(x, house.y + 40 + random.nextDouble() * 80, 0);
}

void HOUSING::AddHouse(BFOUNDATION* house) {
  HousingSpace();
  GLOBAL::_bHousing() = house;
}

void HOUSING::RemoveHouse(BFOUNDATION* /*house*/) {
  GLOBAL::_bHousing() = nullptr;
  HousingSpace();
}

std::vector<CreatureRow*> HOUSING::GetHousingCreatures() {
  std::vector<CreatureRow*> table;
  auto listed = [&table](const CREATURELOCKER::Rows& rows) {
    std::vector<CreatureRow*> part;
    for (CreatureTable::Entry* e : rows) {
      if (e->second.blocked) continue;
      // Writes into the locker's own row, as does the quantity below. The returned pointers refer
      // to those shared rows, not to copies.
      e->second.id = e->first;
      part.push_back(&e->second);
    }
    // Sorted within each group only, so Ashdeep kinds follow the surface ones whatever their
    // index.
    std::stable_sort(part.begin(), part.end(), [](const CreatureRow* a, const CreatureRow* b) { return a->index < b->index; });
    table.insert(table.end(), part.begin(), part.end());
  };
  if (!BASE::isAshdeepMainYardOrOutpost()) listed(CREATURELOCKER::GetCreatures("above"));
  if (MAPROOM_DESCENT::DescentPassed()) listed(CREATURELOCKER::GetCreatures("ashdeep"));
  std::vector<CreatureRow*> out;
  const std::vector<MonsterData>* roster = ownerRoster();
  if (!roster) return out;
  for (CreatureRow* row : table) {
    for (const MonsterData& kind : *roster) {
      if (kind.m_creatureID != row->id || kind.numCreeps() <= 0) continue;
      // A kind is listed if it has any monsters, but the figure shown counts just the housed ones,
      // so the two may differ.
      row->quantity = kind.numHousedCreeps();
      out.push_back(row);
    }
  }
  return out;
}

void HOUSING::Show(Event*) {
  State& s = state();
  // One housing window at a time, over one blocker.
  if (stillOpen(s.open, {s.housingPopup.get()})) return;
  s.open = true;
  // Paired with BlockerRemove in Hide, which is why both run only on a real change between closed
  // and open.
  GLOBAL::BlockerAdd();
  if (housingMap3())
    s.housingPopup = HousingPersistentPopup::create();
  else
    s.housingPopup = HOUSINGPOPUP::create();
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.housingPopup);
  POPUPSETTINGS::AlignToCenter(*s.housingPopup);
  POPUPSETTINGS::ScaleUp(s.housingPopup);
}

void HOUSING::Hide(Event*) {
  State& s = state();
  // Without this check, a second Hide would remove a blocker that this window did not add.
  if (!s.open) return;
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  if (s.housingPopup) s.housingPopup->removeFromParent();
  s.housingPopup = nullptr;
  s.open = false;
}

void HOUSING::Update() {
  CallTrace::note("HOUSING.Update");
  // Both window kinds are reached through HousingWindow. With no window the cast yields null, so a
  // call while closed does nothing.
  if (auto* window = dynamic_cast<HousingWindow*>(state().housingPopup.get())) window->Update();
}

}  // namespace qf
