// The front page's handler on a stage without a server: the first qualified category opens it,
// the window's requests move between categories with wrap, the navigation shows only for more
// than one category, and the close marks every showing seen, reports and asks for a save.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "frontPage/FrontPageGraphic.hpp"
#include "frontPage/messages/FrontPageEvent.hpp"
#include "front_page_fixture.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BUILDINGS.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;
using frontPage::CategoryPtr;
using frontPage::FrontPageEvent;

class FrontPageHandlerTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    page = test::frontPageScene(stage);
    POPUPS::Setup();
  }
  void TearDown() override {
    GLOBAL::tweener().killAll();
    YardTest::TearDown();
  }
  // The library built with one message in each of these categories (by name), a message of
  // the game's own for that category.
  void build(const std::vector<std::string>& categories) {
    FrontPageLibrary::state().testMessages = [this, categories] {
      messages.clear();
      const std::map<std::string, const char*> keywords = {
          {"Replayable Events", "event1start"}, {"News", "townhall10"}, {"What's Available", "snipercannon"}};
      for (const std::string& name : categories) {
        auto m = test::testMessage(keywords.at(name));
        FrontPageLibrary::getCategoryByName(name)->addMessage(m);
        messages.push_back(m);
      }
    };
    FrontPageHandler::initialize();
  }
  static void request(const char* type, const CategoryPtr& category = nullptr) {
    FrontPageHandler::graphic()->dispatchEvent(FrontPageEvent(type, category));
  }
  // Lets the popup queue's wait group show the front page.
  void untilShown() {
    for (int i = 0; i < 20 && !POPUPS::currentWindow(); ++i) {
      clock->advance(100);
      GLOBAL::timers().poll();
    }
  }
  static std::vector<std::string> statNames(const std::vector<Json>& stats) {
    std::vector<std::string> out;
    for (const Json& s : stats) out.push_back(s[0].get<std::string>() + ":" + s[1]["st2"].get<std::string>());
    return out;
  }

  std::shared_ptr<Stage> stage;
  std::shared_ptr<RecordingPageBridge> page;
  std::vector<std::shared_ptr<test::TestMessage>> messages;
};

TEST_F(FrontPageHandlerTest, NextAndPreviousFollowTheQualifiedListWithWrap) {
  build({"Replayable Events", "News", "What's Available"});
  ASSERT_TRUE(FrontPageHandler::showPopup());
  EXPECT_EQ(FrontPageHandler::currentCategory(), FrontPageLibrary::EVENTS());
  EXPECT_TRUE(FrontPageHandler::graphic()->bNext()->visible());
  struct Step {
    const char* type;
    CategoryPtr chosen;
    CategoryPtr expected;
  };
  const Step steps[] = {
      {FrontPageEvent::CHANGE_CATEGORY, FrontPageLibrary::NEWS(), FrontPageLibrary::NEWS()},
      {FrontPageEvent::NEXT, nullptr, FrontPageLibrary::WHATS_AVAILABLE()},
      {FrontPageEvent::NEXT, nullptr, FrontPageLibrary::EVENTS()},
      {FrontPageEvent::PREVIOUS, nullptr, FrontPageLibrary::WHATS_AVAILABLE()},
      {FrontPageEvent::PREVIOUS, nullptr, FrontPageLibrary::NEWS()},
      {FrontPageEvent::PREVIOUS, nullptr, FrontPageLibrary::EVENTS()},
  };
  for (const Step& s : steps) {
    request(s.type, s.chosen);
    EXPECT_EQ(FrontPageHandler::currentCategory(), s.expected) << s.type << " to " << s.expected->name;
    // The badge shows while the news is active.
    EXPECT_EQ(FrontPageHandler::graphic()->newsBadge()->alpha(), s.expected == FrontPageLibrary::NEWS() ? 1 : 0);
  }
  // The active category stops qualifying: next goes to the first, previous to the last.
  messages[0]->passes = false;
  request(FrontPageEvent::NEXT);
  EXPECT_EQ(FrontPageHandler::currentCategory(), FrontPageLibrary::NEWS());
  messages[1]->passes = false;
  request(FrontPageEvent::PREVIOUS);
  EXPECT_EQ(FrontPageHandler::currentCategory(), FrontPageLibrary::WHATS_AVAILABLE());
  // Nothing qualifies any more: the window stays as it is.
  messages[2]->passes = false;
  request(FrontPageEvent::NEXT);
  EXPECT_EQ(FrontPageHandler::currentCategory(), FrontPageLibrary::WHATS_AVAILABLE());
}

TEST_F(FrontPageHandlerTest, OneCategoryKeepsTheNavigationHiddenAndNothingQualifyingShowsNothing) {
  build({"News"});
  ASSERT_TRUE(FrontPageHandler::showPopup());
  EXPECT_FALSE(FrontPageHandler::graphic()->bNext()->visible());
  EXPECT_FALSE(FrontPageHandler::graphic()->bPrev()->visible());
  EXPECT_EQ(FrontPageHandler::graphic()->tabs().size(), 1u);
  EXPECT_FALSE(FrontPageHandler::showPopup()) << "once a run";

  GameContext::reset();
  SetUp();
  build({});
  EXPECT_FALSE(FrontPageHandler::showPopup());
  EXPECT_FALSE(FrontPageHandler::hasBeenSeenThisSession()) << "a later load may still show it";
  EXPECT_TRUE(test::recordedStats(*page).empty());
}

TEST_F(FrontPageHandlerTest, ACategoryShownTwiceIsViewedTwiceAndTheCloseSaves) {
  build({"Replayable Events", "News"});
  GLOBAL::t() = 1350000000;
  ASSERT_TRUE(FrontPageHandler::showPopup());
  EXPECT_TRUE(POPUPS::queuedWindows("wait").size() == 1u);
  untilShown();
  ASSERT_EQ(POPUPS::currentWindow(), FrontPageHandler::graphic());
  request(FrontPageEvent::NEXT);
  request(FrontPageEvent::NEXT);
  // The same message each time its category becomes active.
  EXPECT_EQ(FrontPageHandler::currentMessage(), messages[0]);
  GLOBAL::t() += 42;
  const int saves = BASE::_saveCounterA();
  POPUPS::Next();  // the window's close control
  EXPECT_FALSE(FrontPageHandler::isVisible());
  EXPECT_EQ(BASE::_saveCounterA(), saves + 1);
  EXPECT_EQ(messages[0]->views, 2);
  EXPECT_EQ(messages[1]->views, 1);
  EXPECT_EQ(messages[0]->timeLastSeen, 1350000042u);
  EXPECT_EQ(FrontPageLibrary::EVENTS()->lastMessageSeen, messages[0]);
  EXPECT_EQ(FrontPageLibrary::NEWS()->lastMessageSeen, messages[1]);
  const std::vector<Json> stats = test::recordedStats(*page);
  EXPECT_EQ(statNames(stats), (std::vector<std::string>{"time_seen:time", "event1start:View", "townhall10:View", "event1start:View"}));
  EXPECT_EQ(stats[0][1]["value"], 42);
  EXPECT_FALSE(stats[1][1].contains("value"));
  const Json exported = FrontPageHandler::exportData();
  EXPECT_EQ(exported["News"], (Json{{"name", "News"}, {"lastMessage", "townhall10"}, {"townhall10", {{"name", "townhall10"}, {"seen", 1350000042}}}}));
}

TEST_F(FrontPageHandlerTest, AnInterruptionClosesWithoutMarkingAnythingSeen) {
  build({"News"});
  ASSERT_TRUE(FrontPageHandler::showPopup());
  untilShown();
  FrontPageHandler::interupt();
  EXPECT_FALSE(FrontPageHandler::isVisible());
  EXPECT_EQ(POPUPS::currentWindow(), nullptr);
  EXPECT_EQ(messages[0]->views, 0);
  EXPECT_TRUE(test::recordedStats(*page).empty());
}

// A tip's action for a building the yard lacks: the front page closes as usual and the build
// menu opens on that building's information.
TEST_F(FrontPageHandlerTest, UpgradingABuildingTheYardLacksOpensItsBuildInformation) {
  GLOBAL::SetBuildingProps();
  build({"News"});
  ASSERT_TRUE(FrontPageHandler::showPopup());
  untilShown();
  ASSERT_EQ(POPUPS::currentWindow(), FrontPageHandler::graphic());
  ASSERT_EQ(BASE::findBuilding(13), nullptr);
  frontPage::Message::upgradeBuilding(13);
  EXPECT_FALSE(FrontPageHandler::isVisible());
  EXPECT_EQ(messages[0]->views, 1) << "an ordinary close";
  EXPECT_TRUE(BUILDINGS::_open());
  EXPECT_EQ(BUILDINGS::_buildingID(), 13);
  // closeAll closes the build menu too.
  FrontPageHandler::closeAll();
  EXPECT_FALSE(BUILDINGS::_open());
}

TEST_F(FrontPageHandlerTest, TheBuildMenuActionOpensItsGroupAndClosesTheFrontPage) {
  GLOBAL::SetBuildingProps();
  build({"News"});
  ASSERT_TRUE(FrontPageHandler::showPopup());
  untilShown();
  frontPage::Message::buyMenu(2, 1, 0);
  EXPECT_TRUE(BUILDINGS::_open());
  EXPECT_EQ(BUILDINGS::_menuA(), 2);
  EXPECT_EQ(BUILDINGS::_menuB(), 1);
  EXPECT_FALSE(FrontPageHandler::isVisible());
  EXPECT_EQ(messages[0]->views, 1);
}

}  // namespace
}  // namespace qf
