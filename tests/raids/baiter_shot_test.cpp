// The monster baiter's window drawn headless over an open yard, its monster pictures fetched by
// the image cache from the devserver's generated content; the picture is kept in the build's
// test-shots for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ai/MONSTERBAITER.hpp"
#include "ai/MONSTERBAITERPOPUP.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "hud/hud_fixture.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"

namespace qf {
namespace {

using Json = value::Json;

class BaiterWindowShot : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    KEYS::languageFileJson() =
        json::decode(test::readFile(std::string(QF_SOURCE_DIR) + "/assets/lang/english.json"));
    stage->setColor(0x4A6A3A);
    GLOBAL::RefreshScreen();
    GLOBAL::setMode("build");
    CREATURELOCKER::Setup();
    presenter = std::make_unique<HeadlessPresenter>(*stage, *clock);
  }
  void TearDown() override {
    MONSTERBAITER::Hide();
    HudTest::TearDown();
  }
  const BitmapData& keepShot(const char* name) {
    advance(2000);
    presenter->present(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/" + name + ".png");
    return presenter->lastFrame();
  }
  // Pixels clearly redder than they are green or blue.
  static int reddish(const BitmapData& frame, const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
        if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) continue;
        const std::uint32_t p = frame.getPixel32(x, y);
        const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        n += red > green + 60 && red > blue + 60;
      }
    return n;
  }
  std::unique_ptr<HeadlessPresenter> presenter;
};

TEST_F(BaiterWindowShot, TheWindowShowsTheRowsTheSidesAndTheShareOfTheMusk) {
  BFOUNDATION& baiter = place(Json{{"id", 9}, {"t", MONSTERBAITER::TYPE}, {"X", 0}, {"Y", 0}, {"l", 3}});
  (void)baiter;
  MONSTERBAITER::_muskLimit() = 1200;
  MONSTERBAITER::_musk() = 1200;
  MONSTERBAITER::_queue() = Json{{"C1", 12}, {"C4", 5}, {"C8", 3}};
  MONSTERBAITER::_attackDir() = 5;
  MONSTERBAITER::Show();
  const auto window = MONSTERBAITER::_mc();
  ASSERT_TRUE(window);
  drainImages();
  for (const auto& row : window->items) {
    SCOPED_TRACE(row->_key);
    EXPECT_TRUE(row->mcIcon()->child<clips::ImageSlot>("mcImage")->hasPicture()) << "the picture arrived";
  }
  const BitmapData& shot = keepShot("baiter-window");
  const Rect placed = window->getBounds(stage.get());
  EXPECT_GE(placed.x, 0);
  EXPECT_LE(placed.right(), GLOBAL::_SCREEN().width) << "on the screen";
  EXPECT_EQ(window->_attackIndex, 5);
  // The chosen arrow is the red one, the musk bar shows the queue's share in red.
  const Rect chosen = window->arrow(5)->getBounds(stage.get());
  EXPECT_GT(reddish(shot, chosen), chosen.width * chosen.height / 3);
  const Rect other = window->arrow(0)->getBounds(stage.get());
  EXPECT_LT(reddish(shot, other), other.width * other.height / 10);
  const int cost = MONSTERBAITER::Cost();
  EXPECT_EQ(cost, 12 * 10 + 5 * 20 + 3 * 30);
  const Rect bar = window->mcBar()->getBounds(stage.get());
  EXPECT_NEAR(bar.width / window->path<DisplayObject>("mcStorage.mcTrack")->getBounds(stage.get()).width,
              static_cast<double>(cost) / 1200, 0.01);
  EXPECT_GT(reddish(shot, bar), bar.width * bar.height / 2);
  EXPECT_EQ(window->items[0]->tInfo()->text(), "Sending 12");
}

}  // namespace
}  // namespace qf
