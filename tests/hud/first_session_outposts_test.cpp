// A new player on the second-generation map with outposts, in its first session: the map room
// moves it to that map on its first seconds ("setmapversion"), and the outposts the server
// holds stay counted on the top bar and the map, where the own cell's card can move monsters.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/game_fixture.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "platform/clips/library_clip.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomPopup.hpp"
#include "maproom_advanced/PopupInfoMine.hpp"
#include "maproom_advanced/Tutorial.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_TOP.hpp"

namespace qf {
namespace {

using test::DevServer;
using test::ScreenPlayer;

struct FirstSessionOutposts : test::GameFixture {
  std::optional<ScreenPlayer> player;
  ScreenPlayer& screen() { return *player; }

  // The queued windows answered, as a player answers them, until none has come for a few
  // game seconds: a training that ends on the yard's clock may queue one late.
  void answerWindows() {
    int quiet = 0;
    for (int i = 0; i < 60 && quiet < 5; ++i) {
      frames(40);
      if (!answerQueued()) {
        ++quiet;
        GLOBAL::Tick();
      } else {
        quiet = 0;
      }
    }
    ASSERT_EQ(quiet, 5) << "the windows are answered";
  }
  // The queue's window on show answered by its drawn button; false when none stands.
  bool answerQueued() {
    const auto w = POPUPS::currentWindow();
    if (!w) return false;
    // Setup, not under test: a window without such a button is passed over.
    if (!screen().pressControlIn(*w, {"bAction", "bClose"})) POPUPS::Next();
    return true;
  }
};

TEST_F(FirstSessionOutposts, TheTopBarAndTheMapCountTheOutpostsAndTheCardMovesMonsters) {
  test::useEnglish();
  DevServer& server = serve();
  // As scripts/play makes its local player: a developed yard with a map room, on the
  // second-generation map with two outposts beside home; a third one besides.
  const std::string token = makeWren(server, {"--yard", "developed", "--second-map"});
  ASSERT_FALSE(token.empty());
  server.control("emptyoutpost", {{"token", token}});
  server.control("player", {{"token", token}, {"tutorialstage", "205"}});
  // The portal's emergence over, which would hide the HUD for its own windows.
  server.control("portal", {{"token", token}, {"level", "5"}, {"upgradeshown", "1"}});
  ASSERT_NO_FATAL_FAILURE(openAs(server, token));
  ASSERT_TRUE(settle());
  player.emplace(stage, [this] { frames(2); });

  // The first seconds: the map room, never moved before, asks for the second map.
  ASSERT_TRUE(playUntil([] { return GLOBAL::StatGet("mrl") == 2; }, 60)) << "the map room asked for no move";
  ASSERT_TRUE(settle());
  ASSERT_EQ(requestsTo(server, "worldmapv2/setmapversion").size(), 1u);
  ASSERT_NO_FATAL_FAILURE(answerWindows());

  const auto count = UI2::_top()->mc()->path<TextField>("mcOutposts.tR");
  EXPECT_TRUE(screen().draws(*count)) << screen().whyNotReached(*count);
  EXPECT_EQ(count->text(), "3") << "the top bar's outposts";

  const auto mapButton = UI_BOTTOM::_mc()->bMap;
  ASSERT_TRUE(screen().press(*mapButton)) << screen().whyNotReached(*mapButton);
  ASSERT_TRUE(runUntil([] { return MapRoom::_mc() && !MapRoom::_mc()->_cells.empty(); }, 30000));
  ASSERT_TRUE(settle());
  frames(40);
  const auto window = MapRoom::_mc();
  EXPECT_TRUE(screen().seesText("3 " + test::english("newmap_outposts"))) << "the map's outposts";

  // The map's first-visit help, answered by its own buttons.
  const auto help = [this] {
    DisplayObjectPtr found;
    screen().visitShown([&](const DisplayObjectPtr& o) {
      if (o->name() == "popup_mr2tutorial") found = o;
    });
    return found;
  };
  for (int s = 0; s < 16 && help(); ++s) {
    // A window queued meanwhile stands over the help with its dimmer; it is answered first.
    if (answerQueued()) {
      frames(40);
      continue;
    }
    const auto dialog = std::dynamic_pointer_cast<TutorialDialog>(help());
    ASSERT_TRUE(dialog);
    const auto next = dialog->child<Button>("bAction");
    ASSERT_TRUE(screen().press(*next)) << "page " << s << ": " << screen().whyNotReached(*next);
    frames(40);
  }
  ASSERT_FALSE(help());
  closeMessages();  // its last, small note
  frames(10);

  std::shared_ptr<MapRoomCell> home;
  for (const auto& c : window->_cells)
    if (c->X == GLOBAL::_mapHome().x && c->Y == GLOBAL::_mapHome().y) home = c;
  ASSERT_TRUE(home) << "home is on the field";
  ASSERT_TRUE(runUntil([&] { return home->_updated; }, 30000));
  for (int i = 0; i < 5 && answerQueued(); ++i) frames(40);
  const auto tile = home->art()->path<DisplayObject>("mc.mcHit");
  ASSERT_TRUE(screen().press(*tile)) << screen().whyNotReached(*tile);
  const auto card = window->_popupInfoMine;
  ASSERT_TRUE(card && screen().draws(*card)) << "the press on home opens its card";
  const auto move = card->button("bMonsters");
  EXPECT_TRUE(screen().draws(*move));
  EXPECT_TRUE(move->Enabled()) << "\"" << test::english("newmap_tr_from") << "\" is not greyed";
}

}  // namespace
}  // namespace qf
