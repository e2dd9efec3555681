// The component shot's flight and hit: re-aimed every step, the hit within one step, the hit
// event before the health change, lost targets, targets that left the yard, the sign of the
// damage on monsters and buildings, and the components' order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "buildings/BFOUNDATION.hpp"
#include "projectiles/projectileComponents/ProjectileComponent.hpp"
#include "rendering/RasterData.hpp"
#include "shot_fixture.hpp"

namespace qf {
namespace {

using test::HitLog;
using test::ShotTest;

// Flies Projectilev2 shots step by step, either by calling tick directly or through the frame
// clock, and checks where they are, when they hit and what the target receives. A tick re-aims at
// the target's present place and either moves by the speed or, within one step of it, hits. The
// hit sends its event, changes the health, runs the components' onAttack and destroys the shot.
// The random aim point chosen by setup is cleared where a test needs exact positions.
TEST_F(ShotTest, AShotFliesAtItsSpeedAndHitsOnTheStepThatStartsWithinOneStep) {
  struct Case {
    double distance, speed;
    int hitTick;  // the tick (1-based) that hits
  };
  // A distance equal to the speed counts as within one step: 10 at 10 hits on tick 1. With 10.5
  // the first tick leaves 0.5 and the second hits. With 25 at 2, twelve ticks cover 24 and the
  // thirteenth closes the last 1.
  for (const Case c : {Case{10, 10, 1}, Case{9.5, 10, 1}, Case{10.5, 10, 2}, Case{100, 10, 10}, Case{25, 2, 13}}) {
    SCOPED_TRACE(testing::Message() << c.distance << " at " << c.speed);
    auto target = recordedMonster({c.distance, 0});
    Projectilev2 shot;
    shot.setup(nullptr, 0, 0, target.monster.get(), c.speed, -40);
    // Has to follow setup, which is what chooses the offset.
    shot.targetOffset.reset();  // aim at the position itself
    HitLog hits;
    hits.listenTo(shot);
    int tick = 0;
    while (shot.inFlight() && tick < 100) {
      ++tick;
      shot.tick();
      if (shot.inFlight()) {
        EXPECT_NEAR(shot.x(), std::min(c.distance, tick * c.speed), 1e-9);
      }
    }
    EXPECT_EQ(tick, c.hitTick);
    ASSERT_EQ(hits.targets.size(), 1u);
    EXPECT_EQ(hits.targets[0], target.monster.get());
    EXPECT_EQ(target.recorder->amounts, std::vector<double>{-40});
    EXPECT_EQ(target.recorder->sources, std::vector<const ITargetable*>{&shot}) << "the shot is the named source";
    EXPECT_EQ(target.monster->health(), 960);
  }
}

TEST_F(ShotTest, TheFrameClockTicksAShotUntilItsHitAndDropsItThen) {
  auto near = recordedMonster({30, 0});
  auto far = recordedMonster({300, 0});
  Projectilev2 first, second;
  first.setup(nullptr, 0, 0, far.monster.get(), 10, -5);
  second.setup(nullptr, 0, 0, near.monster.get(), 10, -7);  // ticked first: registered last
  EXPECT_TRUE(registered(first));
  EXPECT_TRUE(registered(second));
  // The near shot reaches 10, then 20, and hits on the third step, so it leaves the clock's list
  // while the list is being walked.
  frames(2);  // four steps: the near shot hits on its third
  EXPECT_FALSE(second.inFlight());
  EXPECT_FALSE(registered(second));
  EXPECT_EQ(near.monster->health(), 993);
  EXPECT_TRUE(first.inFlight()) << "the walk went on past the shot that left it";
  EXPECT_NEAR(first.x(), 40, 1) << "four steps of 10";
  // Forty more steps, where the far shot needs about thirty in all.
  frames(20);
  EXPECT_FALSE(registered(first));
  EXPECT_EQ(far.monster->health(), 995);
}

TEST_F(ShotTest, ALostTargetLeavesAPointWhereItStoodThatTakesTheHitAndNoHealthChange) {
  enum class Loss { Invisible, Untargetable, LeftTheYard };
  row("C1", {{"health", 500}});
  for (Loss loss : {Loss::Invisible, Loss::Untargetable, Loss::LeftTheYard}) {
    SCOPED_TRACE(static_cast<int>(loss));
    // Owned here, so that the LeftTheYard case can destroy the creep in mid-flight.
    std::unique_ptr<CreepBase> target = creep("C1", "attack", {100, 0});
    moveTo(*target, {100, 0});
    ASSERT_TRUE(target->isTargetable());
    // Shared with the test, so the recorder outlives a creep that is destroyed.
    auto recorder = std::make_shared<test::HealthChangeRecorder>();
    target->addComponent(recorder);
    const double health = target->health();
    Projectilev2 shot;
    shot.setup(nullptr, 0, 0, target.get(), 10, -50);
    HitLog hits;
    hits.listenTo(shot);
    shot.tick();
    shot.tick();
    // Moved before the third tick, so that tick sees the creep at 60. The loss comes after it, and
    // the shot has to keep 60 and not the earlier 100.
    moveTo(*target, {60, 0});  // where it is last seen
    shot.tick();
    switch (loss) {
      case Loss::Invisible: target->setInvisible(true); break;
      case Loss::Untargetable: target->targetableStatus = 1; break;
      case Loss::LeftTheYard: target.reset(); break;
    }
    for (int i = 0; i < 20 && shot.inFlight(); ++i) {
      shot.tick();
      if (target) moveTo(*target, {400, 0});  // it moves on; the shot does not follow
    }
    EXPECT_FALSE(shot.inFlight());
    ASSERT_EQ(hits.targets.size(), 1u);
    // Needed beside the next check: once the creep is destroyed, target.get() is null, and both
    // then ask the same thing.
    EXPECT_NE(hits.targets[0], nullptr);
    EXPECT_NE(hits.targets[0], target.get()) << "the event carries the point, not the creep";
    EXPECT_EQ(hits.at[0], (Point{60, 0})) << "where the creep was when it was lost";
    if (target) {
      EXPECT_TRUE(recorder->amounts.empty());
      EXPECT_EQ(target->health(), health);
    }
  }
}

TEST_F(ShotTest, TheShotAimsAtARandomPointOfTheTargetsPictureFromTheSimulationStream) {
  auto target = recordedMonster({200, 0});
  target.monster->_graphic = std::make_shared<BitmapData>(40, 40);
  resetRandomStreams(7);
  const double width = target.monster->width(), height = target.monster->height();
  Projectilev2 shot;
  shot.setup(nullptr, 0, 0, target.monster.get(), 10);
  ASSERT_TRUE(shot.targetOffset.has_value());
  // The same seed again replays the draws that setup made.
  resetRandomStreams(7);
  Random& r = simulationRandom();
  // x is drawn before y, as in setup; the other order would swap the two random values. A width of
  // 40 gives a range of -10 to 10.
  const double x = r.rangeReal(-width / 4, width / 4), y = r.rangeReal(-height / 4, height / 4);
  EXPECT_EQ(shot.targetOffset->x, x);
  EXPECT_EQ(shot.targetOffset->y, y);
  EXPECT_EQ(shot.targetPoint().x, 200 + x);
  EXPECT_EQ(shot.targetPoint().y, y);

  Projectilev2 atAPoint;
  DummyTarget point(50, 50);
  atAPoint.setup(nullptr, 0, 0, &point, 10);
  EXPECT_FALSE(atAPoint.targetOffset.has_value()) << "only pictures have points on them";
}

TEST_F(ShotTest, MonstersAddTheDamageAndBuildingsTakeItsSize) {
  struct Case {
    double damage;
    double monsterAfter, buildingAfter;
  };
  // A monster at 450 of 500, a building at 1000.
  for (const Case c : {Case{-30, 420, 970}, Case{30, 480, 970}, Case{80, 500, 920}}) {
    SCOPED_TRACE(c.damage);
    // Fresh targets for each case, so no damage carries over from the one before.
    auto m = recordedMonster({10, 0}, 500);
    m.monster->setHealth(450);
    Projectilev2 atMonster;
    atMonster.setup(nullptr, 0, 0, m.monster.get(), 20, c.damage);
    atMonster.tick();
    // The signed damage is added and capped at full health: 450 - 30 = 420, 450 + 30 = 480, and
    // 450 + 80 = 530 stops at 500.
    EXPECT_EQ(m.monster->health(), c.monsterAfter);
    BFOUNDATION& b = building(BASE::_buildingsAll(), "resource", {10, 0}, 1, 1000);
    Projectilev2 atBuilding;
    atBuilding.setup(nullptr, 0, 0, &b, 20, c.damage);
    atBuilding.tick();
    EXPECT_FALSE(atBuilding.inFlight());
    // A building loses the size of the damage whatever its sign, so -30 and 30 both leave 970.
    EXPECT_EQ(b.health(), c.buildingAfter);
  }
}

// Remembers the damage it was handed and answers its own.
class DamageStep : public ProjectileComponent {
 public:
  // Keeps a reference to the log, which must outlive the component; sharing one log is what shows
  // the order between components.
  DamageStep(std::vector<std::pair<int, double>>& log, int id, double answer) : log_(log), id_(id), answer_(answer) {}
  double onAttack(IAttackable*, double damage, ITargetable*) override {
    log_.emplace_back(id_, damage);
    return answer_;
  }
  void tick(std::int32_t) override { ++ticks; }
  int ticks = 0;

 private:
  std::vector<std::pair<int, double>>& log_;
  int id_;
  double answer_;
};

TEST_F(ShotTest, ComponentsAddedBeforeSetupStayAndTheExtrasFollowInOrder) {
  auto target = recordedMonster({35, 0});
  std::vector<std::pair<int, double>> log;
  auto before = std::make_shared<DamageStep>(log, 1, -8);
  auto extraA = std::make_shared<DamageStep>(log, 2, -4);
  auto extraB = std::make_shared<DamageStep>(log, 3, -2);
  auto notAProjectilePart = std::make_shared<Component>();
  Projectilev2 shot;
  shot.addComponent(before);
  shot.setup(nullptr, 0, 0, target.monster.get(), 10, -16, nullptr, {extraA, notAProjectilePart, extraB});
  ASSERT_EQ(shot.components().size(), 3u) << "the plain component is ignored";
  while (shot.inFlight()) shot.tick();
  // After three steps of 10 the shot is 5 short of 35, so the fourth hits; the components are
  // ticked on that step too.
  EXPECT_EQ(before->ticks, 4) << "ticked on every step";
  EXPECT_EQ(log, (std::vector<std::pair<int, double>>{{1, -16}, {2, -8}, {3, -4}})) << "each gets the last answer";
  // The answers -8, -4 and -2 pass along the components but do not reach the target, whose health
  // has already changed by the full -16.
  EXPECT_EQ(target.recorder->amounts, std::vector<double>{-16}) << "the health change comes first";
  EXPECT_TRUE(shot.components().empty()) << "destroyed with the hit";
}

TEST_F(ShotTest, AShotIsDrawnAtItsCornerUntilItHitsAndNeverAtTheHitPoint) {
  auto target = recordedMonster({35, 0});
  auto picture = std::make_shared<BitmapData>(10, 6);
  Projectilev2 shot;
  shot.setup(picture, 0, 0, target.monster.get(), 10);
  shot.targetOffset.reset();
  ASSERT_TRUE(shot.rasterData());
  // The shot is placed by its centre: half of 10 by 6 puts the corner at -5, -3.
  EXPECT_EQ(shot.x(), -5);
  EXPECT_EQ(shot.y(), -3);
  EXPECT_EQ(shot.rasterData()->depth(), 2147483647.0) << "above everything";
  const RasterDataPtr drawn = shot.rasterData();
  shot.tick();
  // The picture's point is the shot's position less the map offset, and it has to follow on each
  // step in flight.
  EXPECT_NEAR(drawn->pt()->x, shot.x() - MAP::kOffsetX, 1e-9);
  EXPECT_NEAR(drawn->pt()->y, shot.y() - MAP::kOffsetY, 1e-9);
  // Keeps the point itself, so that it can still be read after the raster data is cleared.
  const PointPtr drawnAt = drawn->pt();
  Point before = *drawnAt;
  while (shot.inFlight()) {
    // Taken before the tick, so when the loop ends it holds the place drawn last before the hit.
    before = *drawnAt;
    shot.tick();
  }
  EXPECT_TRUE(drawn->cleared()) << "taken off the draw lists in the step of the hit";
  EXPECT_EQ(*drawnAt, before) << "not moved to the hit point";
  // Guards the check above, which would prove nothing if the shot had already been drawn at the
  // target.
  EXPECT_NE(before.x, 35 - MAP::kOffsetX) << "the corner reached the target on the hit";
  EXPECT_EQ(picture->width(), 10) << "the picture itself is kept";

  // Set after the first shot is done. The same picture is used again, so the missing raster data
  // comes from the flag.
  GLOBAL::_catchup() = true;
  Projectilev2 unseen;
  unseen.setup(picture, 0, 0, target.monster.get(), 10);
  EXPECT_FALSE(unseen.rasterData()) << "a catch-up makes no pictures";
}

}  // namespace
}  // namespace qf
