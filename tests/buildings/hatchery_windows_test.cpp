// The hatchery and control centre windows' contract: unlocked kinds only, paying when
// queuing and refunding when removing, the stack rules and refusals, starting production,
// the finish button's texts, the menu button that opens which window, open and close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "hatchery_fixture.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "windows/HATCHERYPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

class HatcheryWindowTest : public HatcheryTest {
 protected:
  void SetUp() override {
    HatcheryTest::SetUp();
    GLOBAL::_catchup() = false;  // the windows' sounds play
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    KEYS::languageFileJson() = Json{{"hat_notenoughgoo", "no goo"}, {"msg_housingfull", "full"},
                                    {"msg_finishqueue", "finish all?"}, {"msg_fillhousing", "fill #v1# for #v2#?"}};
    KEYS::_setup() = true;
    for (const char* id : {"C1", "C2", "C3"}) CREATURELOCKER::_lockerData()[id] = Json{{"t", 2}};
    goo(100000);
  }
  static void goo(double amount) {
    BASE::_resources().amount(4).Set(amount);
    BASE::_resources().cap(4) = 1e9;
  }
  static std::int64_t gooLeft() { return BASE::_resources().get(4); }
  static int errors() { return SOUNDS::state().concurrent["error1"]; }
};

TEST_F(HatcheryWindowTest, QueuingPaysEachMonsterAndFillsStacksOfTwentyUpToOnePlusTheLevel) {
  room(1000);
  BUILDING13& h = hatchery();  // level 1: two stacks
  auto window = std::make_shared<HATCHERYPOPUP>();
  HATCHERYPOPUP& w = *window;
  w.Setup(h);
  EXPECT_FALSE(w.AddMonster("C5")) << "not unlocked";
  ASSERT_TRUE(w.AddMonster("C1"));
  EXPECT_EQ(h._inProduction, "C1") << "the first stack starts at once";
  EXPECT_TRUE(h.queueEmpty());
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(w.AddMonster("C1"));
  EXPECT_EQ(h._monsterQueue, Json::array({Json::array({"C1", 20}), Json::array({"C1", 5})}));
  EXPECT_EQ(gooLeft(), 100000 - 26 * 250);
  EXPECT_FALSE(w.AddMonster("C2")) << "no third stack at level 1";
  EXPECT_EQ(errors(), 1);
  EXPECT_EQ(gooLeft(), 100000 - 26 * 250) << "a refusal charges nothing";
  goo(100);
  EXPECT_FALSE(w.AddMonster("C1"));
  EXPECT_EQ(messages().back(), "no goo");
  EXPECT_EQ(gooLeft(), 100);
}

TEST_F(HatcheryWindowTest, RemovingRefundsInFullAndTheMonsterInProductionGivesWayToTheNext) {
  room(1000);
  BUILDING13& h = hatchery();
  auto window = std::make_shared<HATCHERYPOPUP>();
  HATCHERYPOPUP& w = *window;
  w.Setup(h);
  for (int i = 0; i < 3; ++i) w.AddMonster("C1");
  w.AddMonster("C2");
  ASSERT_EQ(h._monsterQueue, Json::array({Json::array({"C1", 2}), Json::array({"C2", 1})}));
  BASE::_resources().cap(4) = 1e9;  // charging recounted the storages' room
  const std::int64_t before = gooLeft();
  w.RemoveFromStack(1);
  EXPECT_EQ(gooLeft(), before + 354);
  EXPECT_EQ(h._monsterQueue, Json::array({Json::array({"C1", 2})}));
  w.RemoveInProduction();
  EXPECT_EQ(gooLeft(), before + 354 + 250);
  EXPECT_EQ(h._inProduction, "C1");
  EXPECT_EQ(h._monsterQueue, Json::array({Json::array({"C1", 1})}));
}

TEST_F(HatcheryWindowTest, TheCentresQueueJoinsOnlyItsLastStackUpToTheLimitAndHoldsSevenStacks) {
  room(0);
  BUILDING16& cc = centre();
  cc.Constructed();
  auto window = std::make_shared<HATCHERYCCPOPUP>();
  HATCHERYCCPOPUP& w = *window;
  w.Setup();
  for (int i = 0; i < 22; ++i) w.AddMonster("C1");
  EXPECT_EQ(cc._monsterQueue, Json::array({Json::array({"C1", 20}), Json::array({"C1", 2})}));
  HATCHERYCC::queueLimit() = 30;
  for (int i = 0; i < 28; ++i) w.AddMonster("C1");
  EXPECT_EQ(cc._monsterQueue[1], Json::array({"C1", 30}));
  const char* kinds[] = {"C2", "C3", "C2", "C3", "C2"};
  for (const char* id : kinds) ASSERT_TRUE(w.AddMonster(id));
  EXPECT_EQ(cc._monsterQueue.size(), 7u) << "C2 after C3 opens a new stack";
  EXPECT_FALSE(w.AddMonster("C1"));
  EXPECT_EQ(errors(), 1);
  EXPECT_TRUE(w.AddMonster("C2")) << "the last stack still takes its kind";
}

TEST_F(HatcheryWindowTest, TheFinishButtonSaysHousingIsFullAtNoPriceAndOtherwiseAsksFirst) {
  BASE::_credits().Set(1000);
  room(0);
  BUILDING13& h = hatchery(Json::array({Json::array({"C2", 3})}), Json{{"rIP", "C1"}, {"rCP", 600}, {"rPS", 1}});
  auto window = std::make_shared<HATCHERYPOPUP>();
  HATCHERYPOPUP& w = *window;
  w.Setup(h);
  second(h);
  w.Finish();
  EXPECT_EQ(messages().back(), "full");
  room(20);
  second(h);
  w.Finish();
  const std::string asked = messages().back();
  EXPECT_EQ(asked.rfind("fill ", 0), 0u) << asked;
  EXPECT_NE(asked.find(" for " + std::to_string(h._finishCost.Get()) + "?"), std::string::npos) << asked;
  EXPECT_EQ(h._finishQueue.entries(), (std::vector<std::pair<std::string, std::int64_t>>{{"C1", 1}, {"C2", 1}}));
  room(1000);
  second(h);
  w.Finish();
  EXPECT_EQ(messages().back(), "finish all?");
}

TEST_F(HatcheryWindowTest, TheMenuButtonOpensTheHatcheryWindowOrWhileACentreStandsTheCentres) {
  BUILDING13& h = hatchery();
  EXPECT_EQ(hatcheryMenuButton(h), "btn_viewhatchery");
  pressHatcheryMenuButton(h);
  ASSERT_TRUE(HATCHERY::_open());
  ASSERT_TRUE(HATCHERY::_mc());
  EXPECT_EQ(HATCHERY::_mc()->hatchery(), &h);
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 2) << "the blocker and the window";
  HATCHERY::Hide();
  EXPECT_FALSE(HATCHERY::_open());
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 0);

  BUILDING16& cc = centre();
  EXPECT_EQ(hatcheryMenuButton(h), "btn_openhcc");
  EXPECT_EQ(hatcheryMenuButton(cc), "btn_openhcc");
  pressHatcheryMenuButton(h);
  EXPECT_TRUE(HATCHERYCC::_open());
  EXPECT_FALSE(HATCHERY::_open());
  HATCHERYCC::Hide();
  EXPECT_FALSE(HATCHERYCC::_open());

  GLOBAL::_bHatcheryCC() = nullptr;
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  EXPECT_EQ(hatcheryMenuButton(h), "btn_viewincubator");
}

}  // namespace
}  // namespace qf::test
