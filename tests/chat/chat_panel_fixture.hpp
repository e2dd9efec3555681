/*
 * Runs the chat panel and any number of raw library clients against one development server. A test
 * usually starts with joinOwnRoom(), which posts the yard load, hands the reply to the chat
 * bootstrap and pumps until the panel is in its room. The panel's sockets and the raw clients'
 * sockets belong to two separate stream contexts, and the pump helpers poll both in turn, since
 * neither side moves unless it is polled. There are two kinds of time: network waits run on the
 * real steady clock, while game timers see the fake clock, which moves only when a test advances
 * it.
 */
#pragma once
// The chat panel against the devserver's chat service (flag "chat" 2): the player's yard load
// reply hands the panel its server; other players are raw clients of the chat library, so
// they can send what the game's own client never would. The hub runs on a fake clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "chat/Chat.hpp"
#include "chat/ChatNet.hpp"
#include "chat/MultiUserClient.hpp"
#include "chat/chat_fixture.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGIN.hpp"
#include "support/wait_limit.hpp"
#include "yard/BASE.hpp"

namespace qf::test {

// Another player on the chat library itself, logged in and in one room.
struct RawPlayer {
  RawPlayer(net::StreamContext& streams, std::string id)
      : client(streams, {.allowedHosts = {"127.0.0.1"}}), name(std::move(id)) {
    // The callbacks capture this, so a RawPlayer must stay at its address; the fixture therefore
    // holds each one through a unique_ptr.
    auto& on = client.events();
    on.connection = [this](bool ok) { connected = ok; };
    on.login = [this] { loggedIn = true; };
    on.roomJoin = [this](const chat::Room&) { joined = true; };
  }
  void say(const std::string& room, const std::string& text) { client.sendPublicMessage(text, room); }
  // The display name travels as an extension request of its own, apart from login and join, so a
  // player can be in a room before having one.
  void publishName(const std::string& room, const std::string& display) {
    client.sendExtensionRequest("quillfen", chat::wire::Params()
                                                .putUtf("command", "updatename")
                                                .putUtf("action", "update")
                                                .putUtf("roomname", room)
                                                .putUtf("userid", name)
                                                .putUtf("displayname", display));
  }
  chat::MultiUserClient client;
  std::string name;
  bool connected = false, loggedIn = false, joined = false;
};

class ChatPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startChatGame(server, clock, logLines);
    GLOBAL::_layerTop() = std::make_shared<Sprite>();  // the ignore box's
    const auto player = server.addPlayer("Wren");
    LOGIN::token() = player.token;
    LOGIN::_playerID() = player.id;
    LOGIN::_playerName() = "Wren";
    LOGIN::_playerLastName() = "smith";
    // With the tutorial at its end stage the load reply makes the panel connect; before that it
    // would only report that chat is disconnected.
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    // Has to agree with the room the panel picks by itself: the id modulo 300, so player 1234 gets
    // Sector-34.
    room = "Sector-" + std::to_string(player.id % 300);
  }
  void TearDown() override {
    // The raw clients go while the streams they were built on still exist, and the log sinks are
    // dropped before the vector they write to is destroyed.
    raws.clear();
    LOGGER::localSinks() = {};
    GameContext::reset();
  }

  // The yard's load reply from the server, as the yard's load hands it on.
  void loadYard() {
    RawReply r = rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                         {{"Authorization", "Bearer " + LOGIN::token()},
                          {"Content-Type", "application/x-www-form-urlencoded"}});
    ASSERT_EQ(r.status, 200) << r.body;
    const value::Json reply = JSON::decode(r.body);
    // The flags have to be in place before the chat step, whose gates read them from here and not
    // from the reply.
    GLOBAL::_flags() = reply["flags"];
    Chat::loadReply(reply);
  }
  QFNChat& panel() { return *Chat::_qfnChat(); }
  // Gives the stored markup of each line, or an empty list while there is no panel; shownText()
  // gives the rendered text and needs a panel.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    if (Chat::_qfnChat())
      for (const auto& l : panel().chatBox->history()) out.push_back(l->msgData.msg);
    return out;
  }
  std::string shownText() { return panel().chatBox->output()->text(); }
  bool hasLine(const std::string& line) {
    const auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

  // The condition is tested before the first poll, so one that already holds returns at once, and
  // again after the time limit, so the result is its final state.
  bool pumpUntil(const std::function<bool()>& done, int seconds = 5) {
    const auto until = qf::test::waitLimit(std::chrono::seconds(seconds));
    while (!done() && std::chrono::steady_clock::now() < until) {
      ChatNet::streams().pollFor(std::chrono::milliseconds(2));
      streams.pollFor(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Uses up the whole time in every case, which suits checks that something does not arrive.
  void pumpFor(int ms) {
    const auto until = qf::test::waitLimit(std::chrono::milliseconds(ms));
    while (std::chrono::steady_clock::now() < until) {
      ChatNet::streams().pollFor(std::chrono::milliseconds(2));
      streams.pollFor(std::chrono::milliseconds(2));
    }
  }
  // Polls the timers once, however long the span.
  void pass(std::int64_t ms) {
    clock.advance(ms);
    GLOBAL::timers().poll();
  }
  value::Json chatControl(const FormPairs& fields) { return server.control("chat", fields); }
  int chatPort() { return static_cast<int>(chatControl({{"action", "state"}})["port"].get<std::int64_t>()); }

  // A new player in the room, through the library, with no display name yet.
  RawPlayer& rawPlayerIn(const std::string& roomName) {
    const ChatPlayer bo = chatPlayer(server, "Bo");
    raws.push_back(std::make_unique<RawPlayer>(streams, bo.name));
    RawPlayer& p = *raws.back();
    // Connect, login and join each wait for their own callback, because each step needs the one
    // before it to be complete.
    p.client.connect("127.0.0.1", chatPort());
    EXPECT_TRUE(pumpUntil([&] { return p.connected; }));
    AS_Login auth(UserRecord("Bo", p.name), bo.secret(), [] { return 0.25; });
    // Must come before Password() and Params() are dereferenced for the login below.
    EXPECT_TRUE(auth.authenticate());
    p.client.login(p.name, *auth.Password(), "Quillfen", *auth.Params());
    EXPECT_TRUE(pumpUntil([&] { return p.loggedIn; }));
    p.client.joinRoom(roomName, "", false, false);
    EXPECT_TRUE(pumpUntil([&] { return p.joined; }));
    return p;
  }
  bool logged(const std::string& part) const {
    for (const auto& l : logLines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // A failed ASSERT leaves only the helper it stands in, not the calling test.
  void joinOwnRoom() {
    loadYard();
    ASSERT_TRUE(Chat::_qfnChat());
    ASSERT_TRUE(pumpUntil([&] { return panel().IsJoined(); })) << testing::PrintToString(lines());
  }

  // Members are destroyed in reverse order, so the raw clients go before the streams and the
  // server goes last. Flag value 2 is the one that lets chat both exist and be shown.
  DevServer server{chatServerOptions({"--flag", "chat=2"})};
  FakeClock clock{1000};
  net::StreamContext streams;
  std::vector<std::unique_ptr<RawPlayer>> raws;
  std::vector<std::string> logLines;
  std::string room;
};

}  // namespace qf::test
