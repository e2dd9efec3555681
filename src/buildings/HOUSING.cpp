#include "buildings/HOUSING.hpp"

#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

void HOUSING::catchupTick(int seconds) {
  CallTrace::note("HOUSING.catchupTick");
  if (const std::shared_ptr<Player>& player = GLOBAL::player()) player->tickHeal(seconds);
}

}  // namespace qf
