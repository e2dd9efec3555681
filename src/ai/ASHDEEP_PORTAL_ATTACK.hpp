#pragma once
// The raid that follows each rise of the Ashdeep portal in the main yard: one wave table row
// set per portal level 1 to 5, its counts scaled by the yard's level, all from just north of
// west. Nothing is kept: every call works from the portal's and the yard's level now.
#include <vector>

#include "ai/WMATTACK.hpp"

namespace qf {

class ASHDEEP_PORTAL_ATTACK {
 public:
  ASHDEEP_PORTAL_ATTACK() = delete;

  static constexpr int kFirstLevel = 1, kLastLevel = 5;
  static constexpr double kDirection = 186;  // degrees, just north of west

  // The count scale at a yard level: 0.01 up to level 15, 0.25 at 30, 1 from 42.
  static double ScaleFor(int yardLevel);
  // The portal building's level, held to 1..5 (1 without a portal).
  static int PortalLevel();
  // The rows of a portal level (held to 1..5) at a yard level, rows of no monster left out.
  static std::vector<RaidSpawnRow> RowsFor(int portalLevel, int yardLevel);
  // The rows for the yard as it stands.
  static std::vector<RaidSpawnRow> GetVariableCreeps();
  // Starts the raid on the own yard (not a planned one) and spawns the rows; the groups spawned.
  static std::vector<SpawnGroup> SpawnAttack();
};

}  // namespace qf
