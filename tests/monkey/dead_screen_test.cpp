// The dead-screen check on a small stage: a bubble whose full-screen blocker is put away leaves
// the controls under it to the pointer, so the screen plays on; the same blocker shown catches
// every press and, with nothing to press above it, the screen is dead.
#include "support/dead_screen.hpp"

#include <gtest/gtest.h>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "support/filled_box.hpp"

namespace qf::test {
namespace {

TEST(DeadScreen, ABubbleWithItsBlockerPutAwayLeavesTheScreenToThePointer) {
  StagePtr stage = std::make_shared<Stage>(200, 200);
  ScreenPlayer player{stage};
  auto map = filledBox(0, 0, 200, 200);
  map->addEventListener(events::kClick, [](Event&) {});
  stage->addChild(map);
  auto messages = std::make_shared<Sprite>();
  stage->addChild(messages);
  GLOBAL::_layerMessages() = messages;
  // The bubble: a plain panel for its text, and a blocker spanning the stage, as the tutorial's.
  auto bubble = std::make_shared<Sprite>();
  auto text = filledBox(10, 10, 80, 30);
  auto blocker = filledBox(-10, -10, 220, 220);
  bubble->addChild(blocker);
  bubble->addChild(text);
  messages->addChild(bubble);

  blocker->setVisible(false);
  EXPECT_EQ(deadScreen(player), std::nullopt) << "the map under the bubble takes the presses";
  blocker->setVisible(true);
  EXPECT_NE(deadScreen(player), std::nullopt) << "the blocker catches every press";
  GLOBAL::_layerMessages() = nullptr;
}

}  // namespace
}  // namespace qf::test
