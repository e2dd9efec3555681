// The wave defence events: a press sets up the next wave (none while a raid runs or after the
// last), the updates send its groups with their pauses and save now and then, a wave is won
// below 90 percent damage, a surrender drops it, and the waves won travel in the save record.
#include <gtest/gtest.h>

#include "buildings/BuildingClasses.hpp"
#include "event_fixture.hpp"
#include "raids/s56_fixture.hpp"
#include "replayableEvents/ReplayableEventKinds.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "replayableEvents/ReplayableEventUI.hpp"
#include "frontPage/FrontPageGraphic.hpp"
#include "ui/UI_BAITERSCAREAWAY.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Makes endWave callable from the tests, so that a wave can be ended at a chosen damage without
// playing the fight out. Nothing is overridden.
class Waves : public MonsterBlitzkrieg {
 public:
  using MonsterBlitzkrieg::endWave;
};

// Each test gets its own Waves object, not the library's event, so waves won and attempts start
// afresh. The raid state and the buildings are global, which is why TearDown resets the raid.
class WaveEventTest : public test::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    test::openRaidedYard(clock, camera);
    // The page needs the "gamestatsb" flag before any press, since reports() reads the statistics
    // calls the page received.
    usePage(Json{{"gamestatsb", 1}});
    waves->onInitialize();
  }
  void TearDown() override {
    // The raid flags are static and would outlast the test; a raid left running would make the
    // next test's first press send nothing.
    WMATTACK::_inProgress() = false;
    WMATTACK::setEnd();
    EventTest::TearDown();
  }
  // A counted building at `health` of 1000.
  static void standing(double health) {
    // The building has to be both adopted by the yard and registered with the InstanceManager to
    // count in the damage. At 1000 full health, `health` reads directly in tenths of a percent.
    BFOUNDATION& b = BASE::adopt(createBuilding(kHarvester));
    InstanceManager::addInstance(b);
    b.maxHealth = 1000;
    b.health = health;
  }
  // Joins each statistics call into "name:st3:value", such as "Attack_Start:Wave_Num_0:1": the
  // first attempt at a wave when none has been won.
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    for (const Json& s : pageCalls("kq.recordEvent"))
      out.push_back(s[0].get<std::string>() + ":" + s[1]["st3"].get<std::string>() + ":" + s[1]["value"].dump());
    return out;
  }
  // Adds up the groups of the current wave. The sum falls to 0 when the wave ends, because endWave
  // empties the list.
  std::size_t spawned() const {
    std::size_t n = 0;
    for (const auto& g : waves->currentAttackers()) n += g.size();
    return n;
  }
  static constexpr int kHarvester = 1;
  std::shared_ptr<Waves> waves = std::make_shared<Waves>();
  std::vector<test::CameraMove> camera;
};

TEST_F(WaveEventTest, APressSendsTheWaveAndASecondPressDuringItSendsNothing) {
  EXPECT_EQ(waves->buttonCopy(), test::english("btn_next"));
  EXPECT_FALSE(WMATTACK::_enabled()) << "no ordinary raids while the event runs";
  waves->pressedActionButton();
  EXPECT_TRUE(waves->isActive());
  EXPECT_GE(waves->randDir(), 0);
  EXPECT_LT(waves->randDir(), 360);
  // The press only sets the wave up; its monsters come with the first update.
  waves->update();
  EXPECT_EQ(spawned(), 8u) << "wave 1: eight C2";
  EXPECT_TRUE(WMATTACK::_inProgress());
  waves->pressedActionButton();
  // A press during a raid still counts as an attempt and is reported with the value 2, but the
  // monsters stay at eight.
  EXPECT_EQ(waves->numAttempts(), 2);
  EXPECT_EQ(spawned(), 8u);
  EXPECT_EQ(reports(), (std::vector<std::string>{"Attack_Start:Wave_Num_0:1", "Attack_Start:Wave_Num_0:2"}));
}

TEST_F(WaveEventTest, APauseHoldsTheRestOfTheWaveForTwentyUpdatesAUnit) {
  waves->wavesDestroyed(1);  // wave 2: ten C2, a pause of one unit, five C3
  waves->pressedActionButton();
  waves->update();
  EXPECT_EQ(spawned(), 10u);
  // These 20 updates use up the pause of one unit, so it is the 21st after the first group that
  // sends the five C3: 10 + 5 = 15.
  for (int i = 0; i < 20; ++i) waves->update();
  EXPECT_EQ(spawned(), 10u);
  waves->update();
  EXPECT_EQ(spawned(), 15u);
}

TEST_F(WaveEventTest, AWaveIsWonBelowNinetyPercentDamageAndLostFromIt) {
  struct Case {
    double health;
    bool won;
  };
  // Of 1000 health, 101 left is 89.9 percent damage and a win; 100 left is exactly 90 percent and
  // a loss.
  for (const Case& c : {Case{101, true}, Case{100, false}}) {
    SCOPED_TRACE(c.health);
    // Setting maxHealth to 0 as well takes the buildings already there out of the damage sum,
    // including the one added in the first round. Only the new building then decides the wave.
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) b->health = 0, b->maxHealth = 0;
    standing(c.health);
    const std::uint32_t before = waves->wavesDestroyed();
    waves->pressedActionButton();
    waves->update();
    waves->endWave();
    EXPECT_EQ(waves->wavesDestroyed(), before + (c.won ? 1 : 0));
    EXPECT_FALSE(waves->isActive());
    EXPECT_TRUE(waves->currentAttackers().empty());
  }
  // The win moves the wave number from 0 to 1, and the attempts start again at 1 for the new wave.
  EXPECT_EQ(reports(), (std::vector<std::string>{"Attack_Start:Wave_Num_0:1", "Attack_Success:Wave_Num_0:1",
                                                 "Attack_Start:Wave_Num_1:1", "Attack_Failed:Wave_Num_1:1"}));
  // One wave won of ten.
  EXPECT_DOUBLE_EQ(waves->progress(), 0.1);
}

TEST_F(WaveEventTest, ASurrenderSendsTheMonstersBackAndScoresNothing) {
  waves->pressedActionButton();
  waves->update();
  // A copy, so the handles can still be examined after Surrender has dropped the wave.
  const auto attackers = waves->currentAttackers();
  Event press(UI_BAITERSCAREAWAY::k_SCARE_AWAY);
  waves->Surrender(press);
  // Without this check the loops below would pass on an empty list.
  ASSERT_FALSE(attackers.empty());
  for (const auto& g : attackers) {
    for (const MonsterHandle& m : g) {
      if (m) EXPECT_EQ(m->_behaviour, MonsterBase::k_sBHVR_RETREAT);
    }
  }
  EXPECT_FALSE(waves->isActive());
  EXPECT_EQ(waves->wavesDestroyed(), 0u);
  EXPECT_EQ(reports().back(), "Attack_Surrender:Wave_Num_0:1");
}

TEST_F(WaveEventTest, TheWavesWonTravelAndTheLastCompletesTheEvent) {
  waves->wavesDestroyed(3);
  waves->pressedActionButton();
  Json record = waves->exportData();
  EXPECT_EQ(record["_wavesDestroyed"], 3);
  EXPECT_EQ(record["_numAttempts"], 1);

  auto again = std::make_shared<Waves>();
  // Raising the exported count to ten makes a record with every wave won. Importing it is enough
  // to complete the event and add the reward; no wave has to be fought.
  record["_wavesDestroyed"] = 10;
  again->importData(record);
  EXPECT_TRUE(again->hasCompletedEvent());
  EXPECT_NE(RewardHandler::instance().getRewardByID("unlockSlimeattikus"), nullptr);
  again->pressedActionButton();
  EXPECT_FALSE(again->isActive()) << "no wave after the last";
}

// The bar's buttons as the player presses them: "?" opens the event's page, "Next" calls the
// first wave and, once that is won, the second.
TEST_F(WaveEventTest, TheBarsNextCallsEachWaveAndItsHelpOpensTheEventsPage) {
  BFOUNDATION& hall = BASE::adopt(createBuilding(14));
  InstanceManager::addInstance(hall);
  hall._lvl.Set(3);
  GLOBAL::_bTownhall() = &hall;
  // A start 100 seconds in the past means the event is already running, so the next wave can be
  // called from the bar.
  waves->setStartDate(GLOBAL::t() - 100);
  // The active event has to be set before addUI, which builds the bar for it.
  ReplayableEventHandler::activeEvent() = waves;
  ReplayableEventHandler::addUI();
  const auto bar = std::dynamic_pointer_cast<ReplayableEventUI>(ReplayableEventHandler::graphic());
  ASSERT_TRUE(bar);
  // Drawn, as every frame draws it, before the player presses anything on it.
  test::ScreenPlayer player(stage, [this] { stage->render(); });
  bar->update();
  stage->render();
  const auto next = bar->child<DisplayObject>("bAction");
  ASSERT_TRUE(player.draws(*next));
  const auto help = bar->child<DisplayObject>("bHelp");
  ASSERT_TRUE(player.press(*help)) << player.whyNotReached(*help);
  EXPECT_TRUE(std::dynamic_pointer_cast<FrontPageGraphic>(POPUPS::currentWindow())) << "the event's page";
  while (POPUPS::currentWindow()) POPUPS::Next();

  ASSERT_TRUE(player.press(*next)) << player.whyNotReached(*next);
  EXPECT_TRUE(waves->isActive());
  waves->update();
  EXPECT_EQ(spawned(), 8u) << "wave 1";
  // A building at full health keeps the damage far below 90 percent, so ending the wave counts as
  // a win.
  standing(1000);
  waves->endWave();
  ASSERT_EQ(waves->wavesDestroyed(), 1u);
  // The raid must be over, since a press while one runs sends no wave.
  ASSERT_FALSE(WMATTACK::_inProgress());

  ASSERT_TRUE(player.press(*next)) << player.whyNotReached(*next);
  EXPECT_TRUE(waves->isActive()) << "the second wave is called";
  waves->update();
  EXPECT_EQ(spawned(), 10u) << "wave 2";
  // The global pointer would otherwise still point at this test's hall.
  GLOBAL::_bTownhall() = nullptr;
}

}  // namespace
}  // namespace qf
