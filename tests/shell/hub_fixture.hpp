#pragma once
// A fresh game context for each hub test.
#include <gtest/gtest.h>

#include "shell/GameContext.hpp"

namespace qf::test {

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override { GameContext::reset(); }
  void TearDown() override { GameContext::reset(); }
};

}  // namespace qf::test
