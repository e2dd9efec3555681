// Loot credited to the attacker (the low-level bonus, the attacker's cap and its exceptions)
// and its books across saves; the attack log, one entry per thing in time order; and the
// floating damage numbers' 400 ms window.
#include <string>
#include <vector>

#include "attack_fixture.hpp"
#include "buildings/BRESOURCE.hpp"
#include "effects/ParticleText.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/clock.hpp"
#include "support/english.hpp"

namespace qf::test {
namespace {

// Calls ATTACK directly and reads back its loot books, its log and the damage numbers it puts on
// the map. Loot adds to the running total in _loot and, as far as the cap allows, to the
// attacker's stock and the pending _deltaLoot; SaveDeltaLoot moves the pending part into
// _savedDeltaLoot, and CleanLoot empties that. Log times follow GLOBAL::t(), whereas the damage
// numbers' window follows the installed clock, so a test moves the one it needs. The target used
// for hits stands still at (100, 50), which lets the numbers' positions be checked exactly.
struct Spot : ITargetable {
  double x() const override { return 100; }
  double y() const override { return 50; }
  std::int32_t defenseFlags() const override { return 0; }
};

class LootAndLog : public AttackTest {
 protected:
  // Sets the first resource and its cap together, since Loot weighs one against the other; the
  // other resources stay as the fixture left them.
  static void attackerHolds(std::int64_t twigs, std::int64_t cap) {
    HolderSet& stock = *GLOBAL::_resources();
    stock["r1"].Set(static_cast<double>(twigs));
    stock["r1max"].Set(static_cast<double>(cap));
  }
  static std::int64_t held() { return GLOBAL::_resources()->get("r1"); }
  static std::int64_t pending() { return ATTACK::_deltaLoot().get("r1"); }
};

TEST_F(LootAndLog, PlayersBelowLevel20TakeThreePercentMorePerLevelInWholeUnits) {
  attackerHolds(0, 1000000);
  // The bonus is 3 percent for each level short of 20: level 19 gives 103, level 10 gives 100 + 30
  // = 130 and level 1 gives 100 + 57 = 157.
  for (const auto& [level, got] : std::vector<std::pair<int, std::int64_t>>{{19, 103}, {20, 100}, {10, 130}, {1, 157}}) {
    SCOPED_TRACE(level);
    // The books add up from call to call, so without this the second case would read 203 instead
    // of 100.
    ATTACK::ResetLoot();
    LOGIN::_playerLevel() = level;
    EXPECT_EQ(ATTACK::Loot(1, 100, 0, 0), got);
    EXPECT_EQ(ATTACK::_loot().get("r1"), got);
    EXPECT_EQ(pending(), got);
  }
  ATTACK::ResetLoot();
  LOGIN::_playerLevel() = 19;
  // At level 19 the bonus on 33 is 33 * 0.03 = 0.99, which is cut to 0 and not rounded up to 1.
  EXPECT_EQ(ATTACK::Loot(1, 33, 0, 0), 33) << "0.99 is cut away";
}

TEST_F(LootAndLog, TheAttackersCapHoldsExceptInADescentAttack) {
  struct Case {
    const char* name;
    const char* loadMode;
    bool descentPassed;
    std::int64_t twigs, credited;
  };
  for (const Case& c : {Case{"plain, at the cap", "attack", false, 1000, 0},
                        Case{"plain, 50 short of it", "attack", false, 950, 50},
                        Case{"descent attack", "iattack", false, 1000, 100}}) {
    SCOPED_TRACE(c.name);
    // Rebuilds the fixture for each case, as the stock, the load mode and the books would
    // otherwise carry over.
    SetUp();
    GLOBAL::_loadmode() = c.loadMode;
    MAPROOM_DESCENT::SetDescentLevel(c.descentPassed ? 14 : 1, false);
    attackerHolds(c.twigs, 1000);
    ATTACK::Loot(1, 100, 0, 0);
    // Total and credit part ways at the cap: with 950 held of 1000, a loot of 100 counts 100 in
    // _loot but adds only 50 to the stock and to the pending book. In the descent case the stock
    // goes past its cap, to 1100.
    EXPECT_EQ(ATTACK::_loot().get("r1"), 100) << "the total counts the whole amount";
    EXPECT_EQ(held(), c.twigs + c.credited);
    EXPECT_EQ(pending(), c.credited);
  }
}

TEST_F(LootAndLog, TheVodudazOnTheFieldRaisesTheCap) {
  showYard();
  champion(5, 1);
  ChampionBase* vodudaz = CREEPS::SpawnGuardian(5, MAP::_BUILDINGTOPS(), "bounce", 1, Point{0, 0}, 0);
  ASSERT_TRUE(vodudaz);
  ASSERT_EQ(CREEPS::vodudaz(), vodudaz);
  // A buff of 0.2 lifts the cap from 1000 to 1200. The loot of 300 would bring the stock to 1300,
  // so it is cut at the raised cap, not at the plain one.
  vodudaz->_buff = 0.2;
  attackerHolds(1000, 1000);
  ATTACK::Loot(1, 300, 0, 0);
  EXPECT_EQ(held(), 1200);
}

TEST_F(LootAndLog, ASaveLostOnTheWaySendsItsCreditsAgainWithTheNext) {
  attackerHolds(0, 100000);
  ATTACK::Loot(1, 100, 0, 0);
  ATTACK::SaveDeltaLoot();
  EXPECT_EQ(ATTACK::_savedDeltaLoot().get("r1"), 100);
  // The key itself is gone from the pending book, not merely set to zero.
  EXPECT_FALSE(ATTACK::_deltaLoot().has("r1"));
  ATTACK::Loot(1, 50, 0, 0);
  ATTACK::SaveDeltaLoot();  // no reply came for the first
  // The saved book gathers credits until CleanLoot runs: the 100 still unanswered and the new 50
  // make 150.
  EXPECT_EQ(ATTACK::_savedDeltaLoot().get("r1"), 150);
  ATTACK::SaveDeltaLoot();
  EXPECT_EQ(ATTACK::_savedDeltaLoot().get("r1"), 150) << "a clean book adds nothing";
  ATTACK::CleanLoot();
  EXPECT_EQ(ATTACK::_savedDeltaLoot().get("r1"), 0);
  EXPECT_EQ(ATTACK::_loot().get("r1"), 150) << "the totals stay";
}

TEST_F(LootAndLog, AHarvesterDestroyedByAYoungAttackerCreditsItsStoreWithTheBonus) {
  attackerHolds(0, 100000);
  LOGIN::_playerLevel() = 19;
  auto* snapper = dynamic_cast<BRESOURCE*>(&building(Json{{"t", 1}, {"id", 1}, {"X", 0}, {"Y", 0}, {"st", 333}}));
  ASSERT_TRUE(snapper);
  snapper->Destroyed(true);
  // The store of 333 earns 333 * 0.03 = 9.99 at level 19, cut to 9, so 342 is credited.
  EXPECT_EQ(ATTACK::_loot().get("r1"), 342);
  EXPECT_EQ(held(), 342);
}

TEST_F(LootAndLog, ABuildingHitFiveTimesThenDestroyedHasOneEntryOfItsFall) {
  BFOUNDATION& snapper = building(Json{{"t", 1}, {"id", 7}, {"X", 0}, {"Y", 0}});
  Spot source;
  for (int i = 1; i <= 5; ++i) {
    GLOBAL::t() = 1000 + i;
    snapper.modifyHealth(-10, &source);
  }
  // The entry's key is "b" and the building's id, and its time is counted from the attack's start
  // at 1000. Each hit replaces the entry before it, so the fifth, at 1005, leaves 5.
  EXPECT_EQ(ATTACK::reports().lines.at("b7").time, 5);
  GLOBAL::t() = 1009;
  // Far more than the building has left, so this hit destroys it and the entry of its fall takes
  // over the same key.
  snapper.modifyHealth(-100000, &source);
  ASSERT_EQ(ATTACK::reports().lines.size(), 1u);
  EXPECT_EQ(ATTACK::reports().lines.at("b7").time, 9);
  EXPECT_EQ(ATTACK::reports().lines.at("b7").text, "<font color=\"#FF0000\">" + english("attack_log_downed", {{"v1", "1"}, {"v2", "Twig Snapper"}}) + "</font>");
}

TEST_F(LootAndLog, TheLogReadsInTimeOrderWithTheLootAfterIt) {
  EXPECT_EQ(ATTACK::LogRead(), "") << "nothing logged, nothing looted";
  attackerHolds(0, 100000);
  ATTACK::Loot(4, 5, 0, 0);
  // With no log lines LogRead returns an empty string, even though 5 of the fourth resource were
  // looted; that amount turns up below once there are lines.
  EXPECT_EQ(ATTACK::LogRead(), "") << "loot without a log line reads empty";
  ATTACK::Loot(1, 100, 0, 0);
  GLOBAL::t() = 1001;
  ATTACK::Log("b1", "first");
  GLOBAL::t() = 1003;
  ATTACK::Log("b2", "second");
  GLOBAL::t() = 1065;
  ATTACK::Log("b1", "again");  // replaces its own entry, now the latest
  const std::string row = "<li><font color=\"#999999\">";
  // Time order, not key order: "b1" was logged again at 1065 and now stands at 65 seconds, behind
  // "b2" at 3.
  EXPECT_EQ(ATTACK::LogRead(), "<ul>" + row + GLOBAL::ToTime(3, true) + "</font>: second</li>" + row +
                                   GLOBAL::ToTime(65, true) + "</font>: again</li></ul>" +
                                   "<br>" + english("attack_log_resourceslooted") + ":<br>100 Twigs and 5 Goo");
  ATTACK::ResetLoot();
  ATTACK::Log("b1", "only");
  EXPECT_EQ(ATTACK::LogRead().find("<br>"), std::string::npos) << "no loot, no loot part";
}

TEST_F(LootAndLog, AtMostThreeNumbersPerTargetInAWindowThatDoesNotSlide) {
  auto clock = std::make_shared<FakeClock>(10000);
  GLOBAL::setClock(clock);
  showYard();
  GLOBAL::_catchup() = false;
  Spot spot;
  struct Hit {
    std::int64_t at;
    double amount, reduction;
    bool shown;
    double x;
  };
  // 12 shown, then 12 + 10 * 2 to the right, 12 - 20 to the left, then none until the window
  // that began at the first hit has run out (a sliding one would still be running at 401).
  const std::vector<Hit> hits = {{10000, 12, -3, true, 100}, {10300, 12, 0, true, 120}, {10350, 12, 0, true, 80},
                                 {10390, 12, 0, false, 0},   {10401, 7, 0, true, 100},  {10500, 7, 0, true, 110}};
  for (const Hit& h : hits) {
    SCOPED_TRACE(h.at);
    clock->set(h.at);
    // The count runs on over all hits, so each one is judged by the difference it makes.
    const int before = ParticleText::_currentCount();
    ATTACK::damage(h.amount, &spot, h.reduction);
    ASSERT_EQ(ParticleText::_currentCount() - before, h.shown ? 1 : 0);
  }
  // Collected from the map layer in the order shown. The hit at 10390 has no item, so index 3 is
  // the hit at 10401.
  std::vector<std::shared_ptr<ParticleDamageItem>> shown;
  for (const auto& child : MAP::_PROJECTILES()->children())
    if (auto item = std::dynamic_pointer_cast<ParticleDamageItem>(child)) shown.push_back(item);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0]->htmlB, "<b>12</b>(-3)") << "the armour's part in brackets";
  EXPECT_EQ(shown[1]->htmlB, "<b>12</b>") << "no reduction, no brackets";
  EXPECT_EQ(shown[0]->x(), 100);
  EXPECT_EQ(shown[1]->x(), 120);
  EXPECT_EQ(shown[2]->x(), 80);
  EXPECT_EQ(shown[3]->x(), 100);
  EXPECT_EQ(shown[4]->x(), 110);
  EXPECT_EQ(shown[0]->y(), 50);
}

}  // namespace
}  // namespace qf::test
