/*
 * Checks how JSON art layouts become trees of named display parts, and how failures along the way
 * are reported. Text goes through loadText, which rejects malformed layouts, then build or create
 * makes a clip whose parts are reached by name or dotted path. Classes bound to an art name before
 * the build come back in place of plain clips, with setup run on inner parts first. The bound
 * classes share one global log of setup order, so a test that reads it has to clear it before
 * building.
 */
#include <gtest/gtest.h>

#include "platform/clips/clip_library.hpp"
#include "platform/text/text_field.hpp"

namespace qf::clips {
namespace {

// A small art set: a window using a badge art, a nested clip path, per-frame children and
// per-frame properties.
constexpr const char* kFixture = R"({
  "styles": {"big": {"size": 20, "bold": true, "color": "#112233"}},
  "clips": {
    "badge": {
      "width": 40, "height": 20, "draw": {"builder": "panel"},
      "children": [{"type": "text", "name": "tCount", "text": "0"}]
    },
    "window": {
      "children": [
        {"type": "text", "name": "tA", "style": "big", "text": "Title"},
        {"use": "badge", "name": "mcBadge", "x": 5, "y": 6},
        {"type": "clip", "name": "mc", "children": [
          {"type": "clip", "name": "mcR1", "children": [
            {"type": "sprite", "name": "mcBar", "width": 10, "height": 4, "draw": {"builder": "bar"}}
          ]}
        ]}
      ]
    },
    "pages": {
      "frames": [
        {"label": "first", "children": [{"type": "text", "name": "tOne", "text": "one"}]},
        {"label": "second", "children": [{"type": "text", "name": "tTwo", "text": "two"}],
         "set": {"tShared": {"text": "shared on two", "color": "#FF0000"}, "mcDot": {"visible": false, "x": 50}}}
      ],
      "children": [
        {"type": "text", "name": "tShared", "text": "shared", "format": {"color": "#000000"}},
        {"type": "shape", "name": "mcDot", "x": 3, "width": 4, "height": 4, "draw": {"builder": "rect"}},
        {"type": "sprite", "name": "mcLate", "onFrames": [2, 2]}
      ]
    },
    "panel": {
      "width": 100, "height": 40, "origin": "center", "draw": {"builder": "windowFrame"}
    }
  }
})";

class Library : public ::testing::Test {
 protected:
  // A fresh fixture object is made for each test, so a builder replaced or an art resized in one
  // test can't leak into another.
  void SetUp() override { lib.loadText("fixture.json", kFixture); }
  ClipLibrary lib;
};

TEST_F(Library, TypedLookupsFindPartsByNameAndPath) {
  auto w = lib.build("window");
  auto title = w->child<TextField>("tA");
  EXPECT_EQ(title->text(), "Title");
  EXPECT_EQ(title->defaultTextFormat().size, 20);
  EXPECT_EQ(title->textColor(), 0x112233u);
  // The path walks one name per dot: mc, then mcR1, then mcBar. The requested type applies to the
  // last part.
  auto bar = w->path<Sprite>("mc.mcR1.mcBar");
  EXPECT_EQ(bar->name(), "mcBar");
  EXPECT_EQ(w->path<TextField>("mcBadge.tCount")->text(), "0");
  auto badge = w->child<LibraryClip>("mcBadge");
  EXPECT_EQ(badge->artName(), "badge");
  EXPECT_EQ(badge->x(), 5);
  EXPECT_EQ(badge->y(), 6);
  // Optional look-ups give null for missing parts and parts of another type.
  EXPECT_EQ(w->findChild<TextField>("tNope"), nullptr);
  // The part mc exists but is a clip, so a mismatched type gives the same null as a missing name.
  EXPECT_EQ(w->findChild<TextField>("mc"), nullptr);
  EXPECT_EQ(w->findChild<Sprite>("mc.mcR1.mcNope"), nullptr);
  EXPECT_NE(w->findChild<Sprite>("mc.mcR1.mcBar"), nullptr);
}

// The throwing look-ups have to say which art and which path failed, so that a layout mistake can
// be found from the message alone.
TEST_F(Library, MissingOrMistypedPartsNameTheArtAndThePath) {
  auto w = lib.build("window");
  auto inner = w->path<LibraryClip>("mc.mcR1");
  auto badge = w->child<LibraryClip>("mcBadge");
  struct Case {
    std::function<void()> look;
    std::string art, path, says;
  };
  // The lambdas capture the clips by reference and run inside this test, while those clips are
  // still alive. In the second row the gap is at mcR2, yet the reported path is the whole one
  // asked for, while the text names the missing step.
  std::vector<Case> cases = {
      {[&] { w->child<TextField>("tB"); }, "window", "tB", "missing child 'tB'"},
      {[&] { w->path<Sprite>("mc.mcR2.mcBar"); }, "window", "mc.mcR2.mcBar", "missing child 'mcR2'"},
      {[&] { w->child<TextField>("mc"); }, "window", "mc", "is a LibraryClip, not a TextField"},
      {[&] { w->child<Sprite>("mc.mcR1"); }, "window", "mc.mcR1", "use path()"},
      // Inner clips report their place in the art; used arts report themselves.
      {[&] { inner->child<Shape>("mcBar"); }, "window", "mc.mcR1.mcBar", "is a Sprite, not a Shape"},
      {[&] { badge->child<TextField>("tTotal"); }, "badge", "tTotal", "missing child 'tTotal'"},
  };
  for (const Case& c : cases) {
    try {
      c.look();
      // Reached only when the look-up returned normally. An exception of another type passes the
      // catch below and fails the test as well.
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const ClipLookupError& e) {
      EXPECT_EQ(e.art(), c.art);
      EXPECT_EQ(e.path(), c.path);
      std::string what = e.what();
      EXPECT_NE(what.find("'" + c.art + "'"), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

// Frame 2 overrides some properties of shared parts, and frame 1 sets none of them. Going back
// therefore has to restore the values of the base layout, not just apply the new frame's own list.
TEST_F(Library, AFrameJumpShowsThatFramesPartsAndProperties) {
  auto p = lib.build("pages");
  // Frames count from 1, and a clip starts on the first one.
  EXPECT_EQ(p->currentFrame(), 1);
  EXPECT_EQ(p->child<TextField>("tOne")->text(), "one");
  EXPECT_EQ(p->findChild<TextField>("tTwo"), nullptr);
  // mcLate is limited to frames 2 to 2, so it can't be found yet.
  EXPECT_EQ(p->findChild<Sprite>("mcLate"), nullptr);
  // Both parts are fetched before the jump, so the later checks show that the existing objects
  // were changed in place.
  auto shared = p->child<TextField>("tShared");
  auto dot = p->child<Shape>("mcDot");

  ASSERT_TRUE(p->gotoAndStop("second"));
  EXPECT_EQ(p->child<TextField>("tTwo")->text(), "two");
  EXPECT_NE(p->findChild<Sprite>("mcLate"), nullptr);
  EXPECT_EQ(p->findChild<TextField>("tOne"), nullptr);
  EXPECT_EQ(shared->text(), "shared on two");
  EXPECT_EQ(shared->textColor(), 0xFF0000u);
  EXPECT_FALSE(dot->visible());
  EXPECT_EQ(dot->x(), 50);
  // Shared parts stay the same objects across frames.
  EXPECT_EQ(p->child<TextField>("tShared"), shared);

  // The jump also takes a frame number. The dot's x goes from 50 back to 3 and the text colour
  // from red to black.
  p->gotoAndStop(1);
  EXPECT_EQ(shared->text(), "shared");
  EXPECT_EQ(shared->textColor(), 0x000000u);
  EXPECT_TRUE(dot->visible());
  EXPECT_EQ(dot->x(), 3);
  EXPECT_NE(p->findChild<TextField>("tOne"), nullptr);
}

TEST_F(Library, OwnArtRedrawsAtANewSizeAboutItsRegistrationPoint) {
  auto panel = lib.build("panel");
  // Bounds are taken in the panel's own space. With a centred origin, a 100 by 40 art starts at
  // -100/2 = -50 and -40/2 = -20.
  Rect r = panel->getBounds(panel.get());
  EXPECT_EQ(r.x, -50);
  EXPECT_EQ(r.y, -20);
  // The origin stays centred at the new size, so the left edge moves to -300/2 = -150.
  panel->resizeArt(300, 80);
  r = panel->getBounds(panel.get());
  EXPECT_EQ(r.x, -150);
  EXPECT_EQ(r.width, 300);
  EXPECT_EQ(r.height, 80);
  EXPECT_EQ(panel->scaleX(), 1);  // drawn again, not stretched
}

// Copies of an art share how their parts were drawn, not the drawings: one copy redrawn or
// drawn over leaves the others as built; a builder replaced later draws the copies after it.
TEST_F(Library, CopiesOfAnArtAreDrawnAlikeAndStayApart) {
  auto first = lib.build("panel");
  auto second = lib.build("panel");
  const auto bounds = [](const LibraryClipPtr& c) { return c->getBounds(c.get()); };
  EXPECT_EQ(bounds(first), bounds(second));
  EXPECT_EQ(first->graphics().items().size(), second->graphics().items().size());
  first->resizeArt(300, 80);
  EXPECT_EQ(bounds(second).width, 100);
  auto bar = lib.build("window")->path<Sprite>("mc.mcR1.mcBar");
  // Clearing one bar's drawing must not empty the bar of the next window built.
  bar->graphics().clear();
  EXPECT_FALSE(lib.build("window")->path<Sprite>("mc.mcR1.mcBar")->graphics().empty());

  int asked = 0;
  // The lambda holds a reference to a local counter, while the library belongs to the fixture and
  // outlives it. Nothing may build this art after the test body ends.
  lib.builders().add("windowFrame", [&](Graphics& g, const ArtRequest& q) {
    ++asked;
    g.beginFill(0xFF0000);
    g.drawRect(q.rect.x, q.rect.y, 10, 10);
    g.endFill();
  });
  // The new builder ignores the declared width of 100 and draws 10 wide, so a width of 10 proves
  // that it was used rather than a kept drawing.
  EXPECT_EQ(bounds(lib.build("panel")).width, 10);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(bounds(second).width, 100) << "a copy built before keeps its look";
}

TEST_F(Library, UnknownArtNamesAreRefused) {
  EXPECT_THROW(lib.build("nothing"), std::out_of_range);
  EXPECT_FALSE(lib.has("nothing"));
  EXPECT_TRUE(lib.has("window"));
  // The art exists, but no class is bound to it here, so asking for a ButtonClip fails with a
  // look-up error rather than the out-of-range error of an unknown name.
  EXPECT_THROW(lib.create<ButtonClip>("window"), ClipLookupError);
}

TEST(ClipData, MalformedLayoutsAreRefusedWithTheirPlace) {
  struct Case {
    const char* json;
    const char* says;
  };
  // Each row breaks one rule that loading checks before anything is built. Frame numbers are
  // tested against the frame count: with 2 frames, a label on 3 or a span of 1 to 3 is refused.
  const Case cases[] = {
      {R"({"clips": {"a": {"children": [{"type": "text", "name": "t", "txet": "x"}]}}})",
       "unknown key \"txet\""},
      {R"({"clips": {"a": {"children": [{"type": "texture"}]}}})", "unknown type 'texture'"},
      {R"({"clips": {"a": {"children": [{"name": "x"}]}}})", "missing \"type\""},
      {R"({"clips": {"a": {"type": "text"}}})", "root of an art"},
      {R"({"clips": {"a": {"children": [{"type": "text", "format": {"color": "red"}}]}}})", "not a colour"},
      {R"({"clips": {"a": {"children": [{"type": "text", "style": "nope"}]}}})", "unknown style 'nope'"},
      {R"({"clips": {"a": {"children": [{"type": "text", "name": "t"}, {"type": "sprite", "name": "t"}]}}})",
       "two children named 't'"},
      {R"({"clips": {"a": {"frames": 2, "labels": {"x": 3}}}})", "label 'x'"},
      {R"({"clips": {"a": {"frames": 2, "children": [{"type": "sprite", "name": "s", "onFrames": [1, 3]}]}}})",
       "outside the clip's frames"},
      {R"({"clips": {"a": {"children": [{"type": "shape", "name": "s"}]}}})", "needs \"draw\""},
      {R"({"clips": {"a": {"children": [{"use": "b", "type": "clip"}]}}})", "takes its type"},
      {R"({"clips": {"a": {"frames": [{"set": {"t": {"size": 3}}}]}}})", "cannot set \"size\""},
      {R"({"clips": {"a": {"children": [{"type": "sprite", "filters": [{"type": "bevel"}]}]}}})",
       "filter type"},
      {R"({"clips": [1]})", "missing \"clips\""},
      {R"({"clips": {"a": {}}, "extra": 1})", "unknown key \"extra\""},
      {"{not json", "not JSON"},
  };
  for (const Case& c : cases) {
    ClipLibrary lib;
    try {
      lib.loadText("bad.json", c.json);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const ClipDataError& e) {
      std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with the file name.
      EXPECT_EQ(what.rfind("bad.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
    // A refused file leaves no art behind, not even a partly read one.
    EXPECT_TRUE(lib.artNames().empty()) << c.json;
  }
}

// These layouts load without error because their faults lie in references: to other arts, to
// builders or to parts. They come to light only when the art is built.
TEST(ClipData, ProblemsFoundWhileBuildingNameTheArt) {
  struct Case {
    const char* json;
    const char* art;
    const char* says;
  };
  // In the second row, building a needs b, which needs a again. The loop has to be reported
  // instead of recursing without end.
  const Case cases[] = {
      {R"({"clips": {"a": {"children": [{"use": "ghost"}]}}})", "a", "uses unknown art 'ghost'"},
      {R"({"clips": {"a": {"children": [{"use": "b"}]}, "b": {"children": [{"use": "a"}]}}})", "a",
       "uses itself"},
      {R"({"clips": {"a": {"children": [{"type": "sprite", "name": "s", "draw": {"builder": "squiggle"}}]}}})",
       "a", "unknown art builder 'squiggle'"},
      {R"({"clips": {"a": {"frames": [{"set": {"tGone": {"visible": false}}}]}}})", "a", "no part 'tGone'"},
  };
  for (const Case& c : cases) {
    ClipLibrary lib;
    // Loading stays outside the try block, so a layout refused too early fails the test instead of
    // passing as a build error.
    lib.loadText("late.json", c.json);
    try {
      lib.build(c.art);
      ADD_FAILURE() << "built: " << c.json;
    } catch (const ClipDataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(ClipData, AnArtNameLoadsOnceAndABadFileAddsNothing) {
  ClipLibrary lib;
  lib.loadText("one.json", R"({"clips": {"a": {}}})");
  // The name b is new and its layout valid, yet it must not be added, because a in the same file
  // is already taken.
  EXPECT_THROW(lib.loadText("two.json", R"({"clips": {"b": {}, "a": {}}})"), ClipDataError);
  EXPECT_EQ(lib.artNames(), std::vector<std::string>{"a"});
}

TEST(ClipData, ImageSlotsKeepTheirKeyAndShowAPlaceholderUntilThePictureArrives) {
  ClipLibrary lib;
  lib.loadText("pics.json", R"({"clips": {"a": {"children": [
      {"type": "image", "name": "mcPic", "image": "popups/x.png", "x": 10, "width": 30, "height": 20}]}}})");
  auto a = lib.build("a");
  auto slot = a->child<ImageSlot>("mcPic");
  EXPECT_EQ(slot->imageKey(), "popups/x.png");
  EXPECT_FALSE(slot->hasPicture());
  EXPECT_EQ(slot->numChildren(), 1);
  // The bitmap is 60 by 40, but the slot keeps its declared 30 by 20. The child count stays at 1
  // because the picture takes the placeholder's place.
  slot->setPicture(std::make_shared<BitmapData>(60, 40, true, 0xFF00FF00), true);
  EXPECT_TRUE(slot->hasPicture());
  EXPECT_EQ(slot->numChildren(), 1);
  // Measured in the parent's space, so x includes the slot's own position of 10.
  Rect r = slot->getBounds(a.get());
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.width, 30);
  EXPECT_EQ(r.height, 20);
  // Null is a valid argument: it removes the picture and brings the placeholder back.
  slot->setPicture(nullptr);
  EXPECT_FALSE(slot->hasPicture());
  EXPECT_EQ(slot->getChildAt(0)->name(), "placeholder");
}

TEST(ClipData, TheEmbeddedLayoutsAreInTheBinary) {
  ClipLibrary lib;
  lib.loadEmbedded();
  for (const char* art : {"Button_CLIP", "MESSAGE_CLIP", "auth_form"}) EXPECT_TRUE(lib.has(art)) << art;
}

// Bound classes: each records when its setup runs and what it saw of its parts.
std::vector<std::string> gSetupLog;

class BadgeClip : public LibraryClip {
 public:
  // Overwrites the layout's "0" with "7", so a test can tell from the text that setup ran on the
  // real part. The look-up throws if the bound art has no text field called tCount.
  void setup() override {
    child<TextField>("tCount")->setText("7");
    ready = true;
    gSetupLog.push_back("badge");
  }
  bool ready = false;
};

class WindowClip : public LibraryClip {
 public:
  void setup() override {
    // Parts, including bound ones, are set up before the window.
    badgeWasReady = child<BadgeClip>("mcBadge")->ready;
    gSetupLog.push_back("window");
  }
  bool badgeWasReady = false;
};

TEST(ClipBinding, BoundArtsComeBackAsTheirClassesSetUpBottomUp) {
  ClipLibrary lib;
  lib.loadText("fixture.json", kFixture);
  lib.bind<BadgeClip>("badge");
  lib.bind<WindowClip>("window");
  EXPECT_TRUE(lib.bound("badge"));
  // The log is global and keeps entries from earlier tests.
  gSetupLog.clear();
  auto w = lib.create<WindowClip>("window");
  EXPECT_EQ(gSetupLog, (std::vector<std::string>{"badge", "window"}));
  EXPECT_TRUE(w->badgeWasReady);
  EXPECT_EQ(w->path<TextField>("mcBadge.tCount")->text(), "7");
  // The same art built on its own is that class too.
  EXPECT_NE(lib.create<BadgeClip>("badge"), nullptr);
}

TEST(ClipBinding, NestedArtSetsUpDepthFirst) {
  ClipLibrary lib;
  lib.loadText("deep.json", R"({"clips": {
      "leaf": {},
      "mid": {"children": [{"use": "leaf", "name": "l1"}, {"use": "leaf", "name": "l2"}]},
      "top": {"children": [{"use": "mid", "name": "m"}, {"use": "leaf", "name": "l3"}]}}})");
  struct Leaf : LibraryClip {
    // The logged name shows that a part already has its instance name when its setup runs.
    void setup() override { gSetupLog.push_back("leaf:" + name()); }
  };
  struct Mid : LibraryClip {
    void setup() override { gSetupLog.push_back("mid"); }
  };
  struct Top : LibraryClip {
    void setup() override { gSetupLog.push_back("top"); }
  };
  lib.bind<Leaf>("leaf");
  lib.bind<Mid>("mid");
  lib.bind<Top>("top");
  gSetupLog.clear();
  lib.build("top");
  // Siblings run in layout order and a parent follows its children: l1 and l2 finish before mid,
  // then l3, and top comes last.
  EXPECT_EQ(gSetupLog, (std::vector<std::string>{"leaf:l1", "leaf:l2", "mid", "leaf:l3", "top"}));
}

// Parts a class only measures are not built; their boxes are those the built parts have.
TEST(ClipBinding, MeasuredPartsKeepTheirBoxesAndAreNotBuilt) {
  constexpr const char* kMarker = R"({"clips": {"marker": {"children": [
      {"type": "shape", "name": "face", "x": -10, "y": 2, "width": 20, "height": 20, "draw": {"builder": "rect"}},
      {"type": "shape", "name": "hit", "x": -30, "y": -6, "width": 190, "height": 148, "origin": [5, 4],
       "draw": {"builder": "rect", "alpha": 0}},
      {"type": "sprite", "name": "spot", "x": 30, "y": 7, "scale": 2}]}}})";
  ClipLibrary plain;
  plain.loadText("marker.json", kMarker);
  // Nothing is bound in this library, so all three parts are really built and their bounds serve
  // as the expected boxes.
  auto built = plain.build("marker");
  const Rect hit = built->child<DisplayObject>("hit")->getBounds(built.get());
  const Rect spot = built->child<DisplayObject>("spot")->getBounds(built.get());

  ClipLibrary lib;
  lib.loadText("marker.json", kMarker);
  // The list names the parts to measure instead of build. The class can be plain LibraryClip,
  // since measuring needs no subclass.
  lib.bind<LibraryClip>("marker", {"hit", "spot"});
  for (int copy = 0; copy < 2; ++copy) {  // the second from the kept boxes
    auto m = lib.build("marker");
    EXPECT_EQ(m->partBox("hit"), hit);
    EXPECT_EQ(m->partBox("spot"), spot);
    EXPECT_EQ(m->partPosition("spot"), (Point{30, 7}));
    // The position is the layout's x and y, unaffected by the origin of [5, 4] that hit declares.
    EXPECT_EQ(m->partPosition("hit"), (Point{-30, -6}));
    EXPECT_FALSE(m->findChild<DisplayObject>("hit"));
    EXPECT_FALSE(m->findChild<DisplayObject>("spot"));
    // Of the three parts in the layout, only face is built.
    EXPECT_EQ(m->numChildren(), 1);
    EXPECT_TRUE(m->findChild<Shape>("face"));
    EXPECT_THROW(m->partBox("face"), ClipLookupError) << "a built part has no measured box";
  }
  // Measured boxes come from the binding, not the layout: the same art in the library without a
  // binding has none.
  EXPECT_THROW(plain.build("marker")->partBox("hit"), ClipLookupError);
  // The same boxes without a copy built.
  const auto parts = lib.measuredParts("marker");
  // Stops the test here on a wrong count, because the next checks index into the list.
  ASSERT_EQ(parts->size(), 2u);
  EXPECT_EQ((*parts)[0].name, "hit");
  EXPECT_EQ((*parts)[0].box, hit);
}

// An object made before its art (placed, listened to) is filled as a build would make it.
TEST(ClipBinding, AClipMadeBeforehandIsFilledWithItsArtWhereItStands) {
  ClipLibrary lib;
  lib.loadText("fixture.json", kFixture);
  lib.bind<BadgeClip>("badge");
  lib.bind<WindowClip>("window");
  auto early = std::make_shared<WindowClip>();
  early->setPosition(40, 50);
  int heard = 0;
  early->addEventListener("poke", [&](Event&) { ++heard; });
  gSetupLog.clear();
  // Filling runs the same setups in the same order as create, on an object the caller already
  // owns.
  lib.fill(*early, "window");
  EXPECT_EQ(gSetupLog, (std::vector<std::string>{"badge", "window"}));
  EXPECT_TRUE(early->badgeWasReady);
  // The position set before the fill must survive it.
  EXPECT_EQ((Point{early->x(), early->y()}), (Point{40, 50}));
  EXPECT_EQ(early->artName(), "window");
  auto built = lib.build("window");
  // The counts must match first, since the loop uses the built clip's count to index both clips.
  ASSERT_EQ(early->numChildren(), built->numChildren());
  for (int i = 0; i < built->numChildren(); ++i) EXPECT_EQ(early->getChildAt(i)->name(), built->getChildAt(i)->name());
  EXPECT_EQ(early->path<TextField>("mcBadge.tCount")->text(), "7");
  Event poke("poke");
  // The listener was added before the art arrived, so one hit shows that filling kept it.
  early->dispatchEvent(poke);
  EXPECT_EQ(heard, 1);
  // A binding without a measured list gives an empty list, not null.
  EXPECT_TRUE(lib.measuredParts("window")->empty());
}

}  // namespace
}  // namespace qf::clips
