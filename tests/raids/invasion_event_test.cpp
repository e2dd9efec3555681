// The invasion event's model: the phases against a start, the stat encoding, the wave table,
// the group schedule on the game clock, the round's quarter turn, and what winning, losing and
// surrendering a wave keep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "buildings/BDECORATION.hpp"
#include "h57_fixture.hpp"
#include "invasion/InvasionPopups.hpp"
#include "invasion/InvasionWaves.hpp"
#include "invasion/SPECIALEVENT.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/random.hpp"
#include "rendering/GRID.hpp"

namespace qf {
namespace {

using invasion::Wave;
using invasion::WaveGroup;
using Invasion = SPECIALEVENT;

// Puts the invasion event's model on a drawn yard of ten buildings and moves it by hand. A test
// writes the stored wave stat, calls startAt so that the set-up reads it, starts a round and steps
// the clock with second(). The order matters: a stat written after startAt is not what that set-up
// read. With a start of 0 no event week runs, yet rounds can still be started, so the round tests
// use it.
class InvasionEventTest : public test::RaidYardTest {
 protected:
  void SetUp() override {
    RaidYardTest::SetUp();
    buildYard();
  }
  void TearDown() override {
    // Ending a round queues a window, so the queue is emptied while the yard below it still
    // stands.
    closeWindows();
    RaidYardTest::TearDown();
  }
  // The event set up afresh, as at a program start, with a start time.
  static void startAt(std::int64_t start) {
    // The state is replaced first, since a fresh State also drops the running round, the known
    // phase and the wave read earlier. The start has to be in place before Setup runs.
    Invasion::state() = Invasion::State{};
    Invasion::state().startConstant = start;
    Invasion::Setup();
  }
  // The next game second and the event's step.
  static void second() {
    // The clock moves before the step, so the step already sees the new second; a group due at t0
    // + 10 is out after the tenth call.
    ++GLOBAL::t();
    Invasion::Tick();
  }
  // Counts groups sent, not monsters alive: a group keeps its entry when the creep count drops to
  // 0.
  static std::size_t groupsOut() { return Invasion::_currentAttackers().size(); }
  // Takes the wave's number from 1, while the table counts from 0. Entries that are not groups are
  // skipped, so index g here matches index g of _currentAttackers once the whole wave is out.
  static std::vector<WaveGroup> groupsOf(int n) {
    std::vector<WaveGroup> out;
    for (const invasion::WaveEntry& e : invasion::waves()[static_cast<std::size_t>(n - 1)])
      if (const auto* g = std::get_if<WaveGroup>(&e)) out.push_back(*g);
    return out;
  }
  // Looks through the whole popup queue rather than at the current window, and gives null when no
  // round window is queued.
  static std::shared_ptr<WMIROUNDCOMPLETE> queuedRoundWindow() {
    for (const DisplayObjectPtr& w : test::popupWindows())
      if (auto r = std::dynamic_pointer_cast<WMIROUNDCOMPLETE>(w)) return r;
    return nullptr;
  }
};

TEST_F(InvasionEventTest, WithTheStartUnsetThereIsNoPhaseNoWeekAndATeaserStillShows) {
  Invasion::Setup();
  EXPECT_EQ(Invasion::invasionpop(), -1);
  EXPECT_FALSE(Invasion::EventActive());
  EXPECT_LT(Invasion::GetTimeUntilEnd(), 0);
  Invasion::ShowDefenseEventPopup("now");
  const auto teaser = std::dynamic_pointer_cast<DEFENSEEVENTPOPUP>(POPUPS::currentWindow());
  ASSERT_TRUE(teaser);
  // No phase picks the page here, so any of the three teaser pages is accepted.
  EXPECT_GE(teaser->page(), 1);
  EXPECT_LE(teaser->page(), 3);
  // The phase is -1, which is stored as 0 and therefore reads back as 100.
  EXPECT_EQ(GLOBAL::StatGet("lasttdpopup"), 100);
  EXPECT_TRUE(DEFENSEEVENTPOPUP::open());
  Invasion::ShowDefenseEventPopup("now");
  EXPECT_EQ(test::popupWindows().size(), 1u) << "no second window while one is open";
}

TEST_F(InvasionEventTest, TheStoredWaveReadsInThisEditionsEncoding) {
  // The stat is 100 plus the waves won, and the wave to play is one more: 105 means 5 won, so wave
  // 6. Anything up to 100, an unset 0 included, gives wave 1, and 132 gives 33, one past the last
  // wave.
  const std::vector<std::pair<std::int64_t, int>> rows = {{0, 1}, {99, 1}, {100, 1}, {105, 6}, {132, 33}};
  for (const auto& [stored, next] : rows) {
    GLOBAL::StatSet("wmi_wave", static_cast<double>(stored), false);
    startAt(0);
    EXPECT_EQ(Invasion::wave(), next) << stored;
  }
  Invasion::SetStat("lasttdpopup", -3);
  EXPECT_EQ(GLOBAL::StatGet("lasttdpopup"), 100) << "a negative value is kept as 0";
  // Still the count from the last row: 132 - 100 = 32 waves won.
  EXPECT_EQ(Invasion::state()._wave.Get(), 32);
  Invasion::state() = Invasion::State{};
  EXPECT_EQ(Invasion::wave(), 0) << "before the set-up";
}

TEST_F(InvasionEventTest, ThePhaseFollowsTheGameTimeAroundTheStart) {
  const std::int64_t start = kNow + 2 * Invasion::kWeek;
  startAt(start);
  // Each pair of rows stands on both sides of a boundary, in seconds from the start: seven days,
  // four days and one day before it, the start itself, and seven days after. The lower bound
  // belongs to the new phase, so -86400 is already phase 3 while -86401 is still 2.
  const std::vector<std::pair<std::int64_t, int>> rows = {{-604801, 0}, {-604800, 1}, {-345601, 1}, {-345600, 2},
                                                          {-86401, 2},  {-86400, 3},  {-1, 3},      {0, 4},
                                                          {604799, 4},  {604800, 0}};
  for (const auto& [offset, phase] : rows) {
    GLOBAL::t() = start + offset;
    EXPECT_EQ(Invasion::invasionpop(), phase) << offset;
    EXPECT_EQ(Invasion::EventActive(), phase == 4) << offset;
  }
  GLOBAL::t() = start + 604799;
  EXPECT_EQ(Invasion::GetTimeUntilEnd(), 1);
  GLOBAL::t() = start - 10;
  EXPECT_EQ(Invasion::GetTimeUntilStart(), 10);
}

TEST_F(InvasionEventTest, TheWaveTableHoldsItsThirtyTwoWaves) {
  ASSERT_EQ(Invasion::numWaves(), 32);
  ASSERT_EQ(Invasion::WAVES_DESC().size(), 32u);
  EXPECT_EQ(Invasion::WAVES_DESC()[0], "<b>Wave 1</b><br>10 Spurtz");
  EXPECT_EQ(Invasion::WAVES_DESC()[30], "<b>Bonus Wave</b><br>??????");
  // Monsters per wave as the table sends them (waves 7 and 20 send more than their texts say).
  const std::vector<std::pair<int, int>> counts = {{1, 10}, {4, 30}, {7, 55}, {19, 240}, {20, 150}, {29, 75}};
  for (const auto& [n, total] : counts) {
    int sent = 0;
    // Adds up the parsed groups instead of reading the description, because the two can differ.
    for (const WaveGroup& g : groupsOf(n)) sent += g.wave.count;
    EXPECT_EQ(sent, total) << "wave " << n;
  }
  const WaveGroup first27 = groupsOf(27).front();
  EXPECT_EQ(first27.wave.id, "IC4");
  EXPECT_EQ(first27.wave.direction, 270);
  EXPECT_EQ(first27.level, 6);
  EXPECT_EQ(first27.powerup, 3);
  EXPECT_EQ(first27.rage, 20);
  EXPECT_EQ(first27.wave.focus, 1);
  EXPECT_EQ(first27.wave.behaviour, "bounce");
  // Rage is optional: a group whose text gives none holds no value, which is different from a rage
  // of 0.
  EXPECT_FALSE(groupsOf(1).front().rage);
  EXPECT_EQ(groupsOf(11)[1].wave.direction, 0) << "E";
  EXPECT_EQ(groupsOf(11)[0].wave.direction, 180) << "W";
  EXPECT_EQ(groupsOf(5)[1].wave.direction, 90) << "S";
  // Each text breaks one rule: no level, an unknown direction letter, no count, a plus without a
  // number, a separator with nothing after it, and an unknown option. Each must throw rather than
  // yield a partly read wave.
  for (const char* bad : {"IC1x10 N", "IC1x10 Q L1", "IC1 N L1", "+x", "IC1x10 N L1 |", "IC1x10 N L1 Z3"})
    EXPECT_THROW(invasion::parseWave(bad), std::invalid_argument) << bad;
}

TEST_F(InvasionEventTest, WaveFoursGroupsComeOnTheirGameSeconds) {
  // 103 is three waves won, so the round plays wave 4: three groups of ten monsters.
  GLOBAL::StatSet("wmi_wave", 103, false);
  startAt(0);
  const std::int64_t t0 = GLOBAL::t();
  Invasion::StartRound();
  EXPECT_EQ(groupsOut(), 1u);
  EXPECT_EQ(CREEPS::_creepCount(), 10);
  EXPECT_FALSE(Invasion::AllWavesSpawned());
  std::vector<std::int64_t> arrivals;
  std::size_t seen = 1;
  // Fifteen seconds reach past the last arrival at 11, so a group too many would show up in the
  // list as well.
  for (int i = 0; i < 15; ++i) {
    second();
    if (groupsOut() != seen) arrivals.push_back(GLOBAL::t() - t0);
    seen = groupsOut();
  }
  EXPECT_EQ(arrivals, (std::vector<std::int64_t>{10, 11}));
  EXPECT_TRUE(Invasion::AllWavesSpawned());
  // -1 means that no further group is scheduled.
  EXPECT_EQ(Invasion::state()._timeOfNextWave, -1);
  EXPECT_EQ(CREEPS::_creepCount(), 30);
}

TEST_F(InvasionEventTest, WithEveryAttackerGoneTheNextGroupComesTheNextSecond) {
  GLOBAL::StatSet("wmi_wave", 103, false);
  startAt(0);
  Invasion::StartRound();
  second();
  EXPECT_EQ(groupsOut(), 1u) << "the first group still fights";
  // Only the counter is cleared; the schedule goes by it to tell that nobody is left. The second
  // group then comes after 2 seconds instead of 10.
  CREEPS::_creepCount() = 0;
  second();
  EXPECT_EQ(groupsOut(), 2u);
  second();
  // This group needs no empty field: its own wait is a single second, as between the arrivals at
  // 10 and 11 in the test above.
  EXPECT_EQ(groupsOut(), 3u);
}

TEST_F(InvasionEventTest, ARoundTurnsEveryGroupByOneQuarterTurnFromItsSeed) {
  std::set<int> turns;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    // Windows and creeps of the previous seed's round are cleared first, and the random streams
    // are reset before the round starts, so that its turn depends on the seed alone.
    closeWindows();
    CREEPS::Clear();
    resetRandomStreams(seed);
    GLOBAL::StatSet("wmi_wave", 119, false);
    startAt(0);
    Invasion::StartRound();
    // The limit of 120 seconds keeps a schedule that never finishes from hanging the test; the
    // assertion below then reports it.
    for (int i = 0; i < 120 && !Invasion::AllWavesSpawned(); ++i) second();
    ASSERT_TRUE(Invasion::AllWavesSpawned());
    const int turn = Invasion::state()._randomDirection;
    turns.insert(turn);
    const std::vector<WaveGroup> groups = groupsOf(20);
    ASSERT_EQ(groupsOut(), groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
      // The turn is added to the table's direction and wrapped: a group from W (180) with a turn
      // of 270 comes from 450, which is 90.
      const double expected = std::fmod(groups[g].wave.direction + turn, 360);
      for (const MonsterHandle& m : Invasion::_currentAttackers()[g]) {
        ASSERT_TRUE(m);
        // Directions are angles on the ground plane, so the screen position is converted back
        // before its angle is measured.
        const Point plane = GRID::FromISO(m->x(), m->y());
        double angle = std::atan2(plane.y, plane.x) * 180 / M_PI;
        // The smaller angle between the two, across the wrap too. An angle of -5 against 0 gives
        // 715, then 355, then 5. Adding 720 keeps the first operand positive, since fmod would
        // otherwise return a negative rest.
        double off = std::fmod(angle - expected + 720, 360);
        if (off > 180) off = 360 - off;
        EXPECT_LT(off, 12) << "seed " << seed << " group " << g;
      }
    }
    Invasion::EndRound(false);
  }
  EXPECT_TRUE(std::includes(std::begin(std::set<int>{0, 90, 180, 270}), std::end(std::set<int>{0, 90, 180, 270}),
                            turns.begin(), turns.end()))
      << "only quarter turns";
  // A turn that is the same for every seed would pass the angle check above, so at least two
  // different turns must occur.
  EXPECT_GT(turns.size(), 1u) << "the seed chooses the turn";
}

// The spawns of wave 20 from one seed: ids and places on the plane, hashed.
TEST_F(InvasionEventTest, OneSeedGivesTheSameSpawnsOfWaveTwenty) {
  const auto run = [this] {
    closeWindows();
    CREEPS::Clear();
    resetRandomStreams(20);
    GLOBAL::StatSet("wmi_wave", 119, false);
    startAt(0);
    // The first run has moved the clock on, so it is put back and both runs start their rounds at
    // the same second.
    GLOBAL::t() = kNow;
    Invasion::StartRound();
    for (int i = 0; i < 120 && !Invasion::AllWavesSpawned(); ++i) second();
    std::uint64_t hash = 1469598103934665603ull;
    // Multiplying after each xor makes the order count, so the same monsters in another order give
    // another hash.
    const auto mix = [&hash](std::int64_t v) {
      hash ^= static_cast<std::uint64_t>(v);
      hash *= 1099511628211ull;
    };
    mix(Invasion::state()._randomDirection);
    for (const SpawnGroup& g : Invasion::_currentAttackers())
      for (const MonsterHandle& m : g) {
        // Positions are rounded to whole units, so a tiny floating-point difference rarely reaches
        // the hash.
        mix(std::llround(m->x()));
        mix(std::llround(m->y()));
        for (char c : m->_creatureID) mix(c);
      }
    Invasion::EndRound(false);
    return hash;
  };
  const std::uint64_t first = run();
  // Equal runs show that nothing of the first round leaks into the second. The fixed value below
  // also changes when the wave's table or the order of its random draws changes.
  EXPECT_EQ(run(), first);
  EXPECT_EQ(first, 3455004903107866704u) << "golden";
}

TEST_F(InvasionEventTest, WinningAMajorWaveRaisesTheTotemsAndStoresTheWave) {
  BFOUNDATION& totem = place(Json{{"id", 50}, {"t", 131}, {"X", 200}, {"Y", -200}, {"l", 1}});
  const auto kept = [&totem] { return static_cast<int>(totem._lvl.Get()); };
  GLOBAL::StatSet("wmi_wave", 100, false);
  startAt(0);
  // Taken once for both rounds, so the single level gained at the end covers wave 1 and wave 10
  // together.
  const int before = kept();
  Invasion::StartRound();
  // The argument alone decides the outcome; the attackers need not be dead.
  Invasion::EndRound(true);
  EXPECT_EQ(kept(), before) << "wave 1 raises nothing";
  EXPECT_EQ(GLOBAL::StatGet("wmi_wave"), 101);
  EXPECT_EQ(Invasion::wave(), 2);
  closeWindows();

  GLOBAL::StatSet("wmi_wave", 109, false);
  startAt(0);
  Invasion::StartRound();
  EXPECT_TRUE(Invasion::state()._active);
  Invasion::EndRound(true);
  EXPECT_EQ(GLOBAL::StatGet("wmi_wave"), 110);
  EXPECT_EQ(kept(), before + 1);
  EXPECT_EQ(Invasion::wave(), 11);
  EXPECT_FALSE(Invasion::state()._active);
  const auto window = queuedRoundWindow();
  ASSERT_TRUE(window);
  // A won round's window takes the number of the wave just won as its page, not that of the next
  // one.
  EXPECT_EQ(window->page(), 10);
  EXPECT_EQ(GLOBAL::_wmCreaturePowerups()["IC2"], 0) << "the kinds' power-ups are cleared";
  EXPECT_EQ(GLOBAL::_wmCreatureLevels()["IC2"], 0);
}

TEST_F(InvasionEventTest, ALostWaveKeepsTheWaveAndStoresNothing) {
  GLOBAL::StatSet("wmi_wave", 114, false);
  startAt(0);
  Invasion::StartRound();
  Invasion::EndRound(false);
  EXPECT_EQ(Invasion::wave(), 15);
  EXPECT_EQ(GLOBAL::StatGet("wmi_wave"), 114);
  const auto window = queuedRoundWindow();
  ASSERT_TRUE(window);
  // Page -1 stands for a lost round, whatever the wave was.
  EXPECT_EQ(window->page(), -1);
  EXPECT_FALSE(Invasion::state()._active);
  Invasion::StartRound();
  EXPECT_TRUE(Invasion::state()._active) << "the same wave may start again";
}

TEST_F(InvasionEventTest, ASurrenderSendsTheRoundsMonstersAwayOverTheNextSeconds) {
  GLOBAL::StatSet("wmi_wave", 100, false);
  startAt(0);
  Invasion::StartRound();
  ASSERT_EQ(groupsOut(), 1u);
  Invasion::Surrender();
  EXPECT_FALSE(Invasion::state()._active);
  EXPECT_TRUE(Invasion::MonstersRetreating());
  EXPECT_EQ(Invasion::state()._timeOfNextWave, -1);
  // Surrender ends the round at once but leaves the monsters to the following steps. The first
  // pass turns them all to retreat, and the flag falls only at the second, which finds none left
  // to turn.
  second();
  for (const MonsterHandle& m : Invasion::_currentAttackers()[0]) EXPECT_EQ(m->_behaviour, Behaviour::Retreat);
  EXPECT_TRUE(Invasion::state()._retreatAllMonsters) << "that pass switched some";
  second();
  EXPECT_FALSE(Invasion::state()._retreatAllMonsters) << "a pass that switches none ends it";
}

TEST_F(InvasionEventTest, NoRoundStartsTwiceAndNothingIsSentOnceEveryWaveIsWon) {
  GLOBAL::StatSet("wmi_wave", 100, false);
  startAt(0);
  Invasion::StartRound();
  Invasion::StartRound();
  // A second group entry would mean that the repeated call had sent the first group again.
  EXPECT_EQ(groupsOut(), 1u);
  Invasion::EndRound(false);
  closeWindows();
  // All 32 waves are won, so the wave is 33 and the table has no entry for it. The round still
  // becomes active, with no attackers.
  GLOBAL::StatSet("wmi_wave", 132, false);
  startAt(0);
  Invasion::StartRound();
  EXPECT_TRUE(Invasion::state()._active);
  EXPECT_EQ(groupsOut(), 0u);
}

TEST_F(InvasionEventTest, ThePhaseWatcherWaitsForItsGateThenShowsEachPhaseOnce) {
  // 500000 seconds before the start lies between seven and four days, which is phase 1.
  const std::int64_t start = kNow + 500000;  // phase 1
  startAt(start);
  GLOBAL::setMode("build");
  GLOBAL::_sessionCount() = 5;
  second();
  EXPECT_TRUE(test::popupWindows().empty()) << "the gate is closed";
  // The phase stays unknown while the gate is closed, so it is not used up and can still be shown
  // once the gate opens.
  EXPECT_EQ(Invasion::state()._knownFlag, -1);
  Invasion::_whatsNewComplete() = true;
  second();
  ASSERT_EQ(test::popupWindows().size(), 1u);
  EXPECT_EQ(GLOBAL::StatGet("lasttdpopup"), 101);
  POPUPS::Next();
  // The open flag and the known phase are both put back, which leaves the stored 101 as the only
  // thing that can hold the window back.
  DEFENSEEVENTPOPUP::open() = false;
  Invasion::state()._knownFlag = -1;
  second();
  EXPECT_TRUE(test::popupWindows().empty()) << "phase 1 was shown already";
}

}  // namespace
}  // namespace qf
