#pragma once
// A fresh game context with a yard open in build mode at a fixed game time.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/clock.hpp"
#include "progression/QUESTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

class YardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::reset();
    clock = std::make_shared<FakeClock>(100000);
    GLOBAL::setClock(clock);
    GLOBAL::setMode("build");
    GLOBAL::_loadmode() = "build";
    GLOBAL::t() = 1000;
    BASE::Setup();
    QUESTS::Setup();  // a loaded yard has its quest counters
  }
  void TearDown() override { GameContext::reset(); }

  // Balance and cap of one resource of the yard's set.
  static void give(int n, double amount, double cap) {
    BASE::_resources().amount(n).Set(amount);
    BASE::_resources().cap(n) = cap;
  }

  std::shared_ptr<FakeClock> clock;
};

}  // namespace qf::test
