#pragma once
// Points a test's game context at a devserver: the settings' roots and the hub's yard and map
// roots.
#include <memory>

#include "platform/core/settings.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "shell/KEYS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "support/devserver_process.hpp"
#include "support/english.hpp"

namespace qf::test {

inline void pointGameAtServer(const DevServer& server) {
  Settings s;
  s.serverUrl = server.baseUrl();
  s.contentUrl = server.baseUrl();
  GameContext::current().setSettings(s);
  GLOBAL::serverUrl() = server.baseUrl();
  GLOBAL::_baseURL() = server.baseUrl() + "base/";
  GLOBAL::_ashBaseURL() = server.apiUrl() + "qf/base/";
  GLOBAL::_mapURL() = server.baseUrl() + "worldmapv2/";
}

// A stage holding the game's root, with the English texts: what a yard needs to open.
inline std::shared_ptr<Stage> stageWithRoot() {
  auto stage = std::make_shared<Stage>();
  GLOBAL::stage() = stage;
  GLOBAL::_ROOT() = std::make_shared<Sprite>();
  stage->addChild(GLOBAL::_ROOT());
  useEnglish();
  KEYS::_setup() = true;
  return stage;
}

// The forms the server received on one path, oldest first, each as {name: value}.
inline qf::json::Json postedForms(DevServer& server, const std::string& path) {
  qf::json::Json out = qf::json::Json::array();
  for (const auto& e : server.log()) {
    if (e["path"] != path) continue;
    qf::json::Json form = qf::json::Json::object();
    for (const auto& f : e["form"]) form[f["name"].get<std::string>()] = f["value"];
    out.push_back(form);
  }
  return out;
}

}  // namespace qf::test
