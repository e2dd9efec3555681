// The top bar's toggles against the devserver: their hints (text, place, one at a time, rebuilt
// after a click, the saving hint following its frame), the switches they click, the frames a
// new bar starts the sound and music icons at, the looks cut from the toggles' sheet, and the
// protection plate's window.
#include "ui/topbarButtons.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hud_fixture.hpp"
#include "support/whole_texts.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The pointer helpers act through the screen, so a toggle has to be reachable there to react. A
// toggle holds its hint as a child of its own, which the tests read through hint() or find among
// the children.
class TogglesTest : public test::HudTest {
 protected:
  // This bar is not registered in UI2::_top(), so a test that calls into UI2 has to register it
  // itself.
  UI_TOP_Ptr makeBar() {
    auto top = UI_TOP::Create();
    GLOBAL::_layerUI()->addChild(top);
    top->Setup();
    return top;
  }
  template <class T>
  static std::shared_ptr<T> icon(const UI_TOP& top, const char* name) {
    // The toggles are direct children of the bar, not of its inner clip.
    return top.child<T>(name);
  }
  // The pointer onto the object, off everything, or a press on it, through the screen.
  void pointAt(const DisplayObjectPtr& d) { EXPECT_TRUE(screen().hover(*d)); }
  void pointAway() { screen().leave(); }
  // The expectation stands inside the helper, so a toggle that cannot be reached is reported while
  // the test goes on.
  void press(const DisplayObjectPtr& d) { EXPECT_TRUE(screen().press(*d)); }
  // The hint's text as shown, or "" without a hint.
  static std::string hintText(const TopBarToggle& t) {
    return t.hint() ? t.hint()->child<TextField>("mcText")->text() : "";
  }
  // The hints among the icon's children.
  static int hints(const TopBarToggle& t) {
    // Hints are counted by their art's name and not through hint(), so a bubble left behind after
    // the toggle forgot it would still be found.
    int n = 0;
    for (const auto& c : t.children())
      if (auto clip = std::dynamic_pointer_cast<clips::LibraryClip>(c)) n += clip->artName() == "bubblepopup5";
    return n;
  }
  // What the presenter does between frames with a display state asked for.
  void presentDisplayState() { stage->applyDisplayState(stage->requestedDisplayState()); }
};

TEST_F(TogglesTest, EachHintNamesTheStateItsServiceHoldsInBoldRightAlignedOnItsBackground) {
  openEmptyYard();
  auto top = makeBar();
  struct Case {
    const char* icon;
    std::function<void()> state;
    const char* key;
  };
  // Each entry sets a state directly in its service, or the frame for the saving icon, and names
  // the text expected for it. For saving, the odd frames 1 and 3 read as saved and the even ones 2
  // and 4 as saving.
  const Case cases[] = {
      {"mcZoom", [] { GLOBAL::_zoomed() = false; }, "settings_zoomout"},
      {"mcZoom", [] { GLOBAL::_zoomed() = true; }, "settings_zoomin"},
      {"mcSound", [] { SOUNDS::state().muted = 0; }, "settings_soundon"},
      {"mcSound", [] { SOUNDS::state().muted = 1; }, "settings_soundoff"},
      {"mcMusic", [] { SOUNDS::state().mutedMusic = 0; }, "settings_musicon"},
      {"mcMusic", [] { SOUNDS::state().mutedMusic = 1; }, "settings_musicoff"},
      {"mcFullscreen", [this] { stage->applyDisplayState(DisplayState::Normal); }, "settings_fullscreenenter"},
      {"mcFullscreen", [this] { stage->applyDisplayState(DisplayState::FullScreenInteractive); },
       "settings_fullscreenexit"},
      {"mcSave", [&] { icon<TopBarToggle>(*top, "mcSave")->gotoAndStop(1); }, "settings_saved"},
      {"mcSave", [&] { icon<TopBarToggle>(*top, "mcSave")->gotoAndStop(2); }, "settings_saving"},
      {"mcSave", [&] { icon<TopBarToggle>(*top, "mcSave")->gotoAndStop(3); }, "settings_saved"},
      // The attack layout's saving frame says "saving" too.
      {"mcSave", [&] { icon<TopBarToggle>(*top, "mcSave")->gotoAndStop(4); }, "settings_saving"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.icon) + " " + c.key);
    // The state has to be set before the pointer arrives, because the hint's text is chosen when
    // the hint is made.
    c.state();
    const auto t = icon<TopBarToggle>(*top, c.icon);
    EXPECT_TRUE(t->buttonMode());
    pointAt(t);
    ASSERT_TRUE(t->hint());
    EXPECT_EQ(hintText(*t), test::english(c.key));
    const auto& hint = t->hint();
    EXPECT_EQ(hint->parent(), t.get());
    EXPECT_EQ(t->getChildIndex(hint.get()), t->numChildren() - 1);  // above the icon's own art
    EXPECT_EQ(Point(hint->x(), hint->y()), Point(12, 20));
    EXPECT_FALSE(hint->mouseEnabled());
    EXPECT_FALSE(hint->mouseChildren());
    const auto text = hint->child<TextField>("mcText");
    EXPECT_TRUE(text->getTextFormat(0, 1).bold.value_or(false));
    EXPECT_GT(text->width(), 20);
    // The text's right edge is fixed at 10 and it grows to the left, with 5 pixels of background
    // on each side. A text 60 wide would start at -50, over a background from -55 to 15.
    EXPECT_DOUBLE_EQ(text->x() + text->width(), 10);
    const auto bg = hint->child<clips::LibraryClip>("mcBG");
    EXPECT_DOUBLE_EQ(bg->x(), text->x() - 5);
    EXPECT_DOUBLE_EQ(bg->width(), text->width() + 10);
    // Leaving removes the hint, so the next case on the same toggle starts without one.
    pointAway();
    EXPECT_FALSE(t->hint());
    EXPECT_EQ(hints(*t), 0);
  }
}

// The pointer on each toggle in the one-row layout and in the attack layout's block of two
// columns: its hint is drawn whole on the stage, and not a pixel of the toggles changes under
// it, so no hint covers a toggle (the zoom's lay over the sound icon under it in the block).
TEST_F(TogglesTest, NoHintCoversAToggleInEitherLayout) {
  openEmptyYard();
  for (const char* mode : {"build", "attack"}) {
    SCOPED_TRACE(mode);
    GLOBAL::setMode(mode);
    auto top = makeBar();
    UI2::_top() = top;  // the HUD root lays the toggles out in rows or in the block
    // The area matches the limits the bubble is checked against below, 760 by 670.
    top->resize(Rect{0, 0, 760, 670});
    UI2::updateZoom();
    drainImages();
    const char* names[] = {"mcSave", "mcZoom", "mcFullscreen", "mcSound", "mcMusic"};
    std::vector<Rect> boxes;
    // The boxes are measured before any hint appears. A hint is a child of its toggle and would
    // widen the toggle's bounds, so its own pixels would be compared as well.
    for (const char* name : names) boxes.push_back(icon<TopBarToggle>(*top, name)->getBounds(stage.get()));
    const auto pixels = [&] {
      // Marks the stage as changed so that the frame is drawn anew. The pixels are copied out
      // because render() hands back a reference to the frame.
      stage->invalidate();
      const BitmapData& frame = stage->render();
      std::vector<std::uint32_t> out;
      for (const Rect& r : boxes) {
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
          for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) out.push_back(frame.getPixel32(x, y));
      }
      return out;
    };
    pointAway();
    // The reference is taken with the pointer off everything; each hint is then compared with this
    // same picture of all five toggles.
    const std::vector<std::uint32_t> before = pixels();
    for (const char* name : names) {
      SCOPED_TRACE(name);
      const auto t = icon<TopBarToggle>(*top, name);
      pointAt(t);
      ASSERT_TRUE(t->hint());
      // Bounds in stage coordinates show whether the bubble leaves the screen; the text check
      // after it finds letters cut off inside the bubble.
      const Rect bubble = t->hint()->getBounds(stage.get());
      EXPECT_TRUE(bubble.x >= 0 && bubble.y >= 0 && bubble.right() <= 760 && bubble.bottom() <= 670)
          << bubble.x << "," << bubble.y << " " << bubble.width << "x" << bubble.height;
      EXPECT_EQ(test::cutOf(*t->hint()->child<TextField>("mcText")), "");
      EXPECT_EQ(pixels(), before) << "the hint lies over a toggle";
      pointAway();
    }
    // The bar is taken down before the other mode's is built, or both layouts would be drawn over
    // each other.
    GLOBAL::_layerUI()->removeChild(top);
    UI2::_top() = nullptr;
  }
  // The mode is a static, so it is put back for whatever runs next.
  GLOBAL::setMode("build");
}

TEST_F(TogglesTest, PointingTwiceWithoutLeavingLeavesExactlyOneHint) {
  openEmptyYard();
  auto top = makeBar();
  const auto zoom = icon<TopBarToggle>(*top, "mcZoom");
  pointAt(zoom);
  // The second arrival comes without a leave in between; the old hint must be replaced or kept,
  // not joined by another.
  pointAt(zoom);
  EXPECT_EQ(hints(*zoom), 1);
  pointAway();
  pointAway();  // nothing left to remove
  EXPECT_EQ(hints(*zoom), 0);
}

TEST_F(TogglesTest, AClickSwitchesTheSettingStoresTheMuteChoiceAndTheHintNamesTheNewStateAtOnce) {
  openEmptyYard();
  auto top = makeBar();
  struct Case {
    const char* icon;
    std::function<int()> state;
    const char *before, *after, *stat;
  };
  // Each toggle starts at 0, so the first press must give 1 and the second 0 again. The zoom has
  // an empty stat name because no stored choice is checked for it.
  const Case cases[] = {
      {"mcSound", [] { return SOUNDS::_muted(); }, "settings_soundon", "settings_soundoff", "mute"},
      {"mcMusic", [] { return SOUNDS::_mutedMusic(); }, "settings_musicon", "settings_musicoff", "mutemusic"},
      {"mcZoom", [] { return static_cast<int>(GLOBAL::_zoomed()); }, "settings_zoomout", "settings_zoomin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    const auto t = icon<TopBarToggle>(*top, c.icon);
    pointAt(t);
    EXPECT_EQ(hintText(*t), test::english(c.before));
    press(t);
    EXPECT_EQ(c.state(), 1);
    // The pointer has not moved since the press, so the new text must come from the click itself;
    // the count after it shows that the old hint is gone.
    EXPECT_EQ(hintText(*t), test::english(c.after));
    EXPECT_EQ(hints(*t), 1);
    if (*c.stat) {
      EXPECT_EQ(GLOBAL::StatGet(c.stat), 1);
    }
    press(t);
    EXPECT_EQ(c.state(), 0);
    EXPECT_EQ(hintText(*t), test::english(c.before));
    if (*c.stat) {
      EXPECT_EQ(GLOBAL::StatGet(c.stat), 0);
    }
  }
  // Full screen: asked at once, in force once the window applies it.
  const auto full = icon<TopBarToggle>(*top, "mcFullscreen");
  pointAt(full);
  press(full);
  // The hint already offers the way out although the window has not yet changed; isFullScreen() is
  // checked after the requested state has been applied.
  EXPECT_EQ(hintText(*full), "Leave full screen");
  presentDisplayState();
  EXPECT_TRUE(GLOBAL::isFullScreen());
  // The saving indicator does nothing when clicked.
  const auto save = icon<TopBarToggle>(*top, "mcSave");
  press(save);
  EXPECT_EQ(save->currentFrame(), 1);
  EXPECT_EQ(hintText(*save), test::english("settings_saved"));
}

TEST_F(TogglesTest, ANewBarStartsTheSoundAndMusicIconsAtTheMuteStateAndLayout) {
  struct Case {
    const char* mode;
    int muted, mutedMusic;
    int sound, music;
  };
  // The frame is 1 plus the mute flag, plus 2 in the attack layouts: muted sound in "attack" gives
  // 1 + 1 + 2 = 4, and unmuted sound in "wmattack" gives 3.
  const Case cases[] = {{"build", 0, 0, 1, 1}, {"build", 1, 0, 2, 1}, {"view", 0, 1, 1, 2},
                        {"attack", 0, 0, 3, 3}, {"attack", 1, 1, 4, 4}, {"wmattack", 0, 1, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.muted) + std::to_string(c.mutedMusic));
    GLOBAL::setMode(c.mode);
    GLOBAL::_loadmode() = c.mode;
    openEmptyYard();
    // The mute flags are written after the yard is opened and before the bar is built, because a
    // new bar picks its frames from them.
    SOUNDS::state().muted = c.muted;
    SOUNDS::state().mutedMusic = c.mutedMusic;
    auto top = makeBar();
    EXPECT_EQ(icon<TopBarToggle>(*top, "mcSound")->currentFrame(), c.sound);
    EXPECT_EQ(icon<TopBarToggle>(*top, "mcMusic")->currentFrame(), c.music);
    // Each case ends by clearing its bar and taking it off the layer, so bars of different modes
    // do not pile up.
    top->Clear();
    top->removeFromParent();
  }
}

TEST_F(TogglesTest, EveryFrameShowsItsLookFromTheSheetTheAttackFramesRepeatingTheNormalOnes) {
  openEmptyYard();
  auto top = makeBar();
  drainImages();
  // The toggles share one sheet, so drawing them costs a single request.
  EXPECT_EQ(asked(server, "/assets/ui/topbar_toggles.png"), 1);
  // The pixels an icon shows at one frame.
  const auto look = [&](const char* name, int frame) {
    const auto t = icon<TopBarToggle>(*top, name);
    t->gotoAndStop(frame);
    const auto slot = t->child<clips::ImageSlot>("mcIcon");
    EXPECT_TRUE(slot->hasPicture()) << name << " " << frame;
    std::vector<std::uint32_t> px;
    // Without a picture the result is empty. Two empty results would compare equal, but the
    // expectation above has already failed by then.
    if (!slot->hasPicture()) return px;
    const BitmapData& data = *slot->picture()->bitmapData();
    for (int y = 0; y < data.height(); ++y)
      for (int x = 0; x < data.width(); ++x) px.push_back(data.getPixel32(x, y));
    return px;
  };
  EXPECT_NE(look("mcZoom", 1), look("mcZoom", 2));
  EXPECT_NE(look("mcZoom", 2), look("mcZoom", 3));
  // The zoom has three looks, so its attack frames start at 4 and frame 6 repeats 3. The other
  // toggles have two, so frame 3 repeats 1 and frame 4 repeats 2.
  EXPECT_EQ(look("mcZoom", 1), look("mcZoom", 4));
  EXPECT_EQ(look("mcZoom", 3), look("mcZoom", 6));
  EXPECT_NE(look("mcSound", 1), look("mcSound", 2));
  EXPECT_EQ(look("mcSound", 2), look("mcSound", 4));
  EXPECT_NE(look("mcMusic", 1), look("mcMusic", 2));
  EXPECT_NE(look("mcSave", 1), look("mcSave", 2));
  EXPECT_EQ(look("mcSave", 1), look("mcSave", 3));
  EXPECT_EQ(look("mcFullscreen", 1), look("mcFullscreen", 3));
  // Comparing different toggles at the same frame shows that each gets its own piece of the sheet.
  EXPECT_NE(look("mcSound", 1), look("mcMusic", 1));
  EXPECT_NE(look("mcZoom", 1), look("mcFullscreen", 1));
}

TEST_F(TogglesTest, TheProtectionWindowNamesBoughtOrStarterProtectionAndTheTimeLeftInWords) {
  openEmptyYard();
  auto top = makeBar();
  const auto plate = icon<buttonProtection>(*top, "mcProtected");
  EXPECT_FALSE(plate->mouseChildren());
  EXPECT_TRUE(plate->buttonMode());
  EXPECT_TRUE(plate->findChild<TextField>("tCountdown"));
  plate->setVisible(true);  // as the HUD's refresh shows it on a protected yard
  struct Case {
    std::int64_t sanctuary, left;
    const char* body;
  };
  constexpr std::int64_t kTwoDaysThreeHours = 2 * 86400 + 3 * 3600;
  // The time is cut to whole minutes once there is at least one: 2 days, 3 hours, 5 minutes and 7
  // seconds loses the 7, and 61 seconds reads "1 min". 45 seconds reads "45s". Any nonzero
  // sanctuary value, 1 or 5 here, selects the first wording.
  const Case cases[] = {
      {1, kTwoDaysThreeHours + 5 * 60 + 7, "Your yard is protected from attacks; attacking another yard ends it. Time left: 2 days 3 hrs 5 mins "},
      {0, kTwoDaysThreeHours + 5 * 60 + 7, "New yards are safe from attacks for a while; attacking another yard ends it. Time left: 2 days 3 hrs 5 mins "},
      {0, kTwoDaysThreeHours, "New yards are safe from attacks for a while; attacking another yard ends it. Time left: 2 days 3 hrs 0 min "},
      {5, 61, "Your yard is protected from attacks; attacking another yard ends it. Time left: 1 min "},
      {0, 45, "New yards are safe from attacks for a while; attacking another yard ends it. Time left: 45s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The last case's window, closed by its close box: the screen is the yard's again.
    if (const auto open = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow())) {
      ASSERT_TRUE(screen().press(open->child<DisplayObject>("bClose")));
      EXPECT_FALSE(open->onStage());
      EXPECT_FALSE(POPUPS::background());
      // With the window closed and its background gone, the plate must be open to the pointer
      // again, or the next press would not reach it.
      EXPECT_TRUE(screen().reachable(*plate));
    }
    POPUPS::Setup();
    BASE::_isSanctuary() = c.sanctuary;
    // The protection is stored as the moment it ends, so the time left is added to the current
    // timestamp.
    BASE::_isProtected() = GLOBAL::Timestamp() + c.left;
    press(plate);
    const auto w = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->artName(), "popup_protected");
    EXPECT_EQ(w->child<TextField>("tA")->text(), "Your yard is protected");
    EXPECT_TRUE(w->child<TextField>("tA")->getTextFormat(0, 1).bold.value_or(false));
    EXPECT_EQ(w->child<TextField>("tB")->text(), c.body);
  }
  drainImages();
  // Several windows have been opened, and how often they share one request is left open, so at
  // least one is enough.
  EXPECT_GE(asked(server, "/assets/popups/greenbouncer.png"), 1);
  const auto w = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(w);
  const auto image = w->child<Sprite>("mcImage");
  // The last case's window is still open; its picture must have arrived as exactly one bitmap, 130
  // wide.
  ASSERT_EQ(image->numChildren(), 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<Bitmap>(image->getChildAt(0)));
  EXPECT_EQ(image->getChildAt(0)->width(), 130);
}

}  // namespace
}  // namespace qf
