// A champion in its cage: healing over game time and in catch-up steps, hunger and
// starvation, the rise at its feed count, and the heal for Radud.
#include <gtest/gtest.h>

#include "champion_fixture.hpp"
#include "shell/GAME.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using test::ChampionTest;

// Seconds past its feed time after which a champion starves. The tests set _feedTime to 1000 -
// kStarve - 1 at game time 1000, which is one second over that limit.
constexpr double kStarve = CHAMPIONCAGE::STARVETIMER;

class ChampionPenTest : public ChampionTest {
 protected:
  // One step of the champion at a game time.
  static void stepAt(ChampionBase& g, std::int64_t t) {
    // The game clock has to be set before the tick, because healing and hunger in tick are worked
    // out from GLOBAL::t().
    GLOBAL::t() = t;
    g.tick(1);
  }
};

// The portion of 55 falls due on the fifth second: 100 up to 1004, 155 from 1005 and 210 from
// 1010. Each second is stepped twice, so a heal counted by ticks rather than by game time would
// show up as larger or earlier jumps.
TEST_F(ChampionPenTest, ALevelOneVedarHealsFiftyFiveEveryFiveGameSecondsAndNothingBetween) {
  ChampionBase& vedar = yardChampion(1, 1, "pen", {0, 0}, 100);
  std::vector<double> seen;
  for (std::int64_t t = 1001; t <= 1011; ++t) {
    stepAt(vedar, t);
    stepAt(vedar, t);  // a second step in the same second adds nothing
    seen.push_back(vedar.health());
  }
  EXPECT_EQ(seen, (std::vector<double>{100, 100, 100, 100, 155, 155, 155, 155, 155, 210, 210}));

  // A catch-up step of 600 seconds adds 600 portions at once.
  GAME::_firstLoadComplete() = true;
  // Both flags are needed for the heal by portions; the next test leaves _firstLoadComplete unset
  // and the same call adds nothing.
  GLOBAL::_catchup() = true;
  vedar.tickState(600);
  EXPECT_EQ(vedar.health(), 210 + 600 * 55);
  // 210 + 33000 gives 33210 after the first call; another 33000 would reach 66210, so the result
  // is cut to the maximum of 40000.
  vedar.tickState(600);
  EXPECT_EQ(vedar.health(), 40000) << "never above the maximum";
}

// The game time is not moved here, so no portion falls due and the 600 passed to tickState has no
// effect on the health.
TEST_F(ChampionPenTest, BeforeTheFirstYardHasLoadedACatchUpHealsByTheClockOnly) {
  ChampionBase& vedar = yardChampion(1, 1, "pen", {0, 0}, 100);
  GLOBAL::_catchup() = true;
  vedar.tickState(600);
  EXPECT_EQ(vedar.health(), 100);
}

// One starvation with its expected outcome. Below level 6 the loss is taken from the feeds; at
// level 6 it is taken from the food bonus, and the health then follows the lower maximum.
struct StarveCase {
  const char* name;
  int level, feeds, foodBonus;
  bool catchup;
  int wantFeeds, wantBonus;
  double wantHealth;  // -1: unchanged
  int wantMessages;
};

TEST_F(ChampionPenTest, StarvationByLevelFeedsBonusAndCatchUp) {
  const StarveCase cases[] = {
      {"no feeds stay none", 1, 0, 0, false, 0, 0, -1, 1},
      {"one feed lost", 3, 2, 0, false, 1, 0, -1, 1},
      {"catch-up: a feed lost, no message", 2, 2, 0, true, 1, 0, -1, 0},
      {"level 6 without bonus loses nothing", 6, 0, 0, false, 0, 0, -1, 0},
      {"level 6 with bonus 1 drops to 0 and is cut", 6, 0, 1, false, 0, 0, 200000, 0},
      {"level 6 with bonus 3 drops to 2", 6, 0, 3, false, 0, 2, 227500, 0},
  };
  for (const StarveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new top layer for each row keeps the expected message count per row instead of a running
    // total.
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    GLOBAL::_catchup() = c.catchup;
    GLOBAL::t() = 1000;
    // 20000000 lies far above the level 6 maxima expected here, 200000 and 227500, so a health
    // equal to one of these after the step can only come from the cut.
    ChampionBase& g = yardChampion(1, c.level, "pen", {0, 0}, 20000000, c.foodBonus);
    const double fullBefore = g.health();
    g._feeds.Set(c.feeds);
    g._feedTime.Set(1000 - kStarve - 1);
    stepAt(g, 1000);
    EXPECT_EQ(g._feeds.Get(), c.wantFeeds);
    EXPECT_EQ(g._foodBonus.Get(), c.wantBonus);
    // The feed time is renewed from the current time, not from the old feed time, even in the rows
    // where nothing is lost.
    EXPECT_EQ(g._feedTime.Get(), 1000 + 82800);
    EXPECT_EQ(g.health(), c.wantHealth < 0 ? fullBefore : c.wantHealth);
    EXPECT_EQ(static_cast<int>(messages().size()), c.wantMessages);
    if (c.wantMessages) {
      EXPECT_EQ(messages().front(), "Your champion went hungry for too long and is starving! It has lost a feed. Feed it soon.");
    }
    // For the bonus rows the maximum worked out on the next step must equal the health already
    // cut, for example 227500 for both when the bonus falls from 3 to 2.
    g.tick(1);
    EXPECT_EQ(g.maxHealth(), c.wantHealth < 0 ? g.maxHealth() : c.wantHealth) << "the next step's stats agree";
  }
  EXPECT_EQ(linesWith("Starved level 3"), 1);
}

// Starving happens once per champion object: the first step takes a feed and renews the feed time,
// and later steps can only bring the single hunger message.
TEST_F(ChampionPenTest, BelowLevelSixAChampionStarvesOnceThenWarnsOnceOfHunger) {
  ChampionBase& g = yardChampion(1, 2);
  g._feeds.Set(3);
  g._feedTime.Set(1000 - kStarve - 1);
  stepAt(g, 1000);
  ASSERT_EQ(g._feeds.Get(), 2);
  ASSERT_EQ(messages().size(), 1u);
  const std::int64_t renewed = g._feedTime.Get();

  // Long past the renewed feed time and its starve time: no second starvation, one hunger
  // message with the time left until it would starve.
  const std::int64_t late = renewed + 100;
  // Two steps in the hungry period, 100 and 101 seconds past the renewed feed time. Only the first
  // may speak, so the time in its text is kStarve - 100.
  stepAt(g, late);
  stepAt(g, late + 1);
  EXPECT_EQ(g._feeds.Get(), 2);
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[1], "Your champion is hungry and will starve unless it is fed within " +
                              GLOBAL::ToTime(renewed + kStarve - late));
  // Ten seconds beyond the renewed starve limit, where a champion that had not starved before
  // would lose a feed.
  stepAt(g, renewed + static_cast<std::int64_t>(kStarve) + 10);
  EXPECT_EQ(g._feeds.Get(), 2);
  EXPECT_EQ(messages().size(), 2u);

  // A new champion object starves again.
  ChampionBase& again = yardChampion(1, 2);
  again._feeds.Set(2);
  again._feedTime.Set(GLOBAL::t() - kStarve - 1);
  stepAt(again, GLOBAL::t());
  EXPECT_EQ(again._feeds.Get(), 1);
}

// The same feeds, level and overdue time as in the test above, where a feed is lost; only the mode
// differs.
TEST_F(ChampionPenTest, HungerIsOnlyCountedInBuildMode) {
  GLOBAL::setMode("view");
  ChampionBase& g = yardChampion(1, 2);
  g._feeds.Set(3);
  g._feedTime.Set(1000 - kStarve - 1);
  stepAt(g, 1000);
  EXPECT_EQ(g._feeds.Get(), 3);
  EXPECT_TRUE(messages().empty());
}

// The step compares the feeds with the count for the current level: 2 of 3 leaves level 1 alone,
// while 3 raises it to 2 and starts the feeds again from 0.
TEST_F(ChampionPenTest, FeedsReachingTheFeedCountRaiseTheLevel) {
  ChampionBase& g = yardChampion(1, 1);
  g._feeds.Set(2);
  stepAt(g, 1000);
  EXPECT_EQ(g._level.Get(), 1);
  g._feeds.Set(3);  // level 1's feed count
  stepAt(g, 1000);
  EXPECT_EQ(g._level.Get(), 2);
  EXPECT_EQ(g._feeds.Get(), 0);
}

// --- the Radud heal ---

TEST_F(ChampionPenTest, TheHealPriceIsTheTimeCostOfTheMissingShare) {
  // Half of the 40000 is missing, which makes the 1800 s; the lower of the two prices is the one
  // charged.
  ChampionBase& g = yardChampion(1, 1, "pen", {0, 0}, 20000);
  EXPECT_EQ(g.getHealCost(), 10);  // 1800 s: 10 by the hour, 37 by the root
  g.setHealth(40000);
  EXPECT_EQ(g.getHealCost(), 0);
  g.heal();
  EXPECT_TRUE(messages().empty()) << "full health asks nothing";
}

// heal only puts the question with the price, and healB is the step that pays and heals, so the
// health has to be checked between the two.
TEST_F(ChampionPenTest, TheHealAsksWithThePriceAndHealsForItsRadud) {
  ChampionBase& g = yardChampion(1, 1, "pen", {0, 0}, 20000);
  BASE::_credits().Set(50);
  g.heal();
  ASSERT_EQ(messages(), std::vector<std::string>{"Heal your champion to full health for 10 Radud?"});
  EXPECT_EQ(g.health(), 20000) << "nothing before the player agrees";
  g.healB();
  EXPECT_EQ(g.health(), 40000);
  // The purchase may already have moved from the pending slot into a save under way, so either
  // place counts as recorded.
  ASSERT_TRUE(BASE::_pendingPurchase() || BASE::state().saveInFlight.purchase);
  const PendingPurchase p = BASE::_pendingPurchase() ? *BASE::_pendingPurchase() : *BASE::state().saveInFlight.purchase;
  EXPECT_EQ(p.itemCode, "IHE");
  EXPECT_EQ(p.quantity, 10);
  EXPECT_EQ(p.source, "CHAMPION.Heal");
  const auto stats = championStats();
  ASSERT_FALSE(stats.empty());
  EXPECT_EQ(stats.back()[0], "heal");
}

TEST_F(ChampionPenTest, TooLittleRadudOpensTheTopUpAndHealsNothing) {
  ChampionBase& g = yardChampion(1, 1, "pen", {0, 0}, 20000);
  // One Radud short of the price of 10.
  BASE::_credits().Set(9);
  g.healB();
  EXPECT_EQ(g.health(), 20000);
  EXPECT_FALSE(BASE::_pendingPurchase());
  EXPECT_TRUE(POPUPS::currentWindow() || !POPUPS::queuedWindows("now").empty()) << "the top-up window";
}

TEST_F(ChampionPenTest, WhileAPurchaseWaitsTheHealDoesNothing) {
  ChampionBase& g = yardChampion(1, 1, "pen", {0, 0}, 20000);
  BASE::_credits().Set(50);
  // A purchase already in the slot must survive: heal asks nothing, and healB neither heals nor
  // replaces IEV with its own item.
  BASE::_pendingPurchase() = PendingPurchase{"IEV", 5, 1, "x", false};
  g.heal();
  EXPECT_TRUE(messages().empty());
  g.healB();
  EXPECT_EQ(g.health(), 20000);
  EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "IEV");
}

TEST_F(ChampionPenTest, OnlyTheOwnYardInBuildModeHeals) {
  GLOBAL::setMode("view");
  ChampionBase& g = yardChampion(1, 1, "pen", {0, 0}, 20000);
  BASE::_credits().Set(50);
  // Both entries are tried, since healB must refuse by itself and not rely on heal having stopped
  // first.
  g.heal();
  g.healB();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(g.health(), 20000);
}

}  // namespace
}  // namespace qf
