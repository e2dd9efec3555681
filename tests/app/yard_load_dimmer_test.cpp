// What the hex map's home yard finds after a load (as Exit to Base loads it) of the windows and
// dimmers that stood before it, through the screen: the load drops the old yard's layers with
// their windows, so the popup queue forgets the window it showed and the next one comes up, an
// open build menu opens again, and no blocker is kept without a window. After each load the
// bottom bar's Build opens the build menu.
#include <gtest/gtest.h>

#include <string>

#include "app/game_fixture.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/dead_screen.hpp"
#include "support/screen_player.hpp"
#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf::test {
namespace {

struct YardLoadDimmer : GameFixture {
  std::string token;

  // The developed hex-map yard with its portal fully risen, so no rise or raid runs.
  void openHome() {
    DevServer& server = servePlayed();
    token = makeWren(server, {"--yard", "developed", "--map", "3"});
    ASSERT_FALSE(token.empty());
    server.control("player", {{"token", token}, {"tutorialstage", "205"}});
    server.control("portal", {{"token", token}, {"level", "5"}});
    ASSERT_NO_FATAL_FAILURE(openAs(server, token));
    answerOpening();
  }
  void seconds(int n) {
    for (int i = 0; i < n; ++i) {
      frames(40);
      GLOBAL::Tick();
    }
  }
  // The opening's queued windows answered, as a player answers them.
  void answerOpening() {
    for (int s = 0; s < 20; ++s) {
      if (const DisplayObjectPtr w = POPUPS::currentWindow()) {
        for (const char* name : {"bAction", "bClose"}) {
          bool pressed = false;
          for (const DisplayObjectPtr& c : player().controlsIn(*w))
            if (c->name() == name) {
              pressed = player().press(*c);
              break;
            }
          if (pressed) break;
        }
      }
      seconds(1);
    }
    ASSERT_FALSE(POPUPS::currentWindow()) << "the opening's windows are answered";
  }
  // The home yard loaded again, as the hex map's Exit to Base loads it.
  void loadHome() {
    BASE::LoadBase("", 0, GLOBAL::_homeBaseID(), "build", false, static_cast<int>(EnumYardType::PLAYER));
    ASSERT_TRUE(runUntil([] { return BASE::_loading(); }, 5000) || yardOpen());
    ASSERT_TRUE(runUntil(yardOpen, 30000)) << "the yard loaded again";
    frames(80);
  }
  // The bottom bar's Build, pressed through the stage, opens the build menu.
  void buildOpensTheMenu() {
    EXPECT_FALSE(deadScreen(player())) << *deadScreen(player());
    const auto& menu = UI_BOTTOM::_mc();
    ASSERT_TRUE(menu && menu->bBuild);
    ASSERT_TRUE(player().press(*menu->bBuild)) << player().whyNotReached(*menu->bBuild);
    frames(20);
    EXPECT_FALSE(deadScreen(player())) << *deadScreen(player());
    EXPECT_TRUE(BUILDINGS::_open());
    ASSERT_TRUE(BUILDINGS::_mc());
    EXPECT_TRUE(player().draws(*BUILDINGS::_mc()));
  }
  ScreenPlayer& player() {
    if (!player_) player_ = std::make_unique<ScreenPlayer>(stage, [this] { frame(); });
    return *player_;
  }
  std::unique_ptr<ScreenPlayer> player_;
};

// A queued window standing as the yard loads goes with the old yard's layers; the queue forgets
// it, so a window of the waiting group (where the front page queues its windows at a load)
// comes up after the load.
TEST_F(YardLoadDimmer, AWindowOpenAtTheLoadIsForgottenAndTheNextWaitingWindowComesUp) {
  ASSERT_NO_FATAL_FAILURE(openHome());
  POPUPS::DisplayGeneric("A parcel", "Somebody left you a box of twigs.", "Thanks", "", [] { POPUPS::Next(); });
  frames(20);
  ASSERT_TRUE(player().seesText("Thanks"));
  ASSERT_NO_FATAL_FAILURE(loadHome());
  EXPECT_FALSE(player().seesText("Thanks"));
  EXPECT_FALSE(deadScreen(player()));
  bool answered = false;
  clips::LibraryClipPtr waiting = uiLibrary().build("popup_generic");
  waiting->child<TextField>("tA")->setHtmlText("<b>Word from the realm</b>");
  waiting->child<TextField>("tB")->setHtmlText("The portal is quiet tonight.");
  waiting->child<Button>("bAction")->Setup("Good");
  waiting->child<Button>("bAction")->addEventListener(events::kClick, [&answered](Event&) {
    answered = true;
    POPUPS::Next();
  });
  POPUPS::Push(waiting, {}, nullptr, "", "", false, "wait");
  seconds(3);
  ASSERT_TRUE(player().seesText("Good")) << "the waiting window comes up after the load";
  ASSERT_TRUE(player().pressText("Good"));
  EXPECT_TRUE(answered);
  frames(20);
  buildOpensTheMenu();
}

// The build menu open as the yard loads goes with the old layers; Build opens it again, over
// one blocker, instead of dimming the screen with no menu.
TEST_F(YardLoadDimmer, ABuildMenuOpenAtTheLoadOpensAgainAfterIt) {
  ASSERT_NO_FATAL_FAILURE(openHome());
  buildOpensTheMenu();
  ASSERT_NO_FATAL_FAILURE(loadHome());
  EXPECT_FALSE(deadScreen(player()));
  buildOpensTheMenu();
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u) << "the menu's own blocker only";
}

// A blocker no window is drawn above is not kept past the load.
TEST_F(YardLoadDimmer, ABlockerWithNoWindowAboveItGoesAtTheLoad) {
  ASSERT_NO_FATAL_FAILURE(openHome());
  GLOBAL::BlockerAdd();  // a window's blocker whose window never came
  frames(5);
  ASSERT_TRUE(deadScreen(player())) << "the screen is dimmed with no window";
  ASSERT_NO_FATAL_FAILURE(loadHome());
  EXPECT_TRUE(GLOBAL::_blockerList().empty());
  buildOpensTheMenu();
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u) << "the menu's own blocker only";
}

}  // namespace
}  // namespace qf::test
