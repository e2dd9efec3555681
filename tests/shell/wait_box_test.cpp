// The wait box: one box at a time, its texts, and the tip of the day after a long absence.
#include <gtest/gtest.h>

#include "boxes_fixture.hpp"
#include "platform/text/text_field.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "support/english.hpp"
#include "support/whole_texts.hpp"
#include "ui/POPUPS.hpp"
#include "ui/frame.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using value::Json;

// The box and the tip window are reached through shared state, _mc() and _proTip(), so the helpers
// look them up on each call. A pointer kept from before a Hide no longer stands for the box on
// screen.
class WaitBoxTest : public test::BoxesTest {
 protected:
  static int waitBoxesOnTop() {
    int n = 0;
    // Counts by name over the whole layer rather than trusting _mc(), so a second box left behind
    // would be noticed. Each comparison adds 0 or 1.
    for (const auto& c : GLOBAL::_layerTop()->children()) n += c->name() == PLEASEWAIT::kArt;
    return n;
  }
  // Valid only while a box is up, since _mc() is null after Hide.
  static std::shared_ptr<TextField> message() { return PLEASEWAIT::_mc()->child<TextField>("tMessage"); }
  // The text of tip `n` (1-based).
  static std::string tip(int n) { return test::english("tips_hint" + std::to_string(n)); }
  // A yard that replayed `seconds` of absence, in build mode on the main yard.
  static void longAbsence(double seconds) {
    // Together these meet the time, mode, yard and news conditions for a tip. The _giveTips switch
    // keeps the value it has.
    BASE::_catchupTime() = seconds;
    GLOBAL::setMode("build");
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::_whatsnewid() = GLOBAL::_lastWhatsNew();  // the latest news seen
  }
  static std::string shownTip() {
    const auto& tip = GLOBAL::_proTip();
    // A window that was created but has been taken off its parent counts as not shown, the same as
    // none at all.
    if (!tip || !tip->parent()) return "";
    return std::dynamic_pointer_cast<clips::LibraryClip>(tip)->child<TextField>("tDesc")->text();
  }
};

TEST_F(WaitBoxTest, OneBoxWhoseTextOnlyUpdateChanges) {
  PLEASEWAIT::Show("Loading the yard");
  auto first = PLEASEWAIT::_mc();
  ASSERT_NE(first, nullptr);
  // While a box is up, Show neither replaces it nor changes its text, so this message is dropped.
  PLEASEWAIT::Show("Saving");
  EXPECT_EQ(PLEASEWAIT::_mc(), first);
  EXPECT_EQ(waitBoxesOnTop(), 1);
  EXPECT_EQ(message()->text(), "Loading the yard");
  EXPECT_TRUE(message()->getTextFormat(0, 1).bold.value_or(false));
  EXPECT_EQ(first->child<frame>("mcFrame")->closeHolder(), nullptr);
  EXPECT_DOUBLE_EQ(first->x(), 380);
  EXPECT_DOUBLE_EQ(first->y(), 285);

  PLEASEWAIT::Update("Replaying time");
  EXPECT_EQ(message()->text(), "Replaying time");
  const BitmapData& frame = shoot("wait_box");
  // Looks at the drawn pixels in the area of the message, as a text could be stored in the field
  // and still not be visible.
  EXPECT_GT(ink(frame, onStage(*message())), 40);
  PLEASEWAIT::MessageChange("42%");
  EXPECT_EQ(message()->text(), "42%");

  PLEASEWAIT::Hide();
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  EXPECT_EQ(waitBoxesOnTop(), 0);
  // With no box up these three calls do nothing. In particular, Update must not bring up a box by
  // itself.
  PLEASEWAIT::Hide();
  PLEASEWAIT::MessageChange("ignored");
  PLEASEWAIT::Update("ignored");
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);

  PLEASEWAIT::Show("Again");
  // `first` still holds the old box, so its address can't have been reused and the comparison
  // really shows a new one.
  EXPECT_NE(PLEASEWAIT::_mc(), first);
  EXPECT_EQ(message()->text(), "Again");
}

// The longest texts the game waits with show whole on one line, in a box that holds them, at
// the middle of the stage; a short one keeps the box's own width.
TEST_F(WaitBoxTest, ALongTextShowsWholeInABoxGrownAboutItsMiddle) {
  useEnglish();
  PLEASEWAIT::Show(test::english("wait_processing"));
  // The width with a short text, to compare against once the long ones have been shown.
  const double least = PLEASEWAIT::_mc()->child<frame>("mcFrame")->layoutRect().width;
  for (const char* key : {"process_outpost", "upgraded_to_map_room3_refresh", "msg_openingfb"}) {
    PLEASEWAIT::Update(test::english(key));
    EXPECT_EQ(test::cutOf(*message()), "") << key;
    const Rect text = onStage(*message()), box = onStage(*PLEASEWAIT::_mc()->child<frame>("mcFrame"));
    EXPECT_TRUE(box.x < text.x && text.x + text.width < box.x + box.width) << key;
    // The middle stays within a pixel of 380, so the box has grown equally to both sides and not
    // just to the right.
    EXPECT_NEAR(box.x + box.width / 2, 380, 1) << key;
  }
  PLEASEWAIT::MessageChange("42%");
  // The width is worked out anew for each text, so the box shrinks back exactly and does not keep
  // its largest size.
  EXPECT_DOUBLE_EQ(PLEASEWAIT::_mc()->child<frame>("mcFrame")->layoutRect().width, least);
}

TEST_F(WaitBoxTest, TipFollowsTheLongAbsenceRules) {
  // The first row meets the conditions right at the threshold, and each later row breaks one of
  // them. 43200 seconds is 12 hours and counts as long enough, while 43199 does not. From
  // "visiting" on the time is 50000, so the absence itself can't be what stops the tip.
  struct Case {
    const char* name;
    double replayed;
    const char* mode;
    std::uint32_t yard;
    int whatsNew;
    int giveTips;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"threshold", 43200, "build", EnumYardType::MAIN_YARD, 1048, 1, true},
      {"one second short", 43199, "build", EnumYardType::MAIN_YARD, 1048, 1, false},
      {"no catch-up", 0, "build", EnumYardType::MAIN_YARD, 1048, 1, false},
      {"visiting", 50000, "view", EnumYardType::MAIN_YARD, 1048, 1, false},
      {"outpost", 50000, "build", EnumYardType::OUTPOST, 1048, 1, false},
      {"unread news", 50000, "build", EnumYardType::MAIN_YARD, 1047, 1, false},
      {"tips off", 50000, "build", EnumYardType::MAIN_YARD, 1048, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tips show once per run, so each case needs a fresh context, followed by the set-up and the
    // texts again.
    GameContext::reset();
    SetUp();
    useEnglish();
    BASE::_catchupTime() = c.replayed;
    GLOBAL::setMode(c.mode);
    BASE::yardType() = c.yard;
    GLOBAL::_whatsnewid() = c.whatsNew;
    GLOBAL::_giveTips() = c.giveTips;
    // The stat holds the number of the last tip given. From 5 the next is tip 6 and the stat moves
    // to 6, but when no tip is due it stays at 5.
    GLOBAL::StatSet("tipno", 5);
    PLEASEWAIT::Show("Replaying");
    PLEASEWAIT::Update("Replaying time");
    EXPECT_EQ(shownTip(), c.shown ? tip(6) : "");
    EXPECT_EQ(GLOBAL::StatGet("tipno"), c.shown ? 6 : 5);
  }
}

TEST_F(WaitBoxTest, TipWindowShowsTitleAndBoldTipOncePerRun) {
  useEnglish();
  longAbsence(90000);
  PLEASEWAIT::Show("Replaying");
  PLEASEWAIT::Update("Replaying time");
  auto tip = std::dynamic_pointer_cast<clips::LibraryClip>(GLOBAL::_proTip());
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->parent(), GLOBAL::_layerTop().get());
  EXPECT_EQ(tip->artName(), PLEASEWAIT::kTipArt);
  EXPECT_EQ(tip->child<TextField>("tTitle")->text(), test::english("tips_title"));
  // The class name is needed because the local `tip` hides the helper. Nothing set the stat
  // beforehand, so counting starts at tip 1.
  EXPECT_EQ(shownTip(), WaitBoxTest::tip(1));
  EXPECT_TRUE(tip->child<TextField>("tDesc")->getTextFormat(0, 1).bold.value_or(false));
  EXPECT_EQ(GLOBAL::StatGet("tipno"), 1);
  finishAnimations();
  shoot("wait_box_with_tip");

  // A second long absence in the same run shows nothing more.
  PLEASEWAIT::Update("Replaying time");
  // The absence is still long enough, so it is the earlier tip of this run that keeps the count
  // from going to 2.
  EXPECT_EQ(GLOBAL::StatGet("tipno"), 1);
}

TEST_F(WaitBoxTest, AfterTheLastTipNoneShowsWhileTheCountGoesOn) {
  useEnglish();
  longAbsence(90000);
  // The next number is 34, for which there is no tip. No window is made, but the stat is still
  // moved on to 34.
  GLOBAL::StatSet("tipno", 33);
  PLEASEWAIT::Show("x");
  PLEASEWAIT::Update("y");
  EXPECT_EQ(GLOBAL::_proTip(), nullptr);
  EXPECT_EQ(GLOBAL::StatGet("tipno"), 34);
}

// Every tip of the file has a text, so the tips go on, and each shows whole in the tip window.
TEST_F(WaitBoxTest, EachTipOfTheFileShowsWholeInItsTurn) {
  for (int n = 1; n <= PLEASEWAIT::tipsAvailable; ++n) {
    SCOPED_TRACE(n);
    GameContext::reset();
    SetUp();
    useEnglish();
    longAbsence(90000);
    // One less than the wanted number, because the tip shown is the one after the stored count: 0
    // leads to tip 1.
    GLOBAL::StatSet("tipno", n - 1);
    EXPECT_TRUE(PLEASEWAIT::HasTips());
    PLEASEWAIT::Show("x");
    PLEASEWAIT::Update("y");
    ASSERT_NE(GLOBAL::_proTip(), nullptr);
    auto window = std::dynamic_pointer_cast<clips::LibraryClip>(GLOBAL::_proTip());
    const auto text = window->child<TextField>("tDesc");
    EXPECT_EQ(text->text(), tip(n));
    // cutOf gives back the part of a text that does not fit, so an empty result means the whole
    // tip can be read.
    EXPECT_EQ(test::cutOf(*text), "");
    EXPECT_EQ(test::cutOf(*window->child<TextField>("tTitle")), "");
    EXPECT_TRUE(PLEASEWAIT::state().tipsInited);
    EXPECT_EQ(GLOBAL::StatGet("tipno"), n);
  }
}

}  // namespace
}  // namespace qf
