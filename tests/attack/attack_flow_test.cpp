// The whole client against the devserver: a player with a flinger attacks a second player's
// seeded yard; the monsters flung in land on the step clock, take the attacker's academy
// levels and walk the path finder's paths to the nearest building.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/CreepBase.hpp"
#include "pathing/PATHING.hpp"
#include "shell/StepClock.hpp"

namespace qf {
namespace {

using Json = json::Json;

class AttackFlow : public test::GameFixture {
 protected:
  static constexpr std::uint32_t kNear = 3, kFar = 4;

  void seed(test::DevServer& server) {
    server.setClock(2000000);
    attacker = server.addPlayer("ada");
    server.seedPlayer(attacker.id, 1, 205);
    const Json own{{"savetime", 2000000},
                   {"tutorialstage", 205},
                   {"academy", Json{{"C1", Json{{"level", 3}}}}},
                   {"buildingdata", Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 2}}},
                                         {"2", Json{{"t", 5}, {"id", 2}, {"X", 200}, {"Y", 100}, {"l", 1}}}}}};
    server.seedYard(attacker.id, 0, own.dump());
    defender = server.addPlayer("bo");
    server.seedPlayer(defender.id, 1, 205);
    const Json yard{{"savetime", 2000000},
                    {"tutorialstage", 205},
                    {"buildingdata", Json{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 2}}},
                                          {"3", Json{{"t", 1}, {"id", kNear}, {"X", -300}, {"Y", 150}}},
                                          {"4", Json{{"t", 2}, {"id", kFar}, {"X", 300}, {"Y", -150}}}}}};
    server.seedYard(defender.id, 0, yard.dump());
  }
  static bool yardOpen(std::uint32_t building) {
    return !BASE::loadObject().empty() && !GLOBAL::_catchup() && !BASE::_loading() &&
           BASE::getBuildingByID(building);
  }
  // Game seconds of play until the condition holds: frames, then the one-second clock.
  bool playUntil(const std::function<bool()>& done, int seconds = 30) {
    for (int s = 0; s < seconds; ++s) {
      if (runUntil(done, 40 * 25 / 10)) return true;
      GLOBAL::Tick();
    }
    return runUntil(done, 2000);
  }

  test::DevServer::Player attacker, defender;
};

TEST_F(AttackFlow, FlungMonstersLandAndWalkRealPathsToTheNearestBuildingAtTheAttackersLevels) {
  test::DevServer& server = serve();
  seed(server);
  start(settingsFor(server, attacker.token));
  ASSERT_TRUE(runUntil([] { return yardOpen(2); }, 20000));
  ASSERT_TRUE(playUntil([] { return GLOBAL::_bFlinger() && GLOBAL::_bFlinger()->_canFunction; }));

  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(defender.id), 0, "attack"));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "attack" && yardOpen(kNear); }, 20000));
  PATHING::seam().wavesPerRun = 60;

  // Flung in on the left edge, one on a drawing step of the frame clock and one between frames.
  BFOUNDATION* near = BASE::getBuildingByID(kNear);
  const Point edge{-900, 400};
  std::vector<MonsterHandle> flung;
  flung.push_back(CREEPS::Spawn("C1", nullptr, "bounce", edge, 0));
  ASSERT_TRUE(flung.back());
  EXPECT_EQ(flung.back()->_behaviour, Behaviour::Bounce) << "between frames after an even count: it lands";
  const std::int64_t flungAt = StepClock::steps();
  const double health3 = CREATURELOCKER::statAtLevel("C1", "health", 3);
  EXPECT_EQ(flung.back()->maxHealth(), health3) << "the attacker's academy level";

  // It lands 48 steps on, then asks for its paths.
  ASSERT_TRUE(runUntil([&] { return flung[0]->_behaviour != Behaviour::Bounce; }));
  EXPECT_EQ(StepClock::steps() - flungAt, 48);
  EXPECT_EQ(flung[0]->_behaviour, Behaviour::Attack);
  ASSERT_TRUE(runUntil([&] { return flung[0]->_hasPath; }));
  auto* walker = dynamic_cast<CreepBase*>(flung[0].get());
  ASSERT_TRUE(walker);
  EXPECT_EQ(walker->_targetBuilding.get(), near) << "the nearest building";
  EXPECT_GT(walker->_waypoints.size(), 5u) << "a path of the path finder, not a straight line";

  // It walks the path: every step moves it along, and it reaches the building.
  const Point start = *walker->_tmpPoint;
  ASSERT_TRUE(runUntil([&] { return walker->_atTarget; }, 15000));
  const Point end = *walker->_tmpPoint;
  EXPECT_GT(std::hypot(end.x - start.x, end.y - start.y), 300);
  EXPECT_LT(std::hypot(end.x - near->x(), end.y - near->y()), 150);
}

}  // namespace
}  // namespace qf
