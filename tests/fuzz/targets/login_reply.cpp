// The login reply, both roads: "player/getinfo" answered with the input (local mode), and the
// record the hosting page hands to "loginsuccessful" (its digest checked with a salt set),
// called inside the loop's guard as the page bridge calls it.
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/settings.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"

QF_FUZZ_TARGET(login_reply) {
  using namespace qf;
  const std::string reply = fuzz::text(data, size);
  {
    fuzz::Game game;
    game.server().serve("player/getinfo", reply);
    LOGIN::OnGetNewMap(value::Json::object(), {{"token", "fuzz-token"}});
    game.settle();
  }
  {
    fuzz::Game game;
    GameContext::current().settings().extra["pageHashSalt"] = "fuzz-salt";
    GameContext::current().settings().extra["pageHashRule"] = value::Json{{"multiply", 7}, {"add", 3}};
    Guard guard;
    auto page = std::make_shared<RecordingPageBridge>();
    page->setGuard(&guard);
    GLOBAL::setPageBridge(page);
    GLOBAL::_local() = false;
    LOGIN::OnGetNewMap(value::Json::object(), {});
    page->invoke(LOGIN::LOGIN_CALLBACK, reply);
    game.settle();
  }
  return 0;
}
