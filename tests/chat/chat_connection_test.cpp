// The chat connection's life: refusals, losses and their reasons, the keep-alive that
// reconnects, and frames cut or joined on the wire.
#include "chat/chat_fixture.hpp"

namespace qf::test {
namespace {

TEST_F(ChatServiceTest, RefusedConnectionsAndDisallowedHosts) {
  struct Case {
    const char* refuse;  // what the service refuses next; null: the host is not allowed
    const char* host;
    const char* reason;
  } cases[] = {
      {"connection", "127.0.0.1", "connection failed"},
      {"config", "127.0.0.1", "config load failure"},
      {nullptr, "localhost", "connection failed"},
  };
  for (const Case& c : cases) {
    // The refusal has to be set before open(), since the client starts connecting as soon as it is
    // made.
    if (c.refuse) chatControl({{"action", "refuse"}, {"what", c.refuse}});
    open(c.host);
    ChatRecorder& rec = *recorders.back();
    ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) > 0; })) << c.reason;
    const ChatEvent e = rec.last(ChatEvent::CONNECT);
    EXPECT_FALSE(e.Success()) << c.reason;
    EXPECT_EQ(textOf(e, "reason"), c.reason);
  }
  // The disallowed host never got as far as the service, and the game's log says so.
  EXPECT_TRUE(logged("localhost:" + std::to_string(chatPort) + " is not an allowed server"));
  EXPECT_EQ(chatControl({{"action", "state"}})["connections"], 0);
}

// Each round needs three CONNECT events: the success before the login, the loss with its reason,
// and the success brought by the keep-alive.
TEST_F(ChatServiceTest, LostConnectionsSayWhyAndTheKeepAliveReconnects) {
  struct Case {
    const char* drop;  // the service's reason, or "idle" through its time-out
    // What the client makes of the service's word. A word it does not know comes through behind
    // "unknown: ", as 7 does.
    const char* reason;
  } cases[] = {{"kick", "kicked"}, {"ban", "banned"}, {"idle", "idle timeout"}, {"7", "unknown: 7"}};
  for (const Case& c : cases) {
    std::string name;
    CS_MultiUserServer& chat = loggedIn(&name);
    ChatRecorder& rec = *recorders.back();
    // The time-out is set only once the login is through and goes back to 0 after the loss, or the
    // reconnected client could sit idle and be dropped as well.
    if (std::string(c.drop) == "idle") {
      chatControl({{"action", "set"}, {"idle", "300"}});
    } else {
      chatControl({{"action", "drop"}, {"user", name}, {"reason", c.drop}});
    }
    ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) > 1; })) << c.reason;
    chatControl({{"action", "set"}, {"idle", "0"}});
    const ChatEvent lost = rec.last(ChatEvent::CONNECT);
    EXPECT_FALSE(lost.Success()) << c.reason;
    EXPECT_EQ(textOf(lost, "reason"), c.reason);
    EXPECT_TRUE(chat.loggedIn()) << "a lost connection keeps the flag, so the keep-alive reconnects";

    // The fake clock has stood still since the login, so the tick falls due at exactly
    // KEEPALIVE_MS. One millisecond short of it nothing may happen, and the short pump gives a
    // premature reconnection time to show.
    pass(CS_MultiUserServer::KEEPALIVE_MS - 1);
    pumpFor(50);
    EXPECT_EQ(rec.count(ChatEvent::CONNECT), 2u) << c.reason << ": not before 120 s";
    pass(1);
    ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) > 2; })) << c.reason;
    EXPECT_TRUE(rec.last(ChatEvent::CONNECT).Success()) << c.reason;
    // All clients share `timers` and live until TearDown, so a client left logged in would tick
    // again in the next round.
    chat.logout();
  }
}

TEST_F(ChatServiceTest, KeepAliveTicksWhileLoggedInAndNotAfterLogout) {
  CS_MultiUserServer& chat = loggedIn();
  auto keepAlives = [&] {
    std::size_t n = 0;
    for (const auto& f : framesOfKind("ext"))
      if (f["params"]["command"]["v"] == "keepalive") ++n;
    return n;
  };
  pass(CS_MultiUserServer::KEEPALIVE_MS);
  ASSERT_TRUE(pumpUntil([&] { return keepAlives() == 1; }));
  pass(CS_MultiUserServer::KEEPALIVE_MS);
  ASSERT_TRUE(pumpUntil([&] { return keepAlives() == 2; }));

  // Logging out raises a failed CONNECT of its own, which is why the count goes to 2 and must stay
  // there.
  chat.logout();
  ASSERT_TRUE(pumpUntil([&] { return events().count(ChatEvent::CONNECT) > 1; }));
  EXPECT_EQ(textOf(events().last(ChatEvent::CONNECT), "reason"), "client disconnect");
  EXPECT_FALSE(chat.loggedIn());
  // Separate passes poll the timers after each period, giving a leftover one three chances to
  // fire.
  for (int i = 0; i < 3; ++i) pass(CS_MultiUserServer::KEEPALIVE_MS);
  pumpFor(150);
  EXPECT_EQ(keepAlives(), 2u);
  EXPECT_EQ(events().count(ChatEvent::CONNECT), 2u) << "no reconnection after logout";
  EXPECT_EQ(timers.size(), 0u);
}

TEST_F(ChatServiceTest, FramesSplitOrSharedOnTheWireArriveWhole) {
  std::string name;
  loggedIn(&name);
  // The split frame's second half comes a moment after its first; the pair follows it whole.
  chatControl({{"action", "inject"}, {"kind", "split"}, {"user", name}, {"text", "half and half"}});
  // Waiting for the first line before the pair is injected keeps the order of the three certain;
  // the pair then takes the count from 1 to 3.
  ASSERT_TRUE(pumpUntil([&] { return events().count(ChatEvent::SAY) == 1; }));
  chatControl({{"action", "inject"}, {"kind", "pair"}, {"user", name}, {"text", "twin"}});
  ASSERT_TRUE(pumpUntil([&] { return events().count(ChatEvent::SAY) == 3; }));
  std::vector<std::string> lines;
  for (const ChatEvent& e : events().of(ChatEvent::SAY)) lines.push_back(textOf(e, "message"));
  EXPECT_EQ(lines, (std::vector<std::string>{"half and half", "twin 1", "twin 2"}));
  EXPECT_EQ(events().count(ChatEvent::CONNECT), 1u);
}

TEST_F(ChatServiceTest, OversizeOrMalformedFramesCloseAndTheKeepAliveReconnects) {
  // The ids fail in different ways: 18446744073709551615 fits 64 bits only unsigned, the signed
  // limit being 9223372036854775807; -1e19 lies below the signed range; 2.5 is no whole number;
  // "7" is text.
  struct Case {
    const char* kind;
    const char* frame;  // for "frame": what the service sends
  } cases[] = {
      {"oversize", ""},
      {"malformed", ""},
      // Numbers no 64-bit id holds, or no whole number at all.
      {"frame", R"({"k":"user_enter","room":"World","user":{"id":1e300,"name":"Huge"}})"},
      {"frame", R"({"k":"user_enter","room":"World","user":{"id":-1e19,"name":"Deep"}})"},
      {"frame", R"({"k":"user_enter","room":"World","user":{"id":18446744073709551615,"name":"Wide"}})"},
      {"frame", R"({"k":"room_added","room":{"id":2.5,"name":"Half"}})"},
      {"frame", R"({"k":"room_added","room":{"id":"7","name":"Text"}})"},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.kind) + " " + c.frame;
    std::string name;
    CS_MultiUserServer& chat = loggedIn(&name);
    ChatRecorder& rec = *recorders.back();
    // Emptied before the injection, so that the "chat: " line looked for below cannot be one left
    // from the login or an earlier case.
    logLines.clear();
    chatControl({{"action", "inject"}, {"kind", c.kind}, {"user", name}, {"frame", c.frame}});
    ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) > 1; })) << label;
    EXPECT_FALSE(rec.last(ChatEvent::CONNECT).Success()) << label;
    EXPECT_TRUE(logged("chat: ")) << label;
    // The fault reached the controller as a diagnostic line too.
    EXPECT_EQ(textOf(rec.last(ChatEvent::SAY), "user"), "Logger") << label;
    EXPECT_EQ(rec.count(ChatEvent::USER_ENTER), 0u) << label;
    pass(CS_MultiUserServer::KEEPALIVE_MS);
    ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) > 2; })) << label;
    EXPECT_TRUE(rec.last(ChatEvent::CONNECT).Success()) << label;
    chat.logout();
  }
}

TEST_F(ChatServiceTest, AReconnectionNeverWelcomedIsGivenUpAndTheNextTickTriesAgain) {
  std::string name;
  CS_MultiUserServer& chat = loggedIn(&name);
  ChatRecorder& rec = events();
  auto connections = [&] { return chatControl({{"action", "state"}})["connections"].get<std::int64_t>(); };
  chatControl({{"action", "refuse"}, {"what", "welcome"}});
  chatControl({{"action", "drop"}, {"user", name}, {"reason", "kick"}});
  // Both ends have to be through with the old connection; a count of 1 further down can then only
  // be the new one.
  ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) == 2 && connections() == 0; }));

  // The tick reconnects; the service takes the connection and says nothing.
  pass(CS_MultiUserServer::KEEPALIVE_MS);
  ASSERT_TRUE(pumpUntil([&] { return connections() == 1; }));
  // The wait for a welcome starts at the tick that reconnected, so its limit can be checked to the
  // millisecond.
  pass(CS_MultiUserServer::WELCOME_MS - 1);
  pumpFor(50);
  EXPECT_EQ(rec.count(ChatEvent::CONNECT), 2u) << "still waiting for the welcome";
  pass(1);
  ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) == 3; })) << "the wait for a welcome ends";
  EXPECT_FALSE(rec.last(ChatEvent::CONNECT).Success());
  EXPECT_EQ(textOf(rec.last(ChatEvent::CONNECT), "reason"), "connection failed");
  ASSERT_TRUE(pumpUntil([&] { return connections() == 0; })) << "the silent connection is closed";
  EXPECT_TRUE(chat.loggedIn()) << "the keep-alive goes on";

  // The next tick tries again, and this time the service welcomes it.
  pass(CS_MultiUserServer::KEEPALIVE_MS - CS_MultiUserServer::WELCOME_MS);
  // WELCOME_MS of the period went by in the wait, so the remainder completes one full KEEPALIVE_MS
  // since the last tick: the failed try does not restart the interval.
  ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) == 4; }));
  EXPECT_TRUE(rec.last(ChatEvent::CONNECT).Success());
  chat.logout();
}

}  // namespace
}  // namespace qf::test
