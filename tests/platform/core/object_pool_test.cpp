/*
 * Checks a pool that lends objects and takes them back, together with the arena that owns them.
 * The pool only keeps track of which objects are ready; they are freed when the arena is cleared.
 * A lender is a way back into the pool that goes dead once the pool is released or destroyed.
 * Logged makings and ends, and a count of objects made, let the tests tell reuse from creation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ObjectPool.hpp"

using qf::ObjectArena;
using qf::ObjectPool;

namespace {

// Records its making and its end, so a test sees which objects are alive.
struct Shot {
  explicit Shot(std::vector<std::string>* log = nullptr, std::string name = "shot")
      : log(log), name(std::move(name)) {
    // The parameter has been moved from at this point, so the text must come from the member.
    if (log) log->push_back("make " + this->name);
  }
  // Virtual because a Rocket is handed over as a unique_ptr to Shot and deleted through it.
  virtual ~Shot() {
    if (log) log->push_back("free " + name);
  }
  std::vector<std::string>* log;
  std::string name;
};
struct Rocket : Shot {
  using Shot::Shot;
};

struct Fixture {
  // Declared before the arena and so destroyed after it: shots freed at the arena's end can still
  // write here.
  std::vector<std::string> log;
  ObjectArena arena;
  int made = 0;
  // The function captures this fixture, so it must not outlive it. The running count numbers the
  // names: "shot1", "shot2" and so on.
  ObjectPool<Shot>::Maker maker(const char* name = "shot") {
    return [this, name] {
      ++made;
      return std::make_unique<Shot>(&log, name + std::to_string(made));
    };
  }
};

}  // namespace

TEST(ObjectPool, LendsTheReadyObjectsThenMakesNewOnesAndLendsGivenBackOnesAgain) {
  Fixture f;
  ObjectPool<Shot> pool(f.arena, 2, f.maker());
  EXPECT_EQ(f.made, 2);
  EXPECT_EQ(pool.ready(), 2u);

  Shot* a = pool.lend();
  Shot* b = pool.lend();
  EXPECT_NE(a, b);
  EXPECT_EQ(f.made, 2) << "lending a ready object makes none";
  Shot* c = pool.lend();
  EXPECT_EQ(f.made, 3) << "an empty pool makes a new object";
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);

  pool.giveBack(b);
  EXPECT_EQ(pool.lend(), b);
  EXPECT_EQ(f.made, 3);
  pool.giveBack(nullptr);
  EXPECT_EQ(pool.ready(), 0u);
  // The arena counts the objects made, lent or not, so giving back and lending again leave it at
  // 3.
  EXPECT_EQ(f.arena.size(), 3u);
}

TEST(ObjectPool, ReleaseDropsOnlyTheReadyObjectsAndLentOnesLiveUntilTheArenaIsCleared) {
  Fixture f;
  Shot* lent = nullptr;
  // Outlives the pool in the block below, to show what a lender does once its pool is gone.
  ObjectPool<Shot>::Lender wayBack;
  {
    ObjectPool<Shot> pool(f.arena, 3, f.maker());
    lent = pool.lend();
    wayBack = pool.lender();
    EXPECT_TRUE(wayBack);
    pool.release();
    EXPECT_EQ(pool.ready(), 0u);
    EXPECT_FALSE(wayBack) << "a released pool takes nothing back";
    // The dead lender ignores the shot, which stays alive in the arena and can still be given back
    // by a newer lender.
    wayBack.giveBack(lent);
    EXPECT_EQ(pool.ready(), 0u);
    ObjectPool<Shot>::Lender afterRelease = pool.lender();
    afterRelease.giveBack(lent);
    EXPECT_EQ(pool.ready(), 1u) << "a lender taken after the release works";
    EXPECT_EQ(pool.lend(), lent);
    wayBack = pool.lender();
  }
  EXPECT_FALSE(wayBack) << "the pool is gone";
  wayBack.giveBack(lent);  // must not touch the gone pool

  // Nothing was freed by the release or by the pool's end: the shot in flight is intact.
  EXPECT_EQ(f.log, (std::vector<std::string>{"make shot1", "make shot2", "make shot3"}));
  EXPECT_EQ(lent->name, "shot3") << "ready objects go out last made first";
  f.arena.clear();
  EXPECT_EQ(f.log, (std::vector<std::string>{"make shot1", "make shot2", "make shot3", "free shot3", "free shot2",
                                             "free shot1"}));
  EXPECT_EQ(f.arena.size(), 0u);
}

TEST(ObjectPool, APoolOutlivingItsArenasClearForgetsTheFreedObjectsAndMakesNewOnes) {
  // The registries' pools outlive yards; the yard load clears the arena they make in.
  Fixture f;
  ObjectPool<Shot> pool(f.arena, 2, f.maker());
  Shot* kept = pool.lend();
  pool.giveBack(kept);
  ObjectPool<Shot>::Lender wayBack = pool.lender();
  f.arena.clear();
  // Both ready objects were freed by the clear, so the pool must not lend them again.
  EXPECT_EQ(pool.ready(), 0u);
  Shot* fresh = pool.lend();
  EXPECT_EQ(f.made, 3);
  EXPECT_EQ(fresh->name, "shot3");
  // Unlike a release, clearing the arena leaves earlier lenders working.
  wayBack.giveBack(fresh);
  EXPECT_EQ(pool.lend(), fresh);
}

TEST(ObjectPool, DefaultMakerAndSubclassMaker) {
  ObjectArena arena;
  ObjectPool<Shot> plain(arena, 1);
  EXPECT_EQ(plain.lend()->name, "shot");
  ObjectPool<Shot> rockets(arena, 1, [] { return std::make_unique<Rocket>(nullptr, "rocket"); });
  Shot* r = rockets.lend();
  EXPECT_NE(dynamic_cast<Rocket*>(r), nullptr);
  // The single ready rocket is already lent, so this one has to be made.
  EXPECT_NE(dynamic_cast<Rocket*>(rockets.lend()), nullptr) << "new objects come from the same maker";
}

TEST(ObjectArena, ADestructorMakingAnotherObjectDuringTheClearIsFreedToo) {
  std::vector<std::string> log;
  ObjectArena arena;
  struct Spawner {
    ObjectArena* arena = nullptr;
    std::vector<std::string>* log = nullptr;
    ~Spawner() {
      // Runs in the middle of the clear and adds to the arena being emptied, so the clear has to
      // go on until nothing is left. The pointer is null until the test sets it.
      if (arena) arena->make<Shot>(log, "late");
    }
  };
  Spawner* spawner = arena.make<Spawner>();
  spawner->arena = &arena;
  spawner->log = &log;
  const auto before = arena.epoch();
  arena.clear();
  EXPECT_EQ(log, (std::vector<std::string>{"make late", "free late"}));
  EXPECT_EQ(arena.size(), 0u);
  EXPECT_GT(arena.epoch(), before);
}
