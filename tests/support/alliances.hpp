#pragma once
// Alliance records and held powers for tests that need the player in an alliance or holding a
// power without a reply bringing it.
#include <memory>
#include <string>

#include "alliances/ALLIANCES.hpp"
#include "alliances/POWERUPS.hpp"
#include "shell/GLOBAL.hpp"

namespace qf::test {

inline void holdPower(POWERUPS::PowerMap& map, const std::string& name, double endtime = 0) {
  if (endtime == 0) endtime = static_cast<double>(GLOBAL::Timestamp()) + 3600;
  map.set({name, std::make_shared<SecNum>(endtime)});
}

// Held in all three maps, so whatever the mode.
inline void holdPowerInEveryMode(const std::string& name, double endtime = 0) {
  POWERUPS::State& s = POWERUPS::state();
  holdPower(s.mypowerups, name, endtime);
  s.powerups.set(*s.mypowerups.find(name));
  s.attpowerups.set(*s.mypowerups.find(name));
}

// The player's own alliance, with its relations to others.
inline void joinAlliance(int id, const value::Json& relationships = value::Json::object(),
                         const std::string& name = "Ours") {
  ALLIANCES::_allianceID() = id;
  ALLIANCES::_myAlliance() = std::make_shared<AllyInfo>(
      value::Json{{"alliance_id", id}, {"name", name}, {"relationships", relationships}});
}

}  // namespace qf::test
