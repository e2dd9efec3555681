// Shots lent from a pool: a destroyed one goes back, and lent again it is a fresh shot whose
// earlier listeners hear nothing; a pool released mid-flight takes nothing back.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/ObjectPool.hpp"
#include "projectiles/ResurrectProjectile.hpp"
#include "shot_fixture.hpp"

namespace qf {
namespace {

using test::HitLog;
using test::ShotTest;

// Follows shots through a Projectilev2::Pool: lendFrom takes one out, setup and tick fly it, and
// the hit destroys it, which returns it to the pool unless the pool was released meanwhile. The
// caller holds a plain pointer and never hands the shot back itself.
TEST_F(ShotTest, AShotLentAgainSendsItsHitOnlyToItsNewListeners) {
  ObjectArena arena;
  Projectilev2::Pool pool(arena, 1);
  auto first = recordedMonster({20, 0});
  auto second = recordedMonster({0, 40});
  Projectilev2* shot = Projectilev2::lendFrom(pool);
  // The pool was made with one shot, so lending it leaves none ready, and the next loan has to be
  // the same object.
  EXPECT_EQ(pool.ready(), 0u);
  HitLog earlier;
  const ListenerHandle earlierListener = earlier.listenTo(*shot);
  // The step of 30 is longer than the distance of 20, so one tick both hits and returns the shot.
  shot->setup(nullptr, 0, 0, first.monster.get(), 30, -10);
  shot->tick();
  EXPECT_EQ(earlier.targets.size(), 1u);
  EXPECT_FALSE(earlierListener.active()) << "destroy dropped it";
  EXPECT_EQ(pool.ready(), 1u) << "handed back once destroyed";

  Projectilev2* again = Projectilev2::lendFrom(pool);
  ASSERT_EQ(again, shot) << "the same object";
  EXPECT_TRUE(again->components().empty());
  EXPECT_EQ(again->damage(), 0);
  HitLog later;
  later.listenTo(*again);
  again->setup(nullptr, 0, 0, second.monster.get(), 50, -4);
  again->tick();
  EXPECT_EQ(earlier.targets.size(), 1u) << "the first flight's listener hears nothing more";
  ASSERT_EQ(later.targets.size(), 1u);
  EXPECT_EQ(later.targets[0], second.monster.get());
  EXPECT_EQ(first.recorder->amounts, std::vector<double>{-10});
  EXPECT_EQ(second.recorder->amounts, std::vector<double>{-4});
}

TEST_F(ShotTest, AShotOfAReleasedPoolFliesOnAndIsNotTakenBack) {
  ObjectArena arena;
  auto target = recordedMonster({100, 0});
  const auto templateShot = std::make_shared<ResurrectProjectile>();
  // The lambda holds its own share of the template, so the pool can go on making shots from it.
  Projectilev2::Pool pool(arena, 2, [templateShot] { return templateShot->makeSameKind(); });
  Projectilev2* shot = Projectilev2::lendFrom(pool);
  ASSERT_NE(dynamic_cast<ResurrectProjectile*>(shot), nullptr) << "the pool makes the template's class";
  shot->setup(nullptr, 0, 0, target.monster.get(), 50, -9);
  // Released after setup and before the first tick; the shot must stay usable until its hit.
  pool.release();
  for (int i = 0; i < 100 && shot->inFlight(); ++i) shot->tick();
  EXPECT_EQ(target.recorder->amounts, std::vector<double>{-9});
  // With the pool still in force, this hit would have made it 1.
  EXPECT_EQ(pool.ready(), 0u);
  EXPECT_NE(Projectilev2::lendFrom(pool), shot) << "a new one is made";
}

}  // namespace
}  // namespace qf
