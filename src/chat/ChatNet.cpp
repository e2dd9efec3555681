/*
 * Gives the chat one stream context held by the game context and builds the list of hosts that a
 * chat connection may reach.
 */
#include "chat/ChatNet.hpp"

#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "shell/GameContext.hpp"

namespace qf {

namespace {

struct ChatStreams {
  net::StreamContext context;
};

}  // namespace

net::StreamContext& ChatNet::streams() { return GameContext::current().service<ChatStreams>().context; }

void ChatNet::poll(Guard* guard) {
  // Nothing is polled while find yields no ChatStreams.
  if (auto* s = GameContext::current().find<ChatStreams>()) s->context.poll(guard);
}

net::StreamSettings ChatNet::streamSettings(const Settings& settings) {
  net::StreamSettings out;
  // The chat servers stand on the game servers' hosts, on ports of their own.
  for (const std::string& root : {settings.serverUrl, settings.contentUrl})
    if (auto origin = net::parseOrigin(root)) out.allowedHosts.push_back(origin->host);
  const auto& extra = settings.extra;
  // A missing or non-array "chatHosts" adds nothing, and entries that are not strings are skipped.
  // The others are taken as written, without going through parseOrigin.
  if (extra.is_object() && extra.contains("chatHosts") && extra["chatHosts"].is_array())
    for (const auto& entry : extra["chatHosts"])
      if (entry.is_string()) out.allowedHosts.push_back(entry.get<std::string>());
  return out;
}

}  // namespace qf
