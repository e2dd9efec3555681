// The page reply ("updatesaved") of an open yard.
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

QF_FUZZ_TARGET(page_reply) {
  using namespace qf;
  fuzz::Game game;
  game.openYard();
  BASE::_lastSaved() = GLOBAL::t() - 1000;  // no save holds the page back
  game.server().serve("base/updatesaved", fuzz::text(data, size));
  BASE::Page();
  game.settle();
  game.clock().advance(1000);
  GLOBAL::Tick();
  game.settle();
  return 0;
}
