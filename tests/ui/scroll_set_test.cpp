// The scroll bars of masked content: where ScrollTo and a drag put the content on short and
// long tracks, easing, re-measuring, hiding and removing, fades and the realm's thumb; the
// plain vertical and horizontal scrollers.
#include <gtest/gtest.h>

#include "platform/display/stage.hpp"
#include "ui/ScrollSet.hpp"
#include "ui_fixture.hpp"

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
    mask = std::make_shared<Shape>();
    holder->addChild(content);
    holder->addChild(mask);
    content->setMask(mask);
    maskSize(200, 100);
    bar = std::make_shared<ScrollSet>();
    bar->setPosition(210, 0);
    holder->addChild(bar);
  }
  void TearDown() override {
    GLOBAL::_loadmode() = "build";
    UiTest::TearDown();
  }
  static void box(Graphics& g, double w, double h) {
    g.clear();
    g.beginFill(0x336699);
    g.drawRect(0, 0, w, h);
    g.endFill();
  }
  void contentSize(double w, double h) { box(content->graphics(), w, h); }
  void maskSize(double w, double h) { box(mask->graphics(), w, h); }
  void drag(const ScrollBarBase& b, double dx, double dy) {
    const Point grab = b.thumb()->localToGlobal({5, 5});
    stage->injectMouseMove(grab.x, grab.y);
    stage->injectMouseDown(grab.x, grab.y);
    stage->injectMouseMove(grab.x + dx, grab.y + dy);
  }
  void release() { stage->injectMouseUp(0, 0); }

  std::shared_ptr<Sprite> holder, content;
  std::shared_ptr<Shape> mask;
  std::shared_ptr<ScrollSet> bar;
};

TEST_F(ScrollSetTest, ScrollToReachesBothEndsOnShortAndLongTracks) {
  struct Case {
    double track, content, thumb;
  };
  // The thumb is the visible share of the bar, at least 30: the free runs are 30 and 200.
  for (const Case& c : {Case{60, 200, 30}, Case{300, 300, 100}}) {
    SCOPED_TRACE(c.track);
    maskSize(200, c.track);
    contentSize(200, c.content * c.track / 100);
    bar->Init(content, mask, ScrollSet::BROWN, 0, c.track);
    EXPECT_DOUBLE_EQ(bar->thumbLength(), std::max(30.0, c.track * c.track / (c.content * c.track / 100)));
    const double range = content->height() - c.track;
    bar->ScrollTo(1, true);
    EXPECT_DOUBLE_EQ(content->y(), -range) << "the bottom shows";
    EXPECT_DOUBLE_EQ(bar->fraction(), 1);
    bar->ScrollTo(0, true);
    EXPECT_DOUBLE_EQ(bar->thumb()->y(), 1);
    EXPECT_DOUBLE_EQ(content->y(), 0) << "the top shows";
  }
}

TEST_F(ScrollSetTest, AFreeRunOfTwoOrLessReadsTheTop) {
  maskSize(200, 32);
  contentSize(200, 100);
  bar->Init(content, mask, 0, 0, 32);  // the thumb at its minimum 30 leaves a run of 2
  ASSERT_DOUBLE_EQ(bar->trackLength() - bar->thumbLength(), 2);
  for (double f : {0.0, 0.5, 1.0}) {
    bar->ScrollTo(f, true);
    EXPECT_DOUBLE_EQ(bar->fraction(), 0) << f;
    EXPECT_DOUBLE_EQ(content->y(), 0) << f;
  }
}

TEST_F(ScrollSetTest, ATweenedScrollToTakesSixTenthsOfASecondAndKeepsTheEasing) {
  contentSize(200, 300);
  bar->Init(content, mask, 0, 5, 100);
  bar->Easing(4);
  bar->ScrollTo(1);
  EXPECT_DOUBLE_EQ(bar->Easing(), 1) << "borrowed for the move";
  clock->advance(300);
  GLOBAL::tweener().update();
  EXPECT_GT(content->y(), 5 - 200);
  EXPECT_LT(content->y(), 5);
  // A second move replaces the first; the owner's easing comes back at its end.
  bar->ScrollTo(0);
  clock->advance(600);
  GLOBAL::tweener().update();
  EXPECT_DOUBLE_EQ(content->y(), 5);
  EXPECT_DOUBLE_EQ(bar->Easing(), 4);
}

TEST_F(ScrollSetTest, WithEasingTwoADragHalvesTheWayEachFrameAndStopsAtTheRelease) {
  contentSize(200, 500);
  bar->Init(content, mask, 0, 0, 100);
  bar->Easing(2);
  presenter->present(stage->render());
  drag(*bar, 30, 500);  // sideways slips do not matter; the thumb stops at the bottom margin
  EXPECT_TRUE(bar->IsDragging());
  EXPECT_DOUBLE_EQ(bar->thumb()->y(), 100 - 30 - 1);
  EXPECT_DOUBLE_EQ(content->y(), 0) << "the content moves on frames only";
  nextFrame();
  EXPECT_DOUBLE_EQ(content->y(), -200);
  nextFrame();
  EXPECT_DOUBLE_EQ(content->y(), -300);
  release();
  EXPECT_FALSE(bar->IsDragging());
  nextFrame();
  EXPECT_DOUBLE_EQ(content->y(), -300) << "the follow ends with the drag";
}

TEST_F(ScrollSetTest, InitKeepsOrRemovesTheBarByTheContentsHeight) {
  contentSize(200, 100);  // exactly the mask: kept, thumb as tall as the bar
  bar->Init(content, mask, 0, 0, 100);
  EXPECT_TRUE(bar->parent());
  EXPECT_DOUBLE_EQ(bar->thumbLength(), 100);
  contentSize(200, 99);
  auto fresh = std::make_shared<ScrollSet>();
  holder->addChild(fresh);
  fresh->ScrollTo(1, true);
  EXPECT_DOUBLE_EQ(content->y(), 0) << "nothing before Init";
  fresh->Init(content, mask, 0, 0, 100);
  EXPECT_FALSE(fresh->parent());
  EXPECT_TRUE(fresh->initialized());
  // A detached bar still scrolls: content shorter than the mask moves down to meet its bottom.
  fresh->ScrollTo(1, true);
  EXPECT_DOUBLE_EQ(content->y(), 1);
}

TEST_F(ScrollSetTest, UpdateSizesTheThumbFromThePreviousTrackThenTakesTheMasksHeight) {
  contentSize(200, 400);
  bar->Init(content, mask, 0, 0, 128);
  maskSize(200, 200);
  bar->Update();
  EXPECT_DOUBLE_EQ(bar->thumbLength(), 64) << "128 x 200 / 400";
  EXPECT_DOUBLE_EQ(bar->trackLength(), 200);
  bar->Update();
  EXPECT_DOUBLE_EQ(bar->thumbLength(), 100);
  // Hidden while unnecessary: content shrinking to the mask hides the bar at the next update.
  bar->isHiddenWhileUnnecessary = true;
  contentSize(200, 200);
  EXPECT_TRUE(bar->visible());
  bar->Update();
  EXPECT_FALSE(bar->visible());
  EXPECT_DOUBLE_EQ(bar->ContainerHeight(), 200);
}

TEST_F(ScrollSetTest, TheBarFadesWhenThePointerLeavesUnlessDraggedOrAutoHideIsOff) {
  contentSize(200, 300);
  bar->Init(content, mask, 0, 0, 100);
  presenter->present(stage->render());
  const Point on = bar->thumb()->localToGlobal({5, 5});
  stage->injectMouseMove(on.x, on.y);
  stage->injectMouseMove(5, 5);
  finishAnimations();
  EXPECT_DOUBLE_EQ(bar->alpha(), ScrollSet::kFadedAlpha);
  stage->injectMouseMove(on.x, on.y);
  finishAnimations();
  EXPECT_DOUBLE_EQ(bar->alpha(), 1);
  // Leaving during a drag keeps the bar, and so does the drag's end.
  stage->injectMouseDown(on.x, on.y);
  stage->injectMouseMove(5, on.y);
  stage->injectMouseUp(5, on.y);
  finishAnimations();
  EXPECT_DOUBLE_EQ(bar->alpha(), 1);
  bar->AutoHideEnabled(false);
  stage->injectMouseMove(on.x, on.y);
  stage->injectMouseMove(5, 5);
  finishAnimations();
  EXPECT_DOUBLE_EQ(bar->alpha(), 1);
}

TEST_F(ScrollSetTest, TheThumbIsGreyInTheAshdeepRealmWhateverTheOwnerAsks) {
  contentSize(200, 300);
  GLOBAL::_loadmode() = "build";
  bar->Init(content, mask, ScrollSet::GREY, 0, 100);
  EXPECT_EQ(bar->thumbFrame(), ScrollBarBase::kBrownFrame);
  GLOBAL::_loadmode() = "ibuild";
  bar->Init(content, mask, ScrollSet::BROWN, 0, 100);
  EXPECT_EQ(bar->thumbFrame(), ScrollBarBase::kGreyFrame);
  GLOBAL::_loadmode() = "build";
  bar->Update();
  EXPECT_EQ(bar->thumbFrame(), ScrollBarBase::kBrownFrame);
}

TEST_F(ScrollSetTest, TheVerticalScrollerMapsItsThumbAndResetsWhenTheContentFits) {
  mask->setY(22);
  contentSize(200, 400);
  auto v = ScrollSetV::create(content, mask, true);
  holder->addChild(v);
  EXPECT_TRUE(v->visible());
  EXPECT_DOUBLE_EQ(v->thumbLength(), ScrollSetLine::kDrawnThumb / 4);
  EXPECT_DOUBLE_EQ(v->trackLength(), 100);
  presenter->present(stage->render());
  drag(*v, 0, 34);  // a third of the free run of 68
  nextFrame();
  EXPECT_NEAR(content->y(), 22 - 300.0 / 2, 1e-9);
  release();
  // Shrunk below the mask: content and thumb back to 0, the scroller hidden.
  contentSize(200, 80);
  v->checkResize();
  EXPECT_FALSE(v->visible());
  EXPECT_DOUBLE_EQ(content->y(), 0);
  EXPECT_DOUBLE_EQ(v->thumb()->y(), 0);
  // Empty content fits too.
  content->graphics().clear();
  v->checkResize();
  EXPECT_FALSE(v->visible());
  EXPECT_DOUBLE_EQ(v->thumb()->y(), 0);
}

TEST_F(ScrollSetTest, TheHorizontalScrollerMeasuresOnceAndDragsAlongItsRow) {
  contentSize(400, 100);
  auto h = ScrollSetH::create(content, mask);
  holder->addChild(h);
  EXPECT_TRUE(h->visible());
  EXPECT_DOUBLE_EQ(h->thumbLength(), ScrollSetLine::kDrawnThumb / 2);
  presenter->present(stage->render());
  drag(*h, 500, 40);
  nextFrame();
  EXPECT_DOUBLE_EQ(h->thumb()->x(), 200 - 64);
  EXPECT_DOUBLE_EQ(content->x(), -200);
  release();
  auto fits = ScrollSetH::create(content, mask);
  contentSize(150, 100);
  EXPECT_TRUE(fits->visible()) << "measured once, at construction";
}

}  // namespace
}  // namespace qf
