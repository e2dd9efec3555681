#pragma once
// A yard with the building table and a fresh path grid that grows one wave per Tick, with
// helpers for flat points, target boxes, recorded answers and placed buildings.
#include <memory>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "pathing/PATHING.hpp"
#include "platform/core/random.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/yard_fixture.hpp"

namespace qf::test {

struct PathAnswer {
  PATHING::Waypoints waypoints;
  BFOUNDATION* building = nullptr;
  bool aborted = false;
  bool operator==(const PathAnswer&) const = default;
};

class PathingTest : public YardTest {
 public:  // the edge-case table calls these from its lambdas
  void SetUp() override {
    YardTest::SetUp();
    GLOBAL::SetBuildingProps();
    resetRandomStreams(11);
    PATHING::Setup();
    PATHING::seam().wavesPerRun = 1;
  }

  static Point screen(double fx, double fy) { return PATHING::ToISO({fx, fy}); }
  static Point flat(Point s) { return PATHING::FromISO(s); }
  // A target box whose corner is the flat point.
  static Rect box(double fx, double fy, double w = 10, double h = 10) {
    const Point s = screen(fx, fy);
    return {s.x, s.y, w, h};
  }
  static int flatKey(double fx, double fy) { return PATHING::nodeKey({fx, fy}); }

  PATHING::Callback recorder() {
    return [this](const PATHING::Waypoints& w, BFOUNDATION* b, bool aborted) { answers.push_back({w, b, aborted}); };
  }
  // Ticks until `count` answers have arrived (or the limit).
  void tickUntil(std::size_t count, int limit = 20000) {
    for (int i = 0; i < limit && answers.size() < count; ++i) PATHING::Tick();
  }

  // A building loaded into the yard from a saved record at a flat point (placed, registered).
  static BFOUNDATION& place(int type, double fx, double fy, int level = 1) {
    std::unique_ptr<BFOUNDATION> made = createBuilding(type);
    EXPECT_TRUE(made) << type;
    BFOUNDATION& b = BASE::adopt(std::move(made));
    InstanceManager::addInstance(b);
    b.Setup({{"t", type}, {"id", ++nextId()}, {"X", fx}, {"Y", fy}, {"l", level}});  // records hold flat points
    return b;
  }
  static int& nextId() {
    static int id = 0;
    return id;
  }
  // The rebuild every placement asks for.
  static void applyCosts() {
    PATHING::ResetCosts();
    const std::optional<int> waves = PATHING::seam().wavesPerRun;
    PATHING::Tick();
    PATHING::seam().wavesPerRun = waves;
  }

  std::vector<PathAnswer> answers;
};

}  // namespace qf::test
