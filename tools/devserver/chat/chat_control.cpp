#include "chat/chat_service.hpp"
#include "router.hpp"

namespace qf::dev {

void addChatControl(Router& r) {
  // action and its fields, all text:
  //   state                         the port, the sessions, the logged-in users and the rooms
  //   frames [clear=1]              every frame received, in order, with session and user
  //   drop [user] reason            closes a user's connection (all when no user) for a reason:
  //                                 manual, idle, kick, ban, or a code
  //   refuse what [rooms]           the next connection, configuration or login, the welcome of
  //                                 the next connection (what=welcome: taken, never welcomed),
  //                                 or (what=rooms) joins of the comma-separated rooms from now on
  //   set [idle] [ignorelimit]      the idle time-out in ms (0: none), the ignore list's limit
  //   inject kind [user|session] [text]
  //                                 admin, moderator or diag lines (level), an ext response
  //                                 (params: typed JSON), a malformed or oversize frame, two
  //                                 frames in one write (pair), one frame in two (split), or
  //                                 any frame as given (frame: its JSON text)
  r.control("chat", [](Call& c) {
    ChatService* chat = ChatService::running();
    if (!chat) return Reply::error("the chat service is not running (--chat-port)", 409);
    Json request = Json::object();
    for (const auto& [name, value] : c.form) request[name] = value;
    try {
      return Reply::json(chat->control(request));
    } catch (const std::invalid_argument& e) {
      return Reply::error(e.what(), 400);
    }
  });
}

}  // namespace qf::dev
