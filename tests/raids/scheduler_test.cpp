// The raid scheduler: loads, the frame tick's warning, bar, launch and planning, the end of a
// raid and the pace the player asks for.
#include <gtest/gtest.h>

#include "ai/WMATTACK.hpp"
#include "shell/GameContext.hpp"

namespace qf {
namespace {

using Json = value::Json;

struct SchedulerTest : ::testing::Test {
  void SetUp() override { GameContext::reset(); }
  void TearDown() override { GameContext::reset(); }
};

TEST_F(SchedulerTest, ResettingTheWaitForgetsTheNextRaidAndTheSessions) {
  WMATTACK::_history() = Json{{"lastattack", 10}, {"nextAttack", 500.5}, {"queued", Json{{"type", 3}}},
                              {"sessionsSinceLastAttack", 6}};
  WMATTACK::ResetWait();
  EXPECT_EQ(WMATTACK::_history(), (Json{{"lastattack", 10}, {"sessionsSinceLastAttack", 0}}));
}

}  // namespace
}  // namespace qf
