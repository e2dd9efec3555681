#pragma once
// A yard in build mode on an 800 x 800 map, with the building and creature tables, a path
// grid whose floods cover the yard in one run, and helpers that place buildings from saved
// records and run a raid planning to its end, catching what it hands on.
#include <memory>
#include <optional>
#include <string>

#include "ai/PLANNER.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "pathing/pathing_fixture.hpp"

namespace qf::test {

class PlannerTest : public PathingTest {
 public:
  void SetUp() override {
    PathingTest::SetUp();
    CREATURELOCKER::Setup();
    GLOBAL::_mapWidth() = 800;
    GLOBAL::_mapHeight() = 800;
    PATHING::seam().wavesPerRun = 400;
    queued.reset();
    endedWithoutTarget = 0;
  }

  // A building placed at a flat point with the path costs it asks for applied.
  static BFOUNDATION& build(int type, double fx, double fy, int level = 1) {
    BFOUNDATION& b = place(type, fx, fy, level);
    applyCosts();
    return b;
  }

  // A planner of the class whose hand-off is caught here.
  std::shared_ptr<IPROCESS> planner(const std::string& processClass) {
    std::shared_ptr<IPROCESS> p = CreatePlanner(processClass);
    EXPECT_TRUE(p) << processClass;
    p->handoff.queue = [this](const Solution& s) { queued = s; };
    p->handoff.noTarget = [this] { ++endedWithoutTarget; };
    return p;
  }

  // One direction's pick of its target from an entry point, outside a planning's walk.
  static Solution aimFrom(IPROCESS& p, Point entry) {
    p._inProgress = true;
    Solution s;
    s.entryPoint = entry;
    p.Process(s);
    return s;
  }

  // The path finder's runs until the planning hands something on (or the limit).
  void runPlanning(IPROCESS& p, double intelligence = 1, int limit = 2000) {
    p.Trigger(intelligence);
    for (int i = 0; i < limit && p._inProgress; ++i) PATHING::Tick();
  }

  std::optional<Solution> queued;
  int endedWithoutTarget = 0;
};

}  // namespace qf::test
