// The flak and the railgun: the flak's bursts spread in turn over the fliers in range, its
// countdowns after a burst, its splash on fliers only; the railgun's line hit by distance
// from the line, its untruncated damage, the drawn shot's fading on the cadence and its
// removal by the next shot; each kind's share of a shot that goes into a jar.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cadence_tower_fixture.hpp"
#include "platform/fx/display_filters.hpp"
#include "rendering/SPRITES.hpp"
#include "siege/weapons/Jars.hpp"

namespace qf {
namespace {

// A screen point `d` flat units east-south-east of the footprint centre of a tower at (0, 0).
Point gunReach(double d) { return {d, 35 + d / 2}; }

using GunTowerTest = test::CadenceTowerTest;

TEST_F(GunTowerTest, ALevelFiveFlakSpreadsItsTenShellsInTurnOverThreeFliersAndNeverAGroundMonster) {
  auto& flak = tower<test::ShotLog<BUILDING115>>(5);
  ASSERT_EQ(flak.shellsPerBurst(), 10);
  test::TowerPrey& ground = prey(gunReach(40));  // nearest of all
  test::TowerPrey& first = prey(gunReach(80), 1e7, Targeting::k_TARGETS_FLYING);
  test::TowerPrey& second = prey(gunReach(120), 1e7, Targeting::k_TARGETS_FLYING);
  test::TowerPrey& third = prey(gunReach(160), 1e7, Targeting::k_TARGETS_FLYING);
  fight(flak._rate + 60);
  ASSERT_EQ(flak.shots.size(), 10u);
  std::vector<const IAttackable*> order;
  for (const auto& s : flak.shots) order.push_back(s.target);
  const std::vector<const IAttackable*> expected{&first, &second, &third, &first, &second,
                                                 &third, &first, &second, &third, &first};
  EXPECT_EQ(order, expected);
  for (std::size_t i = 1; i < flak.shots.size(); ++i) EXPECT_EQ(flak.shots[i].step - flak.shots[i - 1].step, 4);
  // The burst began with a search: the next comes 30 steps on; the one after it, begun
  // without one, rate x 2 steps on.
  fight(400);
  ASSERT_GE(flak.shots.size(), 30u);
  const auto gapBefore = [&](std::size_t shot) { return flak.shots[shot].step - flak.shots[shot - 1].step; };
  EXPECT_GT(gapBefore(10), 30);
  EXPECT_LE(gapBefore(10), 30 + 4);
  EXPECT_GT(gapBefore(20), flak._rate * 2);
  EXPECT_LE(gapBefore(20), flak._rate * 2 + 4);
  fight(200);  // the shells land
  EXPECT_LT(first.dealt, 0);
  EXPECT_LT(third.dealt, 0);
  EXPECT_EQ(ground.dealt, 0) << "neither aimed at nor splashed";
}

TEST_F(GunTowerTest, ARailgunLineHitsTheGroundMonstersWithinTwentyPixelsAheadOfItsMuzzle) {
  auto& rail = tower<BUILDING118>(1);  // damage 400
  ASSERT_EQ(rail.damage(), 400);
  const Point muzzle = rail.muzzle();
  ASSERT_EQ(muzzle.y, 15);
  test::TowerPrey& aim = prey({muzzle.x + 100, muzzle.y});
  struct Case {
    const char* what;
    Point at;  // from the muzzle, in screen pixels; the line runs east
    std::int32_t flags;
    bool hit;
  };
  const Case cases[] = {
      {"10 beside the line at 1200", {1200, 10}, Targeting::k_TARGETS_GROUND, true},
      {"25 beside the line", {1200, 25}, Targeting::k_TARGETS_GROUND, false},
      {"behind the muzzle", {-100, 0}, Targeting::k_TARGETS_GROUND, false},
      {"invisible on the line", {600, 0}, Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_INVISIBLE, true},
      {"flying on the line", {300, 0}, Targeting::k_TARGETS_FLYING, false},
  };
  std::vector<test::TowerPrey*> placed;
  for (const Case& c : cases) placed.push_back(&prey({muzzle.x + c.at.x, muzzle.y + c.at.y}, 1e6, c.flags));
  placed.front()->_damageMult = 1.5;
  rail.setHealth(333);  // a health factor of 0.6665: the hits keep their fraction
  rail.Fire(&aim);
  const double hit = 400 * 0.6665;
  EXPECT_DOUBLE_EQ(aim.dealt, -hit);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_DOUBLE_EQ(placed[i]->dealt, cases[i].hit ? -hit * placed[i]->_damageMult : 0);
  }
}

TEST_F(GunTowerTest, TheRailgunShotFadesOnTheCadenceAndTheNextShotTakesItsPlace) {
  auto& rail = tower<BUILDING118>(1);
  test::TowerPrey& m = prey({300, 15});
  const SpritePtr layer = MAP::_PROJECTILES();
  ASSERT_TRUE(layer);
  // The shot's pictures on the projectile layer (the hit's own marks aside).
  const auto onLayer = [&] {
    int shown = 0;
    for (const auto& child : layer->children())
      for (const auto* pool : {&rail._trail, &rail._gunballs})
        shown += std::count(pool->begin(), pool->end(), child);
    return shown;
  };
  rail.Fire(&m);
  EXPECT_EQ(rail.segmentsShown(), BUILDING118::kSegments);
  EXPECT_EQ(onLayer(), 2 * BUILDING118::kSegments) << "a spot and a line each";
  // Alpha after each cadence run: 1 for ten runs, then 0.8 down to 0, gone on the 16th.
  std::vector<double> alphas;
  for (int run = 1; run <= 16; ++run) {
    rail.CadenceTick();
    alphas.push_back(rail.segmentsShown() ? rail._trail.front()->alpha() : -1);
  }
  const std::vector<double> expected{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.8, 0.6, 0.4, 0.2, 0, -1};
  ASSERT_EQ(alphas.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-9) << "run " << i + 1;
  EXPECT_EQ(onLayer(), 0);

  // A second shot before the first is gone: the first's segments go at once.
  rail.Fire(&m);
  for (int run = 0; run < 13; ++run) rail.CadenceTick();
  rail.Fire(&m);
  EXPECT_EQ(onLayer(), 2 * BUILDING118::kSegments);
  EXPECT_EQ(rail._trail.front()->alpha(), 1);
  EXPECT_EQ(rail._fireCount, 0);
  // The catch-up fades the shot as live play does: the railgun is ready again as soon.
  GLOBAL::_catchup() = true;
  for (int run = 0; run < 16; ++run) rail.CadenceTick();
  GLOBAL::_catchup() = false;
  EXPECT_EQ(rail.segmentsShown(), 0);
  EXPECT_EQ(rail._spawnCount, 0);
  rail.Destroyed(true);
  EXPECT_EQ(onLayer(), 0);
}

// The drawn shot is made at the railgun's first battle step, before any shot, and only the
// first shot gives each line its glow (a blur of 5 to 7 each way).
TEST_F(GunTowerTest, TheRailgunMakesItsDrawnShotBeforeTheFirstShotAndLightsItAtThatShot) {
  auto& rail = tower<BUILDING118>(1);
  rail.TickAttack();
  ASSERT_EQ(rail._trail.size(), static_cast<std::size_t>(BUILDING118::kSegments));
  ASSERT_EQ(rail._gunballs.size(), static_cast<std::size_t>(BUILDING118::kSegments));
  EXPECT_EQ(rail.segmentsShown(), 0);
  const Shape* firstLine = rail._trail.front().get();
  rail.Fire(&prey({300, 15}));
  EXPECT_EQ(rail._trail.front().get(), firstLine) << "the same lines, not new ones";
  std::vector<double> blurs;
  for (const auto& line : rail._trail) {
    const auto& filters = fx::effectsOf(*line).filters();
    ASSERT_EQ(filters.size(), 1u);
    const auto* glow = std::get_if<fx::GlowFilter>(&filters.front());
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->strength, 4);
    for (double b : {glow->blurX, glow->blurY}) {
      EXPECT_GE(b, 5);
      EXPECT_LT(b, 7);
      blurs.push_back(b);
    }
  }
  EXPECT_GT(std::set<double>(blurs.begin(), blurs.end()).size(), 1u) << "each line its own looks";
  // A later shot keeps the looks the first gave.
  rail.Fire(&prey({300, 15}));
  EXPECT_EQ(std::get<fx::GlowFilter>(fx::effectsOf(*rail._trail.front()).filters().front()).blurX, blurs.front());
}

TEST_F(GunTowerTest, AJarredGunTakesItsKindsShareOffTheJarAndShootsNothing) {
  SPRITES::SetupSprite(Jars::JAR_GRAPHIC);
  struct Case {
    const char* what;
    int type;
    long long taken;  // damage at level 1, full health, times the share
  };
  const Case cases[] = {
      {"flak", 115, 200},
      {"railgun", 118, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BTOWER& t = towerOfType(c.type, 1);
    t.ApplyJar(2000);
    fight(80);  // the fall
    ASSERT_TRUE(t.isJard());
    test::TowerPrey& m = prey(gunReach(100), 1e6, c.type == 115 ? Targeting::k_TARGETS_FLYING : Targeting::k_TARGETS_GROUND);
    t._jarHealth->Set(100000);
    const double before = m.dealt;
    t.Fire(&m);
    EXPECT_EQ(t._jarHealth->Get(), 100000 - c.taken);
    fight(100);
    EXPECT_EQ(m.dealt, before);
    EXPECT_EQ(PROJECTILES::_projectileCount(), 0);
  }
}

}  // namespace
}  // namespace qf
