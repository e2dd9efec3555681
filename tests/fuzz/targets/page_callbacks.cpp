// The hosting page's callbacks: the first byte picks one, the rest is its text argument, in a
// game logged in with its yard open, as the page would call it. Each call runs inside the
// loop's guard, as the page bridge runs them.
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/page_bridge.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"

QF_FUZZ_TARGET(page_callbacks) {
  using namespace qf;
  fuzz::Game game;
  game.openYardWithBuildings();
  Guard guard;
  auto page = std::make_shared<RecordingPageBridge>();
  page->setGuard(&guard);
  GLOBAL::setPageBridge(page);
  GAME::registerPageCallbacks(*page);
  const auto& names = page->callbackNames();
  const std::string name = names[fuzz::pick(data, size, names.size())];
  page->invoke(name, fuzz::text(data, size));
  game.settle();
  return 0;
}
