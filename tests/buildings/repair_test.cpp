/*
 * Puts standing buildings through repair, destruction, recycling, moving and clicking, and checks
 * their countdowns, the balances, the attack log and the save state. Recycling takes two steps:
 * Recycle() opens a message box, and lastBox()->Action() gives the consent that carries it out.
 * Some tests first change the shared building records through record(), and must do so before
 * calling the method that reads them. MoveTest adds a ground sprite to the same fixture for the
 * tests that drag buildings.
 */
#include <string>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/MAP.hpp"
#include "shell/KEYS.hpp"
#include "upgrade_fixture.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {
namespace {

class RepairTest : public test::UpgradeTest {
 protected:
  // Gives an empty string when the log has no entry under the building's key. It uses find(), so
  // asking does not create an entry.
  static std::string logLine(const BFOUNDATION& b) {
    auto& lines = ATTACK::reports().lines;
    auto it = lines.find("b" + std::to_string(b._id));
    return it == lines.end() ? "" : it->second.text;
  }
  // Compares addresses and reads nothing from b, since it is asked about buildings that have just
  // been recycled.
  static bool present(const BFOUNDATION& b) {
    for (BFOUNDATION* other : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (other == &b) return true;
    return false;
  }
  // The first type whose record is a plain decoration.
  static int decorationType() {
    // Types count from 1, so 0 is free to mean that none was found. A type also has to yield a
    // building from createBuilding() to qualify.
    for (int t = 1; t <= static_cast<int>(GLOBAL::_buildingProps()->size()); ++t)
      if (record(t).isDecoration() && !isTotem2(t) && createBuilding(t)) return t;
    return 0;
  }
};

// The record asks for 7200 seconds, but the repair is held to 3600: after 3599 it is still
// running, and one more second brings full health.
TEST_F(RepairTest, RepairFromRuinTakesAtMostAnHour) {
  BFOUNDATION& b = standing(1, 5);
  // The list counts from 0, so index 4 belongs to the level 5 building.
  record(1).repairTime->at(4) = 7200;
  b.maxHealth = 36000;
  b.health = 0;
  b._destroyed = true;
  b.Repair();
  EXPECT_EQ(b._repairing, 1);
  EXPECT_FALSE(b._destroyed);
  b.Tick(3599);
  EXPECT_EQ(b._repairing, 1);
  b.Tick(1);
  EXPECT_EQ(b._repairing, 0);
  EXPECT_EQ(b.health(), 36000);
}

TEST_F(RepairTest, FallingUpgradeLosesHalfTheWorkAtMostEightHours) {
  struct Case {
    int worked, left;
  };
  // Half of the work done is added back to the time left, up to 28800 seconds. After 36000 worked,
  // 50400 are left and 18000 come back: 68400. After 72000, 14400 are left and half would be
  // 36000, so the limit applies: 43200. With no work done the full 86400 stay.
  const Case cases[] = {{36000, 68400}, {72000, 43200}, {0, 86400}};
  std::uint32_t id = 2;
  for (const Case& c : cases) {
    BFOUNDATION& b = standing(1, 2, id++);
    // Index 2 is the step from level 2 to level 3, the one this building is working on.
    record(1).costs->at(2).time = 86400;
    b._countdownUpgrade.Set(86400 - c.worked);
    b.health = 0;
    b.Destroyed();
    EXPECT_EQ(b._countdownUpgrade.Get(), c.left) << c.worked;
    EXPECT_EQ(logLine(b), "<font color=\"#FF0000\">attack_log_downed_upgradecancel</font>");
  }
}

// Only an upgrade loses work when the building falls. Construction and fortification keep their
// 500 seconds, and of these two only the construction gets a cancel line.
TEST_F(RepairTest, FallingConstructionKeepsItsCountdownAndFortifyingGetsThePlainLine) {
  BFOUNDATION& building = standing(1, 1, 2);
  building._countdownBuild.Set(500);
  building.Destroyed();
  EXPECT_EQ(building._countdownBuild.Get(), 500);
  EXPECT_EQ(logLine(building), "<font color=\"#FF0000\">attack_log_downed_buildcancel</font>");

  BFOUNDATION& fortifying = standing(6, 4, 3);
  fortifying._countdownFortify.Set(500);
  fortifying.Destroyed();
  EXPECT_EQ(fortifying._countdownFortify.Get(), 500);
  EXPECT_EQ(logLine(fortifying), "<font color=\"#FF0000\">attack_log_downed</font>");
}

TEST_F(RepairTest, SecondFallWritesNothingAndAsksNoSave) {
  BFOUNDATION& b = standing(1, 1);
  b.Destroyed();
  // Emptied, so that the line from the first fall cannot pass for one from the second.
  ATTACK::reports().lines.clear();
  const int saves = BASE::_saveCounterA();
  // A repair is under way, to show that the second fall still stops it although it writes no line
  // and asks for no save.
  b._repairing = 1;
  b.Destroyed();
  EXPECT_EQ(logLine(b), "");
  EXPECT_EQ(BASE::_saveCounterA(), saves);
  EXPECT_EQ(b._repairing, 0);
}

TEST_F(RepairTest, RecycleRefundsHalfOfWhatTheLevelsCost) {
  record(1).costs->at(0).r2 = 750;
  record(1).costs->at(1).r2 = 1500;
  record(1).costs->at(2).r2 = 3000;
  BFOUNDATION& b = standing(1, 3);
  b._countdownUpgrade.Set(100);  // the step in progress is not refunded
  // Half of the three rows up to level 3: (750 + 1500 + 3000) / 2 = 2625.
  EXPECT_EQ(b.RecycleCost()["r2"], 2625);
  give(2, 1000, 2000000);
  b.Recycle();
  EXPECT_EQ(messages().back(), "msg_recycleconfirm");
  lastBox()->Action();
  // The 1000 given above plus the refund of 2625.
  EXPECT_EQ(balance(2), 3625);
  EXPECT_FALSE(present(b));
  // A second pass pays nothing more.
  b.RecycleB();
  EXPECT_EQ(balance(2), 3625);
}

// A building still under construction is at level 0, and stopping it gives back the whole first
// cost row instead of half.
TEST_F(RepairTest, StoppingAConstructionRefundsTheFirstRowWhole) {
  BFOUNDATION& b = restore({{"t", 1}, {"id", 2}, {"X", 200}, {"Y", 0}, {"cB", 15}});
  ASSERT_EQ(b._lvl.Get(), 0);
  give(2, 0, 2000000);
  b.Recycle();
  EXPECT_EQ(messages().back(), "msg_stopconstructionconfirm");
  lastBox()->Action();
  EXPECT_EQ(balance(2), row(1, 0).r2);
}

TEST_F(RepairTest, OutpostRefusesToStopAConstruction) {
  BFOUNDATION& b = restore({{"t", 1}, {"id", 2}, {"X", 200}, {"Y", 0}, {"cB", 15}});
  BASE::yardType() = EnumYardType::OUTPOST;
  b.Recycle();
  EXPECT_EQ(messages().back(), "msg_stopconstructionoutpostbuilding");
  EXPECT_TRUE(present(b));
}

TEST_F(RepairTest, RefusedRecyclingSaysWhereAndChangesNothing) {
  BFOUNDATION& b = standing(1, 2);
  b._blockRecycle = true;
  b.Recycle();
  EXPECT_EQ(messages().back(), "msg_recycleunavailable");
  BASE::yardType() = EnumYardType::OUTPOST;
  b.Recycle();
  EXPECT_EQ(messages().back(), "msg_recycleoutpostbuilding");
  // The step behind the message box is called directly, to show that it refuses on its own as
  // well.
  b.RecycleB();
  EXPECT_TRUE(present(b));
}

TEST_F(RepairTest, RewardedTypeAndGiftsRefundNothing) {
  record(1).rewarded = true;
  BFOUNDATION& reward = standing(1, 3, 2);
  EXPECT_EQ(reward.RecycleCost(), (value::Json{{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 0}}));

  BFOUNDATION& gift = standing(6, 2, 3);
  gift._class = "gift";
  // The gift goes through the usual question and is removed, yet the balance must stay as it was.
  const std::int64_t before = balance(1);
  gift.Recycle();
  EXPECT_EQ(messages().back(), "msg_recycleconfirm");
  lastBox()->Action();
  EXPECT_FALSE(present(gift));
  EXPECT_EQ(balance(1), before);
}

TEST_F(RepairTest, DecorationGoesBackIntoStorage) {
  const int type = decorationType();
  ASSERT_NE(type, 0);
  BFOUNDATION& deco = standing(type, 1);
  deco.Recycle();
  EXPECT_EQ(messages().back(), "ui_placeinstorage");
  lastBox()->Action();
  EXPECT_FALSE(present(deco));
  EXPECT_EQ(InventoryManager::buildingStorageCount(type), 1);
}

class MoveTest : public RepairTest {
 protected:
  void SetUp() override {
    RepairTest::SetUp();
    ground = std::make_shared<Sprite>();
    MAP::_GROUND() = ground;
  }
  std::shared_ptr<Sprite> ground;
};

// The move begins with a press on a button, and the release of that press arrives as well.
// StopMove() therefore passes over the first release and sets the building down on the second; the
// other tests here call it twice for the same reason.
TEST_F(MoveTest, FirstReleaseIsPassedOverAndSavesWaitForTheDrop) {
  BFOUNDATION& b = standing(1, 2);
  b.StartMove();
  EXPECT_TRUE(b._moving);
  EXPECT_TRUE(BASE::_blockSave());
  Event release(events::kMouseUp);
  b.StopMove(release);  // the release of the press on the move button
  EXPECT_TRUE(b._moving);
  EXPECT_TRUE(BASE::_blockSave());
  b.StopMove(release);
  EXPECT_FALSE(b._moving);
  EXPECT_FALSE(BASE::_blockSave());
  // Counters that differ show that the drop asked for a save.
  EXPECT_NE(BASE::_saveCounterA(), BASE::_saveCounterB());
}

TEST_F(MoveTest, DropOntoATakenSpotGoesBackWhereItStood) {
  BFOUNDATION& other = standing(1, 2, 2);
  // Marks the other building's cells as taken, which is what makes the drop fail.
  other.GridCost(true);
  BFOUNDATION& b = standing(1, 2, 3);
  const Point home{b.x, b.y};
  b.StartMove();
  b.x = other.x;
  b.y = other.y;
  Event release(events::kMouseUp);
  b.StopMove(release);
  b.StopMove(release);
  EXPECT_FALSE(b._moving);
  EXPECT_EQ(b.x(), home.x);
  EXPECT_EQ(b.y(), home.y);
  // The stored position has to go back together with the displayed one.
  EXPECT_EQ(b._position.x, home.x);
  EXPECT_FALSE(BASE::_blockSave());
}

TEST_F(MoveTest, CameraDragDoesNotSetTheBuildingDown) {
  BFOUNDATION& b = standing(1, 2);
  b.StartMove();
  Event release(events::kMouseUp);
  b.StopMove(release);
  // Set after the first release has been used up, so it is the drag that holds back the second.
  // Once the flag is cleared, the next release sets the building down.
  MAP::camera().dragged = true;
  b.StopMove(release);
  EXPECT_TRUE(b._moving);
  MAP::camera().dragged = false;
  b.StopMove(release);
  EXPECT_FALSE(b._moving);
}

TEST_F(MoveTest, ClickSelectsInHelpModeOnlyWhileWorkRuns) {
  BFOUNDATION& idle = standing(1, 2, 2);
  BFOUNDATION& busy = standing(1, 2, 3);
  busy._countdownUpgrade.Set(100);
  GLOBAL::setMode("help");
  idle.Click();
  EXPECT_EQ(GLOBAL::_selectedBuilding(), nullptr);
  busy.Click();
  EXPECT_EQ(GLOBAL::_selectedBuilding(), &busy);
}

TEST_F(MoveTest, ClickInViewModeSelectsNothing) {
  BFOUNDATION& b = standing(1, 2);
  // Work is running, so what would allow the selection in help mode does not help in view mode.
  b._countdownUpgrade.Set(100);
  GLOBAL::setMode("view");
  b.Click();
  EXPECT_EQ(GLOBAL::_selectedBuilding(), nullptr);
}

}  // namespace
}  // namespace qf
