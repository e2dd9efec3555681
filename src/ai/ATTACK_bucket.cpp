// The flinger bucket, the drop ring and the fling into the attacked yard.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ai/ATTACK.hpp"
#include "ai/DROPZONE.hpp"
#include "ai/ResourceBombs.hpp"
#include "alliances/ALLIANCES.hpp"
#include "alliances/POWERUPS.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "catalogue/catalogue.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/SIEGEWEAPONPOPUP.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr double kRadiansPerDegree = 0.0174532925;
constexpr int kFlingerType = 5;
constexpr int kSmallestRing = 200;

bool isChampionID(const std::string& id) { return !id.empty() && id[0] == 'G'; }
// "G3" gives 3. Only the one character after the G is read, and an id without it gives 0.
int bucketChampionType(const std::string& id) { return id.size() > 1 ? id[1] - '0' : 0; }

const GuardianRecord* bucketChampionRecord(int type) { return guardians::find(GLOBAL::_playerGuardianData(), type); }

MapRoomManager& mapRooms() { return MapRoomManager::instance(); }

// Falls back to the own player when no attacking player is set, and may still be null, which Spawn
// checks for.
Player* flingingPlayer() {
  const std::shared_ptr<Player>& attacker = GLOBAL::attackingPlayer();
  return attacker ? attacker.get() : GLOBAL::player().get();
}

// A point within the spread around the centre: the angle, then the distance, from the
// simulation stream, so a fling lands where it lands whether or not the yard is drawn.
Point flingPoint(Point centre, int spread) {
  Random& random = simulationRandom();
  // The spread is a diameter: at 200, a distance draw of 0.5 lands 50 from the centre. Both draws
  // come from a shared stream, so adding, dropping or swapping one moves every later landing.
  const double angle = random.nextDouble() * 360 * kRadiansPerDegree;
  const double r = std::trunc(random.nextDouble() * spread / 2);
  return {centre.x + std::sin(angle) * r, centre.y + std::cos(angle) * r};
}

double randomRotation() { return simulationRandom().nextDouble() * 360; }

void flingerStat(const std::string& id, std::int64_t count) {
  value::Json stat = value::Json::array({28, id, count});
  if (ALLIANCES::_myAlliance()) stat.push_back(ALLIANCES::_allianceID());
  LOGGER::Stat(stat);
}

// One deselection of a bomb and a siege weapon whenever the bucket changes.
void disarmOtherDrops() {
  ResourceBombs::BombRemove();
  const UI_TOP_Ptr& top = UI2::_top();
  if (auto* window = top ? dynamic_cast<SIEGEWEAPONPOPUP*>(top->_siegeweapon.get()) : nullptr) window->Cancel();
}

}  // namespace

// The available creature counts are deliberately not part of this reset; Setup rebuilds them or
// reads them afterwards, depending on the map.
void ATTACK::ResetBucket() {
  BucketState& f = bucket();
  f.flingerBucket = HolderSet{};
  f.flingCount = 0;
  f.flungSpace.Set(0);
  if (f.dropZone) f.dropZone->Destroy();
  f.dropZone = nullptr;  // the next yard load forgets the ring with its map
}

std::int64_t ATTACK::FlingerCapacity() {
  // During the descent the realm's yards fling by the main yard's table.
  const catalogue::PropsTable* table =
      MAPROOM_DESCENT::InDescent() ? &GLOBAL::catalogue().table(catalogue::Table::Main) : GLOBAL::_buildingProps();
  const catalogue::BuildingProps* flinger = catalogue::recordForType(table, kFlingerType);
  const int level = GLOBAL::_attackersFlinger();
  double capacity = 0;
  // Levels count from 1 and the capacity list from 0. No record, no list or a level outside it
  // leaves the capacity at 0, which admits no creature that takes space.
  if (flinger && flinger->capacity && level >= 1 && static_cast<std::size_t>(level) <= flinger->capacity->size())
    capacity = std::trunc((*flinger->capacity)[static_cast<std::size_t>(level - 1)]);
  // The bonus is a quarter of the full capacity, so it must come before the flung space is taken
  // off: 1000 with 600 already flung leaves 1250 - 600 = 650, not 500.
  if (POWERUPS::CheckPowers(POWERUPS::ALLIANCE_DECLAREWAR, "OFFENSE")) capacity += std::floor(capacity * 0.25);
  if (mapRooms().isInMapRoom3() && USE_CUMULATIVE_FLINGER_CAPACITY)
    capacity -= static_cast<double>(_flungSpace().Get());
  return static_cast<std::int64_t>(capacity);
}

// A champion's space ignores the count, and without a record it is read at level 1.
std::int64_t ATTACK::BucketEntrySpace(const std::string& id, std::int64_t count) {
  if (isChampionID(id)) {
    const GuardianRecord* record = bucketChampionRecord(bucketChampionType(id));
    return static_cast<std::int64_t>(
        CHAMPIONCAGE::GetGuardianProperty(id, record ? static_cast<int>(record->l.Get()) : 1, "bucket").number());
  }
  return static_cast<std::int64_t>(CREATURES::GetProperty(id, "bucket")) * count;
}

// Moves one creature from the available counts into the bucket if it fits. Every path returns
// false, so the result does not tell whether it went in. The drop ring is not refreshed here; that
// takes a call to BucketUpdate.
bool ATTACK::BucketAdd(const std::string& id) {
  const std::int64_t capacity = FlingerCapacity();
  HolderSet& bucket = _flingerBucket();
  if (isChampionID(id)) {
    // A champion goes in whatever the capacity and takes none of it.
    bucket[id].Set(1);
    SOUNDS::Play("click1");
    return false;
  }
  value::Json& available = _curCreaturesAvailable();
  if (!available.is_object() || !available.contains(id) || value::toNumber(available[id]) <= 0) return false;
  std::int64_t used = 0;
  // Champions are left out of the used space, so adding one never crowds out a creature.
  for (const auto& [entry, count] : bucket.entries())
    if (!isChampionID(entry)) used += BucketEntrySpace(entry, count.Get());
  // With a capacity of 500 and 480 used, a creature of 20 still fits and one of 25 does not. The
  // two counts below must change together, or creatures would be lost or doubled.
  if (capacity - used >= BucketEntrySpace(id, 1)) {
    available[id] = value::toNumber(available[id]) - 1;
    bucket[id].Add(1);
    SOUNDS::Play("click1");
  }
  return false;
}

// Takes one entry back out and returns false when there is none, which ends the unloading loop in
// End. Like BucketAdd it leaves the ring to BucketUpdate.
bool ATTACK::BucketRemove(const std::string& id) {
  HolderSet& bucket = _flingerBucket();
  SecNum* entry = bucket.find(id);
  if (!entry || entry->Get() <= 0) return false;
  entry->Add(-1);
  if (isChampionID(id)) {
    // A champion was never taken off the available counts, so there is nothing to give back.
    bucket.erase(id);
  } else {
    value::Json& available = _curCreaturesAvailable();
    if (!available.is_object()) available = value::Json::object();
    available[id] = (available.contains(id) ? value::toNumber(available[id]) : 0) + 1;
  }
  SOUNDS::Play("click1");
  return true;
}

void ATTACK::BucketEmptyCreatures() {
  value::Json& available = _curCreaturesAvailable();
  if (!available.is_object()) available = value::Json::object();
  HolderSet& bucket = _flingerBucket();
  const std::vector<HolderSet::Entry> entries = bucket.entries();
  for (const auto& [id, count] : entries) {
    if (isChampionID(id)) continue;
    available[id] = (available.contains(id) ? value::toNumber(available[id]) : 0) + static_cast<double>(count.Get());
    // The entry stays at 0 instead of being erased; it takes no space, and Spawn skips it.
    bucket[id].Set(0);
  }
  BucketUpdate();
}

// A space of 2000 gives a ring of 500; anything up to 800 gives the smallest, 200.
int ATTACK::BucketRingSize(std::int64_t space) {
  return std::max(kSmallestRing, static_cast<int>(space / 4));
}

void ATTACK::BucketUpdate() {
  std::int64_t space = 0;
  // Champions count here, unlike in BucketAdd, so a bucket holding only a champion that takes
  // space still gets a ring.
  for (const auto& [id, count] : _flingerBucket().entries()) space += BucketEntrySpace(id, count.Get());
  disarmOtherDrops();
  if (space <= 0) {
    RemoveDropZone();
  } else {
    DropZone(BucketRingSize(space), DROPZONE::GROUND);
  }
  UI2::Update();
}

// An existing ring is resized in place, so there is at most one. Without a building layer a new
// ring is kept but not attached to the map.
void ATTACK::DropZone(int size, int kind) {
  std::shared_ptr<DROPZONE>& zone = _dropZone();
  if (zone) {
    zone->Update(size, kind);
    return;
  }
  zone = DROPZONE::create(size, kind);
  if (const SpritePtr& layer = MAP::_BUILDINGBASES()) layer->addChild(zone);
}

void ATTACK::RemoveDropZone() {
  // The shared slot is emptied before the ring is destroyed, so a call reaching back here
  // meanwhile finds no ring and returns.
  std::shared_ptr<DROPZONE> zone = std::exchange(_dropZone(), nullptr);
  if (!zone) return;
  zone->Destroy();
  zone->removeFromParent();
}

// Turns each bucket entry into monsters on the field, then logs the fling, empties the bucket and
// saves. Nothing goes back to the available counts: what was flung is spent.
void ATTACK::Spawn(const Point& point, int spread) {
  const bool map2 = mapRooms().isInMapRoom2(), map3 = mapRooms().isInMapRoom3();
  Player* owner = flingingPlayer();
  std::vector<std::pair<double, std::string>> flung;
  // A snapshot: spawning may reach back into the bucket through the HUD.
  const std::vector<HolderSet::Entry> entries = _flingerBucket().entries();
  for (const auto& [id, held] : entries) {
    const std::int64_t count = held.Get();
    if (count <= 0) continue;
    if (isChampionID(id)) {
      const int type = bucketChampionType(id);
      const int index = GLOBAL::getPlayerGuardianIndex(type);
      const GuardianRecord* record = bucketChampionRecord(type);
      if (!record) continue;
      const int level = static_cast<int>(record->l.Get());
      const Point at = flingPoint(point, spread);
      CREEPS::SpawnGuardian(type, MAP::_BUILDINGTOPS(), "bounce", level, at, randomRotation(),
                            static_cast<std::int32_t>(record->hp.Get()), static_cast<int>(record->fb.Get()),
                            static_cast<int>(record->pl.Get()));
      // On the third-generation map the flung space lowers the capacity of later flings, and a
      // champion must take none of it.
      if (!map3) _flungSpace().Add(static_cast<double>(BucketEntrySpace(id, 1)));
      flung.emplace_back(1, "Level " + value::numberToText(level) + " " + CHAMPIONCAGE::guardianName(id));
      std::vector<bool>& marks = CREEPS::_flungGuardian();
      // Grown to reach the index: index 2 on an empty list makes three marks, the first two false.
      if (marks.size() <= static_cast<std::size_t>(index)) marks.resize(static_cast<std::size_t>(index) + 1, false);
      marks[static_cast<std::size_t>(index)] = true;
      continue;
    }
    // Creature space is added on every map, by the whole count and before spawning, but
    // FlingerCapacity reads it on the third-generation map only.
    _flungSpace().Add(static_cast<double>(BucketEntrySpace(id, count)));
    const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
    flung.emplace_back(static_cast<double>(count), row ? KEYS::Get(row->name) : id);
    for (std::int64_t i = 0; i < count; ++i) {
      // The point is drawn in its own statement, because C++ does not fix the order in which
      // arguments are evaluated and the rotation draws from the same stream.
      const Point at = flingPoint(point, spread);
      MonsterBase* monster = CREEPS::Spawn(id, MAP::_BUILDINGTOPS(), "bounce", at, randomRotation());
      if (!monster) continue;
      // The largest signed 32-bit number.
      monster->_hitLimit = 2147483647;
      MonsterData* roster = owner ? owner->monsterListByID(id) : nullptr;
      if (!roster) continue;
      // Off the world maps a flung creature leaves the roster at once, so the save no longer
      // counts it; on the third-generation map it stays linked to its record.
      if (!map2 && !map3) roster->add(-1);
      if (map3) roster->linkCreepToData(monster);
    }
    flingerStat(id, count);
  }
  if (!flung.empty()) {
    // The singular text needs one entry with a count of 1; two of one kind already take the
    // plural.
    const bool one = flung.size() == 1 && flung[0].first == 1;
    const std::string text =
        KEYS::Get(one ? "attack_log_flungin" : "attack_log_flungin_pl", {{"v1", GLOBAL::Array2String(flung)}});
    // Log replaces a line of the same id, so the fling count in the id gives each fling its own
    // line. It is raised only after this use.
    Log("fling" + std::to_string(_flingCount()), "<font color=\"#0000FF\">" + text + "</font>");
  }
  ++_flingCount();
  _flingerBucket() = HolderSet{};
  UI2::Update();
  // The save follows the roster and bucket changes so that it can take them in, and is skipped
  // once the final save has been marked.
  if (BASE::_saveOver() != 1) BASE::Save();
  RemoveDropZone();
}

}  // namespace qf
