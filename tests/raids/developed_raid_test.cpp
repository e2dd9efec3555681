// A tribe's raid on the devserver's developed yard: the fourth opening plans it a minute after
// the yard opens, the save carries the queued raid to the server, and the next load brings it
// back announced.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/PLANNER.hpp"
#include "ai/WMATTACK.hpp"
#include "developed_yard_fixture.hpp"
#include "h57_fixture.hpp"
#include "support/emergence_over.hpp"
#include "ui/UI2.hpp"

namespace qf {
namespace {

using Json = value::Json;

class DevelopedRaidTest : public test::DevelopedYardTest {
 protected:
  void SetUp() override {
    DevelopedYardTest::SetUp();
    plannings = test::PlanningLog::record();
  }

  std::shared_ptr<test::PlanningLog> plannings;
};

TEST_F(DevelopedRaidTest, TheFirstOpeningPlansATribesRaidAMinuteLater) {
  develop(10);
  test::endEmergence(server, owner.id);
  EXPECT_EQ(loadReply()["aiattacks"], (Json{{"sessionsSinceLastAttack", 3}}));
  open();
  const std::int64_t opened = GLOBAL::Timestamp();
  EXPECT_EQ(WMATTACK::_history()["sessionsSinceLastAttack"], 4);
  EXPECT_EQ(WMATTACK::_history()["nextAttack"], opened + 60);
  ASSERT_GE(BASE::_baseLevel(), 9);

  for (int i = 0; i < 10; ++i) WMATTACK::Tick();
  EXPECT_TRUE(plannings->classes.empty());
  GLOBAL::t() = opened + 61;
  for (int i = 0; i < 10; ++i) WMATTACK::Tick();
  ASSERT_EQ(plannings->classes.size(), 1u);

  Solution raid;
  raid.degrees = 202.5;
  raid.attack = Json{{"C3", 9}, {"C1", 20}};
  raid.distances = Json{{"C3", 240}, {"C1", 200}};
  WMATTACK::Queue(raid);
  // The prepare button of the warning window.
  WMATTACK::_queued()["warned"] = 1;
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  const Json stored = loadReply()["aiattacks"]["queued"];
  EXPECT_EQ(stored["attack"], raid.attack);
  EXPECT_EQ(stored["attackTime"], opened + 61 + 300);
  EXPECT_EQ(stored["warned"], 1);

  // The next opening brings it back: the bar, not the window.
  open();
  for (int i = 0; i < 10; ++i) WMATTACK::Tick();
  EXPECT_TRUE(UI2::wildMonsterBarShown());
  EXPECT_FALSE(WMATTACK::warningPopup());
  EXPECT_EQ(WMATTACK::_queued()["degrees"], 202.5);
}

TEST_F(DevelopedRaidTest, AYardBelowLevelNineCarriesNoRaidHistory) {
  develop(1);
  EXPECT_EQ(loadReply()["aiattacks"], Json::object());
}

}  // namespace
}  // namespace qf
