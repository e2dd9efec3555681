#pragma once
// The chat's network: the process's stream context, polled every frame on the game thread,
// and the servers a chat connection may reach (the game servers' hosts and the config key
// "chatHosts"). Lives in the game context, so connections outlive yard loads.
#include "platform/net/stream.hpp"

namespace qf {

class Guard;
struct Settings;

class ChatNet {
 public:
  ChatNet() = delete;
  static net::StreamContext& streams();
  // Runs the chat's network handlers that are ready.
  static void poll(Guard* guard = nullptr);
  // The allowed chat servers from the settings.
  static net::StreamSettings streamSettings(const Settings& settings);
};

}  // namespace qf
