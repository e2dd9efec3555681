/*
 * Turns the portal's level and the yard's level into spawn rows and starts the raid with them. The
 * portal level selects rows of a fixed wave table, the yard level gives one scale for all their
 * counts, and rows that round to nobody are dropped. SpawnAttack prepares the raid through
 * WMATTACK before handing it the rows.
 */
#include "ai/ASHDEEP_PORTAL_ATTACK.hpp"

#include <algorithm>
#include <cmath>

#include "buildings/BuildingClasses.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

// Up keeps a row alive at any scale above zero; Down lets it fall to nobody in a small yard.
enum class Round { Up, Down };

struct WaveRow {
  int portalLevel;
  const char* kind;
  Round round;
  double base;  // the count at scale 1
  double distance;
  int focus;
};

// Every level's first row rounds up, so every raid sends somebody.
constexpr WaveRow kWaves[] = {
    {1, "IC1", Round::Up, 25, 400, 0},   {1, "IC1", Round::Up, 25, 400, 0},   {1, "IC2", Round::Down, 50, 500, 1},
    {1, "IC3", Round::Down, 15, 300, 0}, {2, "IC1", Round::Up, 45, 400, 0},   {2, "IC2", Round::Up, 60, 500, 0},
    {2, "IC3", Round::Down, 25, 300, 1}, {2, "IC5", Round::Down, 10, 500, 0}, {3, "IC1", Round::Up, 65, 400, 0},
    {3, "IC2", Round::Up, 60, 500, 1},   {3, "IC7", Round::Down, 15, 300, 0}, {3, "IC5", Round::Down, 15, 400, 0},
    {3, "IC4", Round::Up, 10, 600, 0},   {4, "IC2", Round::Up, 65, 500, 1},   {4, "IC6", Round::Down, 30, 300, 0},
    {4, "IC3", Round::Up, 40, 500, 0},   {4, "IC5", Round::Down, 20, 500, 0}, {4, "IC7", Round::Down, 20, 350, 0},
    {5, "IC2", Round::Up, 70, 600, 1},   {5, "IC7", Round::Down, 30, 300, 1}, {5, "IC5", Round::Up, 20, 500, 0},
    {5, "IC6", Round::Up, 30, 300, 0},   {5, "IC8", Round::Down, 25, 700, 0},
};

constexpr double kLeastScale = 0.01, kMidScale = 0.25, kMostScale = 1;
constexpr int kMidLevel = 30;

// At scale 0.15 a base of 25 rounded up gives 4 (3.75), and a base of 50 rounded down gives 7
// (7.5).
int countOf(const WaveRow& row, double scale) {
  const double n = row.base * scale;
  return static_cast<int>(row.round == Round::Up ? std::ceil(n) : std::floor(n));
}

}  // namespace

// Two straight lines meet at level 30: level 24 gives 24 / 60 - 0.25 = 0.15, level 30 gives 0.25,
// level 31 gives 1 / 16 + 0.25 = 0.3125, and level 42 reaches 1. The floor of 0.01 stays above
// zero so that rows rounding up still send one monster.
double ASHDEEP_PORTAL_ATTACK::ScaleFor(int yardLevel) {
  const double n = yardLevel;
  if (yardLevel <= kMidLevel) return std::max(n / 60 - 0.25, kLeastScale);
  return std::clamp((n - kMidLevel) / 16 + kMidScale, kMidScale, kMostScale);
}

int ASHDEEP_PORTAL_ATTACK::PortalLevel() {
  int level = kFirstLevel;
  // The first portal found decides; later ones are not looked at.
  for (ASHDEEPPORTAL* portal : InstanceManager::getInstancesByClass<ASHDEEPPORTAL>())
    if (portal) {
      level = static_cast<int>(portal->_lvl.Get());
      break;
    }
  return std::clamp(level, kFirstLevel, kLastLevel);
}

std::vector<RaidSpawnRow> ASHDEEP_PORTAL_ATTACK::RowsFor(int portalLevel, int yardLevel) {
  // An unclamped level outside the table would match no row and give an empty raid.
  const int level = std::clamp(portalLevel, kFirstLevel, kLastLevel);
  const double scale = ScaleFor(yardLevel);
  std::vector<RaidSpawnRow> rows;
  for (const WaveRow& w : kWaves) {
    if (w.portalLevel != level) continue;
    // At portal level 1 and scale 0.01 the two IC1 rows send 1 each, while IC2 (0.5) and IC3
    // (0.15) round down to 0 and are left out.
    const int count = countOf(w, scale);
    // A dropped row takes its camera jump with it.
    if (count > 0) rows.push_back(RaidSpawnRow{w.kind, "bounce", count, w.distance, kDirection, 0, w.focus});
  }
  return rows;
}

std::vector<RaidSpawnRow> ASHDEEP_PORTAL_ATTACK::GetVariableCreeps() {
  return RowsFor(PortalLevel(), BASE::BaseLevel().level);
}

std::vector<SpawnGroup> ASHDEEP_PORTAL_ATTACK::SpawnAttack() {
  // Not a planned raid: its end neither resets the schedule nor asks for the preference.
  WMATTACK::_isAI() = false;
  WMATTACK::AttackB();
  return WMATTACK::SpawnA(GetVariableCreeps());
}

}  // namespace qf
