#pragma once
// The game's own HTTP client pointed at a devserver, logged in as a new player.
#include <memory>
#include <string>

#include "platform/net/http.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"

namespace qf::test {

inline DevServer::Player joinDevServer(DevServer& server, const std::string& name) {
  pointGameAtServer(server);
  net::HttpSettings hs;
  hs.allowedOrigins = {server.baseUrl()};
  GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
  GLOBAL::_apiURL() = server.apiUrl();
  DevServer::Player player = server.addPlayer(name);
  LOGIN::token() = player.token;
  return player;
}

}  // namespace qf::test
