#pragma once
// A handler bound to the player record whose data it keeps.
#include "shell/interfaces/IHandler.hpp"

namespace qf {

class Player;

class IPlayerHandler : public IHandler {
 public:
  // Write-only binding; the player record outlives its handlers.
  virtual void player(Player* player) = 0;
};

}  // namespace qf
