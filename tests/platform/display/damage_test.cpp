// Redrawing only what changed: after every change the stage's frame must be, pixel for
// pixel, what a full repaint of the same tree gives, and the redrawn area must stay small.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/display/damage.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"

namespace qf {
namespace {

// Copies the list into a vector so that a test can compare it with a literal one. The comparison
// covers the order of the rectangles too.
std::vector<IntRect> rectsOf(const DirtyRegion& d) { return {d.rects().begin(), d.rects().end()}; }

constexpr int kW = 96, kH = 64;

// Soft edges, so blending and smoothing matter at every border.
BitmapDataPtr picture(int w, int h, std::uint32_t rgb) {
  auto b = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance in pixels to the nearest edge, 0 on the border itself. Alpha is 60 + 60 * d,
      // capped at 255, so it runs 60, 120, 180, 240 and is opaque from the fifth pixel inwards.
      int d = std::min({x, y, w - 1 - x, h - 1 - y});
      b->setPixel32(x, y, std::uint32_t(std::min(255, 60 + d * 60)) << 24 | rgb);
    }
  return b;
}

BitmapPtr bitmapAt(const BitmapDataPtr& data, double x, double y) {
  auto b = std::make_shared<Bitmap>(data);
  b->setPosition(x, y);
  return b;
}

// First differing pixel, or "" when the frames match.
std::string firstDifference(const BitmapData& a, const BitmapData& b) {
  // Checked first because the loop below reads both frames with the width and height of the first
  // one.
  if (a.width() != b.width() || a.height() != b.height()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.row(y)[x] != b.row(y)[x])
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.row(y)[x]) +
               " instead of " + std::to_string(b.row(y)[x]);
  return "";
}

// Adds up the areas one by one, so a pixel covered by two rectangles would count twice.
std::int64_t changedArea(const Stage& s) {
  std::int64_t a = 0;
  for (const IntRect& r : s.changedRects()) a += r.area();
  return a;
}

// A small scene of two overlapping soft-edged pictures and a translucent circle, all in one layer.
// The members are public because the change functions in the tests reach them through a plain
// DamageTest reference.
class DamageTest : public ::testing::Test {
 public:
  void SetUp() override {
    stage = std::make_shared<Stage>(kW, kH);
    stage->setColor(0x336699);
    red = picture(16, 12, 0xE02020);
    green = picture(20, 10, 0x20C040);
    layer = std::make_shared<Sprite>();
    stage->addChild(layer);
    // This one covers x 10 to 25 and y 10 to 21, the next x 18 to 37 and y 14 to 23. They share an
    // 8 by 8 area, so drawing order, alpha and blend mode show in the result.
    a = bitmapAt(red, 10, 10);
    b = bitmapAt(green, 18, 14);
    shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0xFFFF00, 0.7);
    shape->graphics().drawCircle(60, 30, 8);
    layer->addChild(a);
    layer->addChild(b);
    layer->addChild(shape);
    // Draws the new scene once, so that the next render has only the test's own change to deal
    // with.
    stage->render();
  }
  // Renders the next frame and checks it against a full repaint.
  void expectSameAsFullRepaint(const std::string& what) {
    // The stage's own frame carries over from earlier renders, while the full repaint goes into a
    // separate bitmap. Callers read changedRects() after this, so they count on renderAll()
    // leaving that list as render() set it.
    stage->render();
    BitmapData full;
    stage->renderAll(full);
    EXPECT_EQ(firstDifference(stage->frame(), full), "") << what;
  }

  StagePtr stage;
  BitmapDataPtr red, green;
  SpritePtr layer;
  BitmapPtr a, b;
  ShapePtr shape;
};

TEST_F(DamageTest, EachKindOfChangeRedrawsASmallAreaThatMatchesAFullRepaint) {
  struct Case {
    const char* what;
    std::function<void(DamageTest&)> change;
  };
  const std::vector<Case> cases = {
      {"moved", [](DamageTest& t) { t.a->setPosition(40, 30); }},
      {"moved by part of a pixel", [](DamageTest& t) { t.b->setX(t.b->x() + 0.4); }},
      {"scaled and smoothed", [](DamageTest& t) { t.a->setScale(1.3), t.a->setSmoothing(true); }},
      {"rotated", [](DamageTest& t) { t.b->setRotation(25); }},
      {"alpha", [](DamageTest& t) { t.a->setAlpha(0.4); }},
      {"hidden", [](DamageTest& t) { t.b->setVisible(false); }},
      {"alpha zero", [](DamageTest& t) { t.a->setAlpha(0); }},
      {"colour transform", [](DamageTest& t) { t.b->setColorTransform({0.5, 1, 1, 1, 40, 0, 0, 0}); }},
      {"blend mode", [](DamageTest& t) { t.a->setBlendMode(BlendMode::Multiply); }},
      {"added", [](DamageTest& t) { t.layer->addChild(bitmapAt(t.green, 50, 40)); }},
      {"removed", [](DamageTest& t) { t.layer->removeChild(t.a); }},
      {"drawing order swapped", [](DamageTest& t) { t.layer->swapChildren(t.a.get(), t.b.get()); }},
      {"other picture", [](DamageTest& t) { t.a->setBitmapData(t.green); }},
      {"pixels changed in place", [](DamageTest& t) { t.red->fillRect({2, 2, 3, 3}, 0xFF000000); }},
      {"vector drawing changed", [](DamageTest& t) { t.shape->graphics().drawRect(70, 5, 6, 6); }},
      {"drawing cleared", [](DamageTest& t) { t.shape->graphics().clear(); }},
      {"masked", [](DamageTest& t) {
         // The mask lies inside the first picture, at x 12 to 17 and y 12 to 17, so masking
         // changes the picture all around that square.
         auto m = std::make_shared<Shape>();
         m->graphics().beginFill(0);
         m->graphics().drawRect(12, 12, 6, 6);
         t.layer->addChild(m);
         t.a->setMask(m);
       }},
      {"parent moved", [](DamageTest& t) { t.layer->setPosition(-5, 3); }},
  };
  for (const Case& c : cases) {
    // Builds a fresh scene for each case, so changes don't pile up and a failure belongs to the
    // case named in the message.
    SetUp();
    c.change(*this);
    expectSameAsFullRepaint(c.what);
    EXPECT_FALSE(stage->changedRects().empty()) << c.what;
    // The limit is half the frame, 3072 of 6144 pixels. Moving the parent is left out because it
    // shifts all three children at once.
    if (std::string(c.what) != "parent moved")
      EXPECT_LT(changedArea(*stage), kW * kH / 2) << c.what << ": only the changed part is redrawn";
    // A second render without a change must report nothing, which shows that the first one used up
    // the recorded change.
    stage->render();
    EXPECT_TRUE(stage->changedRects().empty()) << c.what << ": nothing changed since";
  }
}

TEST_F(DamageTest, PixelsChangedInPlaceRedrawOnlyTheirPartOnScreen) {
  a->setScale(2);
  // Draws the new scale first, so that the single pixel written next is the only change in the
  // frame under test.
  stage->render();
  red->setPixel32(3, 4, 0xFF0000FF);
  expectSameAsFullRepaint("one pixel of a scaled picture");
  ASSERT_EQ(stage->changedRects().size(), 1u);
  const IntRect r = stage->changedRects()[0];
  // At scale 2 and position 10,10, pixel 3,4 starts at 10 + 3 * 2 = 16 and 10 + 4 * 2 = 18 and is
  // 2 by 2 in size. The area limit below leaves room for a margin of up to 4 pixels on each side.
  EXPECT_TRUE(r.contains({16, 18, 2, 2})) << "the pixel's place on screen";
  EXPECT_LE(r.area(), 10 * 10);
}

TEST_F(DamageTest, RepaintAllAndNewColourDrawTheWholeFrame) {
  stage->repaintAll();
  stage->render();
  ASSERT_EQ(stage->changedRects().size(), 1u);
  EXPECT_EQ(stage->changedRects()[0], (IntRect{0, 0, kW, kH}));
  stage->setColor(0x000000);
  expectSameAsFullRepaint("new colour");
  // Being exactly equal to the frame area, the sum also rules out rectangles that cover the frame
  // but overlap.
  EXPECT_EQ(changedArea(*stage), kW * kH);
  stage->resize(kW + 10, kH);
  expectSameAsFullRepaint("resized");
  EXPECT_EQ(changedArea(*stage), (kW + 10) * kH);
}

// Many random changes, frame after frame: every frame equals a full repaint.
TEST_F(DamageTest, RandomChangesOverManyFramesMatchFullRepaints) {
  // The fixed seed makes every run take the same steps, so a failing frame number can be
  // reproduced.
  std::mt19937 rng(7);
  // Gives 0 to n - 1. n must not be 0, since it is the divisor.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<BitmapPtr> items{a, b};
  auto group = std::make_shared<Sprite>();
  // The group starts empty and later receives about half of the new bitmaps, so changes inside a
  // translucent parent that blends as a layer are covered as well.
  group->setBlendMode(BlendMode::Layer);
  group->setAlpha(0.6);
  stage->addChild(group);
  for (int frame = 0; frame < 300; ++frame) {
    // Counts from pick(3) down to 0, which makes one to three changes per frame.
    for (int n = pick(3); n >= 0; --n) {
      BitmapPtr it = items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
      switch (pick(9)) {
        case 0: it->setPosition(pick(kW) - 10, pick(kH) - 10); break;
        case 1: it->setX(it->x() + (pick(9) - 4) * 0.25); break;
        case 2: it->setAlpha(pick(5) / 4.0); break;
        case 3: {
          auto made = bitmapAt(pick(2) ? red : green, pick(kW), pick(kH));
          (pick(2) ? layer : group)->addChild(made);
          items.push_back(made);
          break;
        }
        case 4:
          // Keeps at least two items in the list, so the pick at the top of the loop never gets 0.
          // The local pointer still holds the bitmap after it has left both its parent and the
          // list.
          if (items.size() > 2) {
            it->removeFromParent();
            std::erase(items, it);
          }
          break;
        case 5:
          if (auto* p = it->parent()) p->setChildIndex(it.get(), pick(p->numChildren()));
          break;
        // The largest position, 13,8, with a size of 3 by 2 ends at 16,10, which fits both
        // pictures. Several bitmaps share each picture, so one fill has to be redrawn in every
        // place that shows it.
        case 6: (pick(2) ? red : green)->fillRect({pick(14), pick(9), 3, 2}, 0xFF000000u | rng()); break;
        case 7: it->setRotation(pick(4) * 15), it->setScale(0.5 + pick(4) * 0.25); break;
        case 8: group->setPosition(pick(9) - 4, pick(9) - 4); break;
      }
    }
    stage->render();
    BitmapData full;
    stage->renderAll(full);
    // Stops at the first wrong frame, because later frames are drawn on top of it.
    ASSERT_EQ(firstDifference(stage->frame(), full), "") << "frame " << frame;
  }
}

TEST(DirtyRegion, KeepsFewRectanglesThatCoverEverythingAdded) {
  std::mt19937 rng(3);
  for (int round = 0; round < 50; ++round) {
    DirtyRegion d;
    std::vector<IntRect> added;
    for (int i = 0; i < 40; ++i) {
      IntRect r{int(rng() % 700), int(rng() % 600), 1 + int(rng() % 60), 1 + int(rng() % 60)};
      d.add(r);
      added.push_back(r);
      // Checked after every add, so the limit holds while the region grows and not only at the
      // end.
      ASSERT_LE(d.rects().size(), std::size_t(DirtyRegion::kMaxRects));
    }
    // Tests every seventh pixel in both directions, starting at the corner, so even a 1 by 1
    // rectangle is tested once.
    for (const IntRect& r : added)
      for (int y = r.y; y < r.y + r.height; y += 7)
        for (int x = r.x; x < r.x + r.width; x += 7) {
          bool covered = false;
          for (const IntRect& c : d.rects()) covered = covered || c.contains({x, y, 1, 1});
          ASSERT_TRUE(covered) << x << "," << y;
        }
  }
  DirtyRegion near;
  near.add({0, 0, 10, 10});
  // Touches the first rectangle along x = 10 and has the same height, so the joined 20 by 10
  // rectangle covers no extra pixel.
  near.add({10, 0, 10, 10});
  EXPECT_EQ(rectsOf(near), (std::vector<IntRect>{{0, 0, 20, 10}})) << "neighbours join";
}

TEST(ChangeLog, TellsWhatChangedSinceAVersionWhileItRemembers) {
  BitmapData bmp(100, 100);
  const std::uint64_t v0 = bmp.changes().version();
  bmp.fillRect({10, 10, 5, 5}, 0xFF00FF00);
  const std::uint64_t v1 = bmp.changes().version();
  EXPECT_NE(v0, v1);
  EXPECT_EQ(v1, bmp.changes().version()) << "no change, same version";
  bmp.setPixel32(80, 80, 0xFFFFFFFF);
  DirtyRegion since0, since1;
  ASSERT_TRUE(bmp.changes().changedSince(v0, since0));
  ASSERT_TRUE(bmp.changes().changedSince(v1, since1));
  EXPECT_EQ(rectsOf(since1), (std::vector<IntRect>{{80, 80, 1, 1}}));
  // The 25 filled pixels and the single one lie far apart and must not be joined, which would
  // raise the area above 26.
  EXPECT_EQ(since0.area(), 5 * 5 + 1);
  // Reads the version after each write, so the twenty writes fall between separate reads and push
  // the old version out of what the log remembers.
  for (int i = 0; i < 20; ++i) {
    bmp.setPixel32(i, 0, 0);
    bmp.changes().version();
  }
  DirtyRegion old;
  // False means that the log can't tell, so a caller has to treat the whole bitmap as changed.
  EXPECT_FALSE(bmp.changes().changedSince(v0, old)) << "too far back to know";
  BitmapData copy = bmp;
  // With its own version, a copy can't be mistaken for the unchanged original by code that
  // remembers only the number.
  EXPECT_NE(copy.changes().version(), bmp.changes().version()) << "a copy is other content";
  const std::uint64_t before = bmp.changes().version();
  bmp.markChanged();
  DirtyRegion all;
  EXPECT_FALSE(bmp.changes().changedSince(before, all)) << "a change of unknown extent";
}

// The headless presenter takes over only the changed parts, and all of it when it missed
// a render.
TEST_F(DamageTest, HeadlessPresenterShowsWhatTheStageDrew) {
  FakeClock clock(0);
  HeadlessPresenter presenter(*stage, clock);
  presenter.present(stage->render());
  a->setPosition(50, 20);
  presenter.present(stage->render());
  EXPECT_EQ(firstDifference(presenter.lastFrame(), stage->frame()), "");
  // This move is rendered but not presented. The next render redraws only for the other bitmap's
  // move, so a presenter that copied just those parts would still show this bitmap in its old
  // place.
  b->setPosition(0, 40);
  stage->render();
  a->setPosition(5, 5);
  presenter.present(stage->render());
  EXPECT_EQ(firstDifference(presenter.lastFrame(), stage->frame()), "") << "a missed render";
}

}  // namespace
}  // namespace qf
