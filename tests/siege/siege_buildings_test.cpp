// The siege lab and factory: the jobs' record keys old and new, the countdown on the yard's
// clock and in the catch-up, start, cancel, finish and instant completion with their charges,
// refunds, purchase and statistics, the built-weapon popup, the guards of upgrading and
// recycling, the window's front doors and the context buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "shell/MESSAGE.hpp"
#include "siege/SiegeWeapons.hpp"
#include "store/STORE.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "yard/open_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// A lab that notes the step lengths it is ticked with and the game second a job ends at.
class StepNotingLab : public SiegeLab {
 public:
  std::vector<int> steps;
  std::int64_t completedAt = -1;
  // Notes the length before passing it on, so steps.front() is the first step the lab was given
  // even when that same step ends the job.
  void Tick(int seconds) override {
    steps.push_back(seconds);
    SiegeLab::Tick(seconds);
  }
  // Reads the clock before the base class does its work, so completedAt is the game second at
  // which the completion was called. It stays -1 if no job ever ends.
  void CompleteUpgradingWeapon(const std::string& id, bool showPopup) override {
    completedAt = GLOBAL::Timestamp();
    SiegeLab::CompleteUpgradingWeapon(id, showPopup);
  }
};

// Places labs and factories in an open yard with known stocks, and reads back what they did
// through the saved record, the page bridge's recorded calls and the message boxes on the top
// layer.
class SiegeBuildingTest : public test::OpenYardTest {
 protected:
  void SetUp() override {
    OpenYardTest::SetUp();
    GLOBAL::_catchup() = false;  // the yard's saves stay put (loading), purchases wait in them
    // The bridge is handed over as a shared pointer while the test keeps only a raw one, so page
    // is valid just as long as GLOBAL holds this bridge.
    auto bridge = std::make_shared<RecordingPageBridge>();
    page = bridge.get();
    GLOBAL::setPageBridge(bridge);
    GLOBAL::_flags() = Json{{"gamestatsb", 1}};
    test::useEnglish();
    // Each of the four resources starts at 5000000, which lets the tests write a stock as 5000000
    // minus a cost. The cap is far above that, so a refund is clipped only where a test lowers the
    // cap itself.
    for (int n = 1; n <= 4; ++n) {
      BASE::_iresources().cap(n) = 1e12;
      BASE::_iresources().amount(n).Set(5000000);
    }
  }

  static SiegeWeapon& weapon(const std::string& id) { return *SiegeWeapons::getWeapon(id); }
  static std::int64_t ash(int n) { return BASE::_iresources().get(n); }
  // Keys in extra overwrite the defaults, so a test can add jobs or set hp to 0. The id is fixed
  // at 7, which is why tests that place several labs recycle each one before the next.
  static SiegeLab& lab(const Json& extra = Json::object(), int level = 1) {
    Json record{{"id", 7}, {"t", SiegeLab::ID}, {"X", 300}, {"Y", 300}, {"l", level}};
    for (const auto& [k, v] : extra.items()) record[k] = v;
    return dynamic_cast<SiegeLab&>(place(record));
  }
  // Id 8 and another spot keep the factory apart from the lab, so both can stand in one yard.
  static SiegeFactory& factory(const Json& extra = Json::object()) {
    Json record{{"id", 8}, {"t", SiegeFactory::ID}, {"X", 450}, {"Y", 300}};
    for (const auto& [k, v] : extra.items()) record[k] = v;
    return dynamic_cast<SiegeFactory&>(place(record));
  }
  static Json jobsSaved(SiegeBuilding& b) { return b.Export()->at("unlockingWeapons2"); }

  // The siege statistics sent to the page: "what id+level event [price]".
  std::vector<std::string> siegeStats() const {
    // Keeps only recordEvent calls whose st1 is siege-weapon. In such a call, call[1] holds the
    // arguments: the event word first, then the properties, where st2 is the action and st3 the
    // weapon id with its level.
    std::vector<std::string> out;
    for (const Json& call : page->callsTo("callFunc")) {
      if (!call.is_array() || call.size() < 2 || call[0] != "kq.recordEvent") continue;
      const Json& event = call[1][1];
      if (event.value("st1", "") != "siege-weapon") continue;
      std::string line = event.value("st2", "") + " " + event.value("st3", "") + " " + call[1][0].get<std::string>();
      // The price is added only when the event carries one: a paid completion ends in "instant"
      // and a number, a free one in "instant" alone.
      if (event.contains("value")) line += " " + std::to_string(event["value"].get<std::int64_t>());
      out.push_back(line);
    }
    return out;
  }
  // Lists the texts in the layer's child order. Boxes from earlier steps are still included, so
  // callers either look at back() or skip the number they counted before.
  static std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(c)) out.push_back(box->child<TextField>("tMessage")->text());
    return out;
  }
  // A recorded purchase may still be waiting or may already belong to the save in flight, so both
  // places are looked at, the waiting one first. Empty means that neither holds one.
  static std::optional<PendingPurchase> purchase() {
    if (BASE::_pendingPurchase()) return BASE::_pendingPurchase();
    return BASE::state().saveInFlight.purchase;
  }

  RecordingPageBridge* page = nullptr;
};

TEST_F(SiegeBuildingTest, TheRecordGivesTheJobsOfEitherFormAndAlwaysSavesTheNewOne) {
  // The older form stores end times, so the clock must be set before the record is read: 50600 -
  // 50000 leaves 600 s, and 50010 leaves 10.
  GLOBAL::t() = 50000;
  struct Case {
    const char* what;
    Json record;
    Json jobs;
  };
  const Case cases[] = {
      {"the older form: end times on the clock", Json{{"unlockingWeapons", {{"decoy", 50600}}}}, Json{{"decoy", 600}}},
      {"an empty older list gives way to the new key",
       Json{{"unlockingWeapons", Json::array()}, {"unlockingWeapons2", {{"jars", 30}}}}, Json{{"jars", 30}}},
      {"the older form wins over the new key",
       Json{{"unlockingWeapons", {{"vacuum", 50010}}}, {"unlockingWeapons2", {{"jars", 30}}}}, Json{{"vacuum", 10}}},
      {"neither key: no job", Json::object(), Json::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SiegeLab& b = lab(c.record);
    EXPECT_EQ(jobsSaved(b), c.jobs);
    // The old key must not be written back: it wins over the new one on loading, so a leftover
    // would override the current jobs.
    EXPECT_FALSE(b.Export()->contains("unlockingWeapons"));
    b.RecycleC();
  }
  SiegeFactory& f = factory(Json{{"unlockingWeapons2", {{"jars", 30}}}});
  EXPECT_EQ(f.upgradingWeapon(), "jars");
  EXPECT_EQ(f.UpgradeTimeLeft("jars"), 30);
  // -1 stands for no job, which keeps it distinct from 0, a job that has run out but is not
  // completed yet.
  EXPECT_EQ(f.UpgradeTimeLeft("decoy"), -1);
  EXPECT_FALSE(f.IsUpgrading("decoy"));
}

TEST_F(SiegeBuildingTest, AJobAtZeroAtLoadCompletesOnTheFirstTickAndNotWhileDestroyed) {
  SiegeLab& done = lab(Json{{"unlockingWeapons2", {{"decoy", 0}}}});
  // The limit is the time left on the job. A job at 0 therefore gives 0, and the job stays in the
  // list until a tick completes it.
  EXPECT_EQ(done.tickLimit(), 0);
  done.Tick(1);
  EXPECT_EQ(weapon("decoy").level(), 1);
  EXPECT_EQ(jobsSaved(done), Json::object());
  done.RecycleC();

  SiegeLab& wrecked = lab(Json{{"unlockingWeapons2", {{"jars", 5}}}, {"hp", 0}});
  // 100 s is far more than the 5 left, so a working lab would have finished the job here.
  wrecked.Tick(100);
  EXPECT_EQ(wrecked.UpgradeTimeLeft("jars"), 5) << "a destroyed lab does not work";
  EXPECT_EQ(wrecked.tickLimit(), BFOUNDATION::TICK_LIMIT) << "nor bounds the catch-up's steps";
  EXPECT_EQ(weapon("jars").level(), 0);
}

TEST_F(SiegeBuildingTest, TheCatchupStepsNoFurtherThanTheJobAndEndsItAtExactlyZero) {
  // Assembled by hand because the test needs its own subclass in the yard. The type is set before
  // SetProps, and adopt takes over the pointer, so from there on the lab is reached through the
  // reference b.
  auto made = std::make_unique<StepNotingLab>();
  made->_type = SiegeLab::ID;
  made->SetProps();
  auto& b = static_cast<StepNotingLab&>(BASE::adopt(std::move(made)));
  InstanceManager::addInstance(b);
  b.Setup(Json{{"id", 7}, {"t", SiegeLab::ID}, {"X", 300}, {"Y", 300}, {"unlockingWeapons2", {{"decoy", 10}}}});
  EXPECT_EQ(b.tickLimit(), 10);
  // 5000 s offline against a job of 10 s: an unbounded step could run far past the job's end.
  offline(50000, 55000);
  GLOBAL::_catchup() = true;
  BASE::_loading() = true;
  BASE::Process();
  EXPECT_GT(framesUntilOpen(), 0);
  ASSERT_FALSE(b.steps.empty());
  // The first step is cut to the job's 10 s, so the job reaches exactly 0 instead of being
  // overshot.
  EXPECT_EQ(b.steps.front(), 10);
  EXPECT_EQ(b.completedAt, 50000) << "ticked from the second the step starts at";
  EXPECT_EQ(weapon("decoy").level(), 1);
  EXPECT_FALSE(b.upgradingWeapon());
}

TEST_F(SiegeBuildingTest, AnUnlockChargesWholeAmountsCountsDownAndReportsNinetyThenNinetyOne) {
  SiegeLab& b = lab();
  const auto saves = BASE::_saveCounterA();
  b.StartUpgradingWeapon("decoy");
  EXPECT_EQ(BASE::_saveCounterA(), saves + 1) << "the start saves";
  EXPECT_EQ(b.UpgradeTimeLeft("decoy"), 14400);
  EXPECT_EQ(b.UpgradeTimeTotal("decoy"), 14400);
  // The first three resources pay for the unlock; the fourth is checked as well, to show that it
  // is left alone.
  EXPECT_EQ(ash(1), 5000000 - 37599);
  EXPECT_EQ(ash(2), 5000000 - 43866);
  EXPECT_EQ(ash(3), 5000000 - 43866);
  EXPECT_EQ(ash(4), 5000000);
  EXPECT_EQ(b.getInstantUpgradeCost("decoy"), STORE::GetTimeCost(14400));
  EXPECT_EQ(b.getInstantUpgradeCost("jars"), weapon("jars").instantUpgradeCost()) << "no job: the whole job";
  // One second short of 14400 must change nothing; the next single second completes the unlock.
  b.Tick(14399);
  EXPECT_EQ(weapon("decoy").level(), 0);
  b.Tick(1);
  EXPECT_EQ(weapon("decoy").level(), 1);
  EXPECT_FALSE(b.IsUpgrading("decoy"));
  EXPECT_EQ(QUESTS::counter("siege_decoy_level"), 1);
  // Each line carries the level at the time of its event. The start is sent at level 0, hence
  // "unlock decoy0"; the finish is sent after the level has risen, hence "upgrade decoy1".
  EXPECT_EQ(siegeStats(), (std::vector<std::string>{"unlock decoy0 start", "upgrade decoy1 finish"}));
  EXPECT_EQ(test::popupsOfArt("popup_siegebrag"), 0) << "the lab shows no popup";
}

TEST_F(SiegeBuildingTest, InstantCompletionPaysTheRestOnlyAboveFiveMinutes) {
  BASE::_credits().Set(1000);
  struct Case {
    const char* what;
    int left;  // -1: no job, the whole upgrade at once
    std::int64_t price;
  };
  const std::int64_t whole = weapon("jars").instantUpgradeCost();
  // 300 s is the last remaining time that costs nothing and 301 s the first that is charged, for
  // all of its 301 seconds.
  const Case cases[] = {
      {"300 s left", 300, 0},
      {"301 s left", 301, STORE::GetTimeCost(301)},
      {"no job: the whole upgrade", -1, whole},
  };
  int level = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both places that purchase() reads are emptied, and the recorded calls too, so an earlier
    // case's purchase or statistic cannot be taken for this one's.
    BASE::_pendingPurchase().reset();
    BASE::state().saveInFlight.purchase.reset();
    page->clearCalls();
    SiegeLab& b = c.left >= 0 ? lab(Json{{"unlockingWeapons2", {{"jars", c.left}}}}) : lab();
    // The cases share one weapon and each raises it a level, so the last one starts at level 2.
    // Its price has to be read again here; the one in the table was taken at level 0.
    const std::int64_t expected = c.left >= 0 ? c.price : weapon("jars").instantUpgradeCost();
    EXPECT_EQ(b.getInstantUpgradeCost("jars"), expected);
    EXPECT_TRUE(b.HasEnoughRadudToUpgrade("jars"));
    b.InstantUpgrade("jars");
    EXPECT_EQ(weapon("jars").level(), ++level);
    EXPECT_FALSE(b.IsUpgrading("jars"));
    if (expected == 0) {
      EXPECT_FALSE(purchase()) << "a price of 0 records nothing";
    } else {
      ASSERT_TRUE(purchase());
      EXPECT_EQ(purchase()->itemCode, "IBSW");
      EXPECT_EQ(purchase()->quantity, expected);
      EXPECT_EQ(purchase()->source, "building");
    }
    const std::string finished = "upgrade jars" + std::to_string(level);
    ASSERT_FALSE(siegeStats().empty());
    EXPECT_EQ(siegeStats().back(), finished + " instant" + (expected ? " " + std::to_string(expected) : ""));
    b.RecycleC();
  }
  EXPECT_GT(whole, 0);
  // 4000 s is above the free 300, so finishing has a price that an empty balance cannot meet.
  BASE::_credits().Set(0);
  SiegeLab& poor = lab(Json{{"unlockingWeapons2", {{"decoy", 4000}}}});
  EXPECT_FALSE(poor.HasEnoughRadudToUpgrade("decoy"));
}

TEST_F(SiegeBuildingTest, ACancelledLevelFiveUpgradeRefundsLevelSixWholeAndCapped) {
  weapon("decoy").setLevel(5);
  SiegeLab& b = lab({}, 6);
  b.StartUpgradingWeapon("decoy");
  EXPECT_EQ(ash(1), 5000000 - 972778);
  // Lowered only after the start has charged its costs. The whole refund would bring the stock
  // back to 5000000, but it stops at 4999000 and the last 1000 is lost.
  BASE::_iresources().cap(2) = 5000000 - 1000;  // less room than the refund needs
  // Time already worked does not reduce the refund: after 100 s the first and third stocks still
  // return to their full 5000000.
  b.Tick(100);
  b.CancelUpgradingWeapon("decoy");
  EXPECT_FALSE(b.IsUpgrading("decoy"));
  EXPECT_EQ(ash(1), 5000000);
  EXPECT_EQ(ash(2), 5000000 - 1000) << "capped";
  EXPECT_EQ(ash(3), 5000000);
  EXPECT_EQ(weapon("decoy").level(), 5);
  EXPECT_EQ(siegeStats(), (std::vector<std::string>{"upgrade decoy5 start", "upgrade decoy5 cancel"}));
  // Nothing runs any more: only the animation is reset, no refund, save or statistic.
  page->clearCalls();
  b.CancelUpgradingWeapon("decoy");
  b.FinishUpgradingWeapon("decoy");
  EXPECT_EQ(ash(1), 5000000);
  EXPECT_TRUE(siegeStats().empty());
}

// A factory build charged at level 1 keeps that level for its refund while a lab job raises
// the weapon to 2; the reloaded factory has only the record, and refunds level 2's costs.
TEST_F(SiegeBuildingTest, ACancelledBuildRefundsWhatItsStartChargedUntilReloaded) {
  weapon("decoy").setLevel(1);
  SiegeLab& l = lab({}, 2);
  SiegeFactory& f = factory();
  f.StartUpgradingWeapon("decoy");
  EXPECT_EQ(ash(1), 5000000 - 14324);
  EXPECT_EQ(f.UpgradeTimeLeft("decoy"), 3000);
  // Raises the decoy to level 2 while the factory's level-1 build is still running, so the level
  // that was charged and the current level differ when the build is cancelled.
  l.StartUpgradingWeapon("decoy");
  l.InstantUpgrade("decoy");
  ASSERT_EQ(weapon("decoy").level(), 2);
  // Taken after the lab's own charge, so the difference that follows is the factory's refund
  // alone.
  const std::int64_t before = ash(1);
  f.CancelUpgradingWeapon("decoy");
  EXPECT_EQ(ash(1), before + 14324) << "the level-1 build that was charged";
  EXPECT_EQ(ash(2), 5000000 - 84198);  // the lab's level-2 upgrade stays paid

  f.StartUpgradingWeapon("decoy");
  const std::int64_t charged = ash(1);
  // Exported while the second build, charged at level 2, is running. The record holds the job but
  // not the level it was charged at.
  const Json record = *f.Export();
  f.RecycleC();
  // With the level now 3, the reloaded factory refunds 52767, the cost at level 3, although the
  // start was charged at level 2.
  weapon("decoy").setLevel(3);
  SiegeFactory& reloaded = factory(record);
  reloaded.CancelUpgradingWeapon("decoy");
  EXPECT_EQ(ash(1), charged + 52767) << "after a reload: the current level's build";
}

TEST_F(SiegeBuildingTest, ABuildPutsOneWeaponInStockShowsTheBragAndReportsNinetyTwo) {
  weapon("decoy").setLevel(4);
  SiegeFactory& f = factory();
  f.StartUpgradingWeapon("decoy");
  // A tick of exactly the time left finishes the build in one step.
  f.Tick(f.tickLimit());
  EXPECT_EQ(weapon("decoy").quantity(), 1);
  EXPECT_EQ(QUESTS::counter("siege_decoy_built"), 1);
  // Both lines say decoy4, since a build adds to the stock and leaves the level as it is.
  EXPECT_EQ(siegeStats(), (std::vector<std::string>{"build decoy4 start", "build decoy4 finish"}));
  ASSERT_EQ(test::popupsOfArt("popup_siegebrag"), 1);
  std::shared_ptr<clips::LibraryClip> brag;
  for (const DisplayObjectPtr& w : test::popupWindows())
    if (auto c = std::dynamic_pointer_cast<clips::LibraryClip>(w); c && c->artName() == "popup_siegebrag") brag = c;
  EXPECT_EQ(brag->child<TextField>("tText")->text(), "Your Decoy (level 4) is built! Take the Decoy into your next attack.");
  EXPECT_FALSE(brag->child<Button>("bSpeedup")->visible());
  auto action = brag->child<Button>("bAction");
  EXPECT_TRUE(action->Highlight());
  // The build's statistics also went out through callFunc. Without clearing them, the first call
  // read below would be a statistic and not the feed.
  page->clearCalls();
  Event click(events::kClick);
  action->dispatchEvent(click);
  const std::vector<Json> feeds = page->callsTo("callFunc");
  ASSERT_FALSE(feeds.empty());
  EXPECT_EQ(feeds.front(), Json::array({"sendFeed", Json::array({"siege-weapon-build", "I built a Decoy!",
                                                                   "My monsters will never see through it. Watch your yards!",
                                                                   "siegebuild_decoy.png", 0})}));
  EXPECT_EQ(test::popupsOfArt("popup_siegebrag"), 0) << "the queue moved on";

  // Set, never added: a second completion (impossible through the window) still holds one.
  f.CompleteUpgradingWeapon("decoy", false);
  EXPECT_EQ(weapon("decoy").quantity(), 1);
  EXPECT_EQ(test::popupsOfArt("popup_siegebrag"), 0) << "no popup when not asked";
}

TEST_F(SiegeBuildingTest, UpgradeAndRecycleAreRefusedWhileAJobRunsOrAWeaponWaits) {
  struct Case {
    const char* what;
    bool isLab;
    int level;      // of the decoy
    bool job;       // a decoy job runs
    int quantity;   // decoys in stock
    const char* upgradeMessage;  // null: allowed
    const char* recycleMessage;
  };
  const Case cases[] = {
      {"lab unlocking", true, 0, true, 0, "You cannot upgrade the Siege Works while it is unlocking a weapon.",
       "You cannot recycle the Siege Works while it is unlocking a weapon."},
      {"lab upgrading", true, 3, true, 0, "You cannot upgrade the Siege Works while it is upgrading a weapon.",
       "You cannot recycle the Siege Works while it is upgrading a weapon."},
      {"lab idle, a weapon in stock", true, 3, false, 1, nullptr, nullptr},
      {"factory building", false, 3, true, 0, "You cannot upgrade the Siege Factory while it is building a weapon.",
       "You cannot recycle the Siege Factory while it is building a weapon."},
      {"factory holding a weapon", false, 3, false, 1, "You cannot upgrade the Siege Factory while a built weapon waits in it. Use it in an attack first.",
       "You cannot recycle the Siege Factory while a built weapon waits in it. Use it in an attack first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the stock anew for each case, so a weapon waiting from one case does not block the
    // next.
    SiegeWeapons::importWeapons(Json{{"decoy", {{"level", c.level}, {"quantity", c.quantity}}}});
    weapon("decoy").setLevel(c.level);
    const Json jobs = c.job ? Json{{"decoy", 500}} : Json::object();
    // The casts give both branches the common base type; a conditional expression cannot choose
    // between references to two sibling classes.
    SiegeBuilding& b = c.isLab ? static_cast<SiegeBuilding&>(lab(Json{{"unlockingWeapons2", jobs}}))
                               : static_cast<SiegeBuilding&>(factory(Json{{"unlockingWeapons2", jobs}}));
    // Messages of earlier cases are still on the layer, so only those after this count belong to
    // the case.
    const std::size_t shown = messages().size();
    b.Upgrade();
    b.Recycle();
    const std::vector<std::string> all = messages();
    const std::vector<std::string> now(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end());
    // A refusal gives exactly two messages, in the order of the calls: upgrade first, then
    // recycle.
    if (c.upgradeMessage) {
      EXPECT_EQ(now, (std::vector<std::string>{c.upgradeMessage, c.recycleMessage}));
    } else {
      for (const std::string& m : now)
        EXPECT_TRUE(m.find("cantupgrade") == std::string::npos && m.find("cantrecycle") == std::string::npos) << m;
    }
    // Recycle() by itself has not removed the building in any case, allowed or refused; the
    // RecycleC() below does that and clears the spot for the next case.
    EXPECT_FALSE(b._recycled);
    b.RecycleC();
  }
}

TEST_F(SiegeBuildingTest, TheHandlesTheWindowAndTheContextButtonsFollowTheBuildings) {
  EXPECT_EQ(SiegeBuilding::lab(), nullptr);
  SiegeLab& l = lab();
  SiegeFactory& f = factory();
  EXPECT_EQ(SiegeBuilding::lab(), &l);
  EXPECT_EQ(SiegeBuilding::factory(), &f);

  auto buttons = BUILDINGINFO::contextButtons(l);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].label, "btn_siegelab");
  buttons[0].action();
  EXPECT_TRUE(SiegeBuilding::isOpen());
  EXPECT_EQ(SiegeBuilding::windowState().tab, "lab");
  EXPECT_EQ(SiegeBuilding::windowState().window->parent(), GLOBAL::_layerWindows().get());
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 2) << "the blocker and the window";
  // Asking for the factory while the window is open leaves the lab's tab showing, so the window
  // must be hidden before the other tab can be opened this way.
  SiegeFactory::Show();  // one window for both
  EXPECT_EQ(SiegeBuilding::windowState().tab, "lab");
  SiegeBuilding::Hide();
  EXPECT_FALSE(SiegeBuilding::isOpen());
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 0);

  buttons = BUILDINGINFO::contextButtons(f);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].label, "btn_siegefactory");
  // The limit is half of full health: one point below it is refused with a message, while exactly
  // half, set further down, still opens the window.
  f.health = f.maxHealth() * 0.5 - 1;
  buttons[0].action();
  EXPECT_FALSE(SiegeBuilding::isOpen());
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), "The Siege Factory is too badly damaged to work. Repair it first.");
  f.health = f.maxHealth() * 0.5;
  SiegeFactory::Show();
  EXPECT_EQ(SiegeBuilding::windowState().tab, "factory");
  SiegeBuilding::Hide();

  // Puts the lab back under construction, where it offers no button. Constructed() then ends that
  // state, and the handle still points to the same lab.
  l._countdownBuild.Set(600);
  l._constructed = false;
  EXPECT_TRUE(BUILDINGINFO::contextButtons(l).empty()) << "not built yet";
  l.Constructed();
  EXPECT_EQ(SiegeBuilding::lab(), &l);

  l.RecycleC();
  EXPECT_EQ(SiegeBuilding::lab(), nullptr);
  // With no lab in the yard the front door does not open; it answers with the same message as for
  // a badly damaged one.
  SiegeLab::Show();
  EXPECT_EQ(messages().back(), "The Siege Works is too badly damaged to work. Repair it first.") << "no lab";
  f.RecycleC();
  EXPECT_EQ(SiegeBuilding::factory(), nullptr);
}

}  // namespace
}  // namespace qf
