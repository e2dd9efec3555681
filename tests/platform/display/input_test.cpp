/*
 * Builds small display lists on an in-memory Stage, injects pointer, wheel, gesture and key input,
 * and checks which object answers and in what order listeners hear of it. The HitTest cases share
 * one scene, built afresh for each test, so a test may add, remove or alter children freely. The
 * mouse and keyboard cases build their own stage and append to a local log, which is compared
 * whole, so a missing, extra or reordered event fails. Points are stage coordinates, while a box
 * is placed in its parent's.
 */
#include <gtest/gtest.h>

#include "platform/display/keycodes.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"

namespace qf {
namespace {

// The fill starts at the local origin, so the box covers (x, y) to (x + w, y + h) in its parent
// until it is scaled or rotated. The name is what the tests compare, so keep it unique within a
// scene.
SpritePtr box(const std::string& name, double x, double y, double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  s->setPosition(x, y);
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

// Scene: "back" covers everything; "front" overlaps it; "panel" (mouseChildren off)
// holds "inner"; "ghost" is alpha 0; "hidden" is invisible; "masked" is clipped to its
// left half; "label" (not mouse-enabled) sits in "button"; a bitmap sits in "pic".
class HitTest : public ::testing::Test {
 protected:
  StagePtr stage = std::make_shared<Stage>(400, 200);
  void SetUp() override {
    // Later children lie on top, so "back" has to go in first: it is the answer wherever nothing
    // above takes the point.
    stage->addChild(box("back", 0, 0, 400, 200));
    stage->addChild(box("front", 10, 10, 40, 40));
    auto panel = box("panel", 60, 10, 40, 40);
    panel->addChild(box("inner", 5, 5, 10, 10));
    panel->setMouseChildren(false);
    stage->addChild(panel);
    auto ghost = box("ghost", 110, 10, 40, 40);
    // Alpha 0 still takes the press, as (120, 20) shows, while the invisible box lets (170, 20)
    // through to "back".
    ghost->setAlpha(0);
    stage->addChild(ghost);
    auto hidden = box("hidden", 160, 10, 40, 40);
    hidden->setVisible(false);
    stage->addChild(hidden);
    auto masked = box("masked", 210, 10, 40, 40);
    auto m = std::make_shared<Shape>();
    m->graphics().beginFill(0);
    // The mask is a child of the stage at no offset, so its rectangle is in stage coordinates: x
    // from 210 to 230 of a box that reaches 250. Hence 215 hits "masked" and 240 falls through.
    m->graphics().drawRect(210, 10, 20, 40);
    stage->addChild(m);
    masked->setMask(m);
    stage->addChild(masked);
    auto button = box("button", 260, 10, 40, 40);
    auto label = box("label", 5, 5, 20, 20);
    label->setMouseEnabled(false);
    button->addChild(label);
    stage->addChild(button);
    auto layer = std::make_shared<Sprite>();  // a layer: no events itself, its contents do
    layer->setName("layer");
    layer->setMouseEnabled(false);
    auto pic = std::make_shared<Sprite>();
    pic->setName("pic");
    pic->setPosition(310, 10);
    // Every pixel is clear, yet (320, 20) must find "pic": a bitmap is hit by its rectangle, not
    // by its alpha.
    pic->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(30, 30, true, 0)));
    layer->addChild(pic);
    stage->addChild(layer);
  }
  // The stage is told apart by pointer because it is given no name here. A point over nothing must
  // yield the stage, not null, since the result is dereferenced.
  std::string nameAt(double x, double y) {
    DisplayObject* t = stage->hitTarget(x, y);
    return t == stage.get() ? "stage" : t->name();
  }
};

TEST_F(HitTest, ClickReachesTheRightObject) {
  // Two points aim at children that must not answer: (67, 17) lies in "inner", which spans 65 to
  // 75 by 15 to 25, and (270, 20) lies in "label".
  struct Case {
    double x, y;
    const char* want;
  } cases[] = {
      {5, 5, "back"},      {20, 20, "front"},  {80, 20, "panel"},   {67, 17, "panel"},
      {120, 20, "ghost"},  {170, 20, "back"},  {215, 20, "masked"}, {240, 20, "back"},
      {280, 40, "button"}, {270, 20, "button"}, {320, 20, "pic"},    {395, 195, "back"},
  };
  for (const auto& c : cases) EXPECT_EQ(nameAt(c.x, c.y), c.want) << c.x << "," << c.y;
  stage->removeChild(stage->getChildByName("back"));
  EXPECT_EQ(nameAt(5, 5), "stage");
  EXPECT_EQ(nameAt(390, 100), "stage");
}

// A sprite that takes no pointer events lets the press through to what lies below it, its
// own picture included; a shape over the same spot still stops it.
TEST_F(HitTest, AnOverlayWithoutPointerEventsPassesThePressOn) {
  auto overlay = box("overlay", 0, 0, 60, 60);
  overlay->setMouseEnabled(false);
  overlay->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(60, 60, true, 0xFF000000u)));
  stage->addChild(overlay);
  EXPECT_EQ(nameAt(20, 20), "front");
  EXPECT_EQ(nameAt(5, 5), "back");
  // A Shape is not a target itself, so the press goes to its parent, here the stage, and not to
  // "front" underneath.
  auto blocker = std::make_shared<Shape>();
  blocker->graphics().beginFill(0);
  blocker->graphics().drawRect(10, 10, 40, 40);
  stage->addChild(blocker);
  EXPECT_EQ(nameAt(20, 20), "stage");
}

TEST_F(HitTest, TransformedAndNested) {
  auto outer = box("outer", 0, 100, 10, 10);
  // A stage point maps into this box by taking off (0, 100) and halving, so (5, 105) becomes (2.5,
  // 2.5), inside the 10 by 10 fill.
  outer->setScale(2);
  auto rotated = box("rot", 50, 0, 20, 10);
  // A quarter turn takes local (u, v) to (50 - v, u) in the parent, which swaps the box's width
  // and height.
  rotated->setRotation(90);  // covers x in [40,50] (parent space), y in [0,20]
  outer->addChild(rotated);
  stage->addChild(outer);
  EXPECT_EQ(nameAt(90, 120), "rot");   // parent (45, 10)
  EXPECT_EQ(nameAt(110, 120), "back");  // parent (55, 10)
  EXPECT_EQ(nameAt(5, 105), "outer");
}

TEST_F(HitTest, HandCursorFollowsButtonMode) {
  auto b = std::static_pointer_cast<Sprite>(stage->getChildByName("button"));
  b->setButtonMode(true);
  // The point is over "label", which takes no mouse events, so the button beneath decides the
  // cursor.
  stage->injectMouseMove(270, 20);
  EXPECT_EQ(stage->currentCursor(), "hand");
  // No mouse move follows, so the cursor must reflect the changed flag at once.
  b->setUseHandCursor(false);
  EXPECT_EQ(stage->currentCursor(), "arrow");
  b->setUseHandCursor(true);
  stage->injectMouseMove(5, 5);
  EXPECT_EQ(stage->currentCursor(), "arrow");
}

TEST_F(HitTest, ShapeFlagAndBounds) {
  auto c = std::make_shared<Shape>();
  c->graphics().beginFill(0);
  c->graphics().drawCircle(0, 0, 10);
  c->setPosition(100, 100);
  stage->addChild(c);
  // (108, 108) is about 11.3 from the centre, outside the radius of 10 but inside the bounding
  // square, which ends at 110. (105, 105) is about 7.1 away and hits the shape itself.
  EXPECT_TRUE(c->hitTestPoint(108, 108, false));
  EXPECT_FALSE(c->hitTestPoint(108, 108, true));
  EXPECT_TRUE(c->hitTestPoint(105, 105, true));
}

// Mouse events and their order, clicks, over/out.
TEST(MouseEvents, OrderClickAndStageMouseUpAfterChild) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto a = box("a", 0, 0, 50, 50);
  auto child = box("child", 0, 0, 20, 20);
  a->addChild(child);
  stage->addChild(a);
  std::vector<std::string> log;
  // The returned listener copies the name, since the parameter is gone when events arrive, but
  // refers to the shared log. The last number logged is the phase: 1 capture, 2 at target, 3
  // bubbling.
  auto rec = [&log](const std::string& who) {
    return [&log, who](Event& e) {
      auto* t = dynamic_cast<DisplayObject*>(e.target());
      log.push_back(who + ":" + e.type() + ":" + (t ? t->name() : "?") + ":" + std::to_string(int(e.eventPhase())));
    };
  };
  for (const char* t : {events::kMouseDown, events::kMouseUp, events::kClick}) {
    // The stage registers first yet must be logged last, so the order comes from the event's path
    // and not from registration.
    stage->addEventListener(t, rec("stage"));
    a->addEventListener(t, rec("a-capture"), true);
    child->addEventListener(t, rec("child"));
    a->addEventListener(t, rec("a"));
  }
  stage->injectClick(5, 5);
  std::vector<std::string> want = {
      "a-capture:mouseDown:child:1", "child:mouseDown:child:2", "a:mouseDown:child:3", "stage:mouseDown:child:3",
      "a-capture:mouseUp:child:1",   "child:mouseUp:child:2",   "a:mouseUp:child:3",   "stage:mouseUp:child:3",
      "a-capture:click:child:1",     "child:click:child:2",     "a:click:child:3",     "stage:click:child:3",
  };
  EXPECT_EQ(log, want);

  // Down on one object, up on another: no click.
  log.clear();
  stage->injectMouseDown(5, 5);
  // (40, 40) is inside "a" but outside "child", so even the parent common to press and release
  // gets no click.
  stage->injectMouseUp(40, 40);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& s) { return s.find("click") != std::string::npos; }), 0);
}

TEST(MouseEvents, OverOutAndLocalCoordinates) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto a = box("a", 10, 10, 30, 30);
  auto b = box("b", 50, 50, 30, 30);
  stage->addChild(a);
  stage->addChild(b);
  std::vector<std::string> log;
  for (auto& o : {a, b})
    for (const char* t : {events::kMouseOver, events::kMouseOut, events::kRollOver, events::kRollOut})
      o->addEventListener(t, [&log, n = o->name()](Event& e) { log.push_back(n + ":" + e.type()); });
  double lx = -1;
  a->on<MouseEvent>(events::kMouseMove, [&](MouseEvent& e) { lx = e.localX; });
  stage->injectMouseMove(15, 15);
  EXPECT_DOUBLE_EQ(lx, 5);
  stage->injectMouseMove(60, 60);
  // A second move within "b" must add nothing to the log.
  stage->injectMouseMove(61, 61);
  EXPECT_EQ(log, (std::vector<std::string>{"a:mouseOver", "a:rollOver", "a:mouseOut", "a:rollOut", "b:mouseOver",
                                           "b:rollOver"}));
}

TEST(MouseEvents, WheelAndZoomGesture) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto a = box("a", 0, 0, 50, 50);
  stage->addChild(a);
  int delta = 0;
  a->on<MouseEvent>(events::kMouseWheel, [&](MouseEvent& e) { delta = e.delta; });
  stage->injectWheel(10, 10, -3);
  EXPECT_EQ(delta, -3);
  // The zoom handler of the game: scale kept within 1..3.5, carried over between gestures.
  double factor = 1;
  stage->on<GestureEvent>(events::kGestureZoom, [&](GestureEvent& e) {
    factor = std::clamp(factor * e.scaleX, 1.0, 3.5);
  });
  // The product passes 3.5 at the 14th step (1.1 to the 13th is about 3.45) and is held there.
  for (int i = 0; i < 30; ++i) stage->injectZoomGesture(1.1, 10, 10);
  EXPECT_DOUBLE_EQ(factor, 3.5);
  // Halving gives 1.75 only because the clamped value was carried over; the raw product, about
  // 17.4, would still clamp to 3.5.
  stage->injectZoomGesture(0.5, 10, 10);
  EXPECT_DOUBLE_EQ(factor, 1.75);
}

TEST(Keyboard, GoesToFocusAndBubblesToStage) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto field = box("field", 0, 0, 50, 50);
  stage->addChild(field);
  std::vector<std::string> log;
  field->on<KeyboardEvent>(events::kKeyDown, [&](KeyboardEvent& e) { log.push_back("field:" + std::to_string(e.keyCode)); });
  stage->on<KeyboardEvent>(events::kKeyDown, [&](KeyboardEvent& e) {
    log.push_back("stage:" + std::to_string(e.keyCode) + (e.ctrlKey ? "+ctrl" : ""));
  });
  // Nothing has focus yet, so the stage alone hears this key.
  stage->injectKey(events::kKeyDown, 192, '`');
  stage->setFocus(field);
  stage->injectKey(events::kKeyDown, 65, 'a', {.ctrl = true});
  EXPECT_EQ(log, (std::vector<std::string>{"stage:192", "field:65", "stage:65+ctrl"}));
  // Removing the focused object gives focus back to the stage.
  stage->removeChild(field);
  EXPECT_EQ(stage->focus(), nullptr);
}

// Keys without a character carry their scancode with bit 30 set, as in 0x4000003A for scancode 58.
// Scancode 53 appears twice, giving 192 with a key value and 223 when that value is 0, so both
// arguments matter.
TEST(Keyboard, SdlKeysMapToRuntimeNumbers) {
  struct Case {
    std::int32_t sdl;
    int scancode;
    int want;
  } cases[] = {
      {'a', 4, 65},      {'z', 29, 90},    {'0', 39, 48},   {'`', 53, 192},  {0x4000003A, 58, 112},
      {0x40000050, 80, 37}, {13, 40, 13}, {27, 41, 27},   {' ', 44, 32},   {0, 53, 223},
      {0x400000E0, 224, 17}, {'-', 45, 189}, {';', 51, 186},
  };
  for (const auto& c : cases) EXPECT_EQ(keyCodeFromSdl(c.sdl, c.scancode), c.want) << c.sdl;
}

}  // namespace
}  // namespace qf
