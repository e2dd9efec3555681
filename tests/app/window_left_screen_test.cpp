// A queued window that leaves the screen by its own close, without the popup queue, through
// the screen on the hex map's home yard: its dim background goes with it, the next queued window
// comes up, and the bottom bar's Build opens the build menu. A window that only moves to
// another layer keeps its place in the queue.
#include <gtest/gtest.h>

#include <string>

#include "app/game_fixture.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/dead_screen.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf::test {
namespace {

struct WindowLeftScreen : GameFixture {
  void openHome() {
    DevServer& server =
        serve({.extraArgs = {"--flag", "mushrooms=1", "--flag", "maproom=1", "--flag", "ashdeep=1", "--flag",
                             "yp_version=2"}});
    const std::string token = makeWren(server, {"--yard", "developed", "--map", "3"});
    ASSERT_FALSE(token.empty());
    server.control("player", {{"token", token}, {"tutorialstage", "205"}});
    server.control("portal", {{"token", token}, {"level", "5"}});
    ASSERT_NO_FATAL_FAILURE(openAs(server, token));
    // The opening's windows answered until none has come for a few game seconds: the front
    // page and others come once the queue has been empty a while.
    int quiet = 0;
    for (int s = 0; s < 60 && quiet < 5; ++s) {
      quiet = POPUPS::currentWindow() ? 0 : quiet + 1;
      if (POPUPS::currentWindow()) answerQueuedWindow(player());
      frames(40);
      GLOBAL::Tick();
    }
    ASSERT_FALSE(POPUPS::currentWindow()) << "the opening's windows are answered";
  }
  ScreenPlayer& player() {
    if (!player_) player_ = std::make_unique<ScreenPlayer>(stage, [this] { frame(); });
    return *player_;
  }
  // A drawn window whose close box takes it off the screen by itself.
  static std::shared_ptr<Sprite> selfClosing(const std::string& name) {
    auto w = drawnWindow(name);
    std::weak_ptr<Sprite> weak = w;
    w->getChildByName("bClose")->addEventListener(events::kClick, [weak](Event&) {
      if (auto self = weak.lock()) self->removeFromParent();
    });
    return w;
  }
  // A drawn window whose close box closes it through the queue.
  static std::shared_ptr<Sprite> queueClosed(const std::string& name) {
    auto w = drawnWindow(name);
    w->getChildByName("bClose")->addEventListener(events::kClick, [](Event& e) { POPUPS::Next(&e); });
    return w;
  }
  std::unique_ptr<ScreenPlayer> player_;
};

TEST_F(WindowLeftScreen, ItsDimBackgroundGoesWithItAndTheQueueGoesOn) {
  ASSERT_NO_FATAL_FAILURE(openHome());
  const auto first = selfClosing("first");
  const auto second = queueClosed("second");
  POPUPS::Push(first);
  POPUPS::Push(second);
  frames(5);
  ASSERT_EQ(POPUPS::currentWindow(), first);
  ASSERT_TRUE(player().draws(*first));

  ASSERT_TRUE(player().press(*first->getChildByName("bClose")));
  frames(20);
  EXPECT_FALSE(deadScreen(player())) << *deadScreen(player());
  EXPECT_EQ(POPUPS::currentWindow(), second) << "the next window comes up";
  EXPECT_TRUE(player().draws(*second));
  ASSERT_TRUE(answerQueuedWindow(player()));
  frames(20);
  EXPECT_FALSE(POPUPS::currentWindow());
  EXPECT_FALSE(deadScreen(player())) << *deadScreen(player());

  const auto& menu = UI_BOTTOM::_mc();
  ASSERT_TRUE(menu && menu->bBuild);
  ASSERT_TRUE(player().press(*menu->bBuild)) << player().whyNotReached(*menu->bBuild);
  frames(20);
  EXPECT_TRUE(BUILDINGS::_mc() && player().draws(*BUILDINGS::_mc())) << "Build opens the build menu";
}

TEST_F(WindowLeftScreen, AWindowMovedToAnotherLayerStaysTheQueuesWindow) {
  ASSERT_NO_FATAL_FAILURE(openHome());
  const auto w = queueClosed("moved");
  POPUPS::Push(w);
  frames(5);
  ASSERT_EQ(POPUPS::currentWindow(), w);
  // Taken off the screen and put back on top in one step.
  w->removeFromParent();
  GLOBAL::_layerTop()->addChild(w);
  frames(20);
  EXPECT_EQ(POPUPS::currentWindow(), w);
  EXPECT_TRUE(POPUPS::background() && POPUPS::background()->stage());
  EXPECT_FALSE(deadScreen(player()));
  ASSERT_TRUE(answerQueuedWindow(player()));
  frames(20);
  EXPECT_FALSE(POPUPS::currentWindow());
  EXPECT_FALSE(deadScreen(player())) << *deadScreen(player());
}

}  // namespace
}  // namespace qf::test
