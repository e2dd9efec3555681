// The whole client against the devserver: an attack takes along the monsters the server holds
// for the yard it leaves. The yard's hatcheries keep hatching while the attack's load waits for
// the save that holds the yard; what they would hatch then reaches no save, so the yard stands
// still until the load goes, and the attack's saves are taken, not refused as bringing back
// monsters it never took.
#include <map>
#include <string>

#include "ai/ATTACK.hpp"
#include "attack/server_attack_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "player/Player.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "ui/UI2.hpp"

namespace qf::test {
namespace {

using Json = json::Json;
using Roster = std::map<std::string, std::int64_t>;

class AttackRosterServer : public ServerAttackTest {
 protected:
  // The monsters of the player's main yard as the server holds them, a count per kind.
  static Roster storedRoster(DevServer& server, const DevServer::Player& who) {
    Json monsters = ownYardReply(server, who).value("monsters", Json());
    if (monsters.is_string()) monsters = json::decode(monsters.get<std::string>());
    if (monsters.is_object() && monsters.contains("housed")) monsters = monsters["housed"];
    Roster out;
    if (!monsters.is_object()) return out;
    for (const auto& [kind, v] : monsters.items()) {
      const std::int64_t n = v.is_array() ? static_cast<std::int64_t>(v.size())
                             : v.is_number() ? static_cast<std::int64_t>(value::toNumber(v))
                                             : 0;
      if (n > 0) out[kind] = n;
    }
    return out;
  }
  // The monsters the attacking player takes along.
  static Roster carriedRoster() {
    Roster out;
    if (const auto& attacker = GLOBAL::attackingPlayer())
      for (const MonsterData& kind : attacker->m_monsterList)
        if (kind.numCreeps() > 0) out[kind.m_creatureID] = kind.numCreeps();
    return out;
  }
  static std::int64_t total(const Roster& roster) {
    std::int64_t n = 0;
    for (const auto& [kind, count] : roster) n += count;
    return n;
  }
};

TEST_F(AttackRosterServer, MonstersDueToHatchWhileTheAttacksLoadWaitsStayOutOfTheAttackAndItsSavesAreTaken) {
  // Every hatchery of a developed yard is hatching.
  DevServer& server = serve();
  const Sides sides = developedAttackerAndNeighbour(server, "8");
  const DevServer::Player& attacker = sides.attacker;
  const std::int64_t defender = sides.defender;
  ASSERT_NE(defender, 0);

  ASSERT_NO_FATAL_FAILURE(openHomeWithAWorkingFlinger(server, attacker));
  const std::int64_t before = total(carriedRoster());

  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(defender), 0, "attack"));
  ASSERT_FALSE(BASE::_loadBase().empty()) << "the attack's load waits for the yard's save";
  // Two minutes of the yard's seconds pass before the save's reply is read (a slow reply):
  // time enough for the hatcheries to hatch.
  for (int s = 0; s < 120; ++s) GLOBAL::Tick();
  EXPECT_EQ(total(carriedRoster()), before) << "the yard being left hatched monsters no save carries";

  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "attack" && yardOpen() && UI2::_top(); }, 30000));
  EXPECT_EQ(carriedRoster(), storedRoster(server, attacker)) << "the attack takes what the server holds";

  ATTACK::End();
  ASSERT_TRUE(settle());
  for (const auto& e : ERRORMESSAGE::state().shown) ADD_FAILURE() << e.message;
  EXPECT_FALSE(GLOBAL::_halt());
}

}  // namespace
}  // namespace qf::test
