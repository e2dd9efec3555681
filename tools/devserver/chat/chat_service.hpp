#pragma once
// The chat service: a multi-user chat server on 127.0.0.1 speaking the client's chat wire
// format (src/chat/wire/FORMAT.md), zone "Quillfen", with the game's extension commands under
// "quillfen". It runs on a thread of its own; its ignore lists live in the data folder's SQLite
// file, through a connection of its own. Tests steer it through /__test/chat.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/json.hpp"

namespace qf::dev {

class Router;

struct ChatConfig {
  int port = 0;            // 0: any free port
  std::string salt;        // the login digest's salt; empty: every login is refused
  std::int64_t modulus = 0;  // its modulus; 0: every login is refused
  std::string storeFile;   // the SQLite file for the ignore lists
  int ignoreLimit = 20;    // entries one player's ignore list holds
};

class ChatService {
 public:
  explicit ChatService(const ChatConfig& config);  // listening once it returns
  ~ChatService();
  ChatService(const ChatService&) = delete;
  ChatService& operator=(const ChatService&) = delete;

  int port() const;
  // One test control, run on the service's thread (see addChatControl for the fields).
  qf::json::Json control(const qf::json::Json& request);

  // The running service, for the load replies and the controls; null when there is none.
  static ChatService* running();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Where a player's chat login key is kept (the store's values): the login digest's salt is the
// service's salt followed by that key, which the player's yard loads hand out ("chatkey").
inline std::string chatLoginKeyName(std::int64_t player) { return "chatkey/" + std::to_string(player); }

// /__test/chat (only with --test-control).
void addChatControl(Router& r);

}  // namespace qf::dev
