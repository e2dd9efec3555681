#pragma once
// The portal's emergence over (stage 5, the town-hall upgrade announcement seen), for tests of a
// yard whose town hall of 5 or more would otherwise start it on the fake device date.
#include <cstdint>
#include <string>

#include "platform/core/json.hpp"
#include "support/devserver_process.hpp"

namespace qf::test {

// The stats.other a seeded yard record carries.
inline json::Json emergenceOverStats() { return json::Json{{"lastLevel", 5}, {"ashdeepUpgradeShown", 1}}; }

// The same through the devserver's control, on the player's stored main yard.
inline void endEmergence(DevServer& server, std::int64_t userid) {
  server.control("portal", {{"userid", std::to_string(userid)}, {"level", "5"}, {"upgradeshown", "1"}});
}

}  // namespace qf::test
