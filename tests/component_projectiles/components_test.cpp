// The projectile components: the glaive's bounces, the fire it sets, the facing frame.
#include <gtest/gtest.h>

#include <memory>

#include "monsters/components/statusEffects/CStatusEffect.hpp"
#include "pathing/Targeting.hpp"
#include "projectiles/projectileComponents/FaceTargetProjectileComponent.hpp"
#include "projectiles/projectileComponents/GlaiveProjectileComponent.hpp"
#include "projectiles/projectileComponents/SetFireProjectileComponent.hpp"
#include "shot_fixture.hpp"

namespace qf {
namespace {

using test::HitLog;
using test::ShotTest;

// Fires Projectilev2 shots that carry one component and reads the outcome from the target's health
// recorder, the HitLog and the component itself. A glaive gives the shot a new target after a hit,
// so one shot can hit several monsters before its flight ends; a fire component leaves a
// FlameEffect on the monster, which then burns on the monster's own ticks. The facing frame is
// plain arithmetic and is tested without a shot.
constexpr std::int32_t kAttackersOnTheGround = Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND;

TEST_F(ShotTest, AGlaiveOfThreeHalvesItsDamageOnEachBounceAndNeverGoesBack) {
  // The second is nearer to the first than to the third, so the nearest unhit target has to
  // be looked past the first.
  auto a = recordedMonster({0, 0});
  auto b = recordedMonster({40, 0});
  auto c = recordedMonster({100, 0});
  auto d = recordedMonster({150, 0});
  auto e = recordedMonster({210, 0});  // in reach, but the bounces are spent by then
  // Three bounces make four hits: 0, 40, 100 and 150. From 40 the first monster is 40 away and the
  // third 60, so choosing by distance alone would turn back.
  auto glaive = std::make_shared<GlaiveProjectileComponent>(3, 100, kAttackersOnTheGround);
  Projectilev2 shot;
  shot.setup(nullptr, -5, 0, a.monster.get(), 10, -100, nullptr, {glaive});
  HitLog hits;
  hits.listenTo(shot);
  // The flight covers about 155 at 10 a step, so 200 steps are ample, and the limit ends the test
  // if a glaive never stops.
  for (int i = 0; i < 200 && shot.inFlight(); ++i) shot.tick();
  EXPECT_FALSE(shot.inFlight());
  // Halving -100 three times is exact in a double, so the amounts can be compared without a
  // tolerance.
  EXPECT_EQ(a.recorder->amounts, std::vector<double>{-100});
  EXPECT_EQ(b.recorder->amounts, std::vector<double>{-50});
  EXPECT_EQ(c.recorder->amounts, std::vector<double>{-25});
  EXPECT_EQ(d.recorder->amounts, std::vector<double>{-12.5});
  EXPECT_TRUE(e.recorder->amounts.empty());
  EXPECT_EQ(hits.targets, (std::vector<const ITargetable*>{a.monster.get(), b.monster.get(), c.monster.get(),
                                                            d.monster.get()}));
  EXPECT_EQ(glaive->targetsLeft(), 0u);
}

TEST_F(ShotTest, AGlaiveWithNothingLeftInReachEndsWithItsFirstHit) {
  auto a = recordedMonster({30, 0});
  auto away = recordedMonster({2000, 0});
  auto glaive = std::make_shared<GlaiveProjectileComponent>(3, 100, kAttackersOnTheGround);
  Projectilev2 shot;
  shot.setup(nullptr, 0, 0, a.monster.get(), 10, -60, nullptr, {glaive});
  HitLog hits;
  hits.listenTo(shot);
  for (int i = 0; i < 10 && shot.inFlight(); ++i) shot.tick();
  EXPECT_FALSE(shot.inFlight());
  EXPECT_EQ(hits.targets.size(), 1u);
  EXPECT_EQ(a.recorder->amounts, std::vector<double>{-60});
  // The count falls with a bounce and not with a hit, so it is still 3 here.
  EXPECT_EQ(glaive->targetsLeft(), 3u);
}

TEST_F(ShotTest, ASecondFiringShotRenewsTheFireItLeftAndPassesTheDamageOn) {
  auto target = recordedMonster({20, 0});
  for (int shotNumber = 0; shotNumber < 2; ++shotNumber) {
    auto fire = std::make_shared<SetFireProjectileComponent>(7);
    EXPECT_EQ(fire->onAttack(nullptr, -33), -33) << "a missing monster is skipped";
    Projectilev2 shot;
    // A step of 25 covers the distance of 20, so the single tick below is the hit.
    shot.setup(nullptr, 0, 0, target.monster.get(), 25, -20, nullptr, {fire});
    shot.tick();
    EXPECT_FALSE(shot.inFlight());
  }
  int flames = 0;
  // Walks the whole list, because getComponentByType hands back one effect and would not reveal a
  // second.
  for (const ComponentPtr& c : target.monster->_components) flames += dynamic_cast<FlameEffect*>(c.get()) ? 1 : 0;
  EXPECT_EQ(flames, 1);
  ASSERT_NE(target.monster->getComponentByType<FlameEffect>(), nullptr);
  EXPECT_EQ(target.monster->getComponentByType<FlameEffect>()->dps(), 7);
  EXPECT_EQ(target.recorder->amounts, (std::vector<double>{-20, -20}));
  // Read after both hits, so the difference below is burning alone.
  const double before = target.monster->health();
  for (int i = 0; i < 40; ++i) target.monster->tick(1);
  EXPECT_EQ(before - target.monster->health(), 7) << "it burns for its damage per period";
}

TEST_F(ShotTest, TheFacingFrameIsTheAngleInDegreesOverTheSheetsFrameCount) {
  struct Case {
    double degrees;
    int frame;
  };
  // The rocket sheet: 11 frames.
  for (const Case c : {Case{10, 0}, Case{12, 1}, Case{90, 8}, Case{180, 16}, Case{-90, 24}, Case{-1, 32}}) {
    SCOPED_TRACE(c.degrees);
    // The angle goes in as radians. In degrees, 12 / 11 = 1.09 gives frame 1, and -90 counts as
    // 270, where 270 / 11 = 24.5 gives 24. None of the angles is a multiple of 11, so rounding in
    // the conversion cannot tip a result.
    EXPECT_EQ(FaceTargetProjectileComponent::frameFor(c.degrees * std::numbers::pi / 180, 11), c.frame);
  }
}

}  // namespace
}  // namespace qf
