// A chat server that keeps sending: the frame loop goes on at one share of the network a frame,
// and the chat's lines come later, every one and in order, frames cut anywhere by the share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/MultiUserClient.hpp"
#include "chat/wire/ChatWire.hpp"
#include "platform/core/main_loop.hpp"
#include "platform/net/stream.hpp"
#include "support/loopback_peer.hpp"

namespace qf::test {
namespace {

TEST(ChatFlood, FramesKeepTheirPaceAndEveryLineArrivesLater) {
  LoopbackListener server;
  net::StreamContext streams;
  chat::MultiUserClient client(streams, net::StreamSettings{.allowedHosts = {"127.0.0.1"}});
  bool welcomed = false;
  std::vector<std::string> lines;
  client.events().connection = [&](bool ok) { welcomed = ok; };
  client.events().adminMessage = [&](const std::string& text) { lines.push_back(text); };
  client.connect("127.0.0.1", server.port);
  ASSERT_TRUE(server.acceptWhile([&] { streams.poll(); }));

  // The welcome, then more than a hundred frames' shares of server lines.
  const std::size_t share = streams.share().bytes;
  std::string flood = chat::wire::encodeFrame({{"k", "welcome"}});
  int count = 0;
  while (flood.size() < 120 * share)
    flood += chat::wire::encodeFrame({{"k", "admin"}, {"text", "notice " + std::to_string(count++)}});
  const std::size_t total = flood.size();
  server.pour(std::move(flood));
  ASSERT_TRUE(server.waitWritten(3 * share));

  FakeClock clock;
  IdlePresenter presenter(clock);
  MainLoop loop(presenter, clock);
  std::size_t mostInAFrame = 0;
  std::uint64_t framesWithLines = 0;
  HookHandle poll = loop.addPollHook([&] {
    streams.poll(&loop.guard());
    mostInAFrame = std::max(mostInAFrame, streams.lastPollBytes());
  });
  std::size_t seen = 0;
  HookHandle frame = loop.addFrameHook([&] {
    framesWithLines += lines.size() > seen;
    seen = lines.size();
    if (lines.size() == static_cast<std::size_t>(count)) loop.quit();
  });
  const std::uint64_t frames = loop.run(100 * total / share);

  EXPECT_TRUE(welcomed);
  EXPECT_LE(mostInAFrame, share);
  EXPECT_GE(frames, total / share) << "frames went on while the flood lasted";
  EXPECT_GE(framesWithLines, total / share / 2) << "the lines came spread over the frames";
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(count)) << "no line lost";
  for (int i = 0; i < count; ++i)
    ASSERT_EQ(lines[static_cast<std::size_t>(i)], "notice " + std::to_string(i));
  EXPECT_TRUE(client.isConnected());
}

}  // namespace
}  // namespace qf::test
