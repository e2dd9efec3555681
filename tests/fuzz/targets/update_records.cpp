// Timed update records as replies carry them (a list of {id, data, fbid, name}, each data
// a JSON text of records), applied as they fall due to a yard with the recorded buildings.
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"
#include "yard/UPDATES.hpp"

QF_FUZZ_TARGET(update_records) {
  using namespace qf;
  const std::optional<value::Json> updates = fuzz::jsonOf(data, size);
  if (!updates) return 0;
  fuzz::Game game;
  game.openYardWithBuildings();
  UPDATES::Process(*updates);
  for (int second = 0; second < 3; ++second) {
    UPDATES::Check();
    game.clock().advance(1000);
    GLOBAL::Tick();
    game.settle();
  }
  return 0;
}
