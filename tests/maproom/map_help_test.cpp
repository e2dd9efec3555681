// The second-generation map's help dialogs: which are shown for the player's progress, how
// each ends, the progress saved, and pictures that arrive too late for their dialog.
#include <gtest/gtest.h>

#include "maproom_advanced/Tutorial.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "ui/Button.hpp"
#include "support/english.hpp"
#include "support/image_drain.hpp"
#include "ui/frame.hpp"
#include "world_moves_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Fixture for the second-generation map's help dialogs. It runs the picture cache on the test's
// own clock, loads pictures from the devserver's assets, and reads the open dialog from Tutorial's
// single static instance. A null instance means that no dialog is up, and that is how walk knows
// it is done.
class MapHelpTest : public test::WorldMovesTest {
 protected:
  void SetUp() override {
    WorldMovesTest::SetUp();
    timers = std::make_unique<Timers>(*clock);
    ImageCache::useTimers(*timers);
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
  }
  void TearDown() override {
    // The instance is static, so a dialog that a test leaves open would otherwise still be there
    // for the next one.
    Tutorial::Hide();
    WorldMovesTest::TearDown();
  }
  static std::shared_ptr<Tutorial> tutorial() { return Tutorial::_instance(); }
  // The number of the guide's text shown, "?" for none of them.
  static std::string pageOf(const std::string& shown) {
    for (int n = 1; n <= 8; ++n)
      if (shown == test::english("newmap_g" + std::to_string(n))) return std::to_string(n);
    return "?";
  }
  // The dialogs one continue after another, as "d<n>" for a big one with its picture's number
  // and "s<n>" for the small one, until none is left.
  static std::vector<std::string> walk() {
    std::vector<std::string> seen;
    // The longest guide has 8 dialogs. The bound of 12 makes a continue button that never advances
    // end as a wrong list instead of an endless loop.
    for (int guard = 0; guard < 12 && tutorial(); ++guard) {
      // The copied pointer keeps the instance alive through the click below, which may clear the
      // static one.
      const auto t = tutorial();
      if (t->_bigPopup) {
        const std::string body = t->_bigPopup->child<TextField>("tBody")->text();
        EXPECT_EQ(t->_bigPopup->parent(), GLOBAL::_layerTop().get()) << "the top layer, not the queue";
        // Text and picture are set separately, so this ties them together: text 3 must come with
        // ui/mr2_tutorial_3.png.
        EXPECT_EQ(t->_currImageUrl, "ui/mr2_tutorial_" + pageOf(body) + ".png");
        seen.push_back("d" + pageOf(body));
        t->_bigPopup->child<Button>("bAction")->dispatchEvent(Event(events::kClick));
      } else {
        EXPECT_TRUE(t->_currImageUrl.empty());
        // The small dialog is a message box, so its text is read as the last box on the top layer.
        // It has no picture, hence the empty address above.
        const std::string shown = lastMessage();
        seen.push_back("s" + pageOf(shown));
        t->_smallPopup->path<Button>("bAction")->dispatchEvent(Event(events::kClick));
      }
    }
    return seen;
  }
  void drainImages() { test::drainImageCache(*clock, *timers); }
  std::unique_ptr<Timers> timers;
};

TEST_F(MapHelpTest, TheDialogsShownByProgressAndTheProgressAfterThem) {
  // Progress 0 walks the whole guide, 1 shows only dialogs 2 and 6, and 2 shows nothing unless the
  // help button forces it. Each case must end at 2.
  const struct {
    const char* name;
    int id;
    bool help;  // from the help button, else at an opening
    std::vector<std::string> dialogs;
  } cases[] = {
      {"not seen", 0, false, {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "s8"}},
      {"seen before the dialogs existed", 1, false, {"d2", "d6"}},
      {"seen", 2, false, {}},
      {"seen, from the help button", 2, true, {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "s8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GLOBAL::_mr2TutorialId() = c.id;
    // Counted before the dialogs open: a full walk of eight may add only one save, and an opening
    // that shows nothing adds none.
    const int saves = BASE::_saveCounterA();
    const std::size_t blockers = GLOBAL::_blockerList().size();
    c.help ? Tutorial::ForceShowAll() : Tutorial::ShowIfNeeded();
    EXPECT_EQ(walk(), c.dialogs);
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_EQ(GLOBAL::_mr2TutorialId(), 2);
    EXPECT_EQ(BASE::_saveCounterA(), saves + (c.dialogs.empty() ? 0 : 1)) << "a save is due after the last";
    EXPECT_EQ(GLOBAL::_blockerList().size(), blockers);
    closeMessages();
  }
}

TEST_F(MapHelpTest, TheFramesCloseFinishesButTheSmallDialogsOwnCloseDoesNot) {
  GLOBAL::_mr2TutorialId() = 0;
  Tutorial::ShowIfNeeded();
  tutorial()->_bigPopup->child<Button>("bAction")->dispatchEvent(Event(events::kClick));
  // Closing the second big dialog by its frame counts as having seen the guide, so the progress
  // jumps from 0 to 2 with six dialogs unshown.
  tutorial()->_bigPopup->child<frame>("mcFrame")->BtnClose();
  EXPECT_EQ(tutorial(), nullptr);
  EXPECT_EQ(GLOBAL::_mr2TutorialId(), 2);
  EXPECT_TRUE(GLOBAL::_blockerList().empty());
  EXPECT_EQ(GLOBAL::_layerTop()->numChildren(), 0) << "the rest is not shown";

  // To the small dialog; its frame's close leaves the progress where it was.
  GLOBAL::_mr2TutorialId() = 0;
  Tutorial::ShowIfNeeded();
  // Dialogs 1 to 7 are big, so the seventh continue leads to the small one.
  for (int i = 0; i < 7; ++i) tutorial()->_bigPopup->child<Button>("bAction")->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(tutorial()->_smallPopup);
  tutorial()->_smallPopup->Hide();
  EXPECT_EQ(GLOBAL::_mr2TutorialId(), 0);
  // The next opening starts again.
  Tutorial::ShowIfNeeded();
  ASSERT_TRUE(tutorial()->_bigPopup);
  EXPECT_EQ(tutorial()->_bigPopup->child<TextField>("tBody")->text(), test::english("newmap_g1"));
}

TEST_F(MapHelpTest, APictureThatArrivesAfterItsDialogIsNotAdded) {
  GLOBAL::_mr2TutorialId() = 0;
  Tutorial::ShowIfNeeded();
  // Continue is pressed before the images are drained, so the first picture is still on its way
  // when its dialog has gone.
  tutorial()->_bigPopup->child<Button>("bAction")->dispatchEvent(Event(events::kClick));
  drainImages();
  const auto holder = tutorial()->_bigPopup->child<Sprite>("mcImageContainer");
  ASSERT_EQ(holder->numChildren(), 1) << "the second dialog's picture only";
  // Finding both in the cache proves that the first picture did arrive and was left out, not that
  // it failed to load.
  const auto first = ImageCache::cached("ui/mr2_tutorial_1.png");
  const auto second = ImageCache::cached("ui/mr2_tutorial_2.png");
  ASSERT_TRUE(first && second) << "both pictures came";
  EXPECT_EQ(std::dynamic_pointer_cast<Bitmap>(holder->getChildAt(0))->bitmapData(), second);
}

}  // namespace
}  // namespace qf
