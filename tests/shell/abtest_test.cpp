/*
 * Checks how a player is placed in a test group: a name and the player's id are digested with MD5,
 * the digest's last two hex digits become a number, and that number is compared with a threshold.
 * The logged-in player's id is shared state, so the context is reset around each test.
 */
#include "shell/utils/ABTest.hpp"

#include <gtest/gtest.h>

#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"

namespace qf {
namespace {

class ABTestTest : public ::testing::Test {
 protected:
  void SetUp() override { GameContext::reset(); }
  void TearDown() override { GameContext::reset(); }
};

TEST_F(ABTestTest, UserMD5DigestsNameAndIdWithZeroMeaningThePlayer) {
  EXPECT_EQ(ABTest::UserMD5("abc", 7), "b10a12a4c02c49e80059781f82c19ea4");  // "abc7"
  EXPECT_EQ(ABTest::UserMD5("abc"), "577571be4de9dcce85a041ba0410f29f");     // nobody logged in: "abc0"
  LOGIN::_playerID() = 42;
  EXPECT_EQ(ABTest::UserMD5("abc", 0), "b75cfd9c08cd241707758160ec138164");  // "abc42"
  EXPECT_EQ(ABTest::UserMD5("abc", 7), "b10a12a4c02c49e80059781f82c19ea4");
}

TEST_F(ABTestTest, LastTwoDigits) {
  struct Case {
    const char* hex;
    int value;
  };
  // Only the last two characters count, and reading stops at the first that is not a hex digit, so
  // "1g" gives 1 and "zz" gives 0.
  const Case cases[] = {{"b10a12a4c02c49e80059781f82c19ea4", 0xa4},
                        {"0000ff", 255},
                        {"12300", 0},
                        {"ABCDEF", 0xef},
                        {"f", 15},
                        {"", 0},
                        {"1g", 1},
                        {"zz", 0}};
  for (const auto& c : cases) EXPECT_EQ(ABTest::lastTwoDigits(c.hex), c.value) << c.hex;
}

// Two hex digits give 0 to 255, so threshold 0 admits nobody and 256 everybody.
TEST_F(ABTestTest, TestGroupThresholds) {
  for (std::int64_t id = 1; id <= 300; ++id) {
    LOGIN::_playerID() = id;
    EXPECT_FALSE(ABTest::isInTestGroup("fst", 0)) << id;
    EXPECT_TRUE(ABTest::isInTestGroup("fst", 256)) << id;
  }
  // Player 42: "fst42" digests to ...1b (27): in the group from threshold 28.
  LOGIN::_playerID() = 42;
  EXPECT_FALSE(ABTest::isInTestGroup("fst", 27));
  EXPECT_TRUE(ABTest::isInTestGroup("fst", 28));
}

}  // namespace
}  // namespace qf
