// Collecting a quest in the yard: what it pays (resources past the caps, monsters as far as
// housing takes them, points), when it refuses, the housing warnings' reduced collect and the
// collected window.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "buildings/BUILDING15.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/building_fixture.hpp"
#include "catalogue/building_props.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "player/Player.hpp"
#include "progression/QUESTS.hpp"
#include "progression/QuestCollectedPopup.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeapons.hpp"
#include "support/english.hpp"
#include "support/message_boxes.hpp"
#include "support/popups.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Collects quests through QUESTS::CollectB on the client alone and checks both what was paid and
// what was shown. A test first writes the completion map by hand, with 1 for completed and 2 for
// collected, so no quest check is needed. CollectB returns true when it pays at once; when housing
// falls short it returns false and raises a message box whose action finishes the collect. Boxes
// and windows are found by looking at what is on screen, so the fixture gives each test new
// layers.
class QuestCollect : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    GLOBAL::player() = std::make_shared<Player>();
    CREATURELOCKER::Setup();
    POPUPS::Setup();
    useEnglish();
    GLOBAL::SetFlags(Json::object());
    QUESTS::Setup();
    // Past the tutorial, so the collected window is not held back unless a test lowers the stage.
    TUTORIAL::_stage() = 205;
  }
  void TearDown() override {
    InstanceManager::removeAll();
    BuildingTest::TearDown();
  }
  // A finished house holding `capacity`.
  void house(std::int64_t capacity) {
    // The building holds a plain pointer to its properties. They are copied before the capacity
    // changes, so the original entry keeps its own value, and the copy lives in props, which
    // outlasts TearDown because members are destroyed after it.
    auto& h = dynamic_cast<BUILDING15&>(restore(Json{{"t", 15}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 1}}));
    props.push_back(std::make_unique<catalogue::BuildingProps>(*h._buildingProps));
    // A single entry is enough for a house restored at level 1.
    props.back()->capacity = catalogue::IntList{static_cast<int>(capacity)};
    h._buildingProps = props.back().get();
  }
  static int housed(const std::string& id) { return GLOBAL::player()->numCreepsByID(id); }
  // Children are scanned from the bottom up, so the last match is the topmost box. The result is
  // null when there is none, and the plain pointer is good just as long as the box itself lives.
  static MESSAGE* lastBox() {
    MESSAGE* last = nullptr;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) last = box.get();
    return last;
  }
  std::vector<std::unique_ptr<catalogue::BuildingProps>> props;
};

TEST_F(QuestCollect, ResourcesArePaidInFullPastTheCapsWithPoints) {
  // 900 of 1000 leaves room for 100, far less than the rewards, so a payment clamped to the cap
  // would show up in the balances below.
  for (int n = 1; n <= 4; ++n) {
    BASE::_resources().amount(n).Set(900);
    BASE::_resources().cap(n) = 1000;
  }
  QUESTS::_completed() = Json{{"U1", 1}};  // 4000 / 4600 / 500 / 0
  const double points = BASE::_basePoints();
  EXPECT_TRUE(QUESTS::CollectB("U1"));
  EXPECT_EQ(BASE::_resources().get(1), 4900);
  EXPECT_EQ(BASE::_resources().get(2), 5500);
  EXPECT_EQ(BASE::_resources().get(3), 1400);
  EXPECT_EQ(BASE::_resources().get(4), 900);
  EXPECT_EQ(QUESTS::completion("U1"), 2);
  // Points are a fiftieth of the resources paid, rounded up: 4000 + 4600 + 500 = 9100, which gives
  // 182.
  EXPECT_EQ(BASE::_basePoints() - points, std::ceil(9100.0 / 50));
  EXPECT_EQ(popupsOfArt(QuestCollectedPopup::kArt), 1);
}

TEST_F(QuestCollect, RefusedCollectsChangeNothing) {
  QUESTS::_completed() = Json{{"U1", 2}, {"T1", 1}};
  EXPECT_FALSE(QUESTS::CollectB("U1")) << "collected already";
  EXPECT_FALSE(QUESTS::CollectB("D1")) << "not completed";
  GLOBAL::setMode("view");
  EXPECT_FALSE(QUESTS::CollectB("T1")) << "not at home";
  GLOBAL::setMode("build");
  // The three refusals so far were silent; the unknown id that follows is the one that raises a
  // box.
  EXPECT_TRUE(messageBoxTexts().empty());
  EXPECT_FALSE(QUESTS::CollectB("NOSUCH"));
  EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{english("q_errorcollecting")});
  EXPECT_EQ(QUESTS::_completed(), (Json{{"U1", 2}, {"T1", 1}}));
  EXPECT_EQ(BASE::_resources().get(1), 0);
}

TEST_F(QuestCollect, ABlockedQuestAlreadyMarkedCanBeCollected) {
  QUESTS::_completed() = Json{{"C0", 1}};
  const double points = BASE::_basePoints();
  EXPECT_TRUE(QUESTS::CollectB("C0"));
  EXPECT_EQ(BASE::_resources().get(2), 750);
  // The 750 pebbles bring 750 / 50 = 15 points, and the fixed 100 come on top.
  EXPECT_EQ(BASE::_basePoints() - points, 15 + 100) << "C0 adds 100 points more";
}

TEST_F(QuestCollect, MonstersNeedHousingAndTheWarningCollectsWhatFits) {
  const double storage = CREATURES::GetProperty("C14", "cStorage");
  ASSERT_GT(storage, 0);
  // Capacity is counted in storage units, not heads, so three times the storage of one C14 houses
  // exactly three.
  house(static_cast<std::int64_t>(storage * 3));  // room for 3 of the 5
  QUESTS::_completed() = Json{{"C16", 1}};
  // The refusal leaves the quest at 1 and houses nothing. The reduced collect waits for the player
  // to accept it in the box.
  EXPECT_FALSE(QUESTS::CollectB("C16"));
  EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{english("msg_housinglimited", {{"v1", "3"}})});
  EXPECT_EQ(QUESTS::completion("C16"), 1);
  EXPECT_EQ(housed("C14"), 0);
  MESSAGE* box = lastBox();
  ASSERT_NE(box, nullptr);
  // Accepting houses the three that fit and marks the quest collected, so the other two are given
  // up.
  box->Action();
  EXPECT_EQ(housed("C14"), 3);
  EXPECT_EQ(QUESTS::completion("C16"), 2);
}

TEST_F(QuestCollect, WithNoRoomTheWarningMarksTheQuestCollected) {
  QUESTS::_completed() = Json{{"C15", 1}};
  // No house was restored in this test, so there is no room for even one monster and a different
  // warning is shown.
  EXPECT_FALSE(QUESTS::CollectB("C15"));
  EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{english("msg_quest_housing")});
  // Accepting still moves the quest from 1 to 2, although no monster is housed.
  lastBox()->Action();
  EXPECT_EQ(housed("C9"), 0);
  EXPECT_EQ(QUESTS::completion("C15"), 2);
}

TEST_F(QuestCollect, AWeaponNeedsAnEmptyFactory) {
  QUESTS::_completed() = Json{{"SW4", 1}};
  // The yard has no factory here. Unlike the housing warnings, this refusal is checked to leave
  // the quest at 1, ready for a later try.
  EXPECT_FALSE(QUESTS::CollectB("SW4"));
  const SiegeWeapon* decoy = SiegeWeapons::getWeapon("decoy");
  ASSERT_NE(decoy, nullptr);
  EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{english("msg_quest_noroomsiegeweapon", {{"v1", decoy->name}})});
  EXPECT_EQ(QUESTS::completion("SW4"), 1);
}

TEST_F(QuestCollect, TheCollectedWindowWaitsForTheTutorialAndAFeedTitle) {
  struct Case {
    const char* id;
    int stage;
    int windows;
  };
  // The first two cases differ by one stage, 199 against 200, to pin the boundary. CR2 has no feed
  // title, so it opens no window even at 205.
  for (const Case& c : {Case{"T1", 199, 0}, Case{"T1", 200, 1}, Case{"CR2", 205, 0}}) {
    // Windows from earlier cases may still be open, so each case checks the difference, not the
    // total.
    const int before = popupsOfArt(QuestCollectedPopup::kArt);
    TUTORIAL::_stage() = c.stage;
    QUESTS::_completed() = Json{{c.id, 1}};
    ASSERT_TRUE(QUESTS::CollectB(c.id));
    EXPECT_EQ(popupsOfArt(QuestCollectedPopup::kArt) - before, c.windows) << c.id << " at " << c.stage;
  }
}

TEST_F(QuestCollect, TheCollectedListNamesEveryReward) {
  // The names are text keys in the order of the reward array, so index 0 is twigs.
  GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
  const QuestRecord* u1 = QUESTS::find("U1");
  ASSERT_NE(u1, nullptr);
  // The fourth reward of U1 is 0 and is left out; the last two names are joined by "and" and
  // thousands get a comma.
  EXPECT_EQ(QuestCollectedPopup::CollectedList(*u1), "4,000 Twigs, 4,600 Pebbles and 500 Putty");
}

TEST_F(QuestCollect, TheBragButtonPostsTheFeedWithTheQuestAndItsRewardAndCloses) {
  auto bridge = std::make_shared<RecordingPageBridge>();
  // The recording bridge keeps the calls meant for the page, so the feed post can be read back
  // below.
  GLOBAL::setPageBridge(bridge);
  GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
  QUESTS::_completed() = Json{{"T1", 1}};
  ASSERT_TRUE(QUESTS::CollectB("T1"));
  const auto window = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(window);
  ASSERT_EQ(window->artName(), QuestCollectedPopup::kArt);
  Event click(events::kClick);
  window->child<Button>("bAction")->dispatchEvent(click);
  const std::vector<Json> posts = bridge->callsTo("callFunc");
  ASSERT_EQ(posts.size(), 1u);
  const std::string collected = "2,000 Twigs and 2,000 Pebbles";
  // The outer array is the function name and its argument list; the inner one holds the feed's
  // kind, title, description, image and a final 0.
  EXPECT_EQ(posts[0], Json::array({"sendFeed", Json::array({"quest-collected",
                                                            english("q_t1_streamtitle", {{"questname", english("q_t1_name")}}),
                                                            english("q_t1_streamdescription", {{"collected", collected}}),
                                                            "quests/sniper.png", 0})}));
  EXPECT_EQ(popupsOfArt(QuestCollectedPopup::kArt), 0);
}

}  // namespace
}  // namespace qf::test
