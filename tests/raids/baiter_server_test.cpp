// A raid called with the baiter of the devserver's developed yard: the building's panel opens
// the window, the sent choice travels in the save (the server holds the musk to what the
// baiter can hold), the monsters come after 3-2-1, and the end rates the defence only when
// they did damage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/CUSTOMATTACKS.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/MONSTERBAITERPOPUP.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "developed_yard_fixture.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/display/event.hpp"
#include "support/popups.hpp"
#include "ui/POPUPS.hpp"
#include "windows/BUILDINGINFO.hpp"

namespace qf {
namespace {

using Json = value::Json;

class BaiterServerTest : public test::DevelopedYardTest {
 protected:
  void SetUp() override {
    DevelopedYardTest::SetUp();
    develop(6);
  }
  void TearDown() override {
    MONSTERBAITER::Hide();
    DevelopedYardTest::TearDown();
  }
  static void closeWindows() {
    for (int i = 0; i < 20 && POPUPS::currentWindow(); ++i) POPUPS::Next();
    POPUPS::Setup();
  }
  static BFOUNDATION* baiterBuilding() {
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
      if (b && b->_type == MONSTERBAITER::TYPE) return b;
    return nullptr;
  }
  // Opens the window from the baiter's panel, queues `count` of the first kind and sends them.
  void callRaid(int count) {
    BFOUNDATION* baiter = baiterBuilding();
    ASSERT_TRUE(baiter);
    for (const auto& button : BUILDINGINFO::contextButtons(*baiter))
      if (button.label == "btn_openbaiter") button.action();
    const auto window = MONSTERBAITER::_mc();
    ASSERT_TRUE(window);
    window->Clear();  // the last raid's choice
    const auto row = window->items[0];
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(row->Increase());
      row->StopRepeat();
    }
    ASSERT_TRUE(window->sendBtn()->Enabled());
    MouseEvent click(events::kClick);
    window->sendBtn()->dispatchEvent(click);
    // The game seconds of the countdown; the first sends the save the send asked for.
    for (int second = 0; second < MONSTERBAITER::kCountdown; ++second) tick();
    ASSERT_EQ(CREEPS::_creepCount(), count);
  }
  // The called monsters are beaten; the scheduler's frame finds none left.
  void beatThem() {
    CREEPS::Clear();
    WMATTACK::Tick();
    ASSERT_TRUE(settle());
  }
};

TEST_F(BaiterServerTest, TheDevelopedYardHasAFullBaiterAndTheSentChoiceTravelsInTheSave) {
  const Json reply = loadReply();
  bool standing = false;
  for (const auto& [key, b] : reply["buildingdata"].items()) standing |= b["t"] == MONSTERBAITER::TYPE;
  ASSERT_TRUE(standing);
  const std::int64_t limit = reply["monsterbaiter"]["musk"].get<std::int64_t>();
  EXPECT_GE(limit, 600);

  open();
  EXPECT_EQ(MONSTERBAITER::_muskLimit(), limit);
  callRaid(4);
  const Json saves = posted("/base/save");
  ASSERT_FALSE(saves.empty());
  // The save goes at a later second than the send, when the baiter is full again.
  const Json sent = JSON::decode(saves.back().value("monsterbaiter", std::string("{}")));
  EXPECT_EQ(sent["queue"]["C1"], 4);
  EXPECT_EQ(sent["musk"], limit);
  EXPECT_EQ(loadReply()["monsterbaiter"]["queue"]["C1"], 4);
}

TEST_F(BaiterServerTest, TheServerHoldsASavedMuskToWhatTheBaiterHolds) {
  open();
  const std::int64_t limit = MONSTERBAITER::_muskLimit();
  for (const int forged : {1000000, -50}) {
    SCOPED_TRACE(forged);
    MONSTERBAITER::_musk() = forged;
    BASE::Save(0, false, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(loadReply()["monsterbaiter"]["musk"], forged > 0 ? limit : 0);
  }
}

TEST_F(BaiterServerTest, ACalledRaidRatesTheDefenceOnlyWhenItDidDamage) {
  open();
  const struct {
    const char* what;
    bool damage;
    int poor;
  } cases[] = {{"beaten without damage", false, 0}, {"beaten after doing damage", true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    callRaid(3);
    EXPECT_TRUE(WMATTACK::_inProgress());
    EXPECT_FALSE(WMATTACK::_isAI());
    if (c.damage) {
      BFOUNDATION* hit = baiterBuilding();
      hit->health = hit->maxHealth() - 10;
    }
    beatThem();
    EXPECT_FALSE(WMATTACK::_inProgress());
    EXPECT_EQ(MONSTERBAITER::_attacking(), 0);
    EXPECT_FALSE(CUSTOMATTACKS::_started());
    EXPECT_EQ(test::popupsOfArt("popup_damaged_ai"), c.poor);
    EXPECT_EQ(test::popupsOfArt("popup_defense"), 0) << "a called raid is never praised";
    EXPECT_EQ(test::popupsOfArt("popup_attacksettings"), 0);
    closeWindows();
    MONSTERBAITER::Tick();  // the musk back for the next
  }
}

}  // namespace
}  // namespace qf
