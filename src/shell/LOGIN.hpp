#pragma once
// The player's identity for the whole run. Its state lives in the game context; members are
// static accessors giving a reference into it. Only the player id is here so far; the login
// adds the rest of the identity and the bearer token in the same form.
#include <cstdint>
#include <string>

namespace qf {

class LOGIN {
 public:
  LOGIN() = delete;

  // The logged-in player's user id; 0 before the login.
  static std::int64_t& _playerID();
  // The bearer token of a local-mode login; empty before it (and in page mode). A secret:
  // sent only to the game servers, never logged or shown.
  static std::string& token();
};

}  // namespace qf
