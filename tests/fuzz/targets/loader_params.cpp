// The loader's parameters: the config file's object applied to the settings, and the same
// object as the start-up record the game starts from (its "openbase", "urlparams", ...).
#include <unistd.h>

#include <filesystem>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/settings.hpp"
#include "shell/GAME.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"

QF_FUZZ_TARGET(loader_params) {
  using namespace qf;
  const std::optional<value::Json> record = fuzz::jsonOf(data, size);
  if (!record) return 0;
  // The fuzzer's settings never point the game at the machine's files or other servers; the
  // local store starts empty for every input.
  static const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("qf-fuzz-loader-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dataDir);
  {
    fuzz::Game game;
    Settings s = GameContext::current().settings();
    applyConfig(*record, s, [](const std::string&) { return std::optional<std::string>(); });
    s.dataDir = dataDir;
    s.serverUrl = fuzz::kServer;
    s.contentUrl = fuzz::kServer;
    s.token.clear();
    GameContext::current().settings() = s;
    GLOBAL::setPageBridge(std::make_shared<NoPageBridge>());
    auto gameObject = std::make_shared<GAME>();
    GAME::state().instance = gameObject;
    GLOBAL::stage()->addChild(gameObject);
    // The start runs inside the loop's guard, as the executable runs it.
    Guard guard;
    guard.run([&] { gameObject->Data(record->is_object() ? *record : value::Json::object()); });
    game.settle();
  }
  std::filesystem::remove_all(dataDir);
  return 0;
}
