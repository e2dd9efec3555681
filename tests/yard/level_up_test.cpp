// A rise in the player's level announced in play: the level-up window with its brag button and
// feed story, the statistic, the save and the chat name, and where each is left out.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "open_fixture.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/LOGIN.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "yard/OpenNeighbours.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Each test moves the base points, calls BASE::BaseLevel() and then reads the outcome in three
// places: the popup queue, the calls recorded by the page bridge, and the counters on BASE, LOGIN
// and neighbours. A test that needs a second fresh start calls GameContext::reset() and then
// SetUp() again, which also gives it a new bridge.
class LevelUpTest : public test::OpenYardTest {
 protected:
  void SetUp() override {
    OpenYardTest::SetUp();
    auto bridge = std::make_shared<RecordingPageBridge>();
    // The bridge is owned through the shared pointer handed to GLOBAL; page only observes it, so
    // it must be taken again whenever a new bridge is set.
    page = bridge.get();
    GLOBAL::setPageBridge(bridge);
    GLOBAL::_flags() = Json{{"gamestatsb", 1}};
    test::useEnglish();
    // The end of the tutorial is the starting point, since at an earlier stage a rise opens no
    // window.
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    GLOBAL::_render() = true;
  }
  // Level 3 taken note of, then the points of level 4.
  void riseFrom3To4() {
    // A rise is only reported against a level noted earlier, so 3600 points are first evaluated as
    // level 3. Going straight to 5000 would note level 4 with leveled false.
    BASE::_basePoints() = 3600;
    BASE::BaseLevel();
    // Noting the first level sends a statistic of its own; without this clearing, levelStats()
    // would find two calls after the rise instead of one.
    page->clearCalls();
    BASE::_basePoints() = 5000;
    info = BASE::BaseLevel();
  }
  // The level-up window in the popup queue, on screen or waiting.
  static std::shared_ptr<clips::LibraryClip> window() {
    // Popups that are not library clips fail the cast and are passed over; null means that no
    // level-up window is queued or shown.
    for (const DisplayObjectPtr& w : test::popupWindows())
      if (auto c = std::dynamic_pointer_cast<clips::LibraryClip>(w); c && c->artName() == "popup_levelup") return c;
    return nullptr;
  }
  static std::string textOf(const clips::LibraryClip& w, const char* field) { return w.child<TextField>(field)->text(); }
  std::vector<Json> feedPosts() const {
    std::vector<Json> out;
    // A recorded call is an array whose first entry names the page function, so shape and length
    // are checked before that entry is read.
    for (const Json& call : page->callsTo("callFunc"))
      if (call.is_array() && !call.empty() && call[0] == "sendFeed") out.push_back(call);
    return out;
  }
  std::vector<Json> levelStats() const {
    std::vector<Json> out;
    // Both words are needed: "levelup" alone would also match a feed post, whose story id and
    // picture path contain it.
    for (const Json& call : page->callsTo("callFunc"))
      if (call.dump().find("levelup") != std::string::npos && call.dump().find("kq.recordEvent") != std::string::npos)
        out.push_back(call);
    return out;
  }

  RecordingPageBridge* page = nullptr;
  BaseLevelInfo info;
};

TEST_F(LevelUpTest, ARiseInPlayShowsTheWindowWhoseBragButtonPostsTheStory) {
  struct Case {
    std::uint32_t yard;
    Json story;
  };
  // Both yards post the same story id and picture; only the place named in the title and the word
  // yard or realm in the text differ.
  const Case cases[] = {
      {EnumYardType::MAIN_YARD,
       Json::array({"levelup4", "I reached level 4 in Quillfen!",
                    "Your yard grows in fame. New buildings and upgrades may be waiting for you in the build menu.",
                    "levelup/levelup4.v2.png"})},
      {EnumYardType::ASHDEEP_YARD,
       Json::array({"levelup4", "I reached level 4 in the Ashdeep realm!",
                    "Your realm grows in fame. New buildings and upgrades may be waiting for you in the build menu.",
                    "levelup/levelup4.v2.png"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yard);
    // Without a new context the second case would start with level 4 already noted, and the first
    // points of riseFrom3To4() would not be a rise from nothing.
    GameContext::reset();
    SetUp();
    screen_.reset();  // the player of the fresh stage
    useYardType(c.yard);
    riseFrom3To4();
    EXPECT_TRUE(info.leveled);

    auto box = window();
    ASSERT_TRUE(box) << "the window is queued";
    // The fixture's catch-up is still on: the window waits among the alerts, undrawn.
    const std::vector<DisplayObjectPtr> alerts = POPUPS::queuedWindows("alerts");
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), box);
    EXPECT_FALSE(box->stage()) << "not drawn before the queue comes to it";
    GLOBAL::_catchup() = false;
    ASSERT_TRUE(onScreen(box));
    EXPECT_EQ(textOf(*box, "tTitle"), "Level up!");
    EXPECT_EQ(textOf(*box, "tHeadline"), "You have reached level 4!");
    EXPECT_NE(textOf(*box, "tBody").find("Your yard grows in fame."), std::string::npos)
        << "the window's body is the same in both realms";
    const auto brag = box->child<Button>("bAction");
    EXPECT_EQ(brag->label(), "Brag");
    EXPECT_TRUE(brag->Highlight());

    // Calls made by the rise itself are dropped, so what feedPosts() finds comes from the press.
    page->clearCalls();
    ASSERT_TRUE(screen().press(*brag));
    EXPECT_FALSE(window()) << "pressing it closes the window";
    EXPECT_FALSE(box->stage());
    // The whole list is compared, so a second post fails here as well as a wrong story.
    EXPECT_EQ(feedPosts(), std::vector<Json>{Json::array({"sendFeed", c.story})});
  }
}

TEST_F(LevelUpTest, ARiseWhileAnotherWindowIsOpenWaitsForItAndBragsOnce) {
  // With the catch-up off from the start, the gift becomes the current window at once and the
  // level-up window has something to wait behind.
  GLOBAL::_catchup() = false;
  bool answered = false;
  POPUPS::DisplayGeneric("A gift", "Somebody sent you twigs.", "Thanks", "", [&answered] {
    answered = true;
    POPUPS::Next();
  });
  const DisplayObjectPtr gift = POPUPS::currentWindow();
  ASSERT_TRUE(gift);
  riseFrom3To4();
  ASSERT_TRUE(info.leveled);
  const auto box = window();
  ASSERT_TRUE(box);
  EXPECT_FALSE(screen().findTextContaining("Level up!")) << "the level-up window waits its turn";
  EXPECT_EQ(POPUPS::currentWindow(), gift);
  ASSERT_TRUE(screen().seesText("Thanks"));
  ASSERT_TRUE(screen().pressText("Thanks"));
  EXPECT_TRUE(answered) << "the open window is answered by its own button";

  ASSERT_EQ(POPUPS::currentWindow(), box) << "then the level-up window comes up";
  ASSERT_TRUE(screen().draws(*box));
  const auto brag = box->child<Button>("bAction");
  // The point is taken while the button is still on screen; the second click needs the same spot
  // after the window has gone.
  const std::optional<Point> at = screen().reachPoint(*brag);
  ASSERT_TRUE(at);
  page->clearCalls();
  stage->injectClick(at->x, at->y);
  EXPECT_EQ(feedPosts().size(), 1u);
  EXPECT_FALSE(window());
  stage->injectClick(at->x, at->y);
  EXPECT_EQ(feedPosts().size(), 1u) << "a second press finds no window";
}

TEST_F(LevelUpTest, ARiseIsCountedSavedAndToldToTheChat) {
  riseFrom3To4();
  EXPECT_EQ(levelStats().size(), 1u) << "statistic 33 with the new level";
  // Noting level 3 asks for no save, so the single count belongs to the rise to 4.
  EXPECT_EQ(BASE::_saveCounterA(), 1);
  EXPECT_EQ(neighbours::calls().displayNameLevels, std::vector<int>{4});
  EXPECT_EQ(LOGIN::_playerLevel(), 4);

  BASE::BaseLevel();  // the same level again: nothing more
  EXPECT_EQ(test::popupWindows().size(), 1u);
  EXPECT_EQ(neighbours::calls().displayNameLevels, std::vector<int>{4});
}

TEST_F(LevelUpTest, WhatARiseLeavesOutBeforeTheTutorialEndsOrWithoutAnEarlierLevel) {
  // SetUp() has put the stage at the end, so it is moved back before the points change.
  TUTORIAL::_stage() = 150;
  riseFrom3To4();
  EXPECT_TRUE(info.leveled);
  EXPECT_FALSE(window()) << "no window during the tutorial";
  EXPECT_EQ(BASE::_saveCounterA(), 1) << "but saved";
  EXPECT_EQ(neighbours::calls().displayNameLevels, std::vector<int>{4});

  GameContext::reset();
  SetUp();
  BASE::_basePoints() = 5000;  // level 4 with no level noted before
  info = BASE::BaseLevel();
  EXPECT_FALSE(info.leveled);
  EXPECT_FALSE(window());
  // The statistic goes out for a level noted for the first time too, while the save and the chat
  // name need a real rise.
  EXPECT_EQ(levelStats().size(), 1u) << "noted and counted";
  EXPECT_EQ(BASE::_saveCounterA(), 0);
  EXPECT_TRUE(neighbours::calls().displayNameLevels.empty());
}

}  // namespace
}  // namespace qf
