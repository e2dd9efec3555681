// The chat connection belongs to the game, not to the yard: a yard load in between drops none
// of its events.
#include "chat/ChatNet.hpp"
#include "chat/chat_fixture.hpp"
#include "support/wait_limit.hpp"
#include "yard/yard_server_fixture.hpp"

namespace qf::test {
namespace {

class ChatAcrossYardLoadTest : public YardServerTest {
 protected:
  // The game's own chat network and the hub's timers, as the running client has them.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto until = qf::test::waitLimit(std::chrono::seconds(5));
    while (!done() && std::chrono::steady_clock::now() < until) {
      ChatNet::streams().pollFor(std::chrono::milliseconds(5));
      GameContext::current().http().poll();
    }
    return done();
  }
  DevServer chatServer{chatServerOptions()};
};

TEST_F(ChatAcrossYardLoadTest, EventsKeepArrivingThroughALoad) {
  GameContext::current().settings().extra = {{"chatSalt", kChatSalt}, {"chatModulus", kChatModulus}};
  const int chatPort =
      static_cast<int>(chatServer.control("chat", {{"action", "state"}})["port"].get<std::int64_t>());
  const ChatPlayer wren = chatPlayer(chatServer, "Wren");
  const std::string name = wren.name;
  // The game's defaults: its settings' hosts, its streams, the hub's timers.
  CS_MultiUserServer chat("127.0.0.1", chatPort);
  ChatRecorder rec;
  rec.listen(chat);
  ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) == 1; }));
  AS_Login auth(UserRecord("Wren W.", name), wren.key);
  ASSERT_TRUE(auth.authenticate());
  chat.login(auth);
  ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::LOGIN) == 1; }));
  ASSERT_TRUE(rec.last(ChatEvent::LOGIN).Success());

  auto inject = [&](const std::string& line) {
    chatServer.control("chat", {{"action", "inject"}, {"kind", "admin"}, {"user", name}, {"text", line}});
  };
  inject("before the load");
  BASE::loadObject() = value::Json::object();
  ASSERT_TRUE(BASE::LoadBase());
  inject("during the load");
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  ASSERT_TRUE(settle());
  inject("after the load");
  ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::SAY) == 3; }));
  std::vector<std::string> lines;
  for (const ChatEvent& e : rec.of(ChatEvent::SAY)) lines.push_back(textOf(e, "message"));
  EXPECT_EQ(lines, (std::vector<std::string>{"before the load", "during the load", "after the load"}));
  EXPECT_EQ(rec.count(ChatEvent::CONNECT), 1u);
  EXPECT_TRUE(chat.loggedIn());
  chat.logout();
}

}  // namespace
}  // namespace qf::test
