// The control centre window on the frame clock: the held add and remove and their pacing,
// the release that ends them wherever it happens, the shared queue's rules, stopping one
// hatchery, the tiles offered, the housing text and bars, and realm kinds paid in magma.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "buildings/CREATURELOCKER.hpp"
#include "hatchery_fixture.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/json.hpp"
#include "platform/display/event.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "ui/frame.hpp"
#include "support/support.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "windows/HATCHERYCCPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// The hold tests drive the window by calling its handlers and then stepping the stage frame by
// frame, so the pacing of a hold is counted in frames and not in real time. cc points at the
// centre made by the last open().
class HatcheryCentreWindowTest : public HatcheryTest {
 protected:
  void SetUp() override {
    HatcheryTest::SetUp();
    GLOBAL::_catchup() = false;  // the window's sounds play
    stage = std::make_shared<Stage>();
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    stage->addChild(GLOBAL::_layerWindows());
    useEnglish();
    KEYS::_setup() = true;
    // Three kinds are unlocked for every test; C5 is left out, and the refusal of a locked kind
    // relies on that.
    for (const char* id : {"C1", "C2", "C3"}) CREATURELOCKER::_lockerData()[id] = Json{{"t", 2}};
    goo(1000000);
    // Both settings are static and some tests change them, so they are put back before each test.
    HATCHERYCC::queueLimit() = HATCHERYCC::DEFAULT_QUEUE_LIMIT;
    HATCHERYCC::doesShowAshdeepCreeps() = false;
  }
  void TearDown() override {
    if (HATCHERYCC::_open()) HATCHERYCC::Hide();
    HatcheryTest::TearDown();
  }
  static void goo(double amount) {
    BASE::_resources().amount(4).Set(amount);
    BASE::_resources().cap(4) = 1e9;
  }
  static std::int64_t gooLeft() { return BASE::_resources().get(4); }
  // A running count of the refusal sound, to be compared with an earlier reading rather than with
  // zero. It moves only because SetUp turned the catch-up off.
  static int errors() { return SOUNDS::state().concurrent["error1"]; }

  // The centre's window, open on the stage, over a centre restored with the queue.
  HATCHERYCCPOPUP& open(Json queue = Json::array()) {
    cc = &centre(std::move(queue));
    // Constructed() comes before Show(), as the window works on the standing centre. It also pays
    // back and empties the hatcheries' own queues, so the tests that add hatcheries first give
    // them no queue.
    cc->Constructed();
    HATCHERYCC::Show();
    return *HATCHERYCC::_mc();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) stage->enterFrame();
  }
  std::int64_t queued() const {
    std::int64_t n = 0;
    for (const Json& stack : cc->_monsterQueue) n += value::toInt64(stack[1]);
    return n;
  }
  // The event goes to whichever object is given, the window or the stage, because a hold has to
  // end on both.
  void release(DisplayObject& where) {
    MouseEvent up(events::kMouseUp);
    where.dispatchEvent(up);
  }
  std::shared_ptr<TextField> text(HATCHERYCCPOPUP& w, const std::string& path) { return w.art()->path<TextField>(path); }

  std::shared_ptr<Stage> stage;
  BUILDING16* cc = nullptr;
};

// The first repeat comes one frame before the number of the stack limit: with a limit of 20,
// frames 1 to 18 add nothing, frame 19 adds the second monster, and frames 20 to 22 bring the
// count to 5. With 30 the wait lasts 28 frames.
TEST_F(HatcheryCentreWindowTest, AHoldAddsAtOnceThenWaitsUntilTheStackLimitsFrameThenAddsEveryFrame) {
  struct Case {
    unsigned limit;
    int firstFastFrame;
  } cases[] = {{20, 19}, {30, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    HATCHERYCC::queueLimit() = c.limit;
    HATCHERYCCPOPUP& w = open();
    w.QueueAdd("C1")(nullptr);
    EXPECT_EQ(queued(), 1) << "the press adds one at once";
    frames(c.firstFastFrame - 1);
    EXPECT_EQ(queued(), 1) << "the frames before the limit's only wait";
    frames(1);
    EXPECT_EQ(queued(), 2);
    frames(3);
    EXPECT_EQ(queued(), 5) << "then one a frame";
    release(w);
    frames(5);
    EXPECT_EQ(queued(), 5);
    EXPECT_EQ(gooLeft(), 1000000 - 5 * HatcheryBase::figure("C1", "cResource"));
    HATCHERYCC::Hide();
    goo(1000000);
  }
}

TEST_F(HatcheryCentreWindowTest, APressReleasedWithinEighteenFramesAddsOneAndAReleaseAnywhereEndsTheHold) {
  HATCHERYCCPOPUP& w = open();
  w.QueueAdd("C1")(nullptr);
  // Eighteen frames is the longest hold that still adds nothing more at the default limit; the 30
  // frames after the release would show a repeat that went on.
  frames(18);
  release(w);
  frames(30);
  EXPECT_EQ(queued(), 1);
  EXPECT_FALSE(w.repeating());
  // Released over the yard, not over the window: the hold still ends.
  w.QueueAdd("C2")(nullptr);
  // Makes sure the second hold is running, or the release over the stage would prove nothing.
  ASSERT_TRUE(w.repeating());
  release(*stage);
  EXPECT_FALSE(w.repeating());
  frames(40);
  EXPECT_EQ(queued(), 2);
}

TEST_F(HatcheryCentreWindowTest, HoldingASlotEmptiesItsStackThenTheOnesThatMoveUpThenRefusesEveryFrame) {
  HATCHERYCCPOPUP& w = open(Json::array({Json::array({"C1", 2}), Json::array({"C2", 3}), Json::array({"C3", 1})}));
  // Emptied after opening, so the goo at the end is the refunds alone: three C2 and one C3 at full
  // price.
  goo(0);
  // Slots count from 1, so slot 2 is entry 1 of the queue. The press takes one C2 and frames 1 to
  // 18 wait; frames 19 and 20 take the other two, C3 moves up into the slot, and frame 21 takes
  // it.
  w.QueueRemove(2)(nullptr);
  EXPECT_EQ(cc->_monsterQueue[1], Json::array({"C2", 2}));
  frames(18);
  EXPECT_EQ(cc->_monsterQueue[1], Json::array({"C2", 2}));
  frames(2);
  EXPECT_EQ(cc->_monsterQueue, Json::array({Json::array({"C1", 2}), Json::array({"C3", 1})}));
  frames(1);
  EXPECT_EQ(cc->_monsterQueue, Json::array({Json::array({"C1", 2})}));
  const int before = errors();
  // Slot 2 is now empty while the hold goes on: each frame plays the refusal sound, and the C1 in
  // slot 1 stay.
  frames(3);
  EXPECT_EQ(errors(), before + 3);
  EXPECT_EQ(gooLeft(), 3 * HatcheryBase::figure("C2", "cResource") + HatcheryBase::figure("C3", "cResource"));
}

// A stack holds 20 and the queue seven stacks. A press looks only at the last stack: if it has
// another kind or is full, a new stack is started, and with seven already there the press is
// refused.
TEST_F(HatcheryCentreWindowTest, AMonsterJoinsOnlyTheLastStackAndAFullQueueRefusesWithoutCharging) {
  const Json fullA = Json::array({"C1", 20});
  Json sevenFull = Json::array();
  for (int i = 0; i < 7; ++i) sevenFull.push_back(fullA);
  Json sevenEndingB = sevenFull;
  sevenEndingB[6] = Json::array({"C2", 1});
  struct Case {
    const char* name;
    Json queue;
    Json after;
    bool refused;
  } cases[] = {
      {"a5 b3", Json::array({Json::array({"C1", 5}), Json::array({"C2", 3})}),
       Json::array({Json::array({"C1", 5}), Json::array({"C2", 3}), Json::array({"C1", 1})}), false},
      {"a full last stack", Json::array({fullA}), Json::array({fullA, Json::array({"C1", 1})}), false},
      {"seven full", sevenFull, sevenFull, true},
      {"seven ending with another kind", sevenEndingB, sevenEndingB, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    goo(1000000);
    HATCHERYCCPOPUP& w = open(c.queue);
    const int before = errors();
    w.QueueAdd("C1")(nullptr);
    release(w);
    EXPECT_EQ(cc->_monsterQueue, c.after);
    EXPECT_EQ(errors(), before + (c.refused ? 1 : 0));
    EXPECT_EQ(gooLeft(), c.refused ? 1000000 : 1000000 - HatcheryBase::figure("C1", "cResource"));
    HATCHERYCC::Hide();
  }
  // A locked kind, or too little goo, adds nothing and says nothing.
  HATCHERYCCPOPUP& w = open();
  w.QueueAdd("C5")(nullptr);
  release(w);
  goo(1);
  w.QueueAdd("C1")(nullptr);
  release(w);
  EXPECT_TRUE(cc->_monsterQueue.empty());
  EXPECT_TRUE(messages().empty());
}

TEST_F(HatcheryCentreWindowTest, StoppingOneOfThreeHatcheriesRefundsOnlyItsMonster) {
  room(1000);
  BUILDING13* made[3];
  const char* kinds[] = {"C1", "C2", "C3"};
  for (int i = 0; i < 3; ++i)
    made[i] = &hatchery(Json::array(), Json{{"rIP", kinds[i]}, {"rCP", 100}, {"rPS", 1}});
  HATCHERYCCPOPUP& w = open();
  ASSERT_EQ(HATCHERYCCPOPUP::hatcheries().size(), 3u);
  ASSERT_EQ(HATCHERYCCPOPUP::hatcheries()[2], made[2]) << "tiles follow the registry's order";
  goo(1000);
  // Tiles count from 1, so this stops made[2]; its C3 is paid back in full and the other two go
  // on.
  w.StopProduction(3)(nullptr);
  EXPECT_EQ(gooLeft(), 1000 + HatcheryBase::figure("C3", "cResource"));
  EXPECT_EQ(made[2]->_inProduction, "");
  EXPECT_EQ(made[0]->_inProduction, "C1");
  EXPECT_EQ(made[1]->_inProduction, "C2");
  EXPECT_FALSE(w.art()->child<DisplayObject>("bProgress3")->visible());
  EXPECT_TRUE(w.art()->child<DisplayObject>("bProgress1")->visible());
  w.StopProduction(3)(nullptr);
  EXPECT_EQ(gooLeft(), 1000 + HatcheryBase::figure("C3", "cResource")) << "nothing more to refund";
}

TEST_F(HatcheryCentreWindowTest, AnOutpostOffersASecondTileToBuildAndHidesTheRest) {
  BASE::yardType() = EnumYardType::OUTPOST;
  hatchery();
  HATCHERYCCPOPUP& w = open();
  EXPECT_TRUE(w.art()->child<DisplayObject>("hatchery1")->visible());
  EXPECT_TRUE(w.art()->child<DisplayObject>("hatchery2")->visible());
  EXPECT_EQ(text(w, "hatchery2.tLabel")->text(), english("hat_slot_buildanother"));
  for (const char* hidden : {"hatchery3", "hatcheryBG4", "hatlabel5_txt", "bProgress3", "tProgress5"})
    EXPECT_FALSE(w.art()->child<DisplayObject>(hidden)->visible()) << hidden;
  BASE::yardType() = EnumYardType::MAIN_YARD;
  // The same open window takes up the new yard type on Update(), without being opened again, and
  // then shows the fifth tile.
  w.Update();
  EXPECT_TRUE(w.art()->child<DisplayObject>("hatchery5")->visible());
  EXPECT_EQ(text(w, "hatchery5.tLabel")->text(), english("hat_slot_buildanother"));
}

TEST_F(HatcheryCentreWindowTest, BookedMonstersBeyondHousingReadOverAndTheSecondBarStopsAtItsEnd) {
  // Room for a single C1 at 10 units each, against five in the queue: 50 units booked where 10
  // fit. The bar's scale is held at 1 instead of growing to 5.
  room(10);
  const std::int64_t housing = HatcheryBase::figure("C1", "cStorage");
  HATCHERYCCPOPUP& w = open(Json::array({Json::array({"C1", 5})}));
  EXPECT_EQ(w.housingBooked(), 5 * housing);
  EXPECT_GT(w.housingUsed() + w.housingBooked(), w.housingCapacity());
  EXPECT_NE(text(w, "txtStorage")->text().find(" " + english("hcc_queuedover")), std::string::npos) << text(w, "txtStorage")->text();
  EXPECT_DOUBLE_EQ(w.art()->path<DisplayObject>("mcStorage.mcBarB")->scaleX(), 1);
  EXPECT_EQ(w.finishFrame(), 2);
  // No housing at all: both bars empty, nothing divided by zero.
  (*GLOBAL::_buildingProps())[15 - 1].capacity = catalogue::IntList{0};
  w.Update();
  EXPECT_EQ(w.housingCapacity(), 0);
  EXPECT_DOUBLE_EQ(w.art()->path<DisplayObject>("mcStorage.mcBar")->scaleX(), 0);
  EXPECT_DOUBLE_EQ(w.art()->path<DisplayObject>("mcStorage.mcBarB")->scaleX(), 0);
  cc->_monsterQueue = Json::array();
  w.Update();
  // With the queue empty and no hatchery at work the finish art goes back from frame 2 to frame 1
  // and the button is off.
  EXPECT_EQ(w.finishFrame(), 1);
  EXPECT_FALSE(w.art()->child<Button>("bFinish")->Enabled());
}

TEST_F(HatcheryCentreWindowTest, ARealmKindIsPaidAndRefundedInMagmaAndTheWindowShowsTheMagmaBar) {
  // Set before open(), because the checks that follow read how the window looks as it opens.
  HATCHERYCC::doesShowAshdeepCreeps() = true;
  HATCHERYCC::queueLimit() = 30;
  CREATURELOCKER::_lockerData()["IC1"] = Json{{"t", 2}};
  BASE::_iresources().amount(4).Set(50000);
  BASE::_iresources().cap(4) = 1e9;
  HATCHERYCCPOPUP& w = open();
  EXPECT_EQ(w.art()->currentFrameLabel(), "v2");
  EXPECT_TRUE(w.art()->child<DisplayObject>("mcSlotsGoldFrame")->visible());
  EXPECT_EQ(w.art()->child<clips::LibraryClip>("slot1")->currentFrame(), 2);
  const std::int64_t price = HatcheryBase::figure("IC1", "cResource");
  // A price of 0 would let the balance checks below pass without anything being paid.
  ASSERT_GT(price, 0);
  w.QueueAdd("IC1")(nullptr);
  release(w);
  EXPECT_EQ(BASE::_iresources().get(4), 50000 - price);
  EXPECT_EQ(gooLeft(), 1000000);
  w.QueueRemove(1)(nullptr);
  release(w);
  EXPECT_EQ(BASE::_iresources().get(4), 50000);
  EXPECT_EQ(gooLeft(), 1000000);
}

TEST_F(HatcheryCentreWindowTest, FinishNowAsksWithThePriceThenRecordsThePurchaseUnlessOneIsPending) {
  BASE::_credits().Set(100000);
  room(1000);
  hatchery(Json::array(), Json{{"rIP", "C1"}, {"rCP", 600}, {"rPS", 1}});
  HATCHERYCCPOPUP& w = open(Json::array({Json::array({"C2", 2})}));
  // A tick of zero seconds sets the price without moving the countdowns on.
  cc->Tick(0);
  const std::int64_t price = cc->_finishCost.Get();
  ASSERT_GT(price, 0);
  BASE::_pendingPurchase() = PendingPurchase{"X", 1, 0, "test"};
  w.FinishNow();
  EXPECT_TRUE(messages().empty()) << "a pending purchase blocks the road";
  BASE::_pendingPurchase().reset();
  w.FinishNow();
  ASSERT_EQ(messages().size(), 1u);
  // The finish question names the price after the monsters' list.
  const std::string ask = english("msg_finishqueue", {{"v2", GLOBAL::FormatNumber(static_cast<double>(price))}});
  // The text is cut at #v1#, where the monsters' list goes, and + 4 skips the mark itself; the
  // message must start with the first part and end with the second.
  const std::string end = ask.substr(ask.find("#v1#") + 4);
  EXPECT_EQ(messages().back().rfind(ask.substr(0, ask.find("#v1#")), 0), 0u) << messages().back();
  // The min keeps substr in range when the message is shorter than the expected ending; the check
  // then fails instead of throwing.
  EXPECT_EQ(messages().back().substr(messages().back().size() - std::min(end.size(), messages().back().size())), end);
  const std::shared_ptr<MESSAGE> box = lastMessageBox();
  ASSERT_TRUE(box);
  box->Action();
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "FQ");
  EXPECT_EQ(purchase()->quantity, price);
}

// The first row has build and upgrade time left at once and reads as construction, which gives the
// order; the second drops the build time. With neither, the label is empty and the progress text
// speaks: the countdown, then no space at stage 2, no goo at stage 3 and waiting at stage 1
// without resources.
TEST_F(HatcheryCentreWindowTest, AHatcheryTileSaysWhatHoldsItUpFirstMatchWinning) {
  room(1000);
  BUILDING13& h = hatchery(Json::array(), Json{{"rIP", "C1"}, {"rCP", 10}, {"rPS", 1}});
  HATCHERYCCPOPUP& w = open();
  struct Case {
    const char* name;
    int build, upgrade, countdown, stage;
    bool resources;
    std::string label;
    std::string progress;  // empty: the progress stays hidden
  } cases[] = {
      {"under construction", 100, 100, 10, 1, true, english("hat_slot_construction"), ""},
      {"upgrading", 0, 100, 10, 1, true, english("hat_slot_upgrading"), ""},
      {"counting down", 0, 0, 10, 1, true, "", GLOBAL::ToTime(10, true)},
      {"hatched, housing full", 0, 0, 0, 2, true, "", english("hat_status_nospace")},
      {"paid for nothing", 0, 0, 10, 3, false, "", english("hat_status_nogoo")},
      {"waiting", 0, 0, 10, 1, false, "", english("hat_status_waiting")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The state is written into the hatchery and only Update() follows; a tick could move it on.
    h._countdownBuild.Set(c.build);
    h._countdownUpgrade.Set(c.upgrade);
    h._countdownProduce.Set(c.countdown);
    h._productionStage.Set(c.stage);
    h._taken.Set(0);
    h._hasResources = c.resources;
    w.Update();
    EXPECT_EQ(text(w, "hatchery1.tLabel")->text(), c.label);
    EXPECT_EQ(w.art()->child<DisplayObject>("tProgress1")->visible(), !c.progress.empty());
    if (!c.progress.empty()) EXPECT_EQ(text(w, "tProgress1")->text(), c.progress);
  }
}

// Opened as the building's panel opens it, on the 760 by 670 stage: the frame with its corners
// and close box stands on the stage, the picker's rows show whole, and the close box the
// player sees takes the press.
TEST_F(HatcheryCentreWindowTest, TheWindowFitsTheStageAndItsCloseBoxTakesThePress) {
  HATCHERYCCPOPUP& w = open();
  w.setScale(1);  // the opening's scale-up done
  test::ScreenPlayer player(stage);
  const auto border = w.art()->child<frame>("mcFrame");
  const Rect whole = border->getBounds(stage.get());
  EXPECT_GE(whole.x, 0);
  EXPECT_GE(whole.y, 0);
  EXPECT_LE(whole.x + whole.width, stage->stageWidth());
  EXPECT_LE(whole.y + whole.height, stage->stageHeight());
  const Rect shownArea = w.art()->child<DisplayObject>("monsterMask")->getBounds(stage.get());
  // The rows of five, as many as a realm's kinds make: none is cut by the picker's foot.
  const auto& tiles = w.monsterSlots();
  ASSERT_GT(tiles.size(), 5u);
  const Rect first = tiles[0]->getBounds(stage.get());
  // Rows hold five tiles, so tiles[5] opens the second row and its distance from tiles[0] is the
  // row pitch.
  const double pitch = tiles[5]->getBounds(stage.get()).y - first.y;
  const double foot = shownArea.y + shownArea.height;
  for (int row = 0; row < 6; ++row) {
    const double top = first.y + row * pitch, bottom = top + first.height;
    // A row must lie wholly above the foot or wholly below it, where the mask hides it.
    EXPECT_TRUE(bottom <= foot || top >= foot) << "row " << row + 1 << " is cut by the picker's foot";
  }
  EXPECT_LE(first.y + 3 * pitch + first.height, foot) << "four whole rows show";
  const auto& close = border->closeHolder();
  ASSERT_TRUE(close);
  const Rect box = close->getBounds(stage.get());
  EXPECT_LE(box.x + box.width, stage->stageWidth()) << "the close box is drawn whole";
  // The press goes through the screen player, which needs the close box to be reachable on the
  // stage, unlike a direct call of its handler.
  ASSERT_TRUE(player.press(*close)) << player.whyNotReached(*close);
  EXPECT_FALSE(HATCHERYCC::_open());
}

TEST_F(HatcheryCentreWindowTest, TheWindowDrawnHeadlessWithTheGameTexts) {
  test::useEnglish();
  // Names are given as text keys, so a name shown without being looked up would leave a # for the
  // check at the end.
  GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
  room(200);
  hatchery(Json::array(), Json{{"rIP", "C2"}, {"rCP", 20}, {"rPS", 1}});
  hatchery();
  FakeClock clock(1000);
  stage->setColor(0xFF6B8E4E);
  HATCHERYCCPOPUP& w = open(Json::array({Json::array({"C1", 6}), Json::array({"C3", 2})}));
  w.setPosition(stage->stageWidth() / 2.0, stage->stageHeight() / 2.0);
  w.setScaleX(1);
  w.setScaleY(1);
  w.MonsterInfo("C2")(nullptr);
  HeadlessPresenter presenter(*stage, clock);
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/hatchery-centre-window.png");
  for (const char* path : {"title_txt", "tHousingLabel", "txtStorage", "txtGoo", "hatlabel1_txt", "hatchery3.tLabel",
                           "mcMonsterInfo.speed_txt", "mcMonsterInfo.tResource"}) {
    const std::string shown = text(w, path)->text();
    EXPECT_FALSE(shown.empty()) << path;
    // A # or _ in a shown text is a sign of a key not translated, as in #r_goo#.
    EXPECT_EQ(shown.find('#'), std::string::npos) << path << ": " << shown;
    EXPECT_EQ(shown.find('_'), std::string::npos) << path << ": " << shown;
  }
}

}  // namespace
}  // namespace qf::test
