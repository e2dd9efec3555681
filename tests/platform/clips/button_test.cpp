/*
 * Checks how a button clip picks its frame from the pointer, the press and the enabled flag, and
 * how it carries label and size. The fixture loads three small clip definitions into a library of
 * its own and puts one button at (100, 100) on a 300 by 300 stage. The pointer tests inject events
 * in stage coordinates and read the current frame back, by label or, for unlabelled art, by
 * number. The last tests need no pointer: they change labels and sizes, both directly and through
 * another clip that uses the button.
 */
#include <gtest/gtest.h>

#include "platform/clips/clip_library.hpp"
#include "platform/display/stage.hpp"

namespace qf::clips {
namespace {

constexpr const char* kButtons = R"({"clips": {
  "push": {
    "type": "button", "width": 80, "height": 30,
    "face": {"builder": "buttonFace"},
    "children": [{"type": "text", "name": "tLabel", "height": 18, "text": "Push"}]
  },
  "no_press_look": {
    "type": "button", "states": ["up", "over", "disabled"], "width": 80, "height": 30,
    "face": {"builder": "buttonFace"}
  },
  "numbered": {"frames": 4, "width": 80, "height": 30, "draw": {"builder": "rect"}}
}})";

// A button at (100, 100) on a stage, driven by injected pointer events.
class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    lib.loadText("buttons.json", kButtons);
    // The definition of numbered has no button type, so the class is tied to the art here; place()
    // asks for a ButtonClip of it.
    lib.bind<ButtonClip>("numbered");
  }
  // With the origin at (100, 100), the tests' point (120, 110) lies 20 across and 10 down inside
  // the 80 by 30 art, and (10, 10) misses it.
  ButtonClipPtr place(const char* art) {
    auto b = lib.create<ButtonClip>(art);
    b->setPosition(100, 100);
    stage->addChild(b);
    return b;
  }
  std::string label(const ButtonClip& b) { return b.currentFrameLabel(); }

  ClipLibrary lib;
  StagePtr stage = std::make_shared<Stage>(300, 300);
};

TEST_F(Buttons, FollowThePointerThroughTheirStates) {
  auto b = place("push");
  EXPECT_EQ(label(*b), "up");
  struct Step {
    const char* action;
    double x, y;
    const char* frame;
  };
  const Step steps[] = {
      {"mouseMove", 120, 110, "over"},
      {"mouseDown", 120, 110, "down"},
      {"mouseUp", 120, 110, "over"},
      {"mouseMove", 10, 10, "up"},
      {"mouseMove", 130, 115, "over"},
      // A press dragged out shows the normal look, and the pressed look again on return.
      {"mouseDown", 130, 115, "down"},
      {"mouseMove", 10, 10, "up"},
      {"mouseMove", 130, 115, "down"},
      // Released outside: coming back shows the pointer-over look, not the pressed one.
      {"mouseMove", 10, 10, "up"},
      {"mouseUp", 10, 10, "up"},
      {"mouseMove", 130, 115, "over"},
  };
  // The steps share one button and build on each other: what a move shows depends on the press and
  // position left by the steps before.
  for (const Step& s : steps) {
    stage->injectMouse(s.action, s.x, s.y);
    EXPECT_EQ(label(*b), s.frame) << s.action << " at " << s.x << "," << s.y;
  }
}

TEST_F(Buttons, DisabledButtonsKeepTheirLookButStillDeliverClicks) {
  auto b = place("push");
  int clicks = 0;
  b->addEventListener(events::kClick, [&](Event&) { ++clicks; });
  b->setEnabled(false);
  EXPECT_EQ(label(*b), "disabled");
  EXPECT_FALSE(b->useHandCursor());
  stage->injectMouseMove(120, 110);
  EXPECT_EQ(label(*b), "disabled");
  // Disabling changes the look and the hand cursor but does not hold back kClick, so a listener
  // that must ignore a disabled button has to check for itself.
  stage->injectClick(120, 110);
  EXPECT_EQ(label(*b), "disabled");
  EXPECT_EQ(clicks, 1);
  b->setEnabled(true);
  EXPECT_EQ(label(*b), "over");  // the pointer is still on it
  EXPECT_TRUE(b->useHandCursor());
}

TEST_F(Buttons, ArtWithoutAPressedLookShowsTheOverLookWhilePressed) {
  auto b = place("no_press_look");
  stage->injectMouseDown(120, 110);
  EXPECT_EQ(label(*b), "over");
}

TEST_F(Buttons, UnlabelledArtUsesFramesOneToFour) {
  auto b = place("numbered");
  EXPECT_EQ(b->currentFrame(), 1);
  stage->injectMouseMove(120, 110);
  EXPECT_EQ(b->currentFrame(), 2);
  stage->injectMouseDown(120, 110);
  EXPECT_EQ(b->currentFrame(), 3);
  // The press is still held here, and the disabled look wins over it: frame 3 becomes 4.
  b->setEnabled(false);
  EXPECT_EQ(b->currentFrame(), 4);
}

TEST_F(Buttons, RememberTheirLabelKeyAndRelabel) {
  auto b = place("push");
  auto text = b->child<TextField>("tLabel");
  b->setLabelKey("btn_ok", "OK");
  EXPECT_EQ(b->labelKey(), "btn_ok");
  EXPECT_EQ(b->label(), "OK");
  EXPECT_EQ(text->text(), "OK");
  // A plain label keeps the key (owners tell buttons apart by it).
  b->setLabel("Fine");
  EXPECT_EQ(b->labelKey(), "btn_ok");
  b->relabel([](const std::string& key) { return key == "btn_ok" ? "D'accord" : "?"; });
  EXPECT_EQ(text->text(), "D'accord");
  // The label stays centred on the face.
  Rect face = b->artBox(), t = text->getBounds(b.get());
  EXPECT_NEAR(t.x + t.width / 2, face.x + face.width / 2, 1);
  EXPECT_NEAR(t.y + t.height / 2, face.y + face.height / 2, 1);
}

TEST_F(Buttons, UseSitesSetSizeAndLabel) {
  lib.loadText("owner.json", R"({"clips": {"owner": {"children": [
      {"use": "push", "name": "bWide", "width": 200, "height": 40, "labelKey": "btn_go", "label": "Go"}]}}})");
  auto owner = lib.build("owner");
  auto b = owner->child<ButtonClip>("bWide");
  EXPECT_EQ(b->artName(), "push");
  EXPECT_EQ(b->labelKey(), "btn_go");
  EXPECT_EQ(b->child<TextField>("tLabel")->text(), "Go");
  Rect r = b->getBounds(b.get());
  EXPECT_EQ(r.width, 200);
  EXPECT_EQ(r.height, 40);
  // The width went from 80 to 200 by laying the art out again, not by scaling it.
  EXPECT_EQ(b->scaleX(), 1);
  b->resizeArt(120, 30);
  EXPECT_EQ(b->getBounds(b.get()).width, 120);
  EXPECT_NEAR(b->child<TextField>("tLabel")->x(), 4, 0.01);
}

}  // namespace
}  // namespace qf::clips
