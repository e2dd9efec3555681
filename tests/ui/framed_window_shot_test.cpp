// A framed window from the queue over the dim background, with a highlighted and a disabled
// button, drawn headless; its texts read back through the display tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/frame.hpp"
#include "ui/UiLibrary.hpp"
#include "ui_fixture.hpp"

namespace qf {
namespace {

class FramedWindowShot : public test::UiTest {};

// Registered at its centre, as queued windows are.
std::shared_ptr<Sprite> testWindow() {
  auto w = std::make_shared<Sprite>();
  w->setName("testWindow");
  auto f = std::make_shared<frame2>();
  f->setName("mcFrame");
  f->setPosition(-170, -90);
  f->setLayoutSize(340, 180);
  w->addChild(f);
  auto title = std::make_shared<TextField>();
  title->setName("tTitle");
  title->setSize(300, 24);
  title->setPosition(-150, -70);
  TextFormat format("DejaVu Sans", 16, 0x3A2E22, true);
  format.align = TextAlign::Center;
  title->setDefaultTextFormat(format);
  title->setText("The caravan is back");
  w->addChild(title);
  auto ok = Button::create();
  ok->setName("bOk");
  ok->setPosition(-110, 30);
  ok->Setup("Unload", false, 100, 30);
  ok->Highlight(true);
  w->addChild(ok);
  auto later = Button::create();
  later->setName("bLater");
  later->setPosition(10, 30);
  later->Setup("Later", false, 100, 30);
  later->Enabled(false);
  w->addChild(later);
  f->Setup();
  return w;
}

TEST_F(FramedWindowShot, FramedWindowOverTheDimBackground) {
  auto w = testWindow();
  POPUPS::Push(w);
  finishAnimations();
  const BitmapData& shot = shoot("framed_window");
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter->writeLastFramePng(std::string(QF_SHOTS_DIR) + "/framed-window.png");

  // The texts, read back from the tree.
  auto title = std::dynamic_pointer_cast<TextField>(w->getChildByName("tTitle"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "The caravan is back");
  auto ok = std::dynamic_pointer_cast<Button>(w->getChildByName("bOk"));
  auto later = std::dynamic_pointer_cast<Button>(w->getChildByName("bLater"));
  ASSERT_TRUE(ok && later);
  EXPECT_EQ(ok->labelField()->text(), "Unload");
  EXPECT_EQ(later->labelField()->text(), "Later");
  EXPECT_EQ(ok->currentFrame(), 4);
  EXPECT_EQ(later->currentFrame(), 3);

  // The frame's parchment is light inside, the screen around it dimmed, the labels inked.
  Rect inside = onStage(*w->getChildByName("tTitle"));
  EXPECT_GT(luminance(shot.getPixel32(static_cast<int>(inside.x + inside.width / 2), static_cast<int>(inside.y) + 30)),
            170);
  EXPECT_LT(luminance(shot.getPixel32(5, 5)), luminance(kBackground));
  EXPECT_GT(ink(shot, onStage(*ok->labelField()), 110), 15);
  EXPECT_GT(ink(shot, inside, 110), 60);
  // The two buttons look different: highlighted against disabled.
  Rect a = onStage(*ok), b = onStage(*later);
  EXPECT_NE(shot.getPixel32(static_cast<int>(a.x + 8), static_cast<int>(a.y + a.height / 2)),
            shot.getPixel32(static_cast<int>(b.x + 8), static_cast<int>(b.y + b.height / 2)));
}

}  // namespace
}  // namespace qf
