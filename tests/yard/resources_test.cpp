// Spending and gaining resources: exact balances, caps, the home mirror and the deltas.
#include <cmath>

#include "maproom_manager/MapRoomManager.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "yard/BASE.hpp"
#include "yard_fixture.hpp"

namespace qf {
namespace {

using test::YardTest;

// Balances and results are whole numbers while the amount may have a fraction. `deltaAfter` is
// negative for spending and positive for a refund.
struct ChargeCase {
  const char* name;
  double balance;
  double amount;
  bool testOnly;
  std::int64_t result;
  std::int64_t balanceAfter;
  std::int64_t deltaAfter;
};

TEST_F(YardTest, ChargeAtTheBalanceAndOneMore) {
  // A charge is all or nothing: 501 from 500 returns 0 and takes nothing, not the 500 that are
  // there. A test-only charge returns what would be taken and leaves the balance. A negative
  // amount gives back, so 9990 becomes 10040.
  const ChargeCase cases[] = {
      {"exact balance", 500, 500, false, 500, 0, -500},
      {"one more than the balance", 500, 501, false, 0, 500, 0},
      {"fraction floored", 500, 12.9, false, 12, 488, -12},
      {"test only", 500, 300, true, 300, 500, 0},
      {"test only, short", 500, 501, true, 0, 500, 0},
      {"refund passes the cap", 9990, -50, false, -50, 10040, 50},
  };
  for (const ChargeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the deltas of the case before; otherwise the -500 of the first case would still be in
    // the sums checked below.
    BASE::Setup();
    BASE::_resources().amount(2).Set(c.balance);
    (*GLOBAL::_resources())["r2"].Set(c.balance);
    EXPECT_EQ(BASE::Charge(2, c.amount, c.testOnly), c.result);
    EXPECT_EQ(BASE::_resources().get(2), c.balanceAfter);
    EXPECT_EQ(BASE::_deltaResources().get(2), c.deltaAfter);
    EXPECT_EQ(GLOBAL::_resources()->get("r2"), c.balanceAfter);  // the home set follows in build mode
    // The flag is set only when something moved, so a refused or test-only charge leaves it clear.
    EXPECT_EQ(BASE::_deltaResources().dirty, c.deltaAfter != 0);
  }
}

TEST_F(YardTest, ChargeOutsideBuildModeSpendsTheAttackersSet) {
  GLOBAL::setMode("attack");
  // The attacker's set names its resources by key, "r1", where the yard's set takes the number 1.
  GLOBAL::_attackersResources() = std::make_shared<HolderSet>(HolderSet{{"r1", 300}});
  BASE::_resources().amount(1).Set(5000);
  EXPECT_EQ(BASE::Charge(1, 300), 300);
  EXPECT_EQ(GLOBAL::_attackersResources()->get("r1"), 0);
  EXPECT_EQ(BASE::_resources().get(1), 5000);
  EXPECT_EQ(GLOBAL::_attackersDeltaResources().holders.get("r1"), -300);
  EXPECT_TRUE(GLOBAL::_attackersDeltaResources().dirty);
  // The yard's own delta stays at 0: the spending is booked only in the attacker's delta, checked
  // above.
  EXPECT_EQ(BASE::_deltaResources().get(1), 0);
}

struct FundCase {
  const char* name;
  int resource;
  double balance, cap, amount;
  bool ignoreCap, save;
  // What Fund returns: the part that went in, not the amount offered. 500 offered at 9800 with a
  // cap of 10000 adds 200.
  double added;
  std::int64_t balanceAfter;
  bool warned;
};

TEST_F(YardTest, FundFillsToTheCapAndWarnsWhenFull) {
  GLOBAL::_loadmode() = GLOBAL::mode();
  // The warning belongs to the top bar, so a bar must exist before _popupWarning can be read.
  UI2::_top() = UI_TOP::Create();
  const FundCase cases[] = {
      {"below the cap", 1, 100, 10000, 500, false, true, 500, 600, false},
      {"fills to the cap", 1, 9800, 10000, 500, false, true, 200, 10000, false},
      {"full, warned", 1, 10000, 10000, 500, false, true, 0, 10000, true},
      {"full, no save flag: no warning", 1, 10000, 10000, 500, false, false, 0, 10000, false},
      {"ignores the cap", 3, 9800, 10000, 500, true, true, 500, 10300, false},
      {"fraction floored", 4, 0, 10000, 12.9, false, true, 12, 12, false},
      {"resource 5 adds nothing", 5, 0, 0, 500, false, true, 0, 0, false},
  };
  for (const FundCase& c : cases) {
    SCOPED_TRACE(c.name);
    BASE::Setup();
    // Takes away the warning of the case before, which would otherwise count as this one's.
    UI2::OverchargeHide();
    // Resource 5 is left out here and in the balance checks; for it only the returned 0, the
    // missing warning and the missing save are tested.
    if (c.resource <= 4) give(c.resource, c.balance, c.cap);
    const int savesBefore = BASE::_saveCounterA();
    EXPECT_EQ(BASE::Fund(c.resource, c.amount, c.ignoreCap, nullptr, false, c.save), c.added);
    if (c.resource <= 4) {
      EXPECT_EQ(BASE::_resources().get(c.resource), c.balanceAfter);
      EXPECT_EQ(BASE::_deltaResources().get(c.resource), static_cast<std::int64_t>(c.added));
    }
    EXPECT_EQ(UI2::_top()->_popupWarning != nullptr, c.warned);
    // Compared as a difference because the counter runs on between cases. A full store warns but
    // does not save, since nothing was added.
    EXPECT_EQ(BASE::_saveCounterA() - savesBefore, c.added > 0 && c.save ? 1 : 0);
  }
}

TEST_F(YardTest, TheAshdeepFlagUsesTheRealmSetOnlyOnTheSurface) {
  BASE::_iresources().amount(1).Set(400);
  BASE::_resources().amount(1).Set(1000);
  // The third argument is the test-only flag and the fourth picks the realm's set: 400 - 100 =
  // 300, with the yard's 1000 untouched.
  EXPECT_EQ(BASE::Charge(1, 100, false, true), 100);
  EXPECT_EQ(BASE::_iresources().get(1), 300);
  EXPECT_EQ(BASE::_ideltaResources().get(1), -100);
  EXPECT_EQ(BASE::_resources().get(1), 1000);

  BASE::yardType() = EnumYardType::ASHDEEP_YARD;  // inside the realm the yard's own set holds it
  EXPECT_EQ(BASE::Charge(1, 100, false, true), 100);
  EXPECT_EQ(BASE::_resources().get(1), 900);
  EXPECT_EQ(BASE::_iresources().get(1), 300);
}

TEST_F(YardTest, CapsComeFromTheSilosAndThePackingUpgrade) {
  GLOBAL::SetBuildingProps();
  GLOBAL::_upgradePacking() = 1.15;
  BASE::CalcResources();
  // The test places no silo, so the cap is the base of 10000 times the packing factor. The
  // expected value repeats the product and the floor, so both sides round alike.
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(BASE::_resources().cap(n), std::floor(10000 * 1.15));
  EXPECT_EQ(GLOBAL::_resources()->get("r1max"), std::floor(10000 * 1.15));
}

TEST_F(YardTest, OnTheSecondMapTheHomeCapsCountTheOutposts) {
  MapRoomManager::instance().setMapRoomVersion(2);
  GLOBAL::_mapOutpost() = {Point{1, 1}, Point{2, 2}, Point{3, 3}};
  BASE::CalcResources();
  // Three outposts add 6000000, which is 2000000 each, on top of the base 10000.
  EXPECT_EQ(GLOBAL::_resources()->get("r2max"), 10000 + 6000000);
  EXPECT_EQ(BASE::_resources().cap(2), 10000 + 6000000);
}

TEST_F(YardTest, ShakeRunsDownToZeroAndStops) {
  BASE::Shake(30);
  // One step takes one off, so 30 steps use up the 30; the further step below must not go to -1.
  for (int i = 0; i < 30; ++i) BASE::ShakeB();
  EXPECT_EQ(BASE::_shakeCountdown(), 0);
  BASE::ShakeB();
  EXPECT_EQ(BASE::_shakeCountdown(), 0);
}

}  // namespace
}  // namespace qf
