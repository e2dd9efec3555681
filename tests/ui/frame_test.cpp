// Window frames: the layout of both skins, which fillers a height leaves out, the stacking
// place of the art, the close order and notification, and the map window's frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/sprite.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/frame.hpp"
#include "ui_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

// A window offering its frame what the test asks.
class TestWindow : public Sprite, public FramedWindow {
 public:
  // The flags decide what the window answers to its frame's offers questions, and the counters
  // record which calls the frame makes in return. Together they let a test tell which path a
  // button press took.
  bool hide = false, help = false, fullScreen = false;
  int hides = 0, helps = 0, fullScreens = 0;
  bool offersHide() const override { return hide; }
  void Hide() override { ++hides; }
  bool offersHelp() const override { return help; }
  void Help() override { ++helps; }
  bool offersFullScreen() const override { return fullScreen; }
  void FullScreen() override { ++fullScreens; }
};

// The frame is placed and sized before it joins the window, but setting it up is left to the
// caller: the tests pass different arguments, and one looks at a frame that is still bare.
template <class F>
std::shared_ptr<F> framed(const std::shared_ptr<Sprite>& window, Rect r) {
  auto f = std::make_shared<F>();
  f->setPosition(r.x, r.y);
  f->setLayoutSize(r.width, r.height);
  window->addChild(f);
  return f;
}

// Positions include the frame's own X and Y. For the frame at 20, 30 sized 300 by 101, the
// background is inset by 10 on each side, which gives 30, 40 and 280 by 81.
struct Placed {
  const char* element;
  double x, y, width = -1, height = -1;  // -1: not stretched that way
};

// Both skins at X 20, Y 30, W 300, H 101 (every filler in).
const std::vector<Placed> kNormal = {
    {"top_left", 9, 20},           {"top_right", 265, 21},
    {"bottom_left", 8, 77},        {"bottom_right", 263, 81},
    {"background", 30, 40, 280, 81}, {"filler_top", 76, 23, 195},
    {"filler_left", 12, 80, -1, 1},  {"filler_right", 304, 80, -1, 6},
    {"filler_bottom", 60, 120, 210},
};
// Differs from the normal skin only in its four corners and in the left filler, which is 21 high
// instead of 1.
const std::vector<Placed> kAshdeep = {
    {"top_left", -11, 12},         {"top_right", 240, 12},
    {"bottom_left", -11, 82},      {"bottom_right", 240, 82},
    {"background", 30, 40, 280, 81}, {"filler_top", 76, 23, 195},
    {"filler_left", 12, 80, -1, 21}, {"filler_right", 304, 80, -1, 6},
    {"filler_bottom", 60, 120, 210},
};

class FrameTest : public test::UiTest {
 protected:
  // A missing element ends this helper at once, so the rows after it go unchecked while the
  // calling test carries on. Elements that are not in the table are not looked at.
  static void expectLayout(const frame& f, const std::vector<Placed>& table) {
    for (const Placed& p : table) {
      SCOPED_TRACE(p.element);
      auto e = f.element(p.element);
      ASSERT_TRUE(e);
      EXPECT_DOUBLE_EQ(e->x(), p.x);
      EXPECT_DOUBLE_EQ(e->y(), p.y);
      if (p.width >= 0) {
        EXPECT_DOUBLE_EQ(e->artWidth(), p.width);
      }
      if (p.height >= 0) {
        EXPECT_DOUBLE_EQ(e->artHeight(), p.height);
      }
    }
  }
};

TEST_F(FrameTest, LayoutAndFillersOfBothSkinsByHeight) {
  struct Skin {
    const char* name;
    std::uint32_t yard;
    const std::vector<Placed>* table;
    Point close, help;
    const char* prefix;
  };
  for (const Skin& s : {Skin{"normal", EnumYardType::MAIN_YARD, &kNormal, {300, 20}, {272, 19}, "frame2"},
                        Skin{"ashdeep", EnumYardType::ASHDEEP_YARD, &kAshdeep, {288, 25}, {265, 25}, "frame3"}}) {
    SCOPED_TRACE(s.name);
    BASE::yardType() = s.yard;
    // The heights sit on both sides of the two limits: 95 has neither side filler, 96 and 100 have
    // only the right one, 101 has both. In the normal skin 101 leaves 1 for the left filler (101 -
    // 100) and 6 for the right (101 - 95).
    for (double h : {95.0, 96.0, 100.0, 101.0}) {
      SCOPED_TRACE(h);
      auto window = std::make_shared<TestWindow>();
      auto f = framed<frame>(window, {20, 30, 300, h});
      f->Setup();
      EXPECT_EQ(f->element("filler_left") != nullptr, h > 100);
      EXPECT_EQ(f->element("filler_right") != nullptr, h > 95);
      EXPECT_EQ(f->element("background")->artName(), std::string(s.prefix) + "_background");
      // The tables hold numbers for height 101 alone, so the full layout is compared only there.
      if (h == 101) {
        expectLayout(*f, *s.table);
        ASSERT_TRUE(f->closeHolder());
        EXPECT_DOUBLE_EQ(f->closeHolder()->x(), s.close.x);
        EXPECT_DOUBLE_EQ(f->closeHolder()->y(), s.close.y);
      }
      EXPECT_FALSE(f->helpHolder()) << "frame never makes a help button";
      EXPECT_FALSE(f->visible()) << "the rectangle itself is hidden";
    }
    // frame2 and frame3 keep their own skin whatever the yard, and show help when offered.
    auto window = std::make_shared<TestWindow>();
    window->help = true;
    // Each yard gets the frame class of the opposite skin, so a frame that followed the yard type
    // would fail against the swapped table below. The casts give both branches one pointer type.
    auto own = s.yard == EnumYardType::MAIN_YARD ? std::static_pointer_cast<frame>(framed<frame3>(window, {20, 30, 300, 101}))
                                                  : std::static_pointer_cast<frame>(framed<frame2>(window, {20, 30, 300, 101}));
    own->Setup();
    expectLayout(*own, s.yard == EnumYardType::MAIN_YARD ? kAshdeep : kNormal);
    ASSERT_TRUE(own->helpHolder());
    const Point help = s.yard == EnumYardType::MAIN_YARD ? Point{265, 25} : Point{272, 19};
    EXPECT_DOUBLE_EQ(own->helpHolder()->x(), help.x);
    EXPECT_DOUBLE_EQ(own->helpHolder()->y(), help.y);
  }
}

// Height 90 is under both filler limits and 300 is well over them, yet resizing only moves and
// stretches what the set-up made. The background becomes 400 - 20 = 380 wide and the bottom filler
// moves to 300 - 11 = 289.
TEST_F(FrameTest, ResizeStretchesButAddsNoFillerThatSetupLeftOut) {
  auto window = std::make_shared<TestWindow>();
  auto f = framed<frame>(window, {0, 0, 200, 90});
  f->Setup();
  f->setLayoutSize(400, 300);
  f->resize();
  EXPECT_FALSE(f->element("filler_left"));
  EXPECT_FALSE(f->element("filler_right"));
  EXPECT_DOUBLE_EQ(f->element("background")->artWidth(), 380);
  EXPECT_DOUBLE_EQ(f->element("filler_bottom")->y(), 289);
  // A scalable frame is bare until its window sets it up; a resize notification lays it out.
  auto s = framed<ScalableFrame>(window, {0, 0, 200, 200});
  EXPECT_FALSE(s->frameArt());
  s->resize();  // never set up: nothing happens
  s->Setup();
  s->setLayoutSize(250, 200);
  // The event is sent to the frame itself, without a direct call to resize, so the new width of
  // 250 - 20 = 230 shows that the frame listens for it.
  s->dispatchEvent(Event(events::kResize));
  EXPECT_DOUBLE_EQ(s->element("background")->artWidth(), 230);
}

TEST_F(FrameTest, TheArtTakesTheFramesPlaceInTheWindow) {
  auto window = std::make_shared<TestWindow>();
  auto below = std::make_shared<Sprite>(), above = std::make_shared<Sprite>();
  window->addChild(below);
  auto f = framed<frame>(window, {0, 0, 200, 150});
  window->addChild(above);
  f->Setup();
  const int art = window->getChildIndex(f->frameArt().get());
  // The frame was the second child, so its art must land at index 1. Children added earlier stay
  // beneath it and those added later stay on top.
  EXPECT_EQ(art, 1);
  EXPECT_LT(window->getChildIndex(below.get()), art);
  EXPECT_GT(window->getChildIndex(above.get()), art);
  EXPECT_FALSE(f->frameArt()->mouseEnabled());
  // A second set-up replaces the art.
  f->Setup(false);
  int arts = 0;
  // Counts the window's direct children by name; a count of 2 would mean that the second set-up
  // left the old art behind.
  for (const auto& c : window->children()) arts += c->name() == "frameArt";
  EXPECT_EQ(arts, 1);
  f->Clear();
  EXPECT_FALSE(f->frameArt());
  f->Clear();  // nothing left to clear
}

TEST_F(FrameTest, CloseGoesThroughHideThenTheCloseFunctionThenTheQueue) {
  struct Case {
    const char* name;
    bool offersHide, withFunction;
    int hides, functionRuns;
    bool queueClosed;
  };
  // The three ways to close are tried in order and only the first that applies runs. The first
  // case offers both Hide and a function, and the function must stay at 0 runs.
  for (const Case& c : {Case{"Hide wins over a close function", true, true, 1, 0, false},
                        Case{"the close function", false, true, 0, 1, false},
                        Case{"the queue", false, false, 0, 0, true}}) {
    SCOPED_TRACE(c.name);
    auto window = std::make_shared<TestWindow>();
    window->hide = c.offersHide;
    auto f = framed<frame>(window, {0, 0, 200, 150});
    int runs = 0, notified = 0;
    f->Setup(true, c.withFunction ? frame::CloseFunction([&] { ++runs; }) : frame::CloseFunction{});
    window->addEventListener(kFrameClose, [&](Event&) { ++notified; });
    // The window is queued in every case, so the first two can also show that Hide or the function
    // leaves it current; only the last case takes it off the queue.
    POPUPS::Push(window);
    ASSERT_EQ(POPUPS::currentWindow(), window);
    f->BtnClose();
    EXPECT_EQ(window->hides, c.hides);
    EXPECT_EQ(runs, c.functionRuns);
    EXPECT_EQ(POPUPS::currentWindow() == nullptr, c.queueClosed);
    EXPECT_EQ(notified, 1) << "frame tells its window after every close";
    POPUPS::Setup();
    // A window still showing is dropped here, otherwise the next case's window would wait behind
    // it and not be the current one.
    if (POPUPS::currentWindow()) POPUPS::Next();
  }
  // frame2 sends no notification; a click on the close holder closes through the queue.
  auto window = std::make_shared<TestWindow>();
  auto f = framed<frame2>(window, {0, 0, 200, 150});
  f->Setup();
  int notified = 0;
  window->addEventListener(kFrameClose, [&](Event&) { ++notified; });
  POPUPS::Push(window);
  // The opening animation has to end first, so that the close holder is at its final place when
  // the click is aimed at it.
  finishAnimations();
  click(*f->closeHolder());
  EXPECT_EQ(POPUPS::currentWindow(), nullptr);
  EXPECT_EQ(notified, 0);
}

TEST_F(FrameTest, SetupWithoutCloseLeavesNoCloseOrHelpButton) {
  auto window = std::make_shared<TestWindow>();
  // Help is offered on purpose: frame2 and frame3 show a help button when set up with a close
  // button, so its absence here comes from the false argument.
  window->help = true;
  for (auto f : {std::static_pointer_cast<frame>(framed<frame>(window, {0, 0, 200, 150})),
                 std::static_pointer_cast<frame>(framed<frame2>(window, {0, 0, 200, 150})),
                 std::static_pointer_cast<frame>(framed<frame3>(window, {0, 0, 200, 150}))}) {
    f->Setup(false);
    EXPECT_FALSE(f->closeHolder());
    EXPECT_FALSE(f->helpHolder());
    EXPECT_FALSE(f->element("button_close"));
  }
}

TEST_F(FrameTest, TheMapFrameHasItsOrnamentsAndButtons) {
  auto window = std::make_shared<TestWindow>();
  window->help = window->fullScreen = true;
  // This child is already at index 0 before the frame is set up, so the background layer has to be
  // put beneath it to pass the check below.
  auto bottomChild = std::make_shared<Sprite>();
  window->addChild(bottomChild);
  auto f = framed<frame1>(window, {10, 20, 600, 400});
  // The second flag asks for the help button, and the fourth argument picks the top ornament, here
  // the art ending in _2. The ornament is centred on the frame: 10 + 300 - 140 = 170.
  f->Setup1(true, true, true, 2, 1);
  EXPECT_DOUBLE_EQ(f->element("top_middle")->y(), 5) << "kind 2 sits at Y - 15";
  EXPECT_EQ(f->element("top_middle")->artName(), "frame1_top_middle_2");
  EXPECT_DOUBLE_EQ(f->element("top_middle")->x(), 10 + 300 - 140);
  EXPECT_DOUBLE_EQ(f->element("bottom_right")->y(), 20 + 400 - 146);
  EXPECT_DOUBLE_EQ(f->helpHolder()->x(), 10 + 600 - 50);
  EXPECT_DOUBLE_EQ(f->fullScreenHolder()->x(), 10 + 600 - 80) << "30 left of the help button";
  EXPECT_EQ(window->getChildIndex(f->backgroundLayer().get()), 0) << "the background layer at the very bottom";
  f->BtnHelp();
  f->BtnFullScreen();
  EXPECT_EQ(window->helps, 1);
  EXPECT_EQ(window->fullScreens, 1);

  // Without help the full-screen button takes its place; fillers by H - 219 and H - 216.
  struct Case {
    double h;
    bool left, right;
  };
  // The right filler needs a height over 216 and the left one over 219, so 216 has none, 217 and
  // 219 have only the right, and 220 has both. The window still offers help here; the false flag
  // alone removes the button, and full screen moves to 600 - 50 = 550.
  for (const Case& c : {Case{216, false, false}, Case{217, false, true}, Case{219, false, true}, Case{220, true, true}}) {
    SCOPED_TRACE(c.h);
    auto g = framed<frame1>(window, {0, 0, 600, c.h});
    g->Setup1(true, false, true, 0, 0);
    EXPECT_DOUBLE_EQ(g->fullScreenHolder()->x(), 550);
    EXPECT_EQ(g->element("filler_left") != nullptr, c.left);
    EXPECT_EQ(g->element("filler_right") != nullptr, c.right);
    EXPECT_FALSE(g->element("top_middle"));
    EXPECT_FALSE(g->element("bottom_middle"));
    // Clear must take the background layer away too, as the next case sets up another frame in the
    // same window.
    g->Clear();
    EXPECT_FALSE(g->backgroundLayer());
  }
}

}  // namespace
}  // namespace qf
