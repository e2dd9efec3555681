// The save reply of an open yard.
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

// Serves the input as the answer to one base save, then runs a second of game time on what it
// left.
QF_FUZZ_TARGET(save_reply) {
  using namespace qf;
  fuzz::Game game;
  game.openYard();
  game.server().serve("base/save", fuzz::text(data, size));
  BASE::Save(0, false, true);
  game.settle();
  game.clock().advance(1000);
  GLOBAL::Tick();
  game.settle();
  return 0;
}
