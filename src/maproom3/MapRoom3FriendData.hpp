#pragma once
// One friend of the "getfriendinfo" reply: who, how far on, in which world and, when the
// friend plays in the player's world, where the friend's home stands.
#include <string>

#include "platform/core/value.hpp"

namespace qf {

class MapRoom3FriendData {
 public:
  explicit MapRoom3FriendData(const value::Json& entry) { Map(entry); }

  // Each field from its key, or its default when the entry lacks the key.
  void Map(const value::Json& entry);

  std::string socialId;
  std::string name;
  int userId = -1;
  int level = 0;
  int world = 0;
  int baseX = 0;
  int baseY = 0;
  bool isInPlayersWorld = false;
  // The entry named the friend by a whole user id above 0: a move beside the friend can be
  // asked for. Without it the row offers nothing rather than a move to a random place.
  bool hasUserId = false;
};

}  // namespace qf
