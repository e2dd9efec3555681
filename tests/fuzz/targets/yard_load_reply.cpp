// The yard load reply, read the way a real reply is: through the request routine's decoding
// and BASE's reply reading to the yard build, then a few game seconds of the yard it built.
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

QF_FUZZ_TARGET(yard_load_reply) {
  using namespace qf;
  fuzz::Game game;
  game.openYard();
  game.server().serve("base/load", fuzz::text(data, size));
  BASE::LoadBase();
  game.settle();
  for (int second = 0; second < 3; ++second) {
    game.clock().advance(1000);
    GLOBAL::Tick();
    game.settle();
  }
  return 0;
}
