#pragma once
// Stable A/B test groups: a player's value for a test depends only on the player id and the
// test name, so it is the same on every start and machine, and tests split independently.
#include <cstdint>
#include <string>
#include <string_view>

namespace qf {

class ABTest {
 public:
  // Lower-case hex MD5 of the name followed by the id in decimal; id 0 stands for the
  // logged-in player's id.
  static std::string UserMD5(std::string_view name = "", std::int64_t id = 0);
  // The last two characters read as hexadecimal, 0 to 255 (0 when they are not hex).
  static std::int32_t lastTwoDigits(std::string_view hex);
  // In the test group with the chance threshold / 256: 0 puts nobody in, 256 everybody.
  static bool isInTestGroup(std::string_view testName, std::int32_t threshold);
};

}  // namespace qf
