// The game thread's TCP streams: which servers they may reach, and a real loopback exchange
// whose callbacks run inside the frame's poll and its guard.
#include "platform/net/stream.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/core/guard.hpp"
#include "support/loopback_peer.hpp"
#include "support/wait_limit.hpp"

namespace qf::net {
namespace {

// Checks the allow list by itself, then drives TcpStream against real loopback sockets. A stream
// reports through callbacks that run while its StreamContext is polled, so the tests poll in
// bounded loops until an expected callback has set a local variable. Those variables are declared
// before the stream, so they outlive the callbacks that refer to them. The last test puts the same
// polling inside a MainLoop to measure how many bytes a frame takes.
TEST(StreamAllowedTest, HostsWithOrWithoutTheirPort) {
  // An entry without a port admits the host on ports from 1 to 65535, so port 1 passes while 0 and
  // 70000 fail. With a port, 9933 passes and 9934 does not. Case is ignored, and the colons of
  // "::1" are not taken for a port.
  const std::vector<std::string> allowed = {"127.0.0.1", "Chat.Example.org:9933", "::1"};
  struct Case {
    const char* host;
    int port;
    bool ok;
  } cases[] = {
      {"127.0.0.1", 9933, true},         {"127.0.0.1", 1, true},
      {"chat.example.org", 9933, true},  {"chat.example.org", 9934, false},
      {"example.org", 9933, false},      {"::1", 9933, true},
      {"127.0.0.2", 9933, false},        {"", 9933, false},
      {"127.0.0.1", 0, false},           {"127.0.0.1", 70000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(streamAllowed(c.host, c.port, allowed), c.ok) << c.host << ":" << c.port;
}

using Listener = qf::test::LoopbackListener;

TEST(TcpStreamTest, ExchangesBytesAndReportsTheFarSidesClose) {
  Listener server;
  StreamContext context;
  bool connected = false;
  std::string got, closedWhy;
  TcpStream stream(context, {.allowedHosts = {"127.0.0.1"}},
                   {.onConnect = [&](bool ok, const std::string&) { connected = ok; },
                    .onData = [&](std::string_view b) { got += b; },
                    .onClosed = [&](const std::string& why) { closedWhy = why; }});
  std::string why;
  EXPECT_FALSE(stream.connect("localhost", server.port, &why)) << "not on the list";
  EXPECT_NE(why.find("not an allowed server"), std::string::npos);
  ASSERT_TRUE(stream.connect("127.0.0.1", server.port));
  EXPECT_FALSE(stream.connect("127.0.0.1", server.port)) << "already opening";
  for (int i = 0; i < 500 && !connected; ++i) context.pollFor(std::chrono::milliseconds(5));
  ASSERT_TRUE(connected);
  server.peer = ::accept(server.fd, nullptr, nullptr);
  ASSERT_TRUE(stream.write("ping"));
  char buf[8] = {};
  // No poll comes between the write and this read, which waits for data, so the bytes must leave
  // without another frame.
  ASSERT_EQ(::read(server.peer, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "ping");
  ASSERT_EQ(::write(server.peer, "pong", 4), 4);
  ::close(server.peer);
  // Once closed, the descriptor number may be given to another file, so the listener must not go
  // on holding it.
  server.peer = -1;
  // Up to 500 polls of 5 ms, about 2.5 s. The loop ends on a non-empty reason, and "pong" must
  // have been delivered by then although the close followed it at once.
  for (int i = 0; i < 500 && closedWhy.empty(); ++i) context.pollFor(std::chrono::milliseconds(5));
  EXPECT_EQ(got, "pong");
  EXPECT_FALSE(closedWhy.empty());
  EXPECT_FALSE(stream.connected());
  EXPECT_FALSE(stream.write("late"));
}

TEST(TcpStreamTest, AThrowingCallbackGoesToTheGuardAndCloseSilencesTheRest) {
  Listener server;
  StreamContext context;
  Guard guard;
  std::string reported;
  guard.setSink([&](const std::string& m) { reported = m; });
  int connects = 0;
  TcpStream stream(context, {.allowedHosts = {"127.0.0.1"}},
                   {.onConnect =
                        [&](bool, const std::string&) {
                          ++connects;
                          throw std::runtime_error("listener fault");
                        },
                    .onData = {},
                    .onClosed = {}});
  ASSERT_TRUE(stream.connect("127.0.0.1", server.port));
  for (int i = 0; i < 500 && connects == 0; ++i) context.pollFor(std::chrono::milliseconds(5), &guard);
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(reported, "listener fault");

  // A closed attempt reports nothing afterwards.
  Listener other;
  // The first connection is still open here; closing it lets the same stream object connect again.
  stream.close();
  ASSERT_TRUE(stream.connect("127.0.0.1", other.port));
  stream.close();
  // About 100 ms of polling gives a late connect report time to appear; the count staying at one
  // shows that close withdrew it.
  for (int i = 0; i < 20; ++i) context.pollFor(std::chrono::milliseconds(5), &guard);
  EXPECT_EQ(connects, 1);
}

// A server that never stops sending: the frames go on at one share of bytes each, and every
// byte arrives, in order, only later.
TEST(TcpStreamTest, AFloodGetsOneShareOfEachFrameAndLosesNothing) {
  Listener server;
  StreamContext context;
  const std::size_t share = context.share().bytes;
  const std::size_t total = 160 * share;
  std::string got;
  bool connected = false;
  TcpStream stream(context, {.allowedHosts = {"127.0.0.1"}},
                   {.onConnect = [&](bool ok, const std::string&) { connected = ok; },
                    .onData = [&](std::string_view b) { got += b; },
                    .onClosed = {}});
  ASSERT_TRUE(stream.connect("127.0.0.1", server.port));
  const auto connectBy = qf::test::waitLimit(std::chrono::seconds(5));
  while (!connected && std::chrono::steady_clock::now() < connectBy)
    context.pollFor(std::chrono::milliseconds(5));
  ASSERT_TRUE(connected);
  ASSERT_TRUE(server.acceptWhile([&] { context.poll(); }));

  // Numbered lines, written as fast as the socket takes them.
  std::string sent;
  // Whole lines are added until the total is reached, so the text may run slightly over it; later
  // checks use sent.size(). The numbers make a lost or swapped stretch show up.
  for (int i = 0; sent.size() < total; ++i) sent += "line " + std::to_string(i) + "\n";
  server.pour(sent);
  // Several shares wait in the socket before the first frame takes any.
  ASSERT_TRUE(server.waitWritten(3 * share));

  FakeClock clock;
  qf::test::IdlePresenter presenter(clock);
  MainLoop loop(presenter, clock);
  std::size_t mostInAFrame = 0;
  HookHandle poll = loop.addPollHook([&] {
    context.poll(&loop.guard());
    mostInAFrame = std::max(mostInAFrame, context.lastPollBytes());
  });
  HookHandle done = loop.addFrameHook([&] {
    if (got.size() >= sent.size()) loop.quit();
  });
  // Bounded by frames, not by time: a frame that waited on the flood would show in the bytes.
  const std::uint64_t frames = loop.run(100 * total / share);

  EXPECT_LE(mostInAFrame, share);
  // Without this, the upper bound above would also hold if no poll had counted a single byte.
  EXPECT_GT(mostInAFrame, 0u);
  EXPECT_GE(frames, sent.size() / share) << "the frames went on while the lines came";
  ASSERT_EQ(got.size(), sent.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print both long texts.
  EXPECT_TRUE(got == sent) << "every line, in order";
}

}  // namespace
}  // namespace qf::net
