#pragma once
// A yard open in build mode for the raid scheduler: drawn, its catch-up over, on a game clock
// of a real date, with a yard of plain buildings and a planner that answers when told.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/PLANNER.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/popups.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"
#include "yard/open_fixture.hpp"

namespace qf::test {

// Stands in for the tribe planners: the plannings the scheduler started, in order. The test
// hands the planned raid to Queue itself.
struct PlanningLog {
  std::vector<std::string> classes;  // the planner class of each planning
  std::vector<double> intelligence;
  // Records the scheduler's plannings from now on.
  static std::shared_ptr<PlanningLog> record() {
    auto log = std::make_shared<PlanningLog>();
    WMATTACK::state().plannerStart = [log](const std::string& cls, double intelligence) {
      log->classes.push_back(cls);
      log->intelligence.push_back(intelligence);
    };
    return log;
  }
};

class RaidYardTest : public OpenYardTest {
 protected:
  using Json = value::Json;
  static constexpr std::int64_t kNow = 1800000000;  // game time: a real date

  void SetUp() override {
    OpenYardTest::SetUp();
    clock->setAutoAdvance(0);
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    GLOBAL::_render() = true;
    GLOBAL::t() = kNow;
    BASE::_baseLevel() = 12;
    TUTORIAL::_stage() = 205;
    CREATURELOCKER::Setup();
    plannings = PlanningLog::record();
  }

  // Ten plain buildings in a row: enough for a raid off the main yard too.
  std::vector<BFOUNDATION*> buildYard(int count = 10) {
    std::vector<BFOUNDATION*> out;
    for (int i = 0; i < count; ++i) out.push_back(&place(Json{{"id", i + 1}, {"t", 1}, {"X", -400 + 80 * i}, {"Y", 300}}));
    return out;
  }

  // The scheduler's frame tick, n times (the repair test runs on every tenth).
  static void frames(int n = 10) {
    for (int i = 0; i < n; ++i) WMATTACK::Tick();
  }

  // Lets the HUD's slides (the bar going away) run to their end.
  void settle() {
    clock->advance(1000);
    GLOBAL::tweener().update();
  }
  // Closes every window of the popup queue.
  static void closeWindows() {
    for (int i = 0; i < 20 && POPUPS::currentWindow(); ++i) POPUPS::Next();
    POPUPS::Setup();
  }

  // A planned raid as a planner hands it over.
  static Solution plannedRaid(double degrees = 45) {
    Solution s;
    s.degrees = degrees;
    s.attack = Json{{"C2", 12}, {"C5", 3}};
    s.distances = Json{{"C2", 300}, {"C5", 250.5}};
    return s;
  }

  // A queued raid as the history stores it.
  static Json storedRaid(std::int64_t attackTime, int warned) {
    return Json{{"type", 3},      {"attack", Json{{"C2", 12}}}, {"attackTime", attackTime}, {"degrees", 90},
                {"distances", Json{{"C2", 300}}}, {"warned", warned}, {"t", 1}};
  }

  // A raid that sends nobody: it is over as soon as it starts.
  static Json emptyRaid(std::int64_t attackTime, int warned) {
    Json raid = storedRaid(attackTime, warned);
    raid["attack"] = Json::object();
    raid["distances"] = Json::object();
    return raid;
  }

  std::shared_ptr<PlanningLog> plannings;
};

}  // namespace qf::test
