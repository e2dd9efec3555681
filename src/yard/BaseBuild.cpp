// Building the yard from the load reply's records: the scene, the buildings with their health
// and hatchery data, the starter buildings of an empty yard, the town-hall limits, buildings
// off the map, the well-defended notice, then the catch-up.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/WMBASE.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTRAP.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/BuildingOverlay.hpp"
#include "buildings/BUILDING22.hpp"
#include "buildings/Bunker.hpp"
#include "buildings/HOUSING.hpp"
#include "catalogue/building_props.hpp"
#include "effects/EFFECTS.hpp"
#include "effects/GIBLETS.hpp"
#include "effects/ParticleText.hpp"
#include "effects/Smoke.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "maproom3/MapRoom3Tutorial.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/components/AbilityTally.hpp"
#include "monsters/CREATURES.hpp"
#include "pathing/PATHING.hpp"
#include "pathing/Targeting.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "radio/RADIO.hpp"
#include "rendering/CreepSkinManager.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/KeyboardInputHandler.hpp"
#include "shell/LOGGER.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/Console.hpp"
#include "shell/interfaces/ICoreBuilding.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"
#include "yard/HousingRecord.hpp"
#include "yard/OpenNeighbours.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Records in ascending id order, so registration order (and thus which surplus buildings the
// town-hall limits remove) does not depend on how the reply ordered its keys.
std::vector<std::pair<std::string, Json>> recordsById(const Json& data) {
  std::vector<std::pair<std::string, Json>> out;
  if (!data.is_object()) return out;
  for (auto it = data.begin(); it != data.end(); ++it) out.emplace_back(it.key(), it.value());
  auto idOf = [](const std::string& k) {
    char* end = nullptr;
    const double v = std::strtod(k.c_str(), &end);
    return (end && *end == '\0' && !k.empty()) ? v : 1e300;
  };
  std::stable_sort(out.begin(), out.end(),
                   [&](const auto& a, const auto& b) { return idOf(a.first) < idOf(b.first); });
  return out;
}

int typeOf(const Json& record) { return value::toInt32(value::toNumber(record.value("t", Json(0)))); }

struct BuildResult {
  int created = 0;
  bool core = false;
};

// The counter that hands out new ids stays above every id a save brought (64 bits: an id
// up to 2^32 - 1 no longer narrows into it).
void countId(const BFOUNDATION& b) {
  BASE::_buildingCount() = std::max<std::int64_t>(BASE::_buildingCount(), b._id);
}

BFOUNDATION* setUp(Json record) {
  BFOUNDATION* b = BASE::addBuildingC(typeOf(record));
  if (!b) return nullptr;
  b->Setup(record);
  countId(*b);
  return b;
}

BuildResult buildFromRecords() {
  BuildResult result;
  Json& data = BASE::_buildingData();
  if (data.empty()) return result;
  if (data.contains("0") && data["0"].is_object()) {
    Json& first = data["0"];
    if (BASE::isMainYard() && typeOf(first) != 14) first["t"] = 14;
    if (BASE::isOutpost() && typeOf(first) != 112) first["t"] = 112;
  }
  const bool map3 = MapRoomManager::instance().isInMapRoom3();
  const Json& monsters = BASE::_rawMonsters();
  const Json& health = BASE::_buildingHealthData();
  for (auto& [key, entry] : recordsById(data)) {
    if (!entry.is_object() || entry.empty()) continue;
    Json record = entry;
    int type = typeOf(record);
    if (type == 53 || type == 54) continue;
    if (type == 18) {
      type = 17;
      record["t"] = 17;
      record["l"] = 2;
    }
    BFOUNDATION* b = BASE::addBuildingC(type);
    overlayHousingRecord(record, type, monsters);
    if (!b) continue;
    const std::string id = value::toText(record.value("id", Json(0)));
    if (health.is_object() && health.contains(id))
      record["hp"] = health[id];
    else if (map3 && !BASE::isAshdeepMainYardOrOutpost())
      record.erase("hp");
    b->Setup(record);
    countId(*b);
    ++result.created;
    if (dynamic_cast<ICoreBuilding*>(b)) result.core = true;
  }
  return result;
}

Json starter(int x, int y, int id, int type, int level) {
  return Json{{"X", x}, {"Y", y}, {"id", id}, {"t", type}, {"l", level}};
}

// The hex map's tutorial scouts and attacks the tribe's fortification as a starter yard: its
// own buildings would be far beyond a new player's fifteen monsters. Only the wild-monster
// yard it leads to: a yard of the player's own loaded in those steps (the map closed, home
// again) keeps its buildings, which its next save would otherwise lose.
bool mapTutorialHidesYard() {
  const MapRoom3Tutorial& lesson = MapRoom3Tutorial::instance();
  const std::string& mode = GLOBAL::mode();
  return lesson.isStarted && (mode == "wmview" || mode == "wmattack") &&
         (lesson.tutorialStep == MapRoom3Tutorial::k_STEP_SCOUTWM || lesson.tutorialStep == MapRoom3Tutorial::k_STEP_ATTACKWM);
}

// `hidden`: the hex map's tutorial set the records aside; its fortification then stands as a
// new main yard, not as an empty outpost.
void buildStarterYard(bool hidden) {
  if (BASE::isOutpost() && !hidden) {
    setUp(starter(0, -50, 0, 112, 1));
    return;
  }
  if (BASE::isAshdeepMainYardOrOutpost()) {
    int id = 0;
    for (const auto& [x, y, type, level] : std::vector<std::array<int, 4>>{
             {-100, 0, 14, 1}, {60, 0, 1, 1}, {60, 70, 2, 1}, {130, 0, 6, 3}, {130, 80, 6, 3}})
      setUp(starter(x, y, id++, type, level));
    // The points are the player's, loaded with the realm yard and saved back with it: a first
    // visit below must not take the player's level away.
    return;
  }
  setUp(starter(-70, 0, 0, 14, 1));
  if (BFOUNDATION* snapper = setUp(starter(60, 0, 1, 1, 1))) snapper->_stored.Set(200);
  setUp(starter(60, 70, 2, 2, 1));
  setUp(starter(60, -70, 3, 12, 1));
  for (int n : {1, 2}) {
    BASE::_resources().amount(n).Set(1600);
    BASE::_deltaResources().amount(n).Set(1600);
  }
  BASE::_deltaResources().dirty = true;
  BASE::_basePoints() = 0;
  SOUNDS::TutorialStopMusic();
}

// Removes the earliest-registered buildings of a type beyond what the town-hall level allows.
void applyTownHallLimits() {
  BFOUNDATION* hall = GLOBAL::townHall();
  const auto* table = GLOBAL::_buildingProps();
  if (GLOBAL::mode() != "build" || !hall || !table || !BASE::isMainYardOrAshdeepMainYard() ||
      GLOBAL::_aiDesignMode())
    return;
  const std::int64_t level = hall->_lvl.Get();
  const int gatingLevel = static_cast<int>(std::clamp<std::int64_t>(level, 0, std::numeric_limits<int>::max()));
  for (const catalogue::BuildingProps& props : *table) {
    if (props.isDecoration()) continue;
    // A type the town hall gives no allowance at any level (signs, event and gift
    // buildings) arrives by other roads and is never culled.
    const catalogue::CountLimit limit = props.countLimit(gatingLevel);
    if (limit.none) continue;
    const int allowed = limit.limit;
    std::vector<BFOUNDATION*> all = InstanceManager::snapshotOf<BFOUNDATION>().present();
    int count = 0;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      BFOUNDATION* b = *it;
      if (b->_type != props.id) continue;
      if (++count <= allowed) continue;
      Console::print("BASE::Build:too many buildings " + std::to_string(count) + "/" +
                     std::to_string(allowed) + " type:" + std::to_string(b->_type));
      LOGGER::Log("log", "Too many buildings of type " + std::to_string(b->_type) + " th " +
                             std::to_string(level) + " count " + std::to_string(count));
      BASE::BuildingDeselect();
      b->clear();
      --count;
    }
  }
}

// Splats on the ground and loot parcels in the air at once in a heavy battle.
constexpr int kWarmSplats = 64;
constexpr int kWarmLootParcels = 32;
constexpr int kWarmBolts = 16;
constexpr std::size_t kWarmDefenders = 32;
constexpr std::size_t kWarmDispatchDepth = 4;
constexpr std::size_t kWarmListeners = 16;
constexpr std::size_t kShotLayerRoom = 1024;

// What a battle on this yard takes the first time something happens, made now: the
// buildings' damage lines and worn pictures' room, path floods, the splats, bolts, thrown bits,
// damage numbers and loot parcels, so the battle's steps make none.
void warmBattle() {
  const std::vector<BFOUNDATION*> buildings = InstanceManager::snapshotOf<BFOUNDATION>().present();
  BFOUNDATION::KeepDamagedLines(buildings);
  BFOUNDATION::KeepWornPictureRequests(buildings);
  PATHING::KeepFloods(buildings.size());
  EFFECTS::Warm(kWarmSplats);
  EFFECTS::WarmBolts(kWarmBolts);
  GIBLETS::Warm();
  AbilityTally::current();  // made with the yard, not at a battle's first blast
  Particles::Warm();
  ParticleText::Warm();
  BuildingOverlay::healthSheet();  // the health bars' strips, drawn once for the program
  // A bouncing shot's candidates are the yard's buildings.
  FIREBALLS::state().bounceCandidates.reserve(buildings.size());
  // The shots' layer: every railgun's line at once, the damage numbers, and a crowd of shots.
  if (const SpritePtr& shots = MAP::_PROJECTILES()) {
    const auto rails = static_cast<std::size_t>(std::count_if(
        buildings.begin(), buildings.end(), [](const BFOUNDATION* b) { return b && b->_type == BUILDING118::TYPE; }));
    shots->reserveChildren(static_cast<std::size_t>(shots->numChildren()) + rails * BUILDING118::kSegments * 2 +
                           ParticleText::_currentMax + kShotLayerRoom);
  }
  // A loot parcel reads its building's footprint size, whose first reading makes the
  // drawing's snapshot room.
  for (BFOUNDATION* b : buildings)
    if (b && b->_mcFootprint) (void)b->_mcFootprint->width();
  ParticleLoot::Warm(kWarmLootParcels);
  // The bunkers' monsters let out mid-battle (and a few more defenders) are filed without
  // the heap.
  std::size_t held = kWarmDefenders;
  for (const Bunker* b : InstanceManager::getInstancesByClass<Bunker>())
    if (b)
      for (const auto& [id, count] : b->_monsters) held += static_cast<std::size_t>(std::max(count, 0));
  CREATURES::KeepRoom(held);
  // Their first release's attack-log line, and the room of the announcement of each.
  for (BUILDING22* b : InstanceManager::getInstancesByClass<BUILDING22>())
    if (b) b->PrepareUnleashed();
  GLOBAL::eventDispatcher().keepRoom(kWarmDispatchDepth, kWarmListeners);
  // The sheets of the kinds they hold, asked for now rather than by the first one let out.
  for (const Bunker* b : InstanceManager::getInstancesByClass<Bunker>())
    if (b)
      for (const auto& [id, count] : b->_monsters)
        if (count > 0) CreepSkinManager::instance().SetupSkins(id);
}

std::string groundTexture() {
  if (BASE::isAshdeepMainYardOrOutpost()) return "lava";
  const std::string& mode = GLOBAL::mode();
  if (!MapRoomManager::instance().isInMapRoom3() && GLOBAL::_currentCell() &&
      (BASE::isOutpostOrAshdeepOutpost() || mode == "wmattack" || mode == "wmview")) {
    const std::string terrain = GLOBAL::_currentCell()->terrain();
    if (!terrain.empty()) return terrain;
  }
  return "grass";
}

}  // namespace

void BASE::Build() {
  PLEASEWAIT::Update(KEYS::Get("msg_building"));
  if (MAPROOM_ASHDEEP::_open()) MAPROOM_ASHDEEP::Hide();
  if (MAPROOM::_open()) MAPROOM::Hide();

  if (const auto& layer = GLOBAL::_layerMap()) layer->removeChildren();
  UI2::Setup();
  GLOBAL::ResizeGame();
  GLOBAL::_render() = false;
  PATHING::Setup();

  // The scene empties the targeting cells when it is built, before any monster exists.
  MAP::hooks().targetingInit = [] { Targeting::init(); };
  MAP::hooks().scrollMap = [] { return UI2::_scrollMap(); };
  MAP::hooks().hideHud = [](const std::string& part) { UI2::Hide(part); };
  MAP::hooks().keyDown = [](Event& e) {
    if (const auto* key = e.as<KeyboardEvent>()) KeyboardInputHandler::instance().OnKeyDown(*key);
  };
  MAP::Build(groundTexture());
  QUEUE::Spawn(0);
  Smoke::Setup();

  const bool hidden = mapTutorialHidesYard();
  if (hidden) _buildingData() = Json::object();

  // A reply without records must not become a new yard whose starting resources a save would
  // then book over the real one: the load ends here, in the load reply's guard.
  if (!_buildingData().is_object())
    throw std::runtime_error("BASE.Build: the load reply has no building records");
  const BuildResult built = buildFromRecords();
  _buildingData() = nullptr;
  _buildingHealthData() = nullptr;

  if (built.created == 0)
    buildStarterYard(hidden);
  else if (isMainYard() && !built.core)
    LOGGER::Log("err", "Town Hall Missing");

  RebuildTH();
  applyTownHallLimits();
  warmBattle();
  // Set up once its buildings stand: the delayed repair looks for damaged ones.
  if (GLOBAL::mode() == "wmattack" || GLOBAL::mode() == "wmview") WMBASE::Setup();

  double hp = 0, maxHp = 0;
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    if (GRID::FromISO(b->x, b->y).x > 1000)
      if (auto* placeable = dynamic_cast<IGridPlaceable*>(b)) GRID::FindSpace(*placeable);
    if (dynamic_cast<BTRAP*>(b) || dynamic_cast<BWALL*>(b)) continue;
    hp += b->health();
    maxHp += b->maxHealth();
  }

  const Json& loot = _tempLoot();
  LOGGER::Stat(Json::array({17, 1, loot.is_object() && loot.contains("r1") ? loot["r1"] : Json(0)}));

  if (!_attackerNameArray().empty() && hp > 0.8 * maxHp) {
    std::vector<std::string> names;
    for (const Json& pair : _attackerNameArray())
      if (pair.is_array() && pair.size() > 1) names.push_back(value::toText(pair[1]));
    ATTACK::WellDefended(false, GLOBAL::Array2StringB(names));
  }

  HOUSING::HousingSpace();
  MONSTERBAITER::Update();
  WMBASE::CheckQuests();

  if (GLOBAL::mode() == "wmview" || GLOBAL::mode() == "wmattack") _lastProcessed() = _currentTime();

  Process();
  RADIO::Setup();
}

}  // namespace qf
