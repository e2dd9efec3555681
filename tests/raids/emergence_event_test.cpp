// The portal's emergence on the fake device clock and zone: when a load raises the portal,
// the event's gates and end date, the camera's wait for open windows, the yard's health and
// the course of a rise (dialogue, stored stats, earthquake, warning).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "h57_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/core/calendar.hpp"
#include "platform/core/json.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/MAP.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "support/support.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Event_ = ASHDEEP_EMERGENCE_EVENT;

// 1 March 2011, 12:00 UTC: during the event.
constexpr double kDuring = 1298980800;
// Twelve hours in seconds, 12 * 3600. It is an integer, so adding it to a stored whole second
// gives an exact boundary.
constexpr std::int64_t kHalfDay = 43200;

// Each test starts at kDuring in a fresh yard with a town hall of 5. The usual order in a test is
// openYard, stage, then load, because the event reads the stored stage while it initializes.
class EmergenceEventTest : public test::RaidYardTest {
 protected:
  void SetUp() override {
    RaidYardTest::SetUp();
    test::useEnglish();
    // The event's state is static and outlives a test, so it is cleared before anything else uses
    // it.
    Event_::state() = {};
    UI2::_warning() = UI_WARNING::create();
    clock->setDeviceSeconds(kDuring);
    GLOBAL::StatSet("ashdeepUpgradeShown", 1, false);  // the one-time announcement is behind us
    // The recorder stands in for the map's camera and calls done at once, so whatever the event
    // chains to the camera's arrival runs inside the same tweener update. If done were not called,
    // the rise would stay stuck behind the move.
    MAP::state().focusTo = [this](double x, double y, double, double, double, bool, std::function<void()> done) {
      camera.push_back({x, y});
      if (done) done();
    };
    openYard(5);
  }
  void TearDown() override {
    // The warning is not one of the queue's windows, so it has to be taken down by its own call.
    ASHDEEP_EMERGENCE_POPUPS::HideWarning();
    closeWindows();
    RaidYardTest::TearDown();
  }

  // A fresh yard as a load leaves it: ten buildings and the town hall, no portal, no window.
  void openYard(int townHall) {
    closeWindows();
    ASHDEEP_EMERGENCE_POPUPS::HideWarning();
    // The old buildings go before the new ones are placed. Pointers into the earlier yard must not
    // be used after this; hall is pointed at the new town hall below.
    InstanceManager::removeAll();
    buildYard();
    hall = &place(Json{{"id", 20}, {"t", 14}, {"X", 0}, {"Y", 0}, {"l", townHall}});
    GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(hall));
  }
  // Must run before the load it is meant for: the event takes its stage from these stats at load
  // and keeps that value afterwards.
  static void stage(int level, double lastTime) {
    GLOBAL::StatSet("lastLevel", level, false);
    GLOBAL::StatSet("lastTime", lastTime, false);
  }
  // Real seconds for the delayed steps.
  void wait(double seconds) {
    // Time moves in steps of 100 ms with a tweener update after each, so a delayed call fires on a
    // tenth of a second. A finer fraction is cut off: wait(3.05) makes 30 steps, exactly 3
    // seconds.
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
      clock->advance(100);
      GLOBAL::tweener().update();
    }
  }
  // Looked up anew on each call, since openYard replaces the buildings. It is null while the yard
  // has no portal, which portalLevel reports as -1.
  static ASHDEEPPORTAL* portal() { return dynamic_cast<ASHDEEPPORTAL*>(ASHDEEPPORTAL::building()); }
  static int portalLevel() { return portal() ? static_cast<int>(portal()->_lvl.Get()) : -1; }
  // A load on the device date: the event's set-up, then its delayed steps.
  bool load(double device) {
    // The date is set first because Initialize reads it. The four seconds cover the three before
    // the camera moves, so a rise without a dialogue is done on return, while its raid, three
    // seconds after the rise, is not yet due.
    clock->setDeviceSeconds(device);
    const bool set = Event_::Initialize();
    wait(4);
    return set;
  }

  struct Move {
    double x, y;
  };
  // One entry for each camera move, so its size tells how many rises got as far as the camera.
  std::vector<Move> camera;
  BFOUNDATION* hall = nullptr;
};

TEST_F(EmergenceEventTest, ALoadRisesOnlyOnceTwelveHoursOfTheDeviceClockHavePassed) {
  const struct {
    const char* what;
    double lastTimeBefore;  // seconds before the load's device date
    bool rises;
  } cases[] = {
      {"one second short of twelve hours", kHalfDay - 1, false},
      {"exactly twelve hours", kHalfDay, true},
      {"clock set back before the last rise", -3600, false},
      {"clock set forward a month", 30 * 86400.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openYard(5);
    camera.clear();
    // The stored time is counted back from the load: 43199 seconds is too short, 43200 is enough.
    // A negative value puts the last rise in the future, and -3600 seconds elapsed is no reason to
    // rise. A whole month still lifts the portal by one stage only, from 2 to 3.
    stage(2, kDuring - c.lastTimeBefore);
    // Initialize answers whether the event shows, not whether a rise is due, so it is true in the
    // rows that stay at stage 2 as well.
    EXPECT_TRUE(load(kDuring));
    EXPECT_EQ(portalLevel(), c.rises ? 3 : 2);
    EXPECT_EQ(camera.size(), c.rises ? 1u : 0u);
    EXPECT_EQ(GLOBAL::StatGet("lastLevel"), c.rises ? 3 : 2);
    closeWindows();
    ASHDEEP_EMERGENCE_POPUPS::HideWarning();
    // openYard clears windows and buildings but not the event's round, so a row that rose must end
    // it before the next one loads.
    Event_::EndRound();
  }
}

TEST_F(EmergenceEventTest, TwoLoadsTwelveHoursApartRiseOnceEachAgainstTheStoredTime) {
  stage(1, kDuring - 5 * 86400);
  const double first = kDuring + 0.75;
  load(first);
  EXPECT_EQ(portalLevel(), 2);
  // The portal rises three seconds into the load, yet the stored time is the load's own date cut
  // to a whole second: 1298980800.75 becomes 1298980800.
  EXPECT_EQ(Event_::LastTime(), static_cast<std::int64_t>(std::floor(first)));
  EXPECT_EQ(Event_::Lvl(), 1) << "the stage read at load stays";
  closeWindows();

  openYard(5);
  // Measured from the stored second this is 43199.75 seconds, a quarter of a second short. The
  // load below comes at exactly 43200 and rises.
  load(first + kHalfDay - 1);
  EXPECT_EQ(portalLevel(), 2) << "twelve hours after the first rise's stored second, less one";
  openYard(5);
  camera.clear();
  clock->setDeviceSeconds(std::floor(first) + kHalfDay);
  // Initialize is called directly rather than through load, so the gates can be read before the
  // three-second delay lets the portal rise and changes the stored stage and time.
  ASSERT_TRUE(Event_::Initialize());
  EXPECT_TRUE(Event_::ShouldUpgradePortal(2)) << Event_::LastTime() << " " << Event_::state().currentDate;
  EXPECT_TRUE(Event_::IsYardReadyForRaid());
  wait(4);
  EXPECT_EQ(camera.size(), 1u);
  EXPECT_EQ(portalLevel(), 3);
  EXPECT_EQ(GLOBAL::StatGet("lastLevel"), 3);
}

TEST_F(EmergenceEventTest, TheEventsGatesAndItsEndDate) {
  // One second past the end puts the rows that use it in the phase after the event, where a portal
  // needs a town hall of 5 or a stage already begun. Town hall 4 with stage 0 fails both; with
  // stage 2 it passes.
  const double after = Event_::EndInstant() + 1;
  const struct {
    const char* what;
    double device;
    int townHall, lastLevel;
    bool appportal;
    bool shows;
  } cases[] = {
      {"during the event any town hall", kDuring, 2, 0, false, true},
      {"after the end a town hall below 5 not begun", after, 4, 0, false, false},
      {"after the end a begun portal goes on", after, 4, 2, false, true},
      {"after the end a town hall of 5", after, 5, 0, false, true},
      {"the app portal stops it all", kDuring, 5, 2, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openYard(c.townHall);
    GLOBAL::_flags() = c.appportal ? Json{{"appportal", 1}} : Json::object();
    stage(c.lastLevel, c.device);  // risen just now: nothing is scheduled
    EXPECT_EQ(load(c.device), c.shows);
    EXPECT_EQ(portal() != nullptr, c.shows);
    EXPECT_EQ(Event_::ShouldRunEvent(), c.shows);
    closeWindows();
  }
  // The last row leaves the app portal's flag set. The flags are global, so they are emptied here.
  GLOBAL::_flags() = Json::object();
}

TEST_F(EmergenceEventTest, NothingRunsBeforeTheFirstLoadAndTheLastDayIsLocalInEveryZone) {
  stage(2, kDuring);
  // SetUp cleared the state and no load has followed, so even a stored stage of 2 does not make
  // the event run.
  EXPECT_FALSE(Event_::ShouldRunEvent()) << "no phase before the first build-mode load";
  EXPECT_FALSE(Event_::ShouldShowPortal());

  using Change = RuleTimeZone::Change;
  // Two zones with a seasonal change, running in opposite halves of the year, and two with a fixed
  // offset, one on each side of UTC.
  const std::vector<std::shared_ptr<const TimeZone>> zones = {
      std::make_shared<RuleTimeZone>(3600, 3600, Change{3, 5, 0, 7200}, Change{10, 5, 0, 10800}),
      std::make_shared<RuleTimeZone>(36000, 3600, Change{10, 1, 0, 7200}, Change{4, 1, 0, 10800}),
      std::make_shared<RuleTimeZone>(-8 * 3600), std::make_shared<RuleTimeZone>(13 * 3600)};
  for (const auto& zone : zones) {
    clock->setTimeZone(zone);
    // Half a second before local midnight at the end of 13 January 2012. At 13 hours east that is
    // 10:59:59.5 UTC on the 13th, at 8 hours west 07:59:59.5 UTC on the 14th, so an end date fixed
    // in UTC would fail here. One second more crosses into the 14th locally.
    const double justBefore = calendar::fromLocal(*zone, {2012, 1, 13, 23, 59, 59.5, 5});
    openYard(2);
    load(justBefore);
    EXPECT_FALSE(Event_::IsPostEvent()) << zone->offsetAt(justBefore);
    EXPECT_TRUE(Event_::ShouldRunEvent()) << "a town hall of 2 still during the event";
    openYard(2);
    load(justBefore + 1);
    EXPECT_TRUE(Event_::IsPostEvent()) << zone->offsetAt(justBefore);
    closeWindows();
  }
}

TEST_F(EmergenceEventTest, AYardAtATenthOfItsHealthRisesFromZeroWithoutAQuakeAndLaterStagesWait) {
  // A tenth at most once the portal (one point, at full health) is counted in.
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) b->setHealth(b->maxHealth() * 0.09);
  EXPECT_FALSE(Event_::IsYardReadyForRaid());
  stage(0, 0);
  load(kDuring);
  ASSERT_EQ(camera.size(), 1u);
  ASSERT_EQ(test::popupsOfArt("popup_dialogue"), 1);
  POPUPS::Next();  // the introduction leaves: the portal rises
  // Longer than the three seconds between a rise and its raid, so the checks below show that no
  // raid comes, not merely that it is still pending.
  wait(4);
  EXPECT_EQ(portalLevel(), 1);
  EXPECT_TRUE(portal()->_mc->visible());
  EXPECT_EQ(BASE::_shakeCountdown(), 0) << "no earthquake";
  EXPECT_FALSE(ASHDEEP_EMERGENCE_POPUPS::state().warning) << "no raid";
  EXPECT_FALSE(Event_::isAttackActive());

  openYard(5);
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) b->setHealth(b->maxHealth() * 0.09);
  camera.clear();
  // A full day has passed, so the clock would allow the rise; the yard's health alone holds it
  // back. The stored stage stays at 2.
  stage(2, kDuring - 2 * kHalfDay);
  load(kDuring);
  EXPECT_EQ(portalLevel(), 2);
  EXPECT_TRUE(camera.empty());
  EXPECT_EQ(GLOBAL::StatGet("lastLevel"), 2);
}

// The camera's move to the portal hides the bars; a rise that brings no raid shows them again.
TEST_F(EmergenceEventTest, ARiseThatBringsNoRaidGivesTheBarsBack) {
  // Brings every building to 9 percent, low enough that the yard does not count as ready for a
  // raid.
  const auto damage = [] {
    for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) b->setHealth(b->maxHealth() * 0.09);
  };
  struct Case {
    const char* what;
    int stage;
    bool damagedDuringTheWait;
  };
  for (const Case& c : {Case{"the first rise on a damaged yard", 0, false},
                        Case{"a later stage whose yard falls during the wait", 2, true}}) {
    openYard(5);
    camera.clear();
    // Both bars are shown first, so that finding the top one hidden during the dialogue can only
    // come from the event.
    UI2::Show("top");
    UI2::Show("bottom");
    if (!c.damagedDuringTheWait) damage();
    stage(c.stage, c.stage == 0 ? 0 : kDuring - 2 * kHalfDay);
    clock->setDeviceSeconds(kDuring);
    ASSERT_TRUE(Event_::Initialize()) << c.what;
    // A later stage damaged before Initialize would not be scheduled at all. Damaged after it, the
    // rise goes ahead from 2 to 3 and only the raid is dropped.
    if (c.damagedDuringTheWait) damage();
    wait(4);
    ASSERT_EQ(camera.size(), 1u) << c.what;
    if (c.stage == 0) {
      EXPECT_FALSE(UI2::state()._showTop) << c.what << ": hidden while the leader speaks";
      const auto dialogue = std::dynamic_pointer_cast<DisplayObjectContainer>(POPUPS::currentWindow());
      ASSERT_TRUE(dialogue) << c.what;
      const auto next = dialogue->getChildByName("bAction");
      ASSERT_TRUE(next) << c.what;
      // The button's bounds are taken in stage coordinates and its centre is clicked through the
      // stage, so the dialogue is answered by the player's own route instead of POPUPS::Next.
      const Rect r = next->getBounds(GLOBAL::stage().get());
      GLOBAL::stage()->injectMouseMove(r.x + r.width / 2, r.y + r.height / 2);
      GLOBAL::stage()->injectClick(r.x + r.width / 2, r.y + r.height / 2);
      wait(4);
    }
    EXPECT_EQ(portalLevel(), c.stage + 1) << c.what;
    EXPECT_FALSE(ASHDEEP_EMERGENCE_POPUPS::state().warning) << c.what << ": no raid";
    EXPECT_TRUE(UI2::state()._showTop) << c.what << ": the top bar is back";
    EXPECT_TRUE(UI2::state()._showBottom) << c.what << ": the bottom menu is back";
  }
}

TEST_F(EmergenceEventTest, TheFirstVisitIntroducesThePortalThenRaisesStoresShakesAndWarns) {
  stage(0, 0);
  EXPECT_TRUE(Event_::Initialize());
  ASSERT_TRUE(portal());
  EXPECT_EQ(portalLevel(), 1) << "a stage-0 portal is built at level 1";
  // Level 1 alone does not mean the portal has risen, since a stage-0 portal is built at that
  // level. Its visibility and the stored lastLevel tell the two apart.
  EXPECT_FALSE(portal()->_mc->visible());
  EXPECT_TRUE(Event_::isGoingToAttack());
  wait(2.9);
  EXPECT_TRUE(camera.empty()) << "three real seconds first";
  wait(0.2);
  ASSERT_EQ(camera.size(), 1u);
  EXPECT_DOUBLE_EQ(camera[0].x, portal()->x);
  EXPECT_DOUBLE_EQ(camera[0].y, portal()->y);
  const auto dialogue = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(dialogue);
  EXPECT_EQ(dialogue->child<TextField>("tBody")->text(), KEYS::Get("ai_zoviza_intro"));
  EXPECT_EQ(portalLevel(), 1);
  EXPECT_EQ(GLOBAL::StatGet("lastLevel"), 0) << "nothing rises while the leader speaks";

  // Closing the introduction runs the rise within this call: visibility, stats, shake and
  // earthquake text are checked with no wait between.
  POPUPS::Next();
  EXPECT_TRUE(portal()->_mc->visible());
  EXPECT_EQ(GLOBAL::StatGet("lastLevel"), 1);
  EXPECT_EQ(Event_::LastTime(), static_cast<std::int64_t>(kDuring));
  EXPECT_EQ(BASE::_shakeCountdown(), 100);
  ASSERT_TRUE(UI2::_warning());
  EXPECT_EQ(UI2::_warning()->tText()->text(), KEYS::Get("emerge_earthquake"));
  EXPECT_FALSE(Event_::isAttackActive());
  wait(3.1);
  EXPECT_TRUE(Event_::isAttackActive());
  // Sizing the raid noticed the yard's new level: that window comes first and the warning,
  // which never stands under another window's dim background, follows it.
  const auto levelUp = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(levelUp);
  EXPECT_EQ(levelUp->artName(), "popup_levelup");
  EXPECT_FALSE(ASHDEEP_EMERGENCE_POPUPS::state().warning);
  POPUPS::Next();
  wait(1.1);
  EXPECT_TRUE(ASHDEEP_EMERGENCE_POPUPS::state().warning);
}

TEST_F(EmergenceEventTest, TheCameraWaitsForTheStoreTestingOnceARealSecond) {
  // Exactly twelve hours, so the rise is due and only the open store can hold the camera back.
  stage(3, kDuring - kHalfDay);
  STORE::_open() = true;
  clock->setDeviceSeconds(kDuring);
  ASSERT_TRUE(Event_::Initialize());
  wait(3.05);
  EXPECT_TRUE(camera.empty());
  for (int second = 0; second < 3; ++second) {
    wait(1);
    EXPECT_TRUE(camera.empty()) << second;
  }
  // The tests fall at 3, 4, 5 and 6 seconds, and the store closes just after the last of them. At
  // 6.5 seconds nothing has looked again; the test at 7 finds it closed, and the wait ends at 7.1.
  STORE::_open() = false;
  wait(0.5);
  EXPECT_TRUE(camera.empty()) << "the next test comes a whole second after the last";
  wait(0.6);
  EXPECT_EQ(camera.size(), 1u);
  EXPECT_EQ(portalLevel(), 4);
}

TEST_F(EmergenceEventTest, TheRealmYardAfterTheDescentShowsTheRisenPortalAndNothingElse) {
  useYardType(EnumYardType::ASHDEEP_YARD);
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  GLOBAL::setMode("ibuild");
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  GLOBAL::StatSet("ashdeepUpgradeShown", 0, false);
  openYard(6);
  // With a last time of 0 a rise would be long due, yet the load returns false and the portal
  // stands at 5, whatever the stored stage of 2 says.
  stage(2, 0);
  EXPECT_FALSE(load(kDuring));
  EXPECT_EQ(portalLevel(), 5);
  EXPECT_EQ(GLOBAL::StatGet("ashdeepUpgradeShown"), 0) << "no announcement";
  EXPECT_EQ(test::popupWindows().size(), 0u);
  EXPECT_TRUE(camera.empty());
  MAPROOM_DESCENT::SetDescentLevel(1, false);
}

TEST_F(EmergenceEventTest, TheUpgradeAnnouncementShowsOnceForATownHallOfFive) {
  GLOBAL::StatSet("ashdeepUpgradeShown", 0, false);
  // The last rise is set to the load's own date, so no rise is due and no dialogue mixes with the
  // announcement.
  stage(3, kDuring);
  load(kDuring);
  EXPECT_EQ(test::popupsOfArt("popup_ashdeepemerge_upgrade"), 1);
  EXPECT_EQ(GLOBAL::StatGet("ashdeepUpgradeShown"), 1);
  closeWindows();
  openYard(5);
  load(kDuring);
  EXPECT_EQ(test::popupsOfArt("popup_ashdeepemerge_upgrade"), 0);
}

// The announcement tells of a gate still coming up: a player whose gate has risen, or who has
// passed the descent, is not told it, and is not told it later either.
TEST_F(EmergenceEventTest, TheUpgradeAnnouncementSkipsAPlayerPastTheRisingGate) {
  struct Case {
    const char* name;
    int lastLevel, descentLevel;
  };
  // Each row has one reason to stay silent. The first has the gate at stage 5 with the descent not
  // passed; the second has stage 3, which would be told of the gate, but a descent level of 14.
  for (const Case& c : {Case{"the gate has risen", 5, 1}, Case{"the descent is passed", 3, 14}}) {
    SCOPED_TRACE(c.name);
    openYard(6);
    MAPROOM_DESCENT::SetDescentLevel(c.descentLevel, false);
    GLOBAL::StatSet("ashdeepUpgradeShown", 0, false);
    stage(c.lastLevel, kDuring);
    load(kDuring);
    EXPECT_EQ(test::popupsOfArt("popup_ashdeepemerge_upgrade"), 0);
    EXPECT_EQ(GLOBAL::StatGet("ashdeepUpgradeShown"), 1) << "marked as told";
    closeWindows();
    MAPROOM_DESCENT::SetDescentLevel(1, false);
  }
}

}  // namespace
}  // namespace qf
