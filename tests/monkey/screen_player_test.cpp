// The screen player on a small stage: it presses where the hit test reaches a control, fails
// clearly when something covers it, reads only the texts that are drawn, and types where a
// press gave the keyboard's focus.
#include "support/screen_player.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "support/filled_box.hpp"

namespace qf::test {
namespace {

// Puts one clickable button on a 200 by 200 stage and drives it through the screen player,
// counting the clicks that arrive. Each test changes what lies over, inside or beside the button,
// then checks both the player's answer and the click count. Where a press cannot land, the player
// itself raises a nonfatal test failure, so those cases are wrapped in an expectation of its
// wording.
struct ScreenPlayerTest : ::testing::Test {
  StagePtr stage = std::make_shared<Stage>(200, 200);
  ScreenPlayer player{stage};
  int clicks = 0;
  std::shared_ptr<Sprite> button = filledBox(20, 20, 100, 40);

  void SetUp() override {
    stage->addChild(button);
    button->addEventListener(events::kClick, [this](Event&) { ++clicks; });
  }
};

TEST_F(ScreenPlayerTest, APressGoesWhereTheHitTestReachesTheControlPastWhatCoversItsMiddle) {
  EXPECT_TRUE(player.press(*button));
  EXPECT_EQ(clicks, 1);
  // A panel over the middle and the right: the press lands on the uncovered left.
  stage->addChild(filledBox(50, 0, 150, 200));
  ASSERT_TRUE(player.reachPoint(*button));
  // The button spans x 20 to 120 and the panel starts at 50, so a reachable point must lie left of
  // 50. The button's middle, x 70, is covered.
  EXPECT_LT(player.reachPoint(*button)->x, 50);
  EXPECT_TRUE(player.press(*button));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(player.presses().size(), 2u);
}

TEST_F(ScreenPlayerTest, AControlCoveredEverywhereOrHiddenIsNotPressedAndTheTestFailsSayingWhy) {
  auto cover = filledBox(0, 0, 200, 200);
  // The name is what the failure text reports as the thing the pointer reaches.
  cover->setName("cover");
  stage->addChild(cover);
  EXPECT_NONFATAL_FAILURE(player.press(*button), "the pointer reaches cover");
  cover->removeFromParent();
  button->setVisible(false);
  EXPECT_NONFATAL_FAILURE(player.press(*button), "is hidden");
  button->setVisible(true);
  // The stage is 200 wide, so x 400 puts the whole button past its right edge.
  button->setX(400);
  EXPECT_NONFATAL_FAILURE(player.press(*button), "off the screen");
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScreenPlayerTest, OnlyShownTextsAreReadAndPressingOnePressesItsControl) {
  auto label = std::make_shared<TextField>();
  label->setText("Collect");
  label->setSize(60, 20);
  // With its mouse off the label does not take the press itself, so the click reaches the button
  // that holds it.
  label->setMouseEnabled(false);
  button->addChild(label);
  auto hidden = std::make_shared<Sprite>();
  hidden->setVisible(false);
  auto ghost = std::make_shared<TextField>();
  ghost->setText("Ghost");
  // The text is hidden through its parent alone: its own visible flag is untouched, so the player
  // has to look up the chain.
  hidden->addChild(ghost);
  stage->addChild(hidden);
  EXPECT_EQ(player.findText("Collect"), label);
  EXPECT_FALSE(player.seesText("Ghost"));
  EXPECT_TRUE(player.pressText("Collect"));
  EXPECT_EQ(clicks, 1);
  EXPECT_NONFATAL_FAILURE(player.pressText("Ghost"), "no such text is drawn");
}

TEST_F(ScreenPlayerTest, TypingPressesTheFieldWhichTakesTheKeyboard) {
  auto field = std::make_shared<TextField>();
  field->setType(TextFieldType::Input);
  field->setSize(80, 20);
  field->setPosition(20, 100);
  stage->addChild(field);
  EXPECT_TRUE(player.type(*field, "Wren"));
  EXPECT_EQ(field->text(), "Wren");
  EXPECT_EQ(stage->focus(), field.get());
}

TEST_F(ScreenPlayerTest, AHoldStaysDownUntilReleasedAndTheStepRunsAfterEachAct) {
  int steps = 0, downs = 0, ups = 0;
  player.setStep([&] { ++steps; });
  button->addEventListener(events::kMouseDown, [&](Event&) { ++downs; });
  button->addEventListener(events::kMouseUp, [&](Event&) { ++ups; });
  ASSERT_TRUE(player.hold(*button));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
  EXPECT_TRUE(stage->mouseButtonDown());
  player.release();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
  // One step for the hold and one for the release.
  EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace qf::test
