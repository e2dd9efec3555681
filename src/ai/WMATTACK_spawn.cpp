// Raid spawning: every raid on the own yard brings its monsters in from a ring around the
// yard, scattered over a disc, turned at random and bouncing in.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "ai/WMATTACK.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "monsters/components/abilities/Enrage.hpp"
#include "monsters/components/abilities/TemporaryComponent.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

constexpr double kSpawnDegToRad = 0.0174532925;
constexpr double kSpawnRingRadius = 800;  // a group's centre lies this far out plus half its spread
constexpr double kSpawnFocusRadius = 900;
constexpr double kWaveSpread = 250;
constexpr int kSwarmGroupSize = 3;
constexpr int kSwarmTurnDegrees = 8;
constexpr std::int32_t kUnboundedHits = 2147483647;

// Worth thresholds and the strength above each, highest first.
constexpr struct {
  double above;
  double factor;
} kRaidStrengthSteps[] = {
    {50000000, 0.9}, {15000000, 0.8}, {6000000, 0.7}, {3000000, 0.6}, {1000000, 0.5},
};
constexpr double kRaidStrengthFloor = 0.4;

// One monster's place and facing, drawn in a fixed order so the same seed lays a group out
// the same way.
struct SpawnPlacement {
  Point position;
  double rotation;
};

SpawnPlacement drawSpawnPlacement(Random& rnd, const Point& centreGrid, double spread) {
  const double angle = rnd.nextDouble() * 360;
  const double radius = value::toInt32(rnd.nextDouble() * spread / 2);
  const double rotation = rnd.nextDouble() * 360;
  const double a = angle * kSpawnDegToRad;
  const Point at = GRID::ToISO(centreGrid.x + std::cos(a) * radius, centreGrid.y + std::sin(a) * radius, 0);
  return {at, rotation};
}

// A group's layout depends only on its centre.
Random spawnGenerator(const Point& centre) {
  const std::int32_t seed = value::toInt32(centre.x + centre.y);
  return Random(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
}

void enrageForRaid(MonsterBase& monster) {
  const double rage = WMATTACK::_rage();
  if (rage <= 0) return;
  monster.addComponent(std::make_shared<TemporaryComponent>(std::make_shared<Enrage>(2, 0), rage));
}

}  // namespace

Point WMATTACK::RingPoint(int degrees, double radius) {
  const double a = degrees * kSpawnDegToRad;
  return GRID::ToISO(radius * std::cos(a), radius * std::sin(a), 0);
}

double WMATTACK::RaidStrength(double basePoints, double baseValue) {
  const double worth = static_cast<double>(value::toUint32(basePoints)) + value::toUint32(baseValue);
  for (const auto& step : kRaidStrengthSteps)
    if (worth > step.above) return step.factor;
  return kRaidStrengthFloor;
}

std::vector<SpawnGroup> WMATTACK::SpawnA(const std::vector<RaidSpawnRow>& rows) {
  std::vector<SpawnGroup> groups;
  for (const RaidSpawnRow& row : rows) {
    int a = value::toInt32(row.direction);
    const double d = row.distance;
    const int count = std::max(0, row.count);
    const auto spawnAt = [&](int n) { groups.push_back(SpawnB(RingPoint(a, kSpawnRingRadius + d / 2), d, row.id, n, row.behaviour)); };
    if (_type() == TYPE_SWARM) {
      for (int i = 0; i < count / kSwarmGroupSize; ++i) {
        a += kSwarmTurnDegrees;
        spawnAt(kSwarmGroupSize);
      }
      // The rest follows the last group of three.
      if (count % kSwarmGroupSize != 0) spawnAt(count % kSwarmGroupSize);
    } else {
      spawnAt(count);
    }
    if (row.focus == 1 && !GLOBAL::_catchup()) {
      const Point focus = RingPoint(a, kSpawnFocusRadius);
      MAP::Focus(focus.x, focus.y);
    }
  }
  return groups;
}

SpawnGroup WMATTACK::SpawnB(const Point& centre, double spread, const std::string& id, int count,
                                      const std::string& /*behaviour*/) {
  const double strength = RaidStrength(BASE::_basePoints(), BASE::_baseValue());
  Random rnd = spawnGenerator(centre);
  const Point centreGrid = GRID::FromISO(centre.x, centre.y);
  SpawnGroup group;
  for (int i = 0; i < count; ++i) {
    const SpawnPlacement place = drawSpawnPlacement(rnd, centreGrid, spread);
    MonsterBase* monster =
        CREEPS::Spawn(id, MAP::_BUILDINGTOPS(), "bounce", place.position, place.rotation, strength, true);
    if (!monster) continue;
    enrageForRaid(*monster);
    group.emplace_back(monster);
  }
  return group;
}

SpawnGroup WMATTACK::SpawnCreep(const Point& centre, double spread, const std::string& id, int count,
                                          const std::string& /*behaviour*/, int level) {
  Random rnd = spawnGenerator(centre);
  const Point centreGrid = GRID::FromISO(centre.x, centre.y);
  const bool champion = !id.empty() && id[0] == 'G';
  const int championType = champion ? value::toInt32(value::textToNumber(id.substr(1))) : 0;
  SpawnGroup group;
  for (int i = 0; i < count; ++i) {
    const SpawnPlacement place = drawSpawnPlacement(rnd, centreGrid, spread);
    MonsterBase* monster =
        champion ? CREEPS::SpawnGuardian(championType, MAP::_BUILDINGTOPS(), "bounce", level, place.position,
                                         place.rotation, kUnboundedHits, 0, 3, true)
                 : CREEPS::Spawn(id, MAP::_BUILDINGTOPS(), "bounce", place.position, place.rotation, 1, false);
    if (!monster) continue;
    monster->_hitLimit = kUnboundedHits;
    enrageForRaid(*monster);
    group.emplace_back(monster);
  }
  return group;
}

std::vector<SpawnGroup> WMATTACK::SpawnWave(const WaveObj& wave, int angleOffset) {
  const int a = wave.direction + angleOffset;
  const Point centre = RingPoint(a, kSpawnRingRadius + kWaveSpread / 2);
  const Point camera = RingPoint(a, kSpawnFocusRadius);
  if (wave.powerLevel != 0) {
    value::Json& powerups = GLOBAL::_wmCreaturePowerups();
    if (!powerups.is_object()) powerups = value::Json::object();
    powerups[wave.creatureID] = wave.powerLevel;
  }
  std::vector<SpawnGroup> out;
  out.push_back(SpawnCreep(centre, kWaveSpread, wave.creatureID, wave.numCreep, wave.behavior, wave.level));
  if (wave.cameraFocus) MAP::FocusTo(camera.x, camera.y, 1, 0, 0, true);
  return out;
}

}  // namespace qf
