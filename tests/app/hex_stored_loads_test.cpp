// What a hex-map player has stored, brought back by a restart: the server's data is kept after
// every save the client sends through the portal raid (before it, in it, as "First Blood"
// completes, after it and after the home yard's next load), and for the tutorial's hex-map
// player; each kept state is then served again and a fresh client logs in on it. Whatever the
// load puts up is answered by its drawn button, and at no second is the screen dimmed without
// a window to answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "progression/QUESTS.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/dead_screen.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

struct HexStoredLoads : GameFixture {
  std::string token;
  struct Kept {
    std::string when;
    fs::path dir;
  };
  std::vector<Kept> kept;
  std::size_t savesKept = 0;
  bool locked = false;

  DevServer& hexServer() {
    return servePlayed();
  }
  void makePlayer(DevServer& server, const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--map", "3"};
    args.insert(args.end(), more.begin(), more.end());
    token = makeWren(server, args);
    ASSERT_FALSE(token.empty());
  }
  void openClient(DevServer& server) {
    ASSERT_NO_FATAL_FAILURE(openAs(server, token));
  }

  // The server's data as it stands now, kept aside.
  void keep(DevServer& server, const std::string& when) {
    const fs::path dir = data.path() / ("kept-" + std::to_string(kept.size()));
    fs::copy(server.dataDir(), dir, fs::copy_options::recursive);
    kept.push_back({when, dir});
  }
  // Kept after each save the server has answered since the last one kept.
  void keepSaves(DevServer& server, const std::string& when) {
    const std::size_t saves = requestsTo(server, "/base/save").size();
    if (saves == savesKept || !BASE::saveSettled() || GameContext::current().http().pending() != 0) return;
    savesKept = saves;
    keep(server, when + " (save " + std::to_string(saves) + ")");
  }

  // A game second of frames; the screen must stay playable all through it.
  void second(ScreenPlayer& player, const std::string& when) {
    for (int i = 0; i < 4; ++i) {
      frames(10);
      if (deadScreen(player)) {
        // A window may be on its way: the queue shows the next one a moment later.
        frames(80);
        if (auto still = deadScreen(player)) {
          ADD_FAILURE() << when << ": " << *still;
          writeShot("hex-stored-load-dead.png");
          locked = true;
          return;
        }
      }
    }
    GLOBAL::Tick();
  }
  void playSeconds(DevServer& server, ScreenPlayer& player, int seconds, const std::string& when) {
    for (int s = 0; s < seconds && !locked; ++s) {
      answerQueuedWindow(player);
      second(player, when);
      keepSaves(server, when);
    }
  }

  // Every kept state served again, a fresh client logged in on each, as a restart does.
  void reloadEveryKept(DevServer& server) {
    std::string whens;
    for (const Kept& k : kept) whens += "\n  " + k.when;
    RecordProperty("kept", whens);
    for (const Kept& k : kept) {
      SCOPED_TRACE("the state kept " + k.when);
      stage->removeChildren();
      GameContext::reset();
      timers.reset();
      server.stop();
      fs::remove_all(server.dataDir());
      fs::copy(k.dir, server.dataDir(), fs::copy_options::recursive);
      server.startAgain();
      ASSERT_NO_FATAL_FAILURE(openClient(server));
      ScreenPlayer player(stage, [this] { frame(); });
      locked = false;
      for (int s = 0; s < 20 && !locked; ++s) {
        answerQueuedWindow(player);
        second(player, "after the load of the state kept " + k.when);
      }
      EXPECT_FALSE(locked);
    }
  }
  static const DisplayObjectPtr& warning() { return ASHDEEP_EMERGENCE_POPUPS::state().warning; }
};

TEST_F(HexStoredLoads, EveryStateOfThePortalRaidLoadsAlive) {
  DevServer& server = hexServer();
  ASSERT_NO_FATAL_FAILURE(makePlayer(server, {"--yard", "developed", "--townhall", "2"}));
  server.control("player", {{"token", token}, {"tutorialstage", "205"}});
  const auto lastRise = static_cast<std::int64_t>(clock->deviceSeconds()) - 43200;
  server.control("portal", {{"token", token}, {"level", "0"}, {"lasttime", std::to_string(lastRise)}, {"townhall", "5"}});
  keep(server, "as made");
  ASSERT_NO_FATAL_FAILURE(openClient(server));
  ScreenPlayer player(stage, [this] { frame(); });

  for (int s = 0; s < 60 && !warning() && !locked; ++s) playSeconds(server, player, 1, "before the raid");
  ASSERT_FALSE(locked);
  ASSERT_TRUE(warning()) << "the raid's warning came up";
  keep(server, "at the warning");
  const auto fight = std::dynamic_pointer_cast<DisplayObjectContainer>(warning())->getChildByName("bAction");
  ASSERT_TRUE(fight);
  ASSERT_TRUE(player.press(*fight));

  for (int s = 0; s < 240 && QUESTS::completion("D1") == 0 && !locked; ++s) {
    second(player, "in the raid");
    keepSaves(server, "in the raid");
  }
  ASSERT_FALSE(locked);
  ASSERT_GE(QUESTS::completion("D1"), 1) << "the raid's first kill completes First Blood";
  for (int s = 0; s < 3 && !locked; ++s) {
    second(player, "as First Blood completes");
    keepSaves(server, "as First Blood completes");
  }
  keep(server, "as First Blood completes");
  for (int s = 0; s < 240 && (ASHDEEP_EMERGENCE_EVENT::isAttackActive() || POPUPS::currentWindow()) && !locked; ++s)
    playSeconds(server, player, 1, "to the raid's end");
  ASSERT_FALSE(locked);
  playSeconds(server, player, 5, "after the raid");
  keep(server, "after the raid");

  BASE::LoadBase("", 0, GLOBAL::_homeBaseID(), "build", false, static_cast<int>(EnumYardType::PLAYER));
  ASSERT_TRUE(runUntil(yardOpen, 30000));
  playSeconds(server, player, 10, "after the home yard's next load");
  ASSERT_FALSE(locked);
  keep(server, "after the home yard's next load");

  reloadEveryKept(server);
}

// scripts/play's QF_PLAY_TUTORIAL=1 --map 3 player: the tutorial at its map stage, its states
// kept as it is led on.
TEST_F(HexStoredLoads, TheHexTutorialPlayersStatesLoadAlive) {
  DevServer& server = hexServer();
  ASSERT_NO_FATAL_FAILURE(makePlayer(server, {"--yard", "developed", "--tutorial-stage", "101"}));
  keep(server, "as made");
  ASSERT_NO_FATAL_FAILURE(openClient(server));
  ScreenPlayer player(stage, [this] { frame(); });
  for (int s = 0; s < 30 && !locked; ++s) {
    // The tutorial's bubble answered by its own button, as the player reads on.
    if (!POPUPS::currentWindow() && player.seesText("Next")) player.pressText("Next");
    playSeconds(server, player, 1, "in the hex tutorial");
  }
  ASSERT_FALSE(locked);
  keep(server, "in the hex tutorial");
  reloadEveryKept(server);
}

}  // namespace
}  // namespace qf::test
