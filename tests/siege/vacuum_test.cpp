// The vacuum and its hose: what it takes (a kind holding less than a run's amount gives what
// it holds and no more; a fifth credited in "wmattack"; 25000 a second at level 1), the
// outpost's cap, the refusals, the hose's way down onto the town hall, and its ends when the
// town hall falls or the defences shoot its health away.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "ai/ATTACK.hpp"
#include "shell/LOGIN.hpp"
#include "siege/weapons/Vacuum.hpp"
#include "weapon_fixture.hpp"

namespace qf {
namespace {

using YardStock = std::array<std::int64_t, 4>;

class VacuumTest : public test::WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    LOGIN::_playerLevel() = 20;  // no low-level bonus: the credit is the hose's own take
    GLOBAL::_mapHeight() = 800;
  }
  template <class Core = BUILDING14>
  Core& core(Point at = {500, 300}) {
    Core& c = yardBuilding<Core>(at, 14, 100000, "townhall");
    GLOBAL::_bTownhall() = &c;
    return c;
  }
  static void hold(const YardStock& held) {
    for (int r = 1; r <= 4; ++r) BASE::_resources().amount(r).Set(static_cast<double>(held[r - 1]));
  }
  static std::int64_t held() {
    std::int64_t sum = 0;
    for (int r = 1; r <= 4; ++r) sum += BASE::_resources().get(r);
    return sum;
  }
  static Vacuum& vacuum() { return dynamic_cast<Vacuum&>(*SiegeWeapons::getWeapon("vacuum")); }
  // The vacuum put out on an even step, so each cadence run covers two steps.
  static VacuumHose& putOut(int level = 1) {
    stock("vacuum", level);
    if (StepClock::steps() % 2 != 0) StepClock::step();
    EXPECT_TRUE(SiegeWeapons::activateWeapon("vacuum"));
    EXPECT_NE(Vacuum::getHose(), nullptr);
    return *vacuum().hose();
  }
};

TEST_F(VacuumTest, TheHoseTakesWhatTheRunsAskForAndTheKindHolds) {
  core();
  struct Case {
    const char* what;
    const char* mode;
    YardStock held;
    int steps;
    std::int64_t yardLoses;
    std::uint32_t credited;
  };
  const Case cases[] = {
      {"level 1 asks 25000 a second: 250000 over 800 steps", "attack", {1000000, 1000000, 1000000, 1000000}, 800,
       250000, 250000},
      {"one kind holding 100: the first run's 625 takes the 100, the rest is not carried over", "attack",
       {100, 0, 0, 0}, 6, 100, 100},
      {"in wmattack the yard loses the take and the attacker is credited a fifth", "wmattack",
       {1000000, 0, 0, 0}, 2, 625, 125},
      {"an empty yard gives nothing, and the hose keeps going", "attack", {0, 0, 0, 0}, 40, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLOBAL::setMode(c.mode);
    hold(c.held);
    BASE::_deltaResources() = DeltaResources{};
    const std::int64_t before = held(), lootBefore = ATTACK::_loot()["r1"].Get();
    VacuumHose& hose = putOut();
    steps(c.steps);
    EXPECT_EQ(before - held(), c.yardLoses);
    EXPECT_EQ(hose._amountLooted, c.credited);
    ASSERT_TRUE(SiegeWeapons::activeWeapon());
    if (c.held[1] == 0) {  // only bone to take
      EXPECT_EQ(BASE::_deltaResources().get(1), -c.yardLoses) << "booked for the next save";
      EXPECT_EQ(ATTACK::_loot()["r1"].Get() - lootBefore, c.credited);
    }
    SiegeWeapons::deactivateWeapon();
    EXPECT_EQ(Vacuum::getHose(), nullptr);
  }
}

TEST_F(VacuumTest, AnOutpostHoldingAMillionStopsTheHoseJustAboveATenth) {
  auto& outpost = core<ResourceOutpost>();
  (void)outpost;
  hold({250000, 250000, 250000, 250000});
  VacuumHose& hose = putOut();
  EXPECT_EQ(hose._totalPossibleLoot, 100000u);
  steps(2 * 160);
  EXPECT_EQ(hose._amountLooted, 100000u) << "not yet greater than the cap";
  EXPECT_FALSE(hose.hasMaxedAmountToLoot());
  steps(2);
  EXPECT_EQ(hose._amountLooted, 100625u);
  EXPECT_TRUE(hose.hasMaxedAmountToLoot());
  const int frame = hose._vacuumFrame;
  steps(200);
  EXPECT_EQ(hose._amountLooted, 100625u);
  EXPECT_EQ(held(), 1000000 - 100625);
  EXPECT_EQ(hose._vacuumFrame, frame) << "it stops animating too";
  EXPECT_TRUE(SiegeWeapons::activeWeapon()) << "but stays out until the weapon ends";
}

TEST_F(VacuumTest, TheVacuumIsRefusedWithoutAnIntactTownHallOrWithAHoseOut) {
  struct Case {
    const char* what;
    int core;  // 0: none, 14: town hall, 112: second-generation outpost
    bool destroyed;
    const char* mode;
    bool canFire;
  };
  const Case cases[] = {
      {"no core building", 0, false, "attack", false},
      {"a second-generation outpost's core", 112, false, "attack", false},
      {"a destroyed town hall", 14, true, "attack", true},
      {"outside an attack", 14, false, "build", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLOBAL::_bTownhall() = nullptr;
    if (c.core == 14) core()._destroyed = c.destroyed;
    if (c.core == 112) core<BUILDING112>();
    GLOBAL::setMode(c.mode);
    stock("vacuum", 1);
    EXPECT_EQ(vacuum().canFire(), c.canFire);
    if (c.core != 14 || c.destroyed) {
      EXPECT_FALSE(SiegeWeapons::activateWeapon("vacuum"));
      EXPECT_EQ(vacuum().quantity(), 1) << "nothing spent";
      EXPECT_EQ(Vacuum::getHose(), nullptr);
    }
  }

  GLOBAL::setMode("attack");
  core();
  putOut();
  EXPECT_FALSE(vacuum().activate(0, 0)) << "a hose is already out";
}

TEST_F(VacuumTest, TheHoseComesDownOntoTheTownHallsSpoutAndIsATargetWhileOut) {
  BUILDING14& hall = core();
  hold({1000000, 0, 0, 0});
  VacuumHose& hose = putOut();
  EXPECT_EQ(hose.x(), hall.x());
  EXPECT_EQ(hose.y(), hall.y() - 400);
  EXPECT_EQ(hose._vacuum->alpha(), 0);
  EXPECT_GT(hose._vacuum->numChildren(), 8) << "the nozzle and pipe segments up past the map's top";
  EXPECT_EQ(vacuum().activeDurability(), 6000);
  steps(160);
  EXPECT_EQ(hose.y(), hall.y() - 117) << "its spout point (1, -67), less 50";
  EXPECT_EQ(hose._vacuum->alpha(), 1);
  EXPECT_EQ(Vacuum::getHose(), &hose);
}

TEST_F(VacuumTest, TheWeaponEndsOnTheRunAfterTheTownHallFallsOrTheHoseIsShotDown) {
  for (bool shotDown : {false, true}) {
    SCOPED_TRACE(shotDown ? "shot down" : "town hall destroyed");
    BUILDING14& hall = core();
    hold({1000000, 0, 0, 0});
    VacuumHose& hose = putOut();
    steps(10);
    if (shotDown)
      hose.modifyHealth(-7000);  // past its 6000: no clamp
    else
      hall._destroyed = true;
    EXPECT_TRUE(SiegeWeapons::activeWeapon());
    const std::int64_t left = held();
    steps(2);
    EXPECT_FALSE(SiegeWeapons::activeWeapon());
    EXPECT_EQ(Vacuum::getHose(), nullptr);
    EXPECT_EQ(vacuum().activeDurability(), 0);
    steps(20);
    EXPECT_EQ(held(), left) << "nothing more is taken";
  }
}

}  // namespace
}  // namespace qf
