#pragma once
// A developed main yard made up by the devserver: the town hall at a chosen level with the
// buildings that level allows (harvesters, storages, housing, hatcheries with queues, the
// control centre, juicer, flinger, catapult, locker, academy, lab, monster baiter, champion
// cage and chamber; its towers and traps, and its wooden blocks in rings around the rest),
// each at the highest level its requirements allow, a housed roster, a level-3 Vedar in the
// cage and a frozen Rurid in the chamber, hatcheries, the locker, the academy and the lab at
// work, and the points and base value the client would count for them. The same seed and
// level give the same yard.
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

struct DevelopedYard {
  std::uint64_t seed = 1;
  int townHall = 6;  // 1 to 10
  // The roster as the third map generation keeps it: one record per monster, some of them
  // owned by the bunker.
  bool thirdGeneration = false;
  // The level of the player's town hall in the realm below (0: the realm is not open): the
  // realm's towers that may stand on the surface (quake tower, spurtz cannons) need it.
  int underhall = 0;
  // A map room among the buildings (the second-generation world map needs one).
  bool mapRoom = false;
  // The map room's level at most (0: the highest allowed). A first-generation player keeps
  // a level-1 room: from level 2 the room moves the player to the second generation.
  int mapRoomLevel = 0;
  // A champion cage and chamber with their champions, where the town hall allows them.
  bool champions = true;
  // An outpost of the second-generation world: its core in place of the town hall and the
  // outposts' building table, whose records ask for the core alone, so `townHall` (the
  // owner's) bounds every building's level; no champions and no map room.
  bool outpost = false;
  // A General Store where the town hall allows one: the played player's own yard, whose Radud
  // and held items are for it. The generated neighbours', tribes' and events' yards keep none.
  bool store = false;
  // The player's tutorial stage. Before the tutorial's hatchery lesson (150) the yard has no
  // hatchery nor control centre, and before its close (180) no goo factory: the client moves a
  // stage loaded below those lessons on to them where such a building stands.
  int tutorialStage = 205;
};

// The stored yard record (the load reply's fields). Reads the building catalogue and the
// creature table under `assetsDir`; `now` is the housing record's save time.
qf::json::Json developedYard(const std::string& assetsDir, const DevelopedYard& spec, std::int64_t now);

// The main yard's building records by type, from the catalogue's family files, with the
// figures the first two map generations use in place of the third's (as the client does).
std::map<int, qf::json::Json> mainRecords(const std::string& assetsDir);
// The building records of a realm yard: the realm's own kinds over the main yard's.
std::map<int, qf::json::Json> realmRecords(const std::string& assetsDir);
// The second-generation outposts' table: their own records over the main ones.
std::map<int, qf::json::Json> outpostRecords(const std::string& assetsDir);
// The musk a yard's finished monster baiter holds at most, from the building records of the
// yard (the save's "buildingdata"): 0 without one.
std::int64_t baiterMuskLimit(const std::string& assetsDir, const qf::json::Json& buildingdata);

}  // namespace qf::dev
