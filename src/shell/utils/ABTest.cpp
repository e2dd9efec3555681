#include "shell/utils/ABTest.hpp"

#include "platform/core/md5.hpp"
#include "shell/LOGIN.hpp"

namespace qf {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ABTest::UserMD5(std::string_view name, std::int64_t id) {
  if (id == 0) id = LOGIN::_playerID();
  std::string text(name);
  text += std::to_string(id);
  return md5Hex(text);
}

std::int32_t ABTest::lastTwoDigits(std::string_view hex) {
  std::string_view tail = hex.size() > 2 ? hex.substr(hex.size() - 2) : hex;
  // Read as hexadecimal up to the first character that is not a digit of it.
  std::int32_t value = 0;
  for (char c : tail) {
    int d = hexValue(c);
    if (d < 0) break;
    value = value * 16 + d;
  }
  return value;
}

bool ABTest::isInTestGroup(std::string_view testName, std::int32_t threshold) {
  // The hud asks every second with the same name: the digest is kept for that name and player.
  thread_local struct {
    std::string name;
    std::int64_t player = -1;
    std::int32_t digits = 0;
  } last;
  const std::int64_t player = LOGIN::_playerID();
  if (last.player != player || last.name != testName) {
    last.name.assign(testName);
    last.player = player;
    last.digits = lastTwoDigits(UserMD5(testName, player));
  }
  return last.digits < threshold;
}

}  // namespace qf
