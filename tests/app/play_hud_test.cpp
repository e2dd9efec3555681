// The client as scripts/play runs it headless, for a player who has finished the tutorial and
// whose yard is protected for three days: the yard opens with the whole HUD over it, read
// through the display tree and probed in the drawn frame.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_WORKERS.hpp"

namespace qf::test {
namespace {

constexpr std::int64_t kThreeDays = 3 * 86400;

struct PlayHud : GameFixture {
  static bool yardOpen() {
    return GAME::_firstLoadComplete() && !BASE::_loading() && !GLOBAL::_catchup() && UI2::_top();
  }
  static std::string text(const std::string& path) { return UI2::_top()->mc()->path<TextField>(path)->text(); }
};

TEST_F(PlayHud, AFinishedPlayersYardOpensUnderTheWholeHud) {
  DevServer& server = serve();
  const DevServer::Player player = server.addPlayer("hud");
  server.seedPlayer(player.id, std::nullopt, TUTORIAL::_endstage);
  server.control("player", {{"id", std::to_string(player.id)}, {"protectedfor", std::to_string(kThreeDays)}});
  runTimers();
  start(settingsFor(server, player.token));
  ASSERT_TRUE(runUntil(yardOpen, 20000));
  // The load reads the protection only once the tutorial is known to be over: the player
  // comes home once more.
  ASSERT_TRUE(BASE::LoadBase());
  ASSERT_TRUE(runUntil(yardOpen, 20000));
  ASSERT_TRUE(settle());
  // A couple of game seconds: the refresh, the pictures, and the tweens the executable moves
  // once a frame.
  for (int i = 0; i < 80; ++i) {
    frame();
    GLOBAL::tweener().update();
  }
  ASSERT_TRUE(settle());

  const UI_TOP_Ptr top = UI2::_top();
  EXPECT_EQ(top->parent(), GLOBAL::_layerUI().get());
  EXPECT_EQ(TUTORIAL::_stage(), TUTORIAL::_endstage);
  EXPECT_EQ(text("mcR1.tR"), "1,600");
  EXPECT_EQ(text("mcR2.tR"), "1,600");
  EXPECT_FALSE(text("mcR5.tR").empty()) << "the Radud row";
  EXPECT_TRUE(top->mc()->path<DisplayObject>("mcR5")->visible());

  const auto plate = top->child<DisplayObjectContainer>("mcProtected");
  ASSERT_TRUE(plate->visible());
  EXPECT_EQ(plate->y(), 35);
  const std::string left = plate->getChild<TextField>("tCountdown")->text();
  EXPECT_FALSE(left.empty());
  const std::string seconds = KEYS::Get("global_seconds_short");
  EXPECT_TRUE(seconds.empty() || left.find(seconds) == std::string::npos) << left;
  EXPECT_NE(left.find("2"), std::string::npos) << left;  // 2 days and some hours left

  const auto menu = UI_BOTTOM::_mc();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->visible());
  ASSERT_TRUE(menu->_sorted);
  const auto row = menu->row();
  ASSERT_EQ(row.size(), 4u);
  for (std::size_t i = 1; i < row.size(); ++i) EXPECT_GT(row[i]->x(), row[i - 1]->x()) << "laid out left to right";

  const auto& workers = UI_WORKERS::_mc();
  ASSERT_TRUE(workers);
  EXPECT_EQ(workers->parent(), GLOBAL::_layerUI().get());
  EXPECT_TRUE(workers->visible());
  EXPECT_EQ(workers->numChildren(), 5);

  const Rect topBounds = top->getBounds(stage.get());
  const Rect menuBounds = menu->getBounds(stage.get());
  EXPECT_GT(topBounds.width, 300);
  EXPECT_GE(topBounds.y, 0);
  EXPECT_LT(topBounds.y, 40) << "the bar stands at the top";
  EXPECT_GT(menuBounds.width, 200);
  EXPECT_GT(menuBounds.y, stage->stageHeight() / 2.0) << "the menu stands at the bottom";
  EXPECT_LE(menuBounds.y + menuBounds.height, stage->stageHeight() + 1);

  // A pixel of the first stone button's stone, above its label, is the button's own picture.
  const auto button = row.front();
  ASSERT_TRUE(button->_bmd);
  const Rect b = button->getBounds(stage.get());
  const BitmapData& drawn = stage->render();
  const int localX = static_cast<int>(b.width / 2), localY = 6;
  const int px = static_cast<int>(b.x) + localX, py = static_cast<int>(b.y) + localY;
  const std::uint32_t own = button->_bmd->getPixel32(localX, localY);
  ASSERT_EQ(own >> 24, 0xFFu) << "an opaque point of the stone";
  EXPECT_EQ(drawn.getPixel32(px, py) & 0xFFFFFF, own & 0xFFFFFF);
}

}  // namespace
}  // namespace qf::test
