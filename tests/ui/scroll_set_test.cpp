// The scroll bar of masked content: the range and the thumb from the content's and the mask's
// heights, dragging and the wheel, hiding while the content fits, fading when the pointer
// leaves, and the realm's look.
#include <gtest/gtest.h>

#include "platform/display/stage.hpp"
#include "ui/ScrollSet.hpp"
#include "ui_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

class ScrollSetTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    holder = std::make_shared<Sprite>();
    holder->setPosition(100, 50);
    stage->addChild(holder);
    content = std::make_shared<Sprite>();
    content->setPosition(0, 20);
    mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 200, 100);
    mask->setPosition(0, 20);
    holder->addChild(content);
    holder->addChild(mask);
    content->setMask(mask);
    bar = std::make_shared<ScrollSet>();
    bar->setPosition(210, 20);
    holder->addChild(bar);
  }
  void contentHeight(double h) {
    content->graphics().clear();
    content->graphics().beginFill(0x336699);
    content->graphics().drawRect(0, 0, 200, h);
  }
  Point onStageAt(const DisplayObject& o, double x, double y) const { return o.localToGlobal({x, y}); }

  std::shared_ptr<Sprite> holder, content;
  std::shared_ptr<Shape> mask;
  std::shared_ptr<ScrollSet> bar;
};

TEST_F(ScrollSetTest, TheRangeAndTheThumbFollowTheContentAndTheMask) {
  struct Case {
    double content, set, range, thumb;
    bool hidden;
  };
  // The bar spans the mask (100); the thumb is the visible share of it, at least 20.
  for (const Case& c : {Case{300, 0, 200, 100.0 / 3, false}, Case{80, 0, 0, 100, true}, Case{2000, 0, 1900, 20, false},
                        Case{50, 400, 300, 25, false}}) {
    SCOPED_TRACE(c.content);
    contentHeight(c.content);
    bar->ContainerHeight(c.set);
    bar->Init(content, mask, 0, 0, 0);
    bar->isHiddenWhileUnnecessary(true);
    EXPECT_DOUBLE_EQ(bar->barHeight(), 100);
    EXPECT_DOUBLE_EQ(bar->scrollRange(), c.range);
    EXPECT_NEAR(bar->thumb()->height(), c.thumb, 1.01);
    EXPECT_EQ(bar->visible(), !c.hidden);
  }
}

TEST_F(ScrollSetTest, ScrollingMovesTheContentBetweenItsRestAndItsBottom) {
  contentHeight(300);
  bar->Init(content, mask, 0, 5, 0);
  EXPECT_DOUBLE_EQ(content->y(), 25) << "at rest: the mask's top plus the offset";
  bar->scrollTo(0.5);
  EXPECT_DOUBLE_EQ(content->y(), 25 - 100);
  bar->scrollTo(2);
  EXPECT_DOUBLE_EQ(bar->scrollPosition(), 1);
  EXPECT_DOUBLE_EQ(content->y(), 25 - 200);
  EXPECT_NEAR(bar->thumb()->y() + bar->thumb()->height(), 100, 1.01) << "the thumb at the bottom";
  // Content that shrinks to fit comes back to rest on the next update.
  contentHeight(60);
  bar->Update();
  EXPECT_DOUBLE_EQ(content->y(), 25);
}

TEST_F(ScrollSetTest, TheThumbDragsAndTheWheelScrolls) {
  contentHeight(300);
  bar->Init(content, mask, 0, 0, 0);
  bar->scrollTo(1);
  const double travel = bar->thumb()->y();  // the thumb's way from top to bottom
  bar->scrollTo(0);
  presenter->present(stage->render());
  const Point grab = onStageAt(*bar->thumb(), 7, 10);
  stage->injectMouseMove(grab.x, grab.y);
  stage->injectMouseDown(grab.x, grab.y);
  EXPECT_TRUE(bar->dragging());
  stage->injectMouseMove(grab.x + 40, grab.y + travel / 2);  // sideways slips do not matter
  EXPECT_NEAR(bar->scrollPosition(), 0.5, 1e-9);
  EXPECT_NEAR(content->y(), 20 - 100, 1e-9);
  stage->injectMouseMove(grab.x, grab.y + 500);
  EXPECT_DOUBLE_EQ(bar->scrollPosition(), 1);
  stage->injectMouseUp(grab.x, grab.y + 500);
  EXPECT_FALSE(bar->dragging());
  stage->injectMouseMove(grab.x, grab.y);
  EXPECT_DOUBLE_EQ(bar->scrollPosition(), 1) << "the drag has ended";
  // One wheel step towards the user scrolls 40 pixels down, away scrolls up.
  bar->scrollTo(0);
  const Point inside = onStageAt(*content, 100, 50);
  stage->injectWheel(inside.x, inside.y, -1);
  EXPECT_NEAR(content->y(), 20 - ScrollSet::kWheelStep, 1e-9);
  stage->injectWheel(inside.x, inside.y, 3);
  EXPECT_DOUBLE_EQ(content->y(), 20);
}

TEST_F(ScrollSetTest, TheBarFadesWhenThePointerLeavesUnlessDraggedOrAutoHideIsOff) {
  contentHeight(300);
  bar->Init(content, mask, 0, 0, 0);
  presenter->present(stage->render());
  const Point on = onStageAt(*bar->thumb(), 7, 10);
  stage->injectMouseMove(on.x, on.y);
  stage->injectMouseMove(5, 5);
  finishAnimations();
  EXPECT_DOUBLE_EQ(bar->alpha(), ScrollSet::kFadedAlpha);
  stage->injectMouseMove(on.x, on.y);
  finishAnimations();
  EXPECT_DOUBLE_EQ(bar->alpha(), 1);
  // Leaving during a drag keeps the bar; the end of the drag outside fades it.
  stage->injectMouseDown(on.x, on.y);
  stage->injectMouseMove(5, on.y);
  finishAnimations();
  EXPECT_DOUBLE_EQ(bar->alpha(), 1);
  stage->injectMouseUp(5, on.y);
  finishAnimations();
  EXPECT_DOUBLE_EQ(bar->alpha(), ScrollSet::kFadedAlpha);
  bar->AutoHideEnabled(false);
  finishAnimations();
  EXPECT_DOUBLE_EQ(bar->alpha(), 1);
  stage->injectMouseMove(on.x, on.y);
  stage->injectMouseMove(5, 5);
  finishAnimations();
  EXPECT_DOUBLE_EQ(bar->alpha(), 1);
}

TEST_F(ScrollSetTest, GreyInTheAshdeepRealmBrownElsewhereWhateverTheStyle) {
  contentHeight(300);
  BASE::yardType() = EnumYardType::MAIN_YARD;
  bar->Init(content, mask, 3, 0, 0);
  EXPECT_FALSE(bar->ashdeepLook());
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  bar->Init(content, mask, 0, 0, 0);
  EXPECT_TRUE(bar->ashdeepLook());
}

}  // namespace
}  // namespace qf
