/*
 * Turns the chat library's callbacks and the zone extension's answers into ChatEvents, and the
 * game's requests into library calls. Construction subscribes and connects; a login fills the room
 * map and starts the keep-alive, and joining and public lines then go by that map. A room not yet
 * known is asked for first and joined when the server announces it. loggedIn_ outlives a dropped
 * connection, which is how the keep-alive tick knows to reconnect, while logout clears it.
 */
#include "chat/CS_MultiUserServer.hpp"

#include <algorithm>
#include <stdexcept>

#include "chat/ChatNet.hpp"
#include "platform/core/settings.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

namespace {

using chat::wire::Params;

// The search resumes after the inserted text, so replacing "&" with a text that itself starts with
// "&" does not find it again and loop. The searched text must not be empty, as that would match
// everywhere without end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool onlySpace(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The library's words for a lost connection, as the chat reports them.
std::string lostReason(const std::string& reason) {
  if (reason == chat::kLostManual) return "client disconnect";
  if (reason == chat::kLostIdle) return "idle timeout";
  if (reason == chat::kLostKick) return "kicked";
  if (reason == chat::kLostBan) return "banned";
  return "unknown: " + reason;
}

// Sends that fail are dropped where the chat says so; the library says why by throwing.
template <class F>
bool tried(F&& send) {
  try {
    send();
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace

std::string CS_MultiUserServer::defaultHost() {
  const auto& extra = GameContext::current().settings().extra;
  if (extra.is_object() && extra.contains("chatHost") && extra["chatHost"].is_string())
    return extra["chatHost"].get<std::string>();
  return "";
}

// Delegates with the game-wide streams, stream settings and timers, which the longer constructor
// lets a caller replace.
CS_MultiUserServer::CS_MultiUserServer(std::string host, int port, std::string zone)
    : CS_MultiUserServer(std::move(host), port, std::move(zone), ChatNet::streams(),
                         ChatNet::streamSettings(GameContext::current().settings()), GLOBAL::timers()) {}

CS_MultiUserServer::CS_MultiUserServer(std::string host, int port, std::string zone, net::StreamContext& streams,
                                       net::StreamSettings settings, Timers& timers)
    : client_(std::make_unique<chat::MultiUserClient>(streams, std::move(settings), false)),
      host_(std::move(host)),
      port_(port),
      zone_(std::move(zone)),
      timers_(timers) {
  // The handlers go in before connecting, so that no event of the new connection finds them unset.
  subscribe();
  connect();
}

CS_MultiUserServer::~CS_MultiUserServer() = default;

std::string CS_MultiUserServer::localName() const { return user_ ? user_->Name().value_or("") : ""; }

void CS_MultiUserServer::dispatch(const std::string& type, bool success, ChatEvent::KeyMap keys) {
  ChatEvent e(type, success, std::move(keys));
  dispatchEvent(e);
}

void CS_MultiUserServer::subscribe() {
  auto& on = client_->events();
  on.connection = [this](bool ok) {
    // Either outcome ends the wait for a welcome; left running, the timer would abandon a
    // connection that is already established.
    welcomeWait_.destroy();
    ChatEvent::KeyMap keys;
    if (!ok) keys["reason"] = std::string("connection failed");
    dispatch(ChatEvent::CONNECT, ok, std::move(keys));
  };
  // A lost connection is reported as a failed CONNECT, so listeners handle it like one that never
  // opened. loggedIn_ is left alone here, and keepAliveTick later uses it to reconnect.
  on.connectionLost = [this](const std::string& reason) {
    dispatch(ChatEvent::CONNECT, false, {{"reason", lostReason(reason)}});
  };
  on.configLoadFailure = [this] { dispatch(ChatEvent::CONNECT, false, {{"reason", std::string("config load failure")}}); };
  on.login = [this] {
    // The map is rebuilt at each login, so rooms of an earlier session do not linger. It must be
    // filled before LOGIN is dispatched, because a listener may join at once and join looks the
    // room up here.
    roomMap_.emplace();
    for (const chat::Room& room : client_->roomList()) (*roomMap_)[room.name] = room;
    loggedIn_ = true;
    startKeepAlive();
    dispatch(ChatEvent::LOGIN, true);
  };
  on.loginError = [this](const std::string&) {
    loggedIn_ = false;
    dispatch(ChatEvent::LOGIN, false, {{"reason", std::string("login error")}});
  };
  on.logout = [this] {
    loggedIn_ = false;
    client_->disconnect();
  };
  // The event carries the channel last asked for, not the room the library reports, and an empty
  // value if none was asked for.
  on.roomJoin = [this](const chat::Room&) {
    dispatch(ChatEvent::JOIN, true, {{"channel", joinChannel_ ? std::any(*joinChannel_) : std::any()}});
  };
  on.roomJoinError = [this](const std::string&) {
    dispatch(ChatEvent::JOIN, false,
             {{"channel", joinChannel_ ? std::any(*joinChannel_) : std::any()},
              {"reason", std::string("error joining room")}});
  };
  on.publicMessage = [this](const chat::User& sender, const chat::Room& room, const std::string& text) {
    dispatch(ChatEvent::SAY, true,
             {{"user", sender.name}, {"channel", Channel(room.name, Channel::SYSTEM)}, {"message", text}});
  };
  // The channel is named after the "receiver" parameter that say attaches to a private line, so a
  // listener can tell whom the line was meant for.
  on.privateMessage = [this](const chat::User& sender, const std::string& text, const Params& params) {
    dispatch(ChatEvent::SAY, true,
             {{"user", sender.name},
              {"channel", Channel(params.getUtf("receiver").value_or(""), Channel::PRIVATE)},
              {"message", text}});
  };
  // "staff" tells these lines from those of a user who bears one of the two names.
  auto staffLine = [this](const char* who) {
    return [this, who](const std::string& text) {
      dispatch(ChatEvent::SAY, true,
               {{"user", std::string(who)},
                {"channel", Channel(localName(), Channel::PRIVATE)},
                {"message", text},
                {"staff", true}});
    };
  };
  on.adminMessage = staffLine("Administrator");
  on.moderatorMessage = staffLine("Moderator");
  on.userEnterRoom = [this](const chat::User& user, const chat::Room& room) {
    dispatch(ChatEvent::USER_ENTER, true, {{"user", user}, {"room", room}});
  };
  on.userExitRoom = [this](const chat::User& user, const chat::Room& room) {
    dispatch(ChatEvent::USER_EXIT, true, {{"user", user}, {"room", room}});
  };
  on.extensionResponse = [this](const std::string&, const Params& params) { onExtension(params); };
  // Library diagnostics arrive as failed SAY events, so a listener that shows successful lines
  // does not print them as chat. Errors are logged as well.
  on.diagnostic = [this](const std::string& level, const std::string& text) {
    if (level == "error") LOGGER::Log("err", text);
    dispatch(ChatEvent::SAY, false,
             {{"user", std::string("Logger")}, {"channel", Channel("World", Channel::SYSTEM)}, {"message", text}});
  };
}

// True means an attempt has begun, not that the connection stands; that comes later as a CONNECT
// event. It returns false when already connected or when the library refuses at once.
bool CS_MultiUserServer::connect() {
  if (client_->isConnected()) return false;
  if (!tried([&] { client_->connect(host_, port_); })) return false;
  // A server that takes the connection and never welcomes it must not hold the chat forever.
  welcomeWait_.destroy();
  welcomeWait_ = timers_.after(WELCOME_MS, [this] { client_->abandon("chat: no welcome from the server in time"); });
  return true;
}

void CS_MultiUserServer::logout() {
  // Cleared along with the timers, so the keep-alive does not take the closed connection for a
  // dropped one and reopen it.
  loggedIn_ = false;
  client_->disconnect();
  keepAlive_.destroy();
  welcomeWait_.destroy();
}

void CS_MultiUserServer::login(AS_Login& auth) {
  login_ = auth;
  // Must be set before the send, since localName reads the name from user_.
  user_ = auth.User();
  tried([&] {
    client_->login(localName(), auth.Password().value_or(""), zone_, auth.Params().value_or(Params()));
  });
}

void CS_MultiUserServer::join(const Channel& channel, const std::string*, bool create) {
  // Remembered even when the room is unknown: the server is then asked to create it, and roomAdded
  // completes the join once the room is announced. The password argument is not used.
  joinChannel_ = channel;
  if (roomMap_ && roomMap_->contains(channel.Name())) {
    tried([&] { client_->joinRoom(channel.Name(), "", false, false); });
  } else if (create) {
    tried([&] { extension("create_room", Params().putUtf("name", channel.Name())); });
  }
}

// LEAVE is dispatched at once and its success says only whether the request was sent. Leaving a
// room that is not in the map raises no event.
void CS_MultiUserServer::leave(const Channel& channel, bool) {
  if (!roomMap_ || !roomMap_->contains(channel.Name())) return;
  const bool sent = tried([&] { client_->leaveRoom(channel.Name()); });
  dispatch(ChatEvent::LEAVE, sent, {{"channel", channel}});
}

// Line breaks are removed before the blank test, so a text of only spaces and breaks comes out
// empty and say drops it. Otherwise "a:b" becomes "a&#58;b", which the receiving panel decodes
// again.
std::string CS_MultiUserServer::escape(const std::string& text) {
  std::string out = text;
  // The ampersand first, so the entities the later steps write stay whole.
  replaceAll(out, "&", "&amp;");
  replaceAll(out, "<", "&lt;");
  replaceAll(out, ">", "&gt;");
  std::erase(out, '\n');
  std::erase(out, '\r');
  if (onlySpace(out)) return "";
  replaceAll(out, ":", "&#58;");
  replaceAll(out, "'", "&#39;");
  return out;
}

// A private line needs a recipient the client knows by name, since the library addresses it by id;
// an unknown one is reported through error. A public line to a room missing from the map is
// dropped without an event.
void CS_MultiUserServer::say(const Channel& channel, const std::string& text) {
  const std::string line = escape(text);
  if (line.empty()) return;
  if (channel.Type() == Channel::PRIVATE) {
    const auto recipient = client_->userByName(channel.Name());
    if (!recipient) {
      error("say", "no user found: '" + channel.Name() + "'");
      return;
    }
    Params params;
    params.putUtf("sender", localName()).putUtf("receiver", channel.Name());
    tried([&] { client_->sendPrivateMessage(line, recipient->id, params); });
    return;
  }
  if (roomMap_ && roomMap_->contains(channel.Name()))
    tried([&] { client_->sendPublicMessage(line, channel.Name()); });
}

// Nothing is asked of the server: list and members both answer at once with success and an empty
// list.
void CS_MultiUserServer::list(const std::string*) {
  dispatch(ChatEvent::LIST, true, {{"list", std::vector<chat::Room>{}}});
}

void CS_MultiUserServer::members(const Channel&) {
  dispatch(ChatEvent::MEMBERS, true, {{"members", std::vector<chat::User>{}}});
}

// Failed sends throw through here, so each caller decides whether to drop, log or pass on the
// error.
void CS_MultiUserServer::extension(const std::string& command, Params params) {
  Params request;
  request.putUtf("command", command);
  request.merge(params);
  client_->sendExtensionRequest(EXTENSION, request);
}

void CS_MultiUserServer::ignore(const std::string& target, const std::string& displayName) {
  extension("ignore", Params().putUtf("action", "add").putUtf("target", target).putUtf("displayname", displayName));
}

void CS_MultiUserServer::unignore(const std::string& target) {
  extension("ignore", Params().putUtf("action", "remove").putUtf("target", target));
}

void CS_MultiUserServer::showIgnore() { extension("ignore", Params().putUtf("action", "show")); }
void CS_MultiUserServer::getIgnore() { extension("ignore", Params().putUtf("action", "list")); }

// The text goes under "error" rather than "message", the key that listeners read when logging a
// failed event.
void CS_MultiUserServer::error(const std::string&, const std::string& text) {
  dispatch(ChatEvent::SAY, false, {{"error", text}});
}

void CS_MultiUserServer::setDisplayNameUserVar(const std::string& name) {
  client_->setUserVariables(Params().putUtf("displayName", name));
}

void CS_MultiUserServer::updateDisplayName(const Channel& channel, const std::string& userId,
                                           const std::string& displayName) {
  try {
    extension("updatename", Params()
                                .putUtf("action", "update")
                                .putUtf("roomname", channel.Name())
                                .putUtf("userid", userId)
                                .putUtf("displayname", displayName));
  } catch (const std::runtime_error& e) {
    LOGGER::Log("err", std::string("updateDisplayName() - could not send the display name request: ") + e.what());
  }
}

// Differs from updateDisplayName in its action and in the added recipient id, so a name can be
// told to one user instead of the room.
void CS_MultiUserServer::updateDisplayNameDirect(const Channel& channel, const std::string& recipientId,
                                                 const std::string& userId, const std::string& displayName) {
  try {
    extension("updatename", Params()
                                .putUtf("action", "updatedirect")
                                .putUtf("roomname", channel.Name())
                                .putUtf("userid", userId)
                                .putUtf("displayname", displayName)
                                .putUtf("recipientid", recipientId));
  } catch (const std::runtime_error& e) {
    LOGGER::Log("err",
                std::string("updateDisplayNameDirect() - could not send the display name request: ") + e.what());
  }
}

void CS_MultiUserServer::adminMessage(const std::string& text) { client_->sendAdminMessage(text); }

std::vector<std::string> CS_MultiUserServer::roomNames() const {
  std::vector<std::string> names;
  if (roomMap_)
    for (const auto& [name, room] : *roomMap_) names.push_back(name);
  return names;
}

std::size_t CS_MultiUserServer::numUsers() const { return client_->userCount(); }

// The room map must exist, which onExtension checks first.
void CS_MultiUserServer::roomAdded(const std::string& name) {
  const auto room = client_->roomByName(name);
  (*roomMap_)[name] = room.value_or(chat::Room{0, name});
  // The map now holds the room, so this second join takes the direct path instead of asking for
  // its creation again.
  if (joinChannel_ && joinChannel_->Name() == name) join(*joinChannel_);
}

void CS_MultiUserServer::onExtension(const Params& params) {
  const auto command = params.getUtf("command");
  if (!command) return;
  const bool isRoom = *command == "room_add" || *command == "room_remove" || *command == "room";
  if (isRoom) {
    if (!roomMap_) return;  // before the first login there is no room map to change
    // Room changes come in two shapes: the command itself names the change, or a "room" command
    // carries it in "action". Both are reduced to one action, so "room" with "add" acts like
    // "room_add".
    const std::string action = *command == "room" ? params.getUtf("action").value_or("") : *command;
    const std::string name = params.getUtf("response").value_or("");
    if (action == "room_add" || action == "add") {
      roomAdded(name);
    } else if (action == "room_remove" || action == "remove") {
      roomMap_->erase(name);
    }
  } else if (*command == "ignore") {
    onIgnore(params);
  } else if (*command == "ignoreerror") {
    dispatch(ChatEvent::IGNOREERROR, params.getBool("success").value_or(false),
             {{"command", *command}, {"reason", params.getUtf("reason").value_or("")}});
  } else if (*command == "updatename") {
    onUpdateName(params);
  }
}

// "show" answers with objects of target and display name; other actions answer with plain names.
// Elements of another shape are skipped. Without a response, "show" still yields an empty list,
// while other actions leave the value empty, so a listener can tell no list from an empty one.
void CS_MultiUserServer::onIgnore(const Params& params) {
  const std::string action = params.getUtf("action").value_or("");
  const auto response = params.getArray("response");
  value::Json list = value::Json::array();
  std::any ignoreList;
  if (action == "show") {
    for (const auto& element : response.value_or(std::vector<chat::wire::Json>{}))
      if (auto entry = chat::wire::objectOf(element))
        list.push_back({{"target", entry->getUtf("target").value_or("")},
                        {"displayname", entry->getUtf("displayname").value_or("")}});
    ignoreList = list;
  } else if (response) {
    for (const auto& element : *response)
      if (auto name = chat::wire::utfOf(element)) list.push_back(*name);
    ignoreList = list;
  }
  ChatEvent::KeyMap keys{{"command", std::string("ignore")}, {"action", action}, {"ignore_list", ignoreList}};
  if (action == "add" || action == "remove") {
    keys["target"] = params.getUtf("target").value_or("");
    if (auto name = params.getUtf("displayname")) keys["displayname"] = *name;
  }
  dispatch(ChatEvent::IGNORE, params.getBool("success").value_or(false), std::move(keys));
}

void CS_MultiUserServer::onUpdateName(const Params& params) {
  const std::string action = params.getUtf("action").value_or("");
  if (action != "update" && action != "updatedirect") {
    LOGGER::Log("err", "updateName() - unknown action: " + action);
    return;
  }
  dispatch(ChatEvent::UPDATE_NAME, params.getBool("success").value_or(false),
           {{"userid", params.getUtf("userid").value_or("")},
            {"displayname", params.getUtf("displayname").value_or("")}});
}

void CS_MultiUserServer::startKeepAlive() {
  // A repeated login would otherwise leave two keep-alive timers running.
  keepAlive_.destroy();
  keepAlive_ = timers_.every(KEEPALIVE_MS, [this] { keepAliveTick(); });
}

// While connected this only sends the keep-alive. When the connection is gone but the session was
// logged in, it tries to reconnect, and a refusal ends the session and the timer. With a tick each
// 120 seconds and a welcome wait of 30, an attempt begun here is normally settled before the next
// tick.
void CS_MultiUserServer::keepAliveTick() {
  tried([&] { extension("keepalive", Params()); });
  // A reconnection still opening is waited for (its welcome wait ends it), not taken as refused.
  if (!client_->isConnected() && loggedIn_ && !client_->opening() && !connect()) {
    loggedIn_ = false;
    keepAlive_.stop();
  }
  // Also covers a login error or logout since the last tick.
  if (!loggedIn_) keepAlive_.stop();
}

}  // namespace qf
