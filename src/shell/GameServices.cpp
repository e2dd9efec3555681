/*
 * Keeps the deployment settings and the HTTP client as two services of the game context, both made
 * on demand. The first request for the client reads the settings to build it, and replacing the
 * settings drops it, so the next http() builds one from the new values.
 */
#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGGER.hpp"
#include "shell/utils/ProfilePicture.hpp"

namespace qf {

namespace {
struct SettingsService {
  Settings settings;
};
struct HttpService {
  std::unique_ptr<net::HttpClient> client;
};
}  // namespace

Settings& GameContext::settings() { return service<SettingsService>().settings; }

void GameContext::setSettings(Settings s) {
  settings() = std::move(s);
  // Uses find() so that no client holder is made just to be emptied. A client given through
  // setHttp() is dropped too, and references from an earlier http() end here.
  if (auto* h = find<HttpService>()) h->client.reset();
}

net::HttpSettings GameContext::httpSettings() {
  const Settings& s = settings();
  net::HttpSettings hs;
  for (const std::string* root : {&s.serverUrl, &s.contentUrl}) {
    if (!root->empty()) hs.allowedOrigins.push_back(*root);
  }
  // Portraits come from the social network's picture service, when one is configured.
  if (std::string pictures = profilePictureService(); !pictures.empty())
    hs.allowedOrigins.push_back(pictures);
  hs.onTimedOut = [](const std::string& message) { LOGGER::Log("err", message); };
  return hs;
}

net::HttpClient& GameContext::http() {
  auto& h = service<HttpService>();
  if (!h.client) h.client = std::make_unique<net::HttpClient>(httpSettings());
  return *h.client;
}

void GameContext::setHttp(std::unique_ptr<net::HttpClient> client) {
  service<HttpService>().client = std::move(client);
}

}  // namespace qf
