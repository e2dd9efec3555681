// A rise in the player's level announced in play: the level-up window with its brag button and
// feed story, the statistic, the save and the chat name, and where each is left out.
#include <memory>
#include <string>
#include <vector>

#include "open_fixture.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/LOGIN.hpp"
#include "shell/MESSAGE.hpp"
#include "support/english.hpp"
#include "yard/OpenNeighbours.hpp"

namespace qf {
namespace {

using Json = value::Json;

class LevelUpTest : public test::OpenYardTest {
 protected:
  void SetUp() override {
    OpenYardTest::SetUp();
    auto bridge = std::make_shared<RecordingPageBridge>();
    page = bridge.get();
    GLOBAL::setPageBridge(bridge);
    GLOBAL::_flags() = Json{{"gamestatsb", 1}};
    test::useEnglish();
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    GLOBAL::_render() = true;
  }
  // Level 3 taken note of, then the points of level 4.
  void riseFrom3To4() {
    BASE::_basePoints() = 3600;
    BASE::BaseLevel();
    page->clearCalls();
    BASE::_basePoints() = 5000;
    info = BASE::BaseLevel();
  }
  static std::shared_ptr<MESSAGE> window() {
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c); m && m->shown()) return m;
    return nullptr;
  }
  std::vector<Json> levelStats() const {
    std::vector<Json> out;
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
    GameContext::reset();
    SetUp();
    useYardType(c.yard);
    riseFrom3To4();
    EXPECT_TRUE(info.leveled);

    auto box = window();
    ASSERT_TRUE(box) << "the window is on the top layer";
    const std::string text = box->child<TextField>("tMessage")->text();
    EXPECT_NE(text.find("Level up!"), std::string::npos) << text;
    EXPECT_NE(text.find("You have reached level 4!"), std::string::npos) << text;
    EXPECT_NE(text.find("Your yard grows in fame."), std::string::npos) << "the window's body is the same in both realms";
    EXPECT_TRUE(box->bAction()->visible());
    EXPECT_EQ(box->bAction()->label(), "Brag");
    EXPECT_FALSE(box->bAction2()->visible());
    // The fixture's catch-up is still on: the window waits among the alerts.
    const std::vector<DisplayObjectPtr> alerts = POPUPS::queuedWindows("alerts");
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), box);

    page->clearCalls();
    const Rect button = box->bAction()->getBounds(stage.get());
    stage->injectClick(button.x + button.width / 2, button.y + button.height / 2);
    EXPECT_FALSE(window()) << "pressing it closes the window";
    const std::vector<Json> calls = page->callsTo("callFunc");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Json::array({"sendFeed", c.story}));
  }
}

TEST_F(LevelUpTest, ARiseIsCountedSavedAndToldToTheChat) {
  riseFrom3To4();
  EXPECT_EQ(levelStats().size(), 1u) << "statistic 33 with the new level";
  EXPECT_EQ(BASE::_saveCounterA(), 1);
  EXPECT_EQ(neighbours::calls().displayNameLevels, std::vector<int>{4});
  EXPECT_EQ(LOGIN::_playerLevel(), 4);

  BASE::BaseLevel();  // the same level again: nothing more
  EXPECT_EQ(test::popupWindows().size(), 1u);
  EXPECT_EQ(neighbours::calls().displayNameLevels, std::vector<int>{4});
}

TEST_F(LevelUpTest, WhatARiseLeavesOutBeforeTheTutorialEndsOrWithoutAnEarlierLevel) {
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
  EXPECT_EQ(levelStats().size(), 1u) << "noted and counted";
  EXPECT_EQ(BASE::_saveCounterA(), 0);
  EXPECT_TRUE(neighbours::calls().displayNameLevels.empty());
}

}  // namespace
}  // namespace qf
