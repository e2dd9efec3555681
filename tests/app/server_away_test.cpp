// The game server going away for a few seconds while a yard is open and coming back at the
// same address: the pictures that could not be fetched are asked for again and the save that
// could not be sent reaches the server.
#include <gtest/gtest.h>

#include "game_fixture.hpp"

namespace qf::test {
namespace {

using ServerAway = GameFixture;

TEST_F(ServerAway, AfterTheServerIsBackTheYardsPicturesArriveAndThePendingSaveLands) {
  DevServer& server = serve();
  runTimers();
  start(settingsFor(server, server.newPlayer("ada")));
  ASSERT_TRUE(runUntil([] { return loggedIn() && !BASE::_loading() && GLOBAL::mode() == "build"; }, 10000));
  ASSERT_FALSE(GLOBAL::_halt());

  // Gone right after the yard load, with the next connection probe four seconds away.
  GLOBAL::connectionCounter() = 1;
  const std::int64_t savedBefore = BASE::_lastSaveID();
  server.stop();
  BASE::Save(0, false, true);
  for (int i = 0; i < 40; ++i) frame();  // a second: every picture load tries and fails
  const std::vector<std::string> away = ImageCache::parkedKeys();
  ASSERT_FALSE(away.empty()) << "the yard asked for pictures while the server was away";
  EXPECT_TRUE(ImageCache::inFlightKeys().empty());
  EXPECT_FALSE(BASE::saveSettled());
  EXPECT_FALSE(GLOBAL::_halt());

  server.startAgain();
  ASSERT_TRUE(runUntil(
      [&] {
        return ImageCache::parkedKeys().empty() && ImageCache::waitingKeys().empty() &&
               ImageCache::inFlightKeys().empty() && BASE::saveSettled() && BASE::_lastSaveID() != savedBefore;
      },
      15000));
  for (const std::string& key : away) EXPECT_TRUE(ImageCache::cached(key)) << key;
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_EQ(BASE::_saveErrors(), 0);
  const Json saves = requestsTo(server, "base/save");
  ASSERT_FALSE(saves.empty());
  EXPECT_EQ(saves.back()["status"], 200);
}

}  // namespace
}  // namespace qf::test
