// The monster baiter: the musk and what a queue costs, the saved choice, the window's rows,
// sides and held repeat, the send with its 3-2-1 and the launch, and the refusals.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ai/CUSTOMATTACKS.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/MONSTERBAITERPOPUP.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "h57_fixture.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "player/Player.hpp"
#include "support/english.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "windows/BUILDINGINFO.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Fixture for the monster baiter's own rules. The musk, queue, side and countdown are reached
// through MONSTERBAITER's static accessors, so the tests set them directly, open the window on top
// of them and then drive the rows, Send and Tick by hand, one Tick standing for one game second.
// Because opening the window reads that state, a test puts its queue and side in place before
// calling window().
class BaiterTest : public test::RaidYardTest {
 protected:
  void SetUp() override {
    RaidYardTest::SetUp();
    GLOBAL::player() = std::make_shared<Player>();
    Targeting::init();
    UI2::Setup();
    buildYard(3);
  }
  void TearDown() override {
    // The window hangs on static state, so it is closed before the base fixture takes its own
    // things down.
    MONSTERBAITER::Hide();
    RaidYardTest::TearDown();
  }
  // A finished baiter of the level, its musk limit read and the musk full.
  BFOUNDATION& baiter(int level) {
    // The id is the same on each call, so a test that goes through several levels places building
    // 40 again.
    BFOUNDATION& b =
        place(Json{{"id", 40}, {"t", MONSTERBAITER::TYPE}, {"X", 200}, {"Y", -200}, {"l", level}});
    // Update comes first because it takes the limit from the placed building, and Fill then brings
    // the musk up to that limit: 600 at level 1.
    MONSTERBAITER::Update();
    MONSTERBAITER::Fill();
    return b;
  }
  // One monster kind's housing space, for a queue of round numbers.
  static void housingSpace(const std::string& id, double space) {
    // The lookup is dereferenced unchecked, so the id must be a kind the creature table already
    // holds.
    CREATURELOCKER::state().mainCreatures.find(id)->props["cStorage"] = {space};
  }
  static std::shared_ptr<MONSTERBAITERPOPUP> window() {
    MONSTERBAITER::Show();
    return MONSTERBAITER::_mc();
  }
  static std::shared_ptr<MonsterBaiterItem> rowOf(const std::string& id) {
    // Needs an open window, since the holder is dereferenced without a check; an id without a row
    // gives null.
    for (const auto& row : MONSTERBAITER::_mc()->items)
      if (row->_key == id) return row;
    return nullptr;
  }
  static std::string bannerText() { return UI2::_warning() ? UI2::_warning()->tText()->text() : ""; }
  static int raiders() { return static_cast<int>(CREEPS::_creeps().size()); }
};

TEST_F(BaiterTest, TheLoadedChoiceTakesTheQueueRenamedAndKeepsValuesForASavedZero) {
  const struct {
    const char* what;
    Json saved;
    Json queue;
    int attackDir, musk;
  } cases[] = {
      {"all three", Json{{"queue", {{"C2", 4}}}, {"attackDir", 5}, {"musk", 120}}, Json{{"C2", 4}}, 5, 120},
      {"the old id of the big-eyed kind", Json{{"queue", {{"C100", 3}, {"C1", 1}}}},
       Json{{"C1", 1}, {"C12", 3}}, 3, 70},
      {"saved zeros keep the held side and musk", Json{{"attackDir", 0}, {"musk", 0}}, Json{{"C9", 9}}, 3,
       70},
      {"no object at all", Json(), Json{{"C9", 9}}, 3, 70},
  };
  // Every case starts from a queue of nine C9, side 3 and 70 musk, so whatever the saved object
  // does not replace shows up unchanged. In the second case C100 comes back as C12, while the
  // absent side and musk stay 3 and 70; in the third a saved 0 counts as absent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MONSTERBAITER::_queue() = Json{{"C9", 9}};
    MONSTERBAITER::_attackDir() = 3;
    MONSTERBAITER::_musk() = 70;
    MONSTERBAITER::Setup(c.saved);
    EXPECT_EQ(MONSTERBAITER::_queue(), c.queue);
    EXPECT_EQ(MONSTERBAITER::_attackDir(), c.attackDir);
    EXPECT_EQ(MONSTERBAITER::_musk(), c.musk);
    EXPECT_EQ(MONSTERBAITER::Export(),
              (Json{{"queue", c.queue}, {"attackDir", c.attackDir}, {"musk", c.musk}}));
  }
}

TEST_F(BaiterTest, ALevelOneBaiterCallsAtMost120MonstersOfSpaceFive) {
  baiter(1);
  // With space 5 the full musk of 600 pays for 600 / 5 = 120 monsters.
  housingSpace("C1", 5);
  EXPECT_EQ(MONSTERBAITER::_muskLimit(), 600);
  EXPECT_EQ(MONSTERBAITER::_musk(), 600);
  const auto w = window();
  ASSERT_TRUE(w);
  const auto row = rowOf("C1");
  EXPECT_TRUE(row->Enabled());
  EXPECT_FALSE(w->sendBtn()->Enabled()) << "nothing chosen yet";
  int presses = 0;
  // Increase refuses the 121st press, which would cost 605 of 600. The bound of 1000 only ends the
  // loop should that refusal fail, and StopRepeat lets go of the hold that each press starts.
  while (row->Increase() && presses < 1000) {
    row->StopRepeat();
    ++presses;
  }
  EXPECT_EQ(presses, 120);
  EXPECT_EQ(row->Count(), 120);
  EXPECT_FALSE(row->Enabled()) << "the next one would not fit";
  EXPECT_EQ(row->incr_btn()->alpha(), MonsterBaiterItem::kDimmed);
  EXPECT_EQ(MONSTERBAITER::Cost(), 600);
  EXPECT_EQ(MONSTERBAITER::_queue()["C1"], 120);
  EXPECT_TRUE(w->sendBtn()->Enabled());
  EXPECT_EQ(row->tInfo()->text(), test::english("bait_sending", {{"v1", "120"}})) << "the count's line";
  EXPECT_DOUBLE_EQ(w->mcBar()->scaleX(), 1) << "the queue takes the whole musk";
  EXPECT_FALSE(rowOf("C2")->Enabled()) << "no room for anything else either";
}

TEST_F(BaiterTest, AKindWithoutAReadableHousingSpaceCannotBeChosen) {
  baiter(1);
  // A space of 0 would make the kind cost no musk, so the row refuses it instead of letting it be
  // queued without limit.
  housingSpace("C3", 0);
  window();
  EXPECT_FALSE(rowOf("C3")->Enabled()) << "it would come for nothing";
  EXPECT_FALSE(rowOf("C3")->Increase());
  EXPECT_TRUE(rowOf("C4")->Enabled());
}

TEST_F(BaiterTest, TheSendTakesTheCostAndTheNextSecondRefills) {
  baiter(1);
  MONSTERBAITER::_queue() = Json{{"C1", 6}, {"C3", 2}};
  const auto w = window();
  EXPECT_EQ(MONSTERBAITER::Cost(), 6 * 10 + 2 * 15);
  // The bar's scale is the cost over the limit, here 90 / 600 = 0.15.
  EXPECT_DOUBLE_EQ(w->mcBar()->scaleX(), 90.0 / 600);
  w->Send();
  EXPECT_FALSE(MONSTERBAITER::_mc()) << "the window closes";
  EXPECT_EQ(MONSTERBAITER::_musk(), 600 - 90);
  // The countdown starts one above the 3 that is shown first, as the launch takes a second of its
  // own after the 1.
  EXPECT_EQ(MONSTERBAITER::_attPrep(), 4);
  EXPECT_EQ(MONSTERBAITER::_attacking(), 1);
  EXPECT_TRUE(MONSTERBAITER::_scaredAway());
  MONSTERBAITER::Tick();
  EXPECT_EQ(MONSTERBAITER::_musk(), 600);
}

TEST_F(BaiterTest, TheBannerCounts321AndTheMonstersComeInTheFourthSecond) {
  baiter(3);
  MONSTERBAITER::_queue() = Json{{"C1", 3}, {"C2", 0}, {"C3", 2}};
  MONSTERBAITER::_attackDir() = 1;
  const auto w = window();
  EXPECT_EQ(w->_attackIndex, 1);
  w->Send();
  EXPECT_FALSE(UI2::state()._showTop) << "the HUD bars go";
  std::vector<std::string> shown;
  std::vector<int> spawned;
  // The banner and the number of raiders are read after each second, so the two lists line up:
  // nothing has spawned while 3, 2 and 1 are shown, and 3 + 2 = 5 monsters stand there with the
  // fourth text.
  for (int second = 1; second <= 4; ++second) {
    MONSTERBAITER::Tick();
    shown.push_back(bannerText());
    spawned.push_back(raiders());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", test::english("msg_dontpanic")}));
  EXPECT_EQ(spawned, (std::vector<int>{0, 0, 0, 5}));
  EXPECT_EQ(WMATTACK::_type(), WMATTACK::TYPE_DAMAGE);
  EXPECT_TRUE(WMATTACK::_inProgress());
  EXPECT_TRUE(CUSTOMATTACKS::_started());
  ASSERT_EQ(MONSTERBAITER::_currentAttackers().size(), 2u) << "no row for a count of 0";
  for (const SpawnGroup& g : MONSTERBAITER::_currentAttackers())
    for (const MonsterHandle& m : g) EXPECT_EQ(m.get()->_hitLimit, std::numeric_limits<std::int32_t>::max());
  // From side 1, north of the yard: the spawned are above the middle on screen.
  const MonsterBase* first = MONSTERBAITER::_currentAttackers()[0][0].get();
  // The monster's screen position is turned back into yard coordinates, where north is the
  // negative y direction.
  const Point grid = GRID::FromISO(first->x(), first->y());
  EXPECT_LT(grid.y, -700);
  MONSTERBAITER::Tick();
  EXPECT_EQ(raiders(), 5) << "launched once";
}

TEST_F(BaiterTest, WithoutAFinishedBaiterTheSecondDoesNothing) {
  MONSTERBAITER::_musk() = 10;
  MONSTERBAITER::_attPrep() = 2;
  MONSTERBAITER::_queue() = Json{{"C1", 1}};
  // No baiter is placed here, so Tick must leave both the refill and the pending countdown alone:
  // the musk stays 10 and the count stays 2.
  for (int i = 0; i < 3; ++i) MONSTERBAITER::Tick();
  EXPECT_EQ(MONSTERBAITER::_musk(), 10);
  EXPECT_EQ(MONSTERBAITER::_attPrep(), 2);
  EXPECT_EQ(raiders(), 0);
}

TEST_F(BaiterTest, TheSidesOfferedGoByLevelAndASavedSideBeyondThemBecomesZero) {
  // Level 2 offers sides 0 to 3, so a saved 6 falls back to 0 while a saved 3 stands; level 3
  // offers all eight and keeps the 6.
  const struct { int level, saved, chosen, offered; } cases[] = {{2, 6, 0, 4}, {2, 3, 3, 4}, {3, 6, 6, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " side " << c.saved);
    // The last case's window is closed first, so that the next one is built for the new level.
    MONSTERBAITER::Hide();
    baiter(c.level);
    MONSTERBAITER::_attackDir() = c.saved;
    const auto w = window();
    EXPECT_EQ(w->_attackIndex, c.chosen);
    EXPECT_EQ(static_cast<int>(w->_arrows.size()), c.offered);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w->arrow(i)->visible(), i < c.offered) << i;
    EXPECT_EQ(w->arrow(c.chosen)->currentFrame(), 1);
    // The corrected side is written back to the state, not just shown in the window.
    EXPECT_EQ(MONSTERBAITER::_attackDir(), c.chosen);
    EXPECT_EQ(MONSTERBAITER::_attackPt().y, MONSTERBAITER::SidePoint(c.chosen).y);
  }
  // A click on another arrow chooses it at once.
  MouseEvent click(events::kClick);
  // The last case left a level 3 window open with side 6 chosen, so arrow 4 is on offer and arrow
  // 6 has to fall back to frame 2, the unchosen look.
  MONSTERBAITER::_mc()->arrow(4)->dispatchEvent(click);
  EXPECT_EQ(MONSTERBAITER::_attackDir(), 4);
  EXPECT_EQ(MONSTERBAITER::_attackPt().y, 225);
  EXPECT_EQ(MONSTERBAITER::_mc()->arrow(6)->currentFrame(), 2);
}

TEST_F(BaiterTest, AHeldButtonRepeatsFromThe13thFrameEverySecondFrameAndPast60EveryFrame) {
  baiter(7);  // 4800 musk: 480 of the first kind
  window();
  const auto row = rowOf("C1");
  // The press itself counts 1. Repeats at frames 13, 15 and so on to 131 add 60 more, giving 61;
  // from there each frame adds one, so 132 gives 62.
  ASSERT_TRUE(row->Increase());
  const struct {
    int frames, count;
  } held[] = {{12, 1}, {13, 2}, {14, 2}, {15, 3}, {131, 61}, {132, 62}, {133, 63}};
  int frame = 0;
  for (const auto& h : held) {
    SCOPED_TRACE(h.frames);
    // The frame counter runs on from case to case, so the table's frames are totals since the
    // press.
    for (; frame < h.frames; ++frame) row->Repeat();
    EXPECT_EQ(row->Count(), h.count);
  }
  row->StopRepeat();
  for (int i = 0; i < 5; ++i) row->Repeat();
  EXPECT_EQ(row->Count(), 63) << "released";

  // Holding the decrease button runs down to 0 and stops there.
  ASSERT_TRUE(row->Decrease());
  for (int i = 0; i < 400; ++i) row->Repeat();
  EXPECT_EQ(row->Count(), 0);
  EXPECT_FALSE(row->repeating());
  EXPECT_FALSE(row->Decrease()) << "nothing below 0";
  EXPECT_EQ(MONSTERBAITER::_queue()["C1"], 0);
}

TEST_F(BaiterTest, AHoldEndsOnAReleaseAnywhereOrWhenThePointerLeavesTheButtonsColumn) {
  baiter(7);
  window();
  const auto row = rowOf("C2");
  // Bounds are taken in stage coordinates because the injected mouse events use them.
  const Rect up = row->incr_btn()->getBounds(stage.get());
  const Rect down = row->decr_btn()->getBounds(stage.get());
  const struct {
    const char* what;
    std::function<void()> act;
    bool holds;
  } cases[] = {
      {"moving down the column onto the decrease button",
       [&] { stage->injectMouseMove(up.x + 2, down.y + 2); }, true},
      {"leaving it to the right", [&] { stage->injectMouseMove(up.right() + 5, up.y + 2); }, false},
      {"leaving it above", [&] { stage->injectMouseMove(up.x + 2, up.y - 5); }, false},
      {"leaving it below the decrease button", [&] { stage->injectMouseMove(up.x + 2, down.bottom() + 5); },
       false},
      {"a release far away", [&] { stage->injectMouseUp(5, 5); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins with the pointer on the increase button, so the hold starts inside the
    // column whose edges are tested.
    stage->injectMouseMove(up.x + 2, up.y + 2);
    ASSERT_TRUE(row->Increase());
    c.act();
    EXPECT_EQ(row->repeating(), c.holds);
    row->StopRepeat();
  }
}

TEST_F(BaiterTest, AnIncreasingHoldStopsWhenTheNextMonsterWouldNotFit) {
  baiter(1);
  window();
  const auto row = rowOf("C1");  // 10 each: 60 fit
  ASSERT_TRUE(row->Increase());
  // At the repeat rate the count reaches 60 on frame 129, so 400 frames go well past the point
  // where the next monster is refused and the hold ends by itself.
  for (int i = 0; i < 400; ++i) row->Repeat();
  EXPECT_EQ(row->Count(), 60);
  EXPECT_FALSE(row->repeating());
}

TEST_F(BaiterTest, OpeningRebuildsTheQueueFromTheFourteenRows) {
  baiter(1);
  MONSTERBAITER::Setup(Json{{"queue", {{"C100", 1}, {"C99", 5}}}});
  window();
  const Json& queue = MONSTERBAITER::_queue();
  // Opening writes one entry per row, zeros included, which is why the size is the number of rows
  // and not of chosen kinds.
  EXPECT_EQ(queue.size(), 14u);
  EXPECT_FALSE(queue.contains("C99")) << "an id outside the rows is dropped";
  EXPECT_EQ(queue["C12"], 1);
  EXPECT_EQ(rowOf("C12")->Count(), 1);

  MONSTERBAITER::_mc()->Clear();
  EXPECT_EQ(MONSTERBAITER::Cost(), 0);
  EXPECT_FALSE(MONSTERBAITER::_mc()->clearBtn()->Enabled());
  // Clear sets the counts to 0 and keeps the keys.
  EXPECT_EQ(MONSTERBAITER::_queue()["C12"], 0);
}

TEST_F(BaiterTest, NoSendWhileACalledOrAnyRaidRuns) {
  baiter(1);
  const struct {
    const char* what;
    bool scheduled, called;
  } cases[] = {{"a raid on the yard", true, false}, {"a called raid", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MONSTERBAITER::Hide();
    WMATTACK::_inProgress() = c.scheduled;
    MONSTERBAITER::_attacking() = c.called ? 1 : 0;
    // A queue that could be paid for leaves the running raid as the only reason for the disabled
    // button.
    MONSTERBAITER::_queue() = Json{{"C1", 2}};
    const auto w = window();
    EXPECT_FALSE(w->sendBtn()->Enabled());
    // Send is called directly, past the disabled button, to show that it refuses by itself: no
    // musk is taken and no countdown starts.
    w->Send();
    EXPECT_TRUE(MONSTERBAITER::_mc()) << "the window stays";
    EXPECT_EQ(MONSTERBAITER::_musk(), 600);
    EXPECT_EQ(MONSTERBAITER::_attPrep(), 0);
  }
}

TEST_F(BaiterTest, AYardTornDownMidCountdownLeavesNoCalledRaidBehind) {
  baiter(1);
  MONSTERBAITER::_queue() = Json{{"C1", 2}};
  window()->Send();
  // One second into the countdown the raid counts as running though no monster has come; left in
  // the static state, that would block sends in the next yard.
  MONSTERBAITER::Tick();
  ASSERT_TRUE(MONSTERBAITER::RaidRunning());
  BASE::Cleanup();
  EXPECT_EQ(MONSTERBAITER::_attPrep(), 0);
  EXPECT_EQ(MONSTERBAITER::_attacking(), 0);
  EXPECT_FALSE(MONSTERBAITER::_scaredAway());
  EXPECT_FALSE(MONSTERBAITER::RaidRunning()) << "a send is possible again";
}

TEST_F(BaiterTest, TheBaitersPanelOffersItsWindow) {
  BFOUNDATION& b = baiter(1);
  const auto buttons = BUILDINGINFO::contextButtons(b);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].label, "btn_openbaiter");
  buttons[0].action();
  EXPECT_TRUE(MONSTERBAITER::_mc());
  EXPECT_EQ(MONSTERBAITER::_mc()->parent(), GLOBAL::_layerWindows().get());
}

}  // namespace
}  // namespace qf
