// The whole client against the devserver: a player with a flinger attacks a second player's
// seeded yard; the monsters flung in land on the step clock, take the attacker's academy
// levels and walk the path finder's paths to the nearest building.
#include <algorithm>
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
    const Json yard{{"savetime", 2000000 - 3600},  // its owner away, so open to attack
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
  // A few frames, so that each of the following runs two steps.
  int frames = 0;
  ASSERT_TRUE(runUntil([&] { return ++frames > 10; }));

  // Three flung in on the left edge, between frames.
  BFOUNDATION* near = BASE::getBuildingByID(kNear);
  const double health3 = CREATURELOCKER::statAtLevel("C1", "health", 3);
  std::vector<CreepBase*> flung;
  for (const Point at : {Point{-900, 400}, Point{-950, 300}, Point{-850, 500}}) {
    auto* m = dynamic_cast<CreepBase*>(CREEPS::Spawn("C1", nullptr, "bounce", at, 0));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->_behaviour, Behaviour::Bounce) << "between frames after an even count: it lands";
    EXPECT_EQ(m->maxHealth(), health3) << "the attacker's academy level";
    flung.push_back(m);
  }
  const std::int64_t flungAt = StepClock::steps();
  const auto all = [&](const std::function<bool(const CreepBase&)>& test) {
    return std::all_of(flung.begin(), flung.end(), [&](const CreepBase* m) { return test(*m); });
  };

  // They land 48 steps on, then ask for their paths.
  ASSERT_TRUE(framesUntil([&] { return flung[0]->_behaviour != Behaviour::Bounce; }, 200));
  EXPECT_EQ(StepClock::steps() - flungAt, 48);
  EXPECT_TRUE(all([](const CreepBase& m) { return m._behaviour == Behaviour::Attack; }));
  ASSERT_TRUE(framesUntil([&] { return all([](const CreepBase& m) { return m._hasPath; }); }, 200));
  std::vector<Point> starts;
  for (CreepBase* m : flung) {
    EXPECT_EQ(m->_targetBuilding.get(), near) << "the nearest building";
    EXPECT_GT(m->_waypoints.size(), 5u) << "a path of the path finder, not a straight line";
    starts.push_back(*m->_tmpPoint);
  }

  // They walk their paths to the building (or to a nearer one a later search found on the way).
  // About 2000 frames; counted, so a loaded machine only takes longer.
  ASSERT_TRUE(framesUntil([&] { return all([](const CreepBase& m) { return m._atTarget; }); }, 6000));
  for (std::size_t i = 0; i < flung.size(); ++i) {
    const Point end = *flung[i]->_tmpPoint;
    const BFOUNDATION* target = flung[i]->_targetBuilding.get();
    ASSERT_TRUE(target);
    EXPECT_GT(std::hypot(end.x - starts[i].x, end.y - starts[i].y), 300);
    // At the building: its footprint's edge and the monster's reach (a walker stops on its
    // first step within reach, which may lie a few pixels past 150 of the centre).
    EXPECT_LT(std::hypot(end.x - target->x(), end.y - target->y()), 160) << target->_id;
  }
}

}  // namespace
}  // namespace qf
