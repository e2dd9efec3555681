// The raid scheduler: loads, the frame tick's warning, bar, launch and planning, the choice
// of the attacker, the trojan, the end of a raid and the pace the player asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/AIATTACKPOPUP.hpp"
#include "ai/CUSTOMATTACKS.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/TRIBES.hpp"
#include "ai/WMBASE.hpp"
#include "baseplanner/PLANNER.hpp"
#include "buildings/BUILDING27.hpp"
#include "h57_fixture.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/UI_WILDMONSTERBAR.hpp"
#include "ui/Button.hpp"
#include "ui/frame.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Drives the scheduler the way the game does: a history is loaded, the clock is moved by hand and
// frames are ticked, and the results are read back from WMATTACK's static state, its exported
// history and the windows on show. That state is shared by the whole class, so tests that loop
// over cases reset what an earlier case left behind.
class SchedulerTest : public test::RaidYardTest {
 protected:
  // n loads of the yard's history as the load reply hands it back (the last save's).
  static void loads(int n, Json history = nullptr) {
    // Each pass feeds the last export into the next load, so the session count grows by one a
    // time: loads(4) on a null history ends with four sessions since the last raid. A history
    // passed in is used for the first load only.
    for (int i = 0; i < n; ++i) {
      WMATTACK::Setup(history);
      history = WMATTACK::Export();
    }
  }
  // Lets the game clock pass the next raid's time and ticks a few frames.
  static void passNextAttack() {
    // Reads the time the scheduler itself stored, so a load must have set nextAttack first. One
    // second is added to put the clock strictly past it.
    GLOBAL::t() = static_cast<std::int64_t>(value::toNumber(WMATTACK::_history()["nextAttack"])) + 1;
    frames();
  }
  static int windowsOfArt(const std::string& art) { return test::popupsOfArt(art); }
};

TEST_F(SchedulerTest, TheFirstLoadCountsOneSessionAndTimesTheNextRaidAMinuteAhead) {
  loads(1);
  // The whole object is compared, so a stray key such as a queued raid or a trojan mark would fail
  // here too.
  EXPECT_EQ(WMATTACK::_history(), (Json{{"sessionsSinceLastAttack", 1},
                                        {"lastattack", 0},
                                        {"attackPreference", 0},
                                        {"nextAttack", kNow + 60}}));
  EXPECT_TRUE(WMATTACK::_enabled());
  // Not raided for more than four days: every load times it a minute ahead again.
  GLOBAL::t() = kNow + 500;
  loads(1, WMATTACK::Export());
  EXPECT_EQ(WMATTACK::_history()["sessionsSinceLastAttack"], 2);
  // 500 + 60: the time of kNow + 60 stored by the first load is replaced, not kept.
  EXPECT_EQ(WMATTACK::_history()["nextAttack"], kNow + 560);
}

TEST_F(SchedulerTest, PlanningStartsAtTheFourthLoadFromYardLevelNine) {
  buildYard();
  // The cases sit on both sides of each limit: three loads fail even at level 12, and four loads
  // fail at level 8 but pass at level 9.
  const struct {
    int loads, level;
    bool planned;
  } cases[] = {{3, 12, false}, {4, 8, false}, {4, 9, true}, {6, 30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loads << " loads at level " << c.level);
    // The list of started planners and the processing flag outlive a case. A flag left true would
    // hold the next planning back. The recorded intelligence values are not cleared, so the two
    // planned cases leave two entries for the check after the loop.
    plannings->classes.clear();
    WMATTACK::_processing() = false;
    GLOBAL::t() = kNow;
    BASE::_baseLevel() = c.level;
    loads(c.loads);
    frames();
    // The load timed the raid for kNow + 60 and the clock still stands at kNow, so these frames
    // must start nothing.
    EXPECT_TRUE(plannings->classes.empty()) << "a minute has not passed";
    passNextAttack();
    EXPECT_EQ(plannings->classes.size(), c.planned ? 1u : 0u);
    EXPECT_EQ(WMATTACK::_processing(), c.planned);
  }
  // The planner is asked with full intelligence; a second planning waits for the first.
  EXPECT_EQ(plannings->intelligence, (std::vector<double>{1, 1}));
  // The last case left the processing flag set and its time already passed, so only that flag
  // keeps these thirty frames from planning again.
  frames(30);
  EXPECT_EQ(plannings->classes.size(), 1u);
}

TEST_F(SchedulerTest, EachHoldHoldsThePlanningBack) {
  std::vector<BFOUNDATION*> yard = buildYard();
  // Each clear must fully undo its set, because the flags are global and would otherwise hold back
  // the cases after it. The protection's 100 seconds outlast the 61 that passNextAttack moves the
  // clock.
  const struct {
    const char* hold;
    std::function<void()> set, clear;
  } holds[] = {
      {"a damaged building", [&] { yard[3]->health = yard[3]->maxHealth() - 1; },
       [&] { yard[3]->health = yard[3]->maxHealth(); }},
      {"bought protection", [] { BASE::_isSanctuary() = GLOBAL::Timestamp() + 100; },
       [] { BASE::_isSanctuary() = 0; }},
      {"the planner window", [] { PLANNER::_open() = true; }, [] { PLANNER::_open() = false; }},
      {"the catch-up", [] { GLOBAL::_catchup() = true; }, [] { GLOBAL::_catchup() = false; }},
      {"an invasion event", [] { WMATTACK::enabled(false); }, [] { WMATTACK::enabled(true); }},
      {"a pending trojan", [] { WMATTACK::_trojan() = true; }, [] { WMATTACK::_trojan() = false; }},
  };
  for (const auto& h : holds) {
    SCOPED_TRACE(h.hold);
    plannings->classes.clear();
    WMATTACK::_processing() = false;
    GLOBAL::t() = kNow;
    loads(4);
    // The hold goes on after the loads and before the raid's time passes, so it is the one thing
    // standing between a due raid and its planning.
    h.set();
    passNextAttack();
    EXPECT_TRUE(plannings->classes.empty());
    h.clear();
    // The clock is not moved again: the time that passed under the hold still counts, and planning
    // starts in these frames.
    frames();
    EXPECT_EQ(plannings->classes.size(), 1u) << "planning starts once the hold is gone";
  }
}

TEST_F(SchedulerTest, PlanningIsReleasedWhenNoPlannerStartsOrThePlannerFindsNothing) {
  buildYard();
  loads(4);
  // With no planner started, the processing flag has to fall back to false. If it stayed set,
  // turning the drawing on again below would not lead to a planning.
  GLOBAL::_render() = false;  // the yard is not on show: no planner starts
  passNextAttack();
  EXPECT_TRUE(plannings->classes.empty());
  EXPECT_FALSE(WMATTACK::_processing());
  GLOBAL::_render() = true;
  frames();
  ASSERT_EQ(plannings->classes.size(), 1u);
  EXPECT_TRUE(WMATTACK::_processing());
  // Unlike the case above, a planner that ran and found nothing keeps the flag set. That is what
  // stops a fresh scan on the frames that follow.
  WMATTACK::NoTarget();  // no target in the yard
  frames();
  EXPECT_EQ(plannings->classes.size(), 1u) << "held until the next load";
  // A yard load drops the path requests of a planning under way, and releases a held one.
  WMATTACK::Setup(WMATTACK::Export());
  // The load also times the raid a minute ahead again, as no raid has been fought yet, which is
  // why the clock has to pass nextAttack once more.
  EXPECT_FALSE(WMATTACK::_processing());
  passNextAttack();
  EXPECT_EQ(plannings->classes.size(), 2u) << "planning starts again after the load";
}

// A real planner on a yard without a tower for the towers' tribe: one scan, not one a frame.
TEST_F(SchedulerTest, APlannerThatFindsNoTargetDoesNotStartAgainOnEveryFrame) {
  buildYard();
  // The base list below holds a pointer to this local, so it must stay alive for as long as
  // planning can read the list.
  TRIBES::Tribe towers;
  towers.id = 1;
  towers.process = "PROCESS3";
  towers.type = WMATTACK::TYPE_TOWERS;
  BASE::_baseLevel() = 20;
  // The base is live and its level of 15 is within ten of the yard's 20, so it is chosen and its
  // tribe's PROCESS3 is the planner that runs.
  WMBASE::_bases() = {{7, &towers, 15, 0}};
  // Removes the hook that records planner starts in the other tests, so that the real planner is
  // created and scans the yard.
  WMATTACK::state().plannerStart = nullptr;
  loads(4);
  // Tracing starts after the loads, so the count covers just the frames from the raid's due time
  // on.
  CallTrace::state().on = true;
  passNextAttack();
  frames();
  frames();
  const auto& calls = CallTrace::state().calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "WMATTACK.Trigger"), 1);
  // The flag staying set is the reason for the single Trigger: the raid is still due on each of
  // these frames.
  EXPECT_TRUE(WMATTACK::_processing());
  EXPECT_TRUE(WMATTACK::_queued().is_null()) << "no raid comes";
  // The trace switch is static and would go on recording in later tests.
  CallTrace::state().on = false;
}

TEST_F(SchedulerTest, TheAttackerIsTheFirstLiveBaseNoMoreThanTenLevelsBelowTheYard) {
  TRIBES::Tribe zoda;
  zoda.id = 2;
  zoda.process = "PROCESS4";
  zoda.type = WMATTACK::TYPE_SWARM;
  const TRIBES::Tribe noTribe;
  // A base is given as id, tribe, level and destroyed flag. With the yard at level 20 the lowest
  // level allowed is 10: base 7 is destroyed, base 8 at level 9 is too low, and base 12 at level
  // 10 is taken before base 13 is looked at. When no base with a tribe qualifies, the attacker
  // falls back to id 1 with the towers' type and PROCESS3.
  const struct {
    const char* why;
    WMBASE::Bases bases;
    std::uint32_t yard;
    int baseID, type;
    const char* process;
  } cases[] = {
      {"destroyed and too low ones are passed over",
       {{7, &zoda, 15, 1}, {8, &zoda, 9, 0}, {12, &zoda, 10, 0}, {13, &zoda, 30, 0}}, EnumYardType::MAIN_YARD, 12,
       WMATTACK::TYPE_SWARM, "PROCESS4"},
      {"a base without a tribe", {{50, &noTribe, 12, 0}}, EnumYardType::MAIN_YARD, 1, WMATTACK::TYPE_TOWERS,
       "PROCESS3"},
      {"none qualifies", {{3, &zoda, 2, 0}}, EnumYardType::MAIN_YARD, 1, WMATTACK::TYPE_TOWERS, "PROCESS3"},
      {"an Ashdeep yard swarms", {{12, &zoda, 10, 0}}, EnumYardType::ASHDEEP_YARD, 12, WMATTACK::TYPE_SWARM,
       "PROCESS_ASHDEEP1"},
  };
  BASE::_baseLevel() = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The yard type matters to the last case: the base is picked by the same rule, but the planner
    // is PROCESS_ASHDEEP1 in place of the tribe's own PROCESS4.
    BASE::yardType() = c.yard;
    WMBASE::_bases() = c.bases;
    plannings->classes.clear();
    WMATTACK::Trigger();
    ASSERT_EQ(plannings->classes, (std::vector<std::string>{c.process}));
    EXPECT_EQ(WMATTACK::_attackersBaseID(), c.baseID);
    EXPECT_EQ(WMATTACK::_type(), c.type);
  }
}

TEST_F(SchedulerTest, WithoutBasesOneOfTheFourTribesIsDrawn) {
  // Keyed by the attacker id that Trigger leaves behind; the type and the planner must both belong
  // to that same tribe.
  const std::map<int, std::pair<int, std::string>> tribes = {{10, {WMATTACK::TYPE_TOWERS, "PROCESS3"}},
                                                             {20, {WMATTACK::TYPE_SWARM, "PROCESS4"}},
                                                             {30, {WMATTACK::TYPE_KAMIKAZE, "PROCESS5"}},
                                                             {40, {WMATTACK::TYPE_NERD, "PROCESS7"}}};
  std::set<int> drawn;
  // If the draw is even, sixty rounds miss a given tribe with a chance of 0.75 to the 60th power,
  // about 3 in 100 million, so all four can be expected.
  for (int i = 0; i < 60; ++i) {
    plannings->classes.clear();
    WMATTACK::Trigger();
    const auto it = tribes.find(WMATTACK::_attackersBaseID());
    ASSERT_NE(it, tribes.end()) << WMATTACK::_attackersBaseID();
    EXPECT_EQ(WMATTACK::_type(), it->second.first);
    EXPECT_EQ(plannings->classes, (std::vector<std::string>{it->second.second}));
    drawn.insert(it->first);
  }
  EXPECT_EQ(drawn.size(), 4u);
}

TEST_F(SchedulerTest, AQueuedRaidWaitsFiveMinutesOrFiveSecondsWhenQuick) {
  loads(1);
  for (const bool quick : {false, true}) {
    SCOPED_TRACE(quick);
    WMATTACK::_attackersBaseID() = 22;
    WMATTACK::_type() = WMATTACK::TYPE_KAMIKAZE;
    // The quick flag is given here and not to Queue, so it has to be remembered between the two
    // calls.
    WMATTACK::Trigger(quick);
    // Set by hand so that the check below can see Queue release it.
    WMATTACK::_processing() = true;
    const int saves = BASE::_saveCounterA();
    WMATTACK::Queue(plannedRaid());
    // Type and attacker are read from the live state, not from the values set above, because
    // Trigger chooses an attacker itself. The time is kNow + 300, or kNow + 5 when quick.
    const Json expected{{"type", WMATTACK::_type()},
                        {"attack", Json{{"C2", 12}, {"C5", 3}}},
                        {"attackTime", kNow + (quick ? 5 : 300)},
                        {"degrees", 45},
                        {"distances", Json{{"C2", 300}, {"C5", 250.5}}},
                        {"warned", 0},
                        {"t", WMATTACK::_attackersBaseID()}};
    EXPECT_EQ(WMATTACK::_queued(), expected);
    EXPECT_EQ(WMATTACK::Export()["queued"], expected);
    EXPECT_FALSE(WMATTACK::_processing());
    // Queueing must ask for a save, or the planned raid would be lost when the yard is closed.
    EXPECT_GT(BASE::_saveCounterA(), saves);
  }
}

TEST_F(SchedulerTest, AStoredRaidComesBackWithItsOldKindRenamed) {
  Json raid = storedRaid(kNow + 100, 0);
  // A stored raid may lack this key; it then comes back as not yet warned, with 0.
  raid.erase("warned");
  raid["attack"] = Json{{"C1", 4}, {"C100", 6}};
  // Attack and distances share their keys, so the renaming from C100 to C12 has to reach both or
  // the kind would lose its distance.
  raid["distances"] = Json{{"C1", 200}, {"C100", 320}};
  raid["type"] = WMATTACK::TYPE_NERD;
  raid["t"] = 33;
  loads(1, Json{{"queued", raid}, {"lastattack", kNow - 1000}, {"nextAttack", kNow + 10}});
  const Json& q = WMATTACK::_queued();
  EXPECT_EQ(q["attack"], (Json{{"C1", 4}, {"C12", 6}}));
  EXPECT_EQ(q["distances"], (Json{{"C1", 200}, {"C12", 320}}));
  EXPECT_EQ(q["warned"], 0);
  EXPECT_EQ(WMATTACK::_type(), WMATTACK::TYPE_NERD);
  EXPECT_EQ(WMATTACK::_attackersBaseID(), 33);
  EXPECT_EQ(WMATTACK::Export()["queued"], q);
  EXPECT_EQ(WMATTACK::_history()["nextAttack"], kNow + 10) << "a stored schedule stays";

  // Without its attacker it is not restored; an older history is dropped whole.
  raid.erase("t");
  loads(1, Json{{"queued", raid}});
  EXPECT_TRUE(WMATTACK::_queued().is_null());
  // The currentid key marks the older form. Nothing of it survives: the count of 9 is not carried
  // on to 10 but starts over at 1, and its queued raid is gone.
  loads(1, Json{{"currentid", 4}, {"sessionsSinceLastAttack", 9}, {"queued", storedRaid(kNow, 0)}});
  EXPECT_TRUE(WMATTACK::_queued().is_null());
  EXPECT_EQ(WMATTACK::_history()["sessionsSinceLastAttack"], 1);
}

TEST_F(SchedulerTest, ARestoredRaidWithWarnedOneShowsTheBarNotTheWindow) {
  buildYard();
  for (const int warned : {0, 1}) {
    SCOPED_TRACE(warned);
    // The window and the bar of the case before would still be up, and each check also demands
    // that the other one is absent.
    WMATTACK::HideWarning();
    UI2::Hide("wmbar");
    loads(1, Json{{"queued", storedRaid(kNow + 300, warned)}});
    frames();
    EXPECT_EQ(WMATTACK::warningPopup() != nullptr, warned == 0);
    EXPECT_EQ(UI2::wildMonsterBarShown(), warned == 1);
    if (warned == 0) {
      EXPECT_EQ(WMATTACK::warningPopup()->parent(), GLOBAL::_layerWindows().get()) << "not through the queue";
      EXPECT_TRUE(test::popupWindows().empty());
    }
  }
  // The bar is the one from the second case. The clock never moved, so the full 300 seconds
  // remain.
  EXPECT_EQ(UI2::state()._wildMonsterBar->eta_txt()->text(), KEYS::Get("ai_eta", Json{{"v1", GLOBAL::ToTime(300)}}));
}

TEST_F(SchedulerTest, FallingUnderRepairDropsTheQueuedRaidAndHidesTheBar) {
  std::vector<BFOUNDATION*> yard = buildYard();
  loads(1, Json{{"queued", storedRaid(kNow + 300, 1)}});
  // The bar has to be up first, otherwise its absence at the end would prove nothing.
  frames(1);
  ASSERT_TRUE(UI2::wildMonsterBarShown());
  yard[0]->health = yard[0]->maxHealth() / 2;
  // The damage is noticed on the tenth frame after it: nine leave the raid queued, one more drops
  // it.
  frames(9);
  EXPECT_TRUE(WMATTACK::_queued().is_object()) << "the repair test waits for its tenth frame";
  frames(1);
  EXPECT_TRUE(WMATTACK::_queued().is_null());
  // The raid must leave the stored history as well, or the next load would restore it.
  EXPECT_FALSE(WMATTACK::Export().contains("queued"));
  settle();
  EXPECT_FALSE(UI2::wildMonsterBarShown());
  // Sending it now does nothing.
  WMATTACK::Attack();
  EXPECT_FALSE(WMATTACK::_inProgress());
}

TEST_F(SchedulerTest, TowersAndTrapsDoNotHoldTheRaidBack) {
  buildYard();
  BFOUNDATION& tower = place(Json{{"id", 40}, {"t", 21}, {"X", 0}, {"Y", -200}});
  // One point of health would count as heavy damage on an ordinary building, like the half health
  // that drops the raid in the test above.
  tower.health = 1;
  loads(1, Json{{"queued", storedRaid(kNow + 300, 1)}});
  frames();
  EXPECT_TRUE(UI2::wildMonsterBarShown());
  EXPECT_TRUE(WMATTACK::_queued().is_object());
}

TEST_F(SchedulerTest, AnOutpostWithFewerThanTenBuildingsIsNotRaided) {
  useYardType(EnumYardType::OUTPOST);
  buildYard(9);
  for (const int count : {9, 10}) {
    SCOPED_TRACE(count);
    // The tenth building is the only change between the passes. The raid is loaded anew in each,
    // since the first pass drops it.
    if (count == 10) place(Json{{"id", 10}, {"t", 1}, {"X", 400}, {"Y", -300}});
    loads(1, Json{{"queued", storedRaid(kNow + 300, 1)}});
    frames();
    EXPECT_EQ(WMATTACK::_queued().is_object(), count == 10);
  }
}

TEST_F(SchedulerTest, TheRaidLaunchesAtItsTimeAndFightNowLaunchesAtOnce) {
  buildYard();
  loads(1, Json{{"queued", storedRaid(kNow + 300, 1)}});
  frames();
  EXPECT_FALSE(WMATTACK::_inProgress());
  WMATTACK::setEnd([] {});  // no spawning here: keep the raid running to look at it
  // Exactly the raid's time, not a second past it: reaching attackTime is enough to launch.
  GLOBAL::t() = kNow + 300;
  frames(1);
  EXPECT_TRUE(WMATTACK::_inProgress());
  EXPECT_TRUE(WMATTACK::_isAI());
  EXPECT_EQ(WMATTACK::_history()["lastattack"], kNow + 300);
  EXPECT_TRUE(WMATTACK::_queued().is_null());
  EXPECT_FALSE(WMATTACK::Export().contains("queued"));
  settle();
  EXPECT_FALSE(UI2::wildMonsterBarShown());
  // Saving is blocked while a raid is being fought, so a half-fought yard is not stored.
  EXPECT_TRUE(BASE::_blockSave());
  EXPECT_EQ(SOUNDS::_queuedMusic(), "musicpanic");

  // Fight now, from the warning window.
  WMATTACK::_inProgress() = false;
  // The replaced end cleared nothing, so the running flag and the save block of the first raid are
  // taken back by hand before the second.
  BASE::_blockSave() = false;
  GLOBAL::t() = kNow + 1000;
  loads(1, Json{{"queued", storedRaid(kNow + 1300, 0)}});
  WMATTACK::setEnd([] {});
  frames();
  ASSERT_TRUE(WMATTACK::warningPopup());
  WMATTACK::Attack();
  EXPECT_TRUE(WMATTACK::_inProgress());
  // The launch time is recorded, not the planned one: the raid was due at kNow + 1300 but was sent
  // at kNow + 1000.
  EXPECT_EQ(WMATTACK::_history()["lastattack"], kNow + 1000);
  EXPECT_FALSE(WMATTACK::warningPopup()) << "the raid's start closes the window";
}

TEST_F(SchedulerTest, ChoosingAPaceAfterARaidAtTTimesTheNextFromT) {
  // The waits are two, three and four days in seconds. A pace also sets the volume of the attack
  // and the hits per creep, so one click must change all four values.
  const struct {
    const char* button;
    int preference;
    std::int64_t wait;
    double amplifier;
    int hits;
  } choices[] = {{"bMore", 1, 172800, 1.3, 50}, {"bSame", 0, 259200, 1, 30}, {"bLess", -1, 345600, 0.5, 20}};
  buildYard();
  for (const auto& c : choices) {
    SCOPED_TRACE(c.button);
    closeWindows();
    GLOBAL::t() = kNow;
    loads(1, Json{{"queued", emptyRaid(kNow, 1)}, {"lastattack", kNow - 100}});
    frames(1);  // launched at T = kNow, and over at once: nothing came to attack
    EXPECT_EQ(WMATTACK::_history()["lastattack"], kNow);
    EXPECT_FALSE(WMATTACK::_inProgress());
    // Seventy seconds go by between the launch and the click. The next raid must still be kNow +
    // wait, counted from the launch and not from the choice.
    GLOBAL::t() = kNow + 70;
    // The launch removes the old time, and none is set until a pace is chosen.
    EXPECT_FALSE(WMATTACK::_history().contains("nextAttack"));
    EXPECT_EQ(WMATTACK::_history()["sessionsSinceLastAttack"], 0);
    ASSERT_EQ(windowsOfArt("popup_attacksettings"), 1);
    EXPECT_EQ(windowsOfArt("popup_defense"), 1) << "the rating comes first";
    std::shared_ptr<clips::LibraryClip> settings;
    // The settings window waits behind the rating, so it is looked up by its art and not by its
    // place. The count of one asserted above guarantees the pointer is filled before it is used.
    for (const DisplayObjectPtr& w : test::popupWindows())
      if (auto clip = std::dynamic_pointer_cast<clips::LibraryClip>(w); clip && clip->artName() == "popup_attacksettings")
        settings = clip;
    MouseEvent click(events::kClick);
    settings->child<Button>(c.button)->dispatchEvent(click);
    EXPECT_EQ(WMATTACK::_history()["nextAttack"], kNow + c.wait);
    EXPECT_EQ(WMATTACK::_history()["attackPreference"], c.preference);
    EXPECT_EQ(WMATTACK::_attackVolumeAmplifier(), c.amplifier);
    EXPECT_EQ(WMATTACK::_hitsPerCreep(), c.hits);
  }
}

TEST_F(SchedulerTest, ClosingThePaceWindowWithoutAChoiceLeavesNoNextRaidUntilTheNextLoad) {
  buildYard();
  loads(1, Json{{"queued", emptyRaid(kNow, 1)}, {"lastattack", kNow - 100}, {"attackPreference", 1}});
  frames(1);  // launched and over
  ASSERT_EQ(windowsOfArt("popup_attacksettings"), 1);
  POPUPS::Next();  // the rating window first
  for (const DisplayObjectPtr& w : test::popupWindows())
    if (auto clip = std::dynamic_pointer_cast<clips::LibraryClip>(w); clip && clip->artName() == "popup_attacksettings")
      clip->child<frame>("mcFrame")->BtnClose();
  EXPECT_EQ(windowsOfArt("popup_attacksettings"), 0);
  EXPECT_FALSE(WMATTACK::_history().contains("nextAttack"));
  // The ten seconds tell the two possible starting points apart: the result must be the launch at
  // kNow plus two days, not the load plus two days.
  GLOBAL::t() = kNow + 10;
  loads(1, WMATTACK::Export());
  EXPECT_EQ(WMATTACK::_history()["nextAttack"], kNow + 172800) << "the stored pace, from the raid's launch";
}

TEST_F(SchedulerTest, TheStoredPaceTimesTheNextRaidAtLoadOnlyWhenNoneIsTimed) {
  loads(1, Json{{"lastattack", kNow - 1000}, {"attackPreference", -1}});
  // With no nextAttack stored, the slowest pace gives four days from the last raid, and its 20
  // hits per creep are applied as well.
  EXPECT_EQ(WMATTACK::_history()["nextAttack"], kNow - 1000 + 345600);
  EXPECT_EQ(WMATTACK::_hitsPerCreep(), 20);
  // Put back to the middle value so that the next load shows whether it touches it. The stored
  // pace of 1 would give 50, but as nextAttack is already timed neither the time nor the hits
  // change.
  WMATTACK::_hitsPerCreep() = 30;
  loads(1, Json{{"lastattack", kNow - 1000}, {"attackPreference", 1}, {"nextAttack", kNow + 5}});
  EXPECT_EQ(WMATTACK::_history()["nextAttack"], kNow + 5);
  EXPECT_EQ(WMATTACK::_hitsPerCreep(), 30);
}

TEST_F(SchedulerTest, TheTrojanComesOncePerYardAndNeverOnTheMainYard) {
  const struct {
    std::uint32_t yard;
    double worth;
    bool trojan;
  } cases[] = {{EnumYardType::OUTPOST, 2000001, true},
               {EnumYardType::OUTPOST, 2000000, false},
               {EnumYardType::MAIN_YARD, 9000000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.yard << " worth " << c.worth);
    useYardType(c.yard);
    // The building's flag and the trojan flag are static, so a trojan from one case would
    // otherwise carry over into the next.
    BUILDING27::_exists() = false;
    WMATTACK::_trojan() = false;
    // The worth is the sum of points and value, split here so that both must count: 1,999,001 +
    // 1,000 gives 2,000,001, one above the limit. Exactly 2,000,000 is not enough.
    BASE::_basePoints() = c.worth - 1000;
    BASE::_baseValue() = 1000;
    loads(1);
    WMATTACK::Queue(plannedRaid());
    EXPECT_EQ(WMATTACK::_trojan(), c.trojan);
    EXPECT_EQ(WMATTACK::_history().contains("s1"), c.trojan);
    EXPECT_EQ(WMATTACK::Export().contains("queued"), !c.trojan) << "the trojan's raid is not stored";
    // A trojan is due at once, with no five minutes of warning.
    EXPECT_EQ(WMATTACK::_queued()["attackTime"], c.trojan ? kNow : kNow + 300);
  }
}

TEST_F(SchedulerTest, TheTrojanIsDeliveredAtOnceAndItsYardNeverGetsAnother) {
  useYardType(EnumYardType::OUTPOST);
  buildYard();
  BUILDING27::_exists() = false;
  BASE::_basePoints() = 3000000;
  loads(1);
  WMATTACK::Queue(plannedRaid());
  frames(1);
  // The mark in the history is written at delivery. Its first element is 1 while the horse stands
  // and turns to 2 once its raid has ended.
  EXPECT_EQ(WMATTACK::_history()["s1"], Json::array({1, kNow, 1}));
  EXPECT_EQ(WMATTACK::_history()["lastattack"], kNow);
  EXPECT_TRUE(WMATTACK::_queued().is_null());
  EXPECT_FALSE(WMATTACK::_inProgress()) << "the horse's raid starts when it is opened";
  EXPECT_FALSE(WMATTACK::warningPopup());
  int horses = 0;
  for (BFOUNDATION* b : yardBuildings()) horses += b->_type == BUILDING27::TYPE;
  EXPECT_EQ(horses, 1);

  // The horse opened: its raid runs and ends.
  WMATTACK::_isAI() = false;
  WMATTACK::AttackB();
  // With the raid started by AttackB, a single frame is enough here to end it.
  frames(1);
  EXPECT_FALSE(WMATTACK::_inProgress());
  EXPECT_EQ(WMATTACK::_history()["s1"][0], 2);
  EXPECT_FALSE(WMATTACK::_trojan());
  // The next planned raid of the yard is an ordinary one.
  WMATTACK::Queue(plannedRaid());
  EXPECT_FALSE(WMATTACK::_trojan());
  // The yard is still worth more than the limit, so it is the mark in the history that makes this
  // an ordinary raid with the usual five minutes.
  EXPECT_EQ(WMATTACK::Export()["queued"]["attackTime"], kNow + 300);
}

TEST_F(SchedulerTest, ARaidDueWhileClosedIsFoughtAndEndedInsideTheCatchup) {
  buildYard();
  // The yard was closed for two hours and the raid falls due halfway through.
  const std::int64_t saved = kNow - 7200, due = kNow - 3600;
  offline(saved, kNow);
  GLOBAL::_catchup() = true;
  GLOBAL::_render() = false;
  clock->setAutoAdvance(1);
  loads(1, Json{{"queued", storedRaid(due, 1)}, {"lastattack", saved - 400000}, {"sessionsSinceLastAttack", 5}});
  BASE::Process();
  std::int64_t launchedAt = -1, endedAt = -1;
  // This replaces the ordinary end, so it has to call CleanUp itself or the raid would never be
  // over. It is in place before framesUntilOpen plays the span through.
  WMATTACK::setEnd([&] {
    endedAt = GLOBAL::Timestamp();
    WMATTACK::CleanUp();
  });
  ASSERT_GT(framesUntilOpen(), 0);
  launchedAt = static_cast<std::int64_t>(value::toNumber(WMATTACK::_history()["lastattack"]));
  EXPECT_EQ(launchedAt, due) << "launched at its time in the simulated span";
  // The starting value of -1 fails this check, so it also proves that the end was reached.
  EXPECT_GE(endedAt, due);
  EXPECT_LT(endedAt, kNow) << "and over before the yard opens";
  EXPECT_FALSE(WMATTACK::_inProgress());
  EXPECT_FALSE(UI2::wildMonsterBarShown()) << "no bar while catching up";
}

TEST_F(SchedulerTest, TheRatingFollowsTheDamageTheTutorialAndTheScare) {
  const struct {
    const char* why;
    int stage;
    double damage;  // share of one building's health lost
    bool scared;
    int poor, good;
  } cases[] = {
      {"undamaged", 205, 0, false, 0, 1},
      {"in the tutorial", 100, 0, false, 1, 0},
      {"badly damaged", 205, 0.5, false, 1, 0},
      {"a scared-away raid that did nothing", 205, 0, true, 0, 0},
      {"a scared-away raid that did any damage", 205, 0.01, true, 1, 0},
  };
  // Every building gets the same share of damage in each case: 0.5 leaves half of its full health,
  // 0.01 leaves 99 percent.
  const std::vector<BFOUNDATION*> yard = buildYard(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    closeWindows();
    for (BFOUNDATION* b : yard) {
      // Cleared along with the health, since the repair check at the end would otherwise pass on a
      // flag left by the case before.
      b->_repairing = 0;
      b->health = b->maxHealth() * (1 - c.damage);
    }
    TUTORIAL::_stage() = c.stage;
    MONSTERBAITER::_scaredAway() = c.scared;
    // These flags are set by hand to stand for a raid in progress, so that the checks below can
    // see CleanUp reset each of them.
    MONSTERBAITER::_attacking() = 1;
    CUSTOMATTACKS::_started() = true;
    // Marks the raid as not scheduled, which is why no pace window may follow the rating.
    WMATTACK::_isAI() = false;
    WMATTACK::_inProgress() = true;
    WMATTACK::CleanUp();
    EXPECT_EQ(windowsOfArt("popup_damaged_ai"), c.poor);
    EXPECT_EQ(windowsOfArt("popup_defense"), c.good);
    EXPECT_EQ(windowsOfArt("popup_attacksettings"), 0) << "only after a scheduled raid";
    EXPECT_FALSE(MONSTERBAITER::_scaredAway());
    EXPECT_EQ(MONSTERBAITER::_attacking(), 0);
    EXPECT_FALSE(CUSTOMATTACKS::_started());
    if (c.damage > 0) EXPECT_EQ(yard[0]->_repairing, 1) << "damage starts its repair";
  }
}

TEST_F(SchedulerTest, TheLightEndRepairsButNeitherRatesNorAsks) {
  std::vector<BFOUNDATION*> yard = buildYard(3);
  yard[1]->health = 1;
  WMATTACK::_isAI() = true;
  WMATTACK::_inProgress() = true;
  BASE::_blockSave() = true;
  // Given a time and a count so that the reset shows: the key is removed altogether, not set to
  // zero, while the count does go to zero.
  WMATTACK::_history() = Json{{"nextAttack", kNow}, {"sessionsSinceLastAttack", 3}};
  WMATTACK::CleanUpLite();
  EXPECT_FALSE(WMATTACK::_inProgress());
  EXPECT_FALSE(BASE::_blockSave());
  EXPECT_EQ(yard[1]->_repairing, 1);
  EXPECT_TRUE(test::popupWindows().empty());
  EXPECT_EQ(WMATTACK::_history(), (Json{{"sessionsSinceLastAttack", 0}})) << "a scheduled raid resets the wait";
}

TEST_F(SchedulerTest, ResettingTheWaitForgetsTheNextRaidAndTheSessions) {
  // The queued raid goes too, although a wait is all the call is named for; of the old values only
  // lastattack is kept.
  WMATTACK::_history() = Json{{"lastattack", 10}, {"nextAttack", 500.5}, {"queued", Json{{"type", 3}}},
                              {"sessionsSinceLastAttack", 6}};
  WMATTACK::ResetWait();
  EXPECT_EQ(WMATTACK::_history(), (Json{{"lastattack", 10}, {"sessionsSinceLastAttack", 0}}));
}

}  // namespace
}  // namespace qf
