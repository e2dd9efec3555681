#pragma once
// A chat client against the devserver's chat service: the service's salt and modulus in the
// game's settings, the client's streams polled here, its timers on a fake clock, every chat
// event recorded, and the diagnostic lines the game wrote.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat/AS_Login.hpp"
#include "chat/CS_MultiUserServer.hpp"
#include "chat/ChatEvent.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/timers.hpp"
#include "platform/net/stream.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGGER.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"

namespace qf::test {

inline constexpr const char* kChatSalt = "5f2b9c0e7a1d4c3b8e6f0a9d2c7b4e1f";
inline constexpr std::int64_t kChatModulus = 7919;

// The devserver with its chat service; `flags` are further options (such as "--flag", "chat=2").
inline DevServer::Options chatServerOptions(std::vector<std::string> flags = {}) {
  DevServer::Options o{.extraArgs = {"--chat-port", "0", "--chat-salt", kChatSalt, "--chat-modulus",
                                     std::to_string(kChatModulus)}};
  o.extraArgs.insert(o.extraArgs.end(), flags.begin(), flags.end());
  return o;
}

// A fresh game against the server: the hub on the fake clock, the service's salt and modulus
// in the settings, and the diagnostic lines kept in `logLines`.
inline void startChatGame(const DevServer& server, FakeClock& clock, std::vector<std::string>& logLines) {
  GameContext::reset();
  GLOBAL::setClock(std::shared_ptr<Clock>(&clock, [](Clock*) {}));
  pointGameAtServer(server);
  GameContext::current().settings().extra = {{"chatSalt", kChatSalt}, {"chatModulus", kChatModulus}};
  LOGGER::localSinks().file = [&logLines](const std::string& line) { logLines.push_back(line); };
}

// A new player of the server and its chat login key, which the player's own yard load hands it
// (the chat takes a login only with a digest salted with it).
struct ChatPlayer {
  std::string name;  // the chat user name: the player id
  std::string key;
  ChatSecret secret() const { return ChatSecret{std::string(kChatSalt) + key, kChatModulus}; }
};
inline ChatPlayer chatPlayer(DevServer& server, const std::string& name) {
  const DevServer::Player p = server.addPlayer(name);
  const RawReply load = rawHttp(server.port(), "POST", "/base/load", "", {{"Authorization", "Bearer " + p.token}});
  const qf::json::Json reply = qf::json::decode(load.body);
  EXPECT_TRUE(reply.contains("chatkey")) << load.body;
  return ChatPlayer{std::to_string(p.id), reply.value("chatkey", std::string())};
}

// Every chat event a client raised, in order.
class ChatRecorder {
 public:
  void listen(EventDispatcher& chat) {
    for (const char* type : {ChatEvent::CONNECT, ChatEvent::LOGIN, ChatEvent::JOIN, ChatEvent::LEAVE, ChatEvent::SAY,
                             ChatEvent::LIST, ChatEvent::MEMBERS, ChatEvent::IGNORE, ChatEvent::IGNOREERROR,
                             ChatEvent::UPDATE_NAME, ChatEvent::USER_ENTER, ChatEvent::USER_EXIT})
      chat.on<ChatEvent>(type, [this](ChatEvent& e) { events.push_back(e); });
  }
  std::vector<ChatEvent> of(const std::string& type) const {
    std::vector<ChatEvent> out;
    for (const ChatEvent& e : events)
      if (e.type() == type) out.push_back(e);
    return out;
  }
  std::size_t count(const std::string& type) const { return of(type).size(); }
  // The newest event of the type; a failed one with no keys when there is none.
  ChatEvent last(const std::string& type) const {
    auto all = of(type);
    return all.empty() ? ChatEvent(type, false) : all.back();
  }
  std::vector<ChatEvent> events;
};

inline std::string textOf(const ChatEvent& e, const std::string& key) { return e.text(key).value_or("<none>"); }
inline Channel channelOf(const ChatEvent& e) {
  const auto* c = std::any_cast<Channel>(&e.Get("channel"));
  return c ? *c : Channel("<none>", "<none>");
}

class ChatServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startChatGame(server, clock, logLines);
    chatPort = static_cast<int>(chatControl({{"action", "state"}})["port"].get<std::int64_t>());
  }
  void TearDown() override {
    clients.clear();
    LOGGER::localSinks() = {};
    GameContext::reset();
  }

  qf::json::Json chatControl(const FormPairs& fields) { return server.control("chat", fields); }
  // The frames the service received, each {session, user, frame}.
  qf::json::Json frames() { return chatControl({{"action", "frames"}}); }
  std::vector<qf::json::Json> framesOfKind(const std::string& kind) {
    std::vector<qf::json::Json> out;
    for (const auto& f : frames())
      if (f["frame"]["k"] == kind) out.push_back(f["frame"]);
    return out;
  }

  // A client of the service, connecting, its events recorded in `recorders` at the same index.
  CS_MultiUserServer& open(const std::string& host = "127.0.0.1") {
    recorders.push_back(std::make_unique<ChatRecorder>());
    clients.push_back(std::make_unique<CS_MultiUserServer>(
        host, chatPort, CS_MultiUserServer::ZONE, streams, net::StreamSettings{.allowedHosts = {"127.0.0.1"}}, timers));
    recorders.back()->listen(*clients.back());
    return *clients.back();
  }
  ChatRecorder& events(std::size_t client = 0) { return *recorders.at(client); }

  // Polls the chat's network until `done` holds, at most 5 seconds of real time.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto until = qf::test::waitLimit(std::chrono::seconds(5));
    while (!done() && std::chrono::steady_clock::now() < until) streams.pollFor(std::chrono::milliseconds(5));
    return done();
  }
  // Polls for a while, for checks that something does not come.
  void pumpFor(int ms) {
    const auto until = qf::test::waitLimit(std::chrono::milliseconds(ms));
    while (std::chrono::steady_clock::now() < until) streams.pollFor(std::chrono::milliseconds(5));
  }
  // The fake clock's time on, and the timers that came due.
  void pass(std::int64_t ms) {
    clock.advance(ms);
    timers.poll();
  }

  // A login whose random draw gives the number n.
  static AS_Login loginFor(const ChatPlayer& player, std::int64_t n = 1234567) {
    const double draw = (static_cast<double>(n) + 0.5) / 9'999'999.0;
    return AS_Login(UserRecord("Wren W.", player.name), player.secret(), [draw] { return draw; });
  }
  // A new player of the server, connected and logged in through a fresh client.
  CS_MultiUserServer& loggedIn(std::string* name = nullptr, ChatPlayer* made = nullptr) {
    const ChatPlayer player = chatPlayer(server, "Chatter" + std::to_string(clients.size()));
    if (name) *name = player.name;
    if (made) *made = player;
    CS_MultiUserServer& chat = open();
    ChatRecorder& rec = *recorders.back();
    EXPECT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) > 0; }));
    EXPECT_TRUE(rec.last(ChatEvent::CONNECT).Success());
    AS_Login auth = loginFor(player);
    EXPECT_TRUE(auth.authenticate());
    chat.login(auth);
    EXPECT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::LOGIN) > 0; }));
    EXPECT_TRUE(rec.last(ChatEvent::LOGIN).Success());
    return chat;
  }
  // Joins a room (made when the service lacks it) and waits for the answer.
  void joinRoom(CS_MultiUserServer& chat, std::size_t client, const std::string& room) {
    const std::size_t before = events(client).count(ChatEvent::JOIN);
    chat.join(Channel(room, Channel::SYSTEM));
    ASSERT_TRUE(pumpUntil([&] { return events(client).count(ChatEvent::JOIN) > before; }));
    ASSERT_TRUE(events(client).last(ChatEvent::JOIN).Success());
  }
  bool logged(const std::string& part) const {
    for (const auto& l : logLines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  DevServer server{chatServerOptions()};
  int chatPort = 0;
  FakeClock clock{1000};
  Timers timers{clock};
  net::StreamContext streams;
  std::vector<std::unique_ptr<ChatRecorder>> recorders;
  std::vector<std::unique_ptr<CS_MultiUserServer>> clients;
  std::vector<std::string> logLines;
};

}  // namespace qf::test
