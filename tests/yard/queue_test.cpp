// The worker queue: slots per yard and mode, the reasons a job cannot start, the choice of
// worker, the order of slots, the job closest to its end and the panel lines.
#include "yard/QUEUE.hpp"

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "shell/debug/Console.hpp"
#include "support/english.hpp"
#include "ui/UI_WORKERS.hpp"
#include "worker_fixture.hpp"

namespace qf {
namespace {

using test::WorkerTest;
using Json = value::Json;

// The fixture adds nothing to WorkerTest; the separate name only gives these tests a suite of
// their own.
class QueueTest : public WorkerTest {};

// `workers` is what _workerCount reports and `slots` is how many entries the stack gets. The two
// differ during a wild-monster attack or view: with two bought, the view still counts 3 workers
// but makes 0 slots.
struct SpawnCase {
  const char* name;
  std::uint32_t yard;
  const char* mode;
  // Without a value the store data stays an empty object, which is not the same as a record that
  // says 0.
  std::optional<int> bought;
  int workers;
  std::size_t slots;
};

TEST_F(QueueTest, SlotsFollowTheYardTheModeAndTheBoughtWorkers) {
  const SpawnCase cases[] = {
      {"main yard", EnumYardType::MAIN_YARD, "build", std::nullopt, 1, 1},
      {"main yard with two bought", EnumYardType::MAIN_YARD, "build", 2, 3, 3},
      {"outpost with two bought", EnumYardType::OUTPOST, "build", 2, 1, 1},
      {"Ashdeep yard with two bought", EnumYardType::ASHDEEP_YARD, "build", 2, 1, 1},
      {"wild-monster attack", EnumYardType::MAIN_YARD, "wmattack", std::nullopt, 1, 0},
      {"wild-monster view with two bought", EnumYardType::MAIN_YARD, "wmview", 2, 3, 0},
  };
  for (const SpawnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share global state, so the store is emptied first; otherwise the two workers
    // bought in one case would still count in the next.
    STORE::_storeData() = Json::object();
    if (c.bought) bought(*c.bought);
    BASE::yardType() = c.yard;
    GLOBAL::setMode(c.mode);
    // Both setups come before Spawn so that the sizes checked below belong to this case alone.
    WORKERS::Setup();
    QUEUE::Setup();
    QUEUE::Spawn(0);
    EXPECT_EQ(QUEUE::_workerCount(), c.workers);
    ASSERT_EQ(QUEUE::_stack().size(), c.slots);
    EXPECT_EQ(WORKERS::_workers().size(), c.slots);
    for (std::size_t i = 0; i < c.slots; ++i) {
      EXPECT_FALSE(QUEUE::_stack()[i].active);
      EXPECT_FALSE(QUEUE::_stack()[i].id.has_value());
      // Straight after Spawn, slot i and worker i share one figure. The match by index ends as
      // soon as the slots are sorted, because _workers keeps its order.
      EXPECT_EQ(QUEUE::_stack()[i].workermc, WORKERS::_workers()[i].mc);
    }
    // With no slots at all CanDo reports an error too, although no worker is busy.
    EXPECT_EQ(QUEUE::CanDo().error, c.slots == 0);
    if (c.slots > 0) {
      // The quest counter's key is spelled "worder_count", and a lookup has to use that same
      // spelling.
      EXPECT_EQ(QUESTS::counter("worder_count"), static_cast<int>(c.slots));
    }
  }
}

TEST_F(QueueTest, AnOutpostOnlyLogsTheWorkersBoughtForTheMainYard) {
  GLOBAL::_aiDesignMode() = true;  // diagnostic lines show in the console
  bought(2);
  BASE::_baseID() = 4711;
  // The search is for this exact text, with the two spaces after the base id.
  const std::string line = "QUEUE.Spawn Outpost 4711  has store data for 2 extra worker(s)";
  // Looks through every line the console holds, not just the newest, so the check that nothing was
  // logged has to come before the outpost's Spawn.
  auto logged = [&] {
    for (const Console::Line& l : Console::lines())
      if (l.text.find(line) != std::string::npos) return true;
    return false;
  };
  QUEUE::Spawn(0);
  EXPECT_FALSE(logged());
  BASE::yardType() = EnumYardType::OUTPOST;
  QUEUE::Setup();
  QUEUE::Spawn(0);
  EXPECT_TRUE(logged());
}

TEST_F(QueueTest, BuyingAWorkerAddsASlotOnlyInTheMainYard) {
  QUEUE::Spawn(0);
  bought(1);
  // The slot from Spawn(0) stays and this call adds to it: 1 + 1 = 2.
  QUEUE::Spawn(1);
  EXPECT_EQ(QUEUE::_workerCount(), 2);
  EXPECT_EQ(QUEUE::_stack().size(), 2u);

  BASE::yardType() = EnumYardType::OUTPOST;
  WORKERS::Setup();
  QUEUE::Setup();
  QUEUE::Spawn(0);
  // The same second call at an outpost adds nothing, even though the bought worker is still in the
  // store data.
  QUEUE::Spawn(1);
  EXPECT_EQ(QUEUE::_workerCount(), 1);
  EXPECT_EQ(QUEUE::_stack().size(), 1u);
  EXPECT_EQ(WORKERS::_workers().size(), 1u);
}

struct ReasonCase {
  const char* name;
  std::optional<int> bought;
  bool store;
  int stage;
  std::string reason;
};

TEST_F(QueueTest, ReasonWhenEveryWorkerIsBusy) {
  test::useEnglish();
  BFOUNDATION& store = building(1, {400, 400});
  // Without a store the reason is made of two texts joined by this space: the wait text, then a
  // tail chosen by the tutorial stage.
  const std::string wait = test::english("ui_worker_waitforfinish") + " ";
  const std::string all3 = test::english("ui_worker_xbusy", {{"v1", "3"}, {"v2", "3"}});
  const std::string all1 = test::english("ui_worker_xbusy", {{"v1", "1"}, {"v2", "1"}});
  // Stages 199 and 200 are the two sides of the tutorial's end. A bought record of 0 gives the
  // counted text, 1 of 1 busy, where having no record gives the wait text. Two bought make 3 of 3,
  // and four bought have a text of their own.
  const ReasonCase cases[] = {
      {"none bought, a store", std::nullopt, true, 0, test::english("ui_worker_busy")},
      {"none bought, no store, in the tutorial", std::nullopt, false, 199, wait + test::english("ui_worker_tute")},
      {"none bought, no store, after the tutorial", std::nullopt, false, 200,
       wait + test::english("ui_worker_impatient")},
      {"four bought", 4, true, 205, test::english("ui_worker_5busy")},
      {"two bought", 2, true, 205, all3},
      {"bought record with none", 0, false, 205, all1},
  };
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.name);
    STORE::_storeData() = Json::object();
    if (c.bought) bought(*c.bought);
    GLOBAL::_bStore() = c.store ? &store : nullptr;
    TUTORIAL::_stage() = c.stage;
    WORKERS::Setup();
    QUEUE::Setup();
    QUEUE::Spawn(0);
    const int workers = QUEUE::_workerCount();
    // CanDo is asked before each Add, so one idle worker must be enough for it to give no reason.
    // With two bought the loop runs three times, and only the question after it is refused.
    for (int i = 0; i < workers; ++i) {
      EXPECT_FALSE(QUEUE::CanDo().error);
      EXPECT_EQ(QUEUE::CanDo().errormessage, "");
      // The buildings stand close to the origin, at x = 0, 10, 20 and so on. A job too far from
      // every worker would start without taking a slot, and the queue would never fill.
      BFOUNDATION& b = building(1, {10.0 * i, 0});
      ASSERT_TRUE(QUEUE::Add(job(b), &b));
    }
    const QUEUE::CanDoResult full = QUEUE::CanDo();
    EXPECT_TRUE(full.error);
    EXPECT_EQ(full.errormessage, c.reason);
  }
}

TEST_F(QueueTest, AFullQueueRefusesAJobAndChangesNothing) {
  QUEUE::Spawn(0);
  BFOUNDATION& first = building(1, {0, 0});
  BFOUNDATION& second = building(1, {50, 0});
  ASSERT_TRUE(QUEUE::Add(job(first), &first));
  // This is a copy, while `after` below is a reference to the live slot; comparing two references
  // would prove nothing.
  const WorkerSlot before = QUEUE::_stack()[0];
  const int placed = QUEUE::_placed();

  EXPECT_FALSE(QUEUE::Add(job(second), &second));
  const WorkerSlot& after = QUEUE::_stack()[0];
  EXPECT_EQ(after.id, before.id);
  EXPECT_TRUE(after.active);
  EXPECT_TRUE(after.building.is(&first));
  EXPECT_EQ(after.say, before.say);
  EXPECT_EQ(QUEUE::_placed(), placed);
  EXPECT_TRUE(WORKERS::_workers()[0].task.is(&first));
  EXPECT_FALSE(figure(0).bubble() == nullptr);  // still the saying of the first job
}

TEST_F(QueueTest, TheNearestIdleWorkerGoesWithWholeNumberTiesToTheEarlier) {
  bought(2);
  QUEUE::Spawn(0);
  ASSERT_EQ(WORKERS::_workers().size(), 3u);
  // Cut to whole numbers the second and third are both 100 away; the third is nearer.
  WORKERS::_workers()[0].mc->setPosition({300, 0});
  WORKERS::_workers()[1].mc->setPosition({100.7, 0});
  WORKERS::_workers()[2].mc->setPosition({-100.2, 0});
  BFOUNDATION& b = building(1, {0, 0});

  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  // The worker chosen was the second, but a busy slot sorts ahead of idle ones, so its slot is now
  // at index 0 while its place in _workers is still 1.
  const WorkerSlot& busy = QUEUE::_stack()[0];
  EXPECT_EQ(busy.workermc, WORKERS::_workers()[1].mc);
  EXPECT_EQ(busy.id, job(b));
  EXPECT_TRUE(busy.active);
  // An assignment is recorded in three places that must agree: the slot's building, the worker's
  // task and the figure's target.
  EXPECT_TRUE(WORKERS::_workers()[1].task.is(&b));
  EXPECT_TRUE(busy.workermc->_targetTask.is(&b));
  // rfind with position 0 tests only how the saying begins; the rest of the key is left open.
  EXPECT_EQ(busy.say.rfind("ui_worker_assign", 0), 0u) << busy.say;
  EXPECT_EQ(QUEUE::_placed(), 1);
  EXPECT_EQ(QUEUE::_workingCount(), 1);
}

TEST_F(QueueTest, AWorkerTooFarAwayStartsTheJobWithoutASlot) {
  QUEUE::Spawn(0);
  // The reach ends just below 3000: at exactly 3000 the worker is not sent, at 2999.9 he is.
  WORKERS::_workers()[0].mc->setPosition({3000, 0});
  BFOUNDATION& b = building(1, {0, 0});
  // Add returns true here although nobody was assigned, so a true result means the job may start,
  // not that a slot holds it.
  EXPECT_TRUE(QUEUE::Add(job(b), &b));
  EXPECT_FALSE(QUEUE::_stack()[0].active);
  EXPECT_FALSE(QUEUE::_stack()[0].id.has_value());
  EXPECT_EQ(QUEUE::_placed(), 0);
  EXPECT_FALSE(WORKERS::_workers()[0].task);

  WORKERS::_workers()[0].mc->setPosition({2999.9, 0});
  // The same job can be added again because the first call left no slot holding its id.
  EXPECT_TRUE(QUEUE::Add(job(b), &b));
  EXPECT_TRUE(QUEUE::_stack()[0].active);
}

TEST_F(QueueTest, SlotsSortBusyThenMushroomsThenIdle) {
  bought(2);
  QUEUE::Spawn(0);
  BFOUNDATION& mushroom = building(QUEUE::kMushroomType, {0, 0});
  BFOUNDATION& a = building(1, {200, 0});
  BFOUNDATION& b = building(1, {400, 0});
  // Each figure stands on one of the buildings, so the nearest-worker rule gives the mushroom to
  // the first, `a` to the second and `b` to the third.
  WORKERS::_workers()[0].mc->setPosition({0, 0});
  WORKERS::_workers()[1].mc->setPosition({200, 0});
  WORKERS::_workers()[2].mc->setPosition({400, 0});
  const std::string picking = "mushroom" + std::to_string(mushroom._id);
  // Identifies slots by their figure, since indexes change with each sort.
  auto order = [] {
    std::vector<const WORKER*> out;
    for (const WorkerSlot& s : QUEUE::_stack()) out.push_back(s.workermc.get());
    return out;
  };
  const WORKER* m = WORKERS::_workers()[0].mc.get();
  const WORKER* fa = WORKERS::_workers()[1].mc.get();
  const WORKER* fb = WORKERS::_workers()[2].mc.get();

  ASSERT_TRUE(QUEUE::Add(picking, &mushroom));
  ASSERT_TRUE(QUEUE::Add(job(a), &a));
  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  EXPECT_EQ(order(), (std::vector<const WORKER*>{fa, fb, m}));  // the picker after the busy jobs

  EXPECT_EQ(QUEUE::Remove(picking, true).get(), m);
  // Before this call the order is fa, fb, m with m already idle. Releasing fa puts it behind m,
  // which leaves fb, m, fa.
  EXPECT_EQ(QUEUE::Remove(job(a), true).get(), fa);
  // The idle slot that last picked a mushroom still sorts above plain idle slots.
  EXPECT_EQ(order(), (std::vector<const WORKER*>{fb, m, fa}));
  const WorkerSlot& released = QUEUE::_stack()[2];
  // A released slot differs from a new one: its id is an empty string rather than unset, and it
  // still refers to its last building. Only `active` tells whether it is busy.
  EXPECT_EQ(released.id, "");
  EXPECT_FALSE(released.active);
  EXPECT_TRUE(released.building.is(&a));
  EXPECT_EQ(released.say, "");
  EXPECT_FALSE(WORKERS::_workers()[1].task);
  EXPECT_FALSE(a._hasWorker);
}

TEST_F(QueueTest, RemovingAJobNoSlotHoldsReleasesNobody) {
  QUEUE::Spawn(0);
  BFOUNDATION& b = building(1, {0, 0});
  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  EXPECT_EQ(QUEUE::Remove("building999", false), nullptr);
  EXPECT_TRUE(QUEUE::_stack()[0].active);
  EXPECT_TRUE(WORKERS::_workers()[0].task.is(&b));
}

TEST_F(QueueTest, TheJobClosestToItsEndIsOfferedWithTiesToTheEarlierSlot) {
  bought(3);
  QUEUE::Spawn(0);
  BFOUNDATION& mushroom = building(QUEUE::kMushroomType, {0, 0});
  // At 10 seconds this would be the shortest job of all, so only the rule about pickers keeps it
  // from being offered.
  mushroom._countdownBuild.Set(10);
  ASSERT_TRUE(QUEUE::Add("mushroom" + std::to_string(mushroom._id), &mushroom));
  EXPECT_EQ(QUEUE::GetBuilding(), nullptr);  // pickers are never offered
  EXPECT_EQ(QUEUE::GetFinishCost(), 0);

  BFOUNDATION& upgrading = building(1, {10, 0});
  upgrading._countdownUpgrade.Set(50000);
  BFOUNDATION& building1 = building(1, {20, 0});
  // Countdowns on one building add up: 7000 + 200 = 7200, a tie with the fortifying one below.
  // This building was added first, so its slot wins, and 7200 seconds cost 40.
  building1._countdownBuild.Set(7000);
  building1._countdownFortify.Set(200);
  BFOUNDATION& fortifying = building(1, {30, 0});
  fortifying._countdownFortify.Set(7200);
  for (BFOUNDATION* b : {&upgrading, &building1, &fortifying}) ASSERT_TRUE(QUEUE::Add(job(*b), b));

  EXPECT_EQ(QUEUE::GetBuilding(), &building1);
  EXPECT_EQ(QUEUE::GetFinishCost(), STORE::GetTimeCost(7200));
  EXPECT_EQ(QUEUE::GetFinishCost(), 40);

  // Away from the main yard only the first slot counts.
  BASE::yardType() = EnumYardType::OUTPOST;
  // The first slot's job is returned although its 50000 seconds are the longest; the comparison of
  // times is not used here.
  EXPECT_EQ(QUEUE::GetBuilding(), &upgrading);
  QUEUE::Remove(job(upgrading), false);
  QUEUE::Remove(job(building1), false);
  QUEUE::Remove(job(fortifying), false);
  QUEUE::Remove("mushroom" + std::to_string(mushroom._id), false);
  // Released slots keep their building reference, so this also shows that an idle slot is not
  // offered.
  EXPECT_EQ(QUEUE::GetBuilding(), nullptr);
}

TEST_F(QueueTest, TimeCostIsFreeUpToFiveMinutesThenTheCheaperRule) {
  // Up to two hours the prices fit 20 an hour, rounded up: 301 seconds give 1.67, so 2. At ten
  // hours that rate would ask 200 and the other rule's 169 is taken; at two days it is 371 instead
  // of 960.
  const std::pair<double, std::int64_t> cases[] = {{0, 0},     {300, 0},     {301, 2},     {3600, 20},
                                                   {7200, 40}, {36000, 169}, {172800, 371}};
  for (const auto& [seconds, price] : cases) EXPECT_EQ(STORE::GetTimeCost(seconds), price) << seconds;
}

TEST_F(QueueTest, PanelLineSaysWalkingUntilTheWorkerArrives) {
  test::useEnglish();
  UI_WORKERS::Setup();
  QUEUE::Spawn(0);
  BFOUNDATION& b = building(1, {0, 0});
  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  // A reference, so the checks after each Update read the slot as it is then.
  const WorkerSlot& slot = QUEUE::_stack()[0];
  EXPECT_EQ(slot.title, test::english("ui_worker_walking"));
  EXPECT_EQ(slot.message, slot.say);
  // An update that comes before the worker arrives is not shown; the title stays on walking.
  QUEUE::Update(job(b), "Building", "1h");
  EXPECT_EQ(slot.title, test::english("ui_worker_walking"));

  // Marks the worker as arrived, and from here on Update writes its title and message into the
  // slot.
  b.HasWorker();
  QUEUE::Update(job(b), "Building", "59m");
  EXPECT_EQ(slot.title, "Building");
  EXPECT_EQ(slot.message, "59m");
  // No slot holds this id, so the line of the running job must stay as it was.
  QUEUE::Update("building999", "Other", "1s");
  EXPECT_EQ(slot.title, "Building");
  ASSERT_FALSE(UI_WORKERS::_workers().empty());
  EXPECT_TRUE(UI_WORKERS::_workers()[0].active);
  EXPECT_EQ(UI_WORKERS::_workers()[0].message, "<b>Building</b> 59m");
}

TEST_F(QueueTest, PanelHasFiveIconsInTheMainYardOneElsewhereNoneOutsideBuildMode) {
  // Five bought plus the first worker make six slots, one more than the panel has icons. They are
  // spawned once, so the icon counts below follow from yard and mode and not from the slots.
  bought(5);
  QUEUE::Spawn(0);
  ASSERT_EQ(QUEUE::_stack().size(), 6u);
  const struct {
    std::uint32_t yard;
    const char* mode;
    std::size_t icons;
  } cases[] = {{EnumYardType::MAIN_YARD, "build", 5}, {EnumYardType::ASHDEEP_YARD, "build", 1}, {EnumYardType::MAIN_YARD, "view", 0}};
  for (const auto& c : cases) {
    BASE::yardType() = c.yard;
    GLOBAL::setMode(c.mode);
    UI_WORKERS::Setup();
    QUEUE::Tick();
    EXPECT_EQ(UI_WORKERS::_workers().size(), c.icons) << c.mode << " " << c.yard;
    for (const auto& w : UI_WORKERS::_workers()) EXPECT_TRUE(w.purchased);  // six slots fill every icon
  }
}

TEST_F(QueueTest, JumpingToAWorkerGlidesTheCameraThere) {
  QUEUE::Spawn(0);
  figure(0).setPosition({120, -40});
  std::vector<std::array<double, 3>> glides;
  // Stands in for the camera and keeps only target and time; the completion callback is never run.
  MAP::state().focusTo = [&](double x, double y, double time, double, double, bool, std::function<void()>) {
    glides.push_back({x, y, time});
  };
  QUEUE::JumpToWorker(0);
  // With one slot, 1 is just past the end and -1 just before the start; both are ignored, which
  // leaves a single glide.
  QUEUE::JumpToWorker(1);
  QUEUE::JumpToWorker(-1);
  ASSERT_EQ(glides.size(), 1u);
  EXPECT_EQ(glides[0], (std::array<double, 3>{120, -40, 0.5}));
}

TEST_F(QueueTest, AClearedBuildingReadsAsGone) {
  QUEUE::Spawn(0);
  BFOUNDATION& b = building(1, {0, 0});
  ASSERT_TRUE(QUEUE::Add(job(b), &b));
  b.clear();  // the building left the yard (emptied or recycled)
  // The slot's reference reads as empty once the building is cleared, so whoever uses it has to
  // check it first.
  EXPECT_FALSE(QUEUE::_stack()[0].building);
  EXPECT_EQ(QUEUE::GetBuilding(), nullptr);
  QUEUE::Tick();
  // The result is null and yet the slot ends up idle, so a null from Remove does not say that a
  // slot is still busy.
  EXPECT_EQ(QUEUE::Remove(job(b), true), nullptr);
  EXPECT_FALSE(QUEUE::_stack()[0].active);
}

}  // namespace
}  // namespace qf
