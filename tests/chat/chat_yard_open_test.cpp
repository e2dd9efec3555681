// The chat starts with the yard: the load reply of a server that runs the chat service names
// it and switches chat on, and the panel made by the load connects and joins once the tutorial
// is over.
#include "chat/Chat.hpp"
#include "chat/ChatNet.hpp"
#include "chat/chat_fixture.hpp"
#include "platform/net/http.hpp"
#include "player/Player.hpp"
#include "shell/LOGIN.hpp"
#include "support/wait_limit.hpp"
#include "yard/BASE.hpp"
#include "yard/yard_fixture.hpp"

namespace qf::test {
namespace {

// Signs a player in on a live DevServer whose chat flag is 2, then calls BASE::LoadBase and polls
// until the load has made the chat panel. The tests differ in the yard they load: one seeds
// tutorialstage 205 and waits for the join, the other seeds nothing and finds the chat
// disconnected. Login, player and settings are game-wide state, so SetUp fills them before a load
// begins.
class ChatYardOpenTest : public YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    owner = server.addPlayer("Wren");
    LOGIN::token() = owner.token;
    LOGIN::_playerID() = owner.id;
    LOGIN::_playerName() = "Wren";
    GLOBAL::player() = std::make_shared<Player>();
    pointGameAtServer(server);
    GameContext::current().settings().extra = {{"chatSalt", kChatSalt}, {"chatModulus", kChatModulus}};
  }
  static bool pumpUntil(const std::function<bool()>& done) {
    const auto until = qf::test::waitLimit(std::chrono::seconds(5));
    while (!done() && std::chrono::steady_clock::now() < until) {
      // The load reply comes through the hub's HTTP and the chat through its own streams, so a
      // wait for the join needs both polled.
      GameContext::current().http().poll(std::chrono::milliseconds(2));
      ChatNet::streams().pollFor(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Reads through the panel without a null check, so wait for Chat::_qfnChat() first.
  static std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const auto& l : Chat::_qfnChat()->chatBox->history()) out.push_back(l->msgData.msg);
    return out;
  }

  DevServer server{chatServerOptions({"--flag", "chat=2"})};
  DevServer::Player owner;
};

TEST_F(ChatYardOpenTest, TheLoadedYardStartsTheChatAndItJoinsTheSectorRoom) {
  server.seedYard(owner.id, 0, R"({"tutorialstage":205})");
  BASE::loadObject() = value::Json::object();
  ASSERT_TRUE(BASE::LoadBase());
  ASSERT_TRUE(pumpUntil([] { return Chat::_qfnChat() != nullptr; }));
  EXPECT_TRUE(Chat::flagsShouldChatDisplay()) << "the server's flag chat 2";
  // Read before the join, because the history compared below no longer holds this line.
  EXPECT_EQ(lines().front(), "<i>Connecting to chat</i>");
  ASSERT_TRUE(pumpUntil([] { return Chat::_qfnChat()->IsJoined(); })) << testing::PrintToString(lines());
  // The room follows from the player id: 1234 % 300 = 34 would give Sector-34.
  const std::string room = "Sector-" + std::to_string(owner.id % 300);
  EXPECT_EQ(lines(), (std::vector<std::string>{"<i>Joined channel " + room + ".</i>", "<i>Type /h for help.</i>"}));
}

TEST_F(ChatYardOpenTest, DuringTheTutorialTheLoadLeavesTheChatDisconnected) {
  BASE::loadObject() = value::Json::object();
  ASSERT_TRUE(BASE::LoadBase());
  ASSERT_TRUE(pumpUntil([] { return Chat::_qfnChat() != nullptr; }));
  EXPECT_EQ(lines(), std::vector<std::string>{"<i>Chat is currently disconnected.</i>"});
  EXPECT_FALSE(QFNChat::server());
}

}  // namespace
}  // namespace qf::test
