/*
 * Copies one friend entry into plain fields, then checks the raw user id again, because the int32
 * read does not show whether the id was whole and above 0.
 */
#include "maproom3/MapRoom3FriendData.hpp"

#include <cmath>
#include <limits>

#include "platform/core/reader.hpp"

namespace qf {

namespace {

bool wholeAboveZero(double n) {
  // So 7 passes, while 7.5, 0 and 3000000000 fail.
  return std::isfinite(n) && n == std::floor(n) && n > 0 && n <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void MapRoom3FriendData::Map(const value::Json& entry) {
  const value::Reader r(entry);
  socialId = r.text("fbid");
  name = r.text("name");
  userId = r.int32("userid", -1);
  level = r.int32("level");
  world = r.int32("worldid");
  baseX = r.int32("x");
  baseY = r.int32("y");
  isInPlayersWorld = r.contains("x") && r.contains("y");
  const value::Json& id = r.at("userid");
  hasUserId = (id.is_number() || id.is_string()) && wholeAboveZero(value::toNumber(id));
}

}  // namespace qf
