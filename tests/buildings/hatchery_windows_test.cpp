// The hatchery window's contract: unlocked kinds only, paying when queuing and refunding
// when removing, the stack rules and refusals, starting production, the finish button's
// texts, the menu button that opens which window, open and close.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "hatchery_fixture.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include <filesystem>

#include "monsters/CREATURES.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/json.hpp"
#include "support/english.hpp"
#include "support/support.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"
#include "platform/clips/library_clip.hpp"
#include "progression/TUTORIAL.hpp"
#include "ui/Button.hpp"
#include "windows/HATCHERYPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Common ground for the window tests: sounds on, an empty window layer, English texts, three
// unlocked kinds and plenty of goo. Refusals are seen through the error sound, so turning catch-up
// back on would hide them.
class HatcheryWindowTest : public HatcheryTest {
 protected:
  void SetUp() override {
    HatcheryTest::SetUp();
    GLOBAL::_catchup() = false;  // the windows' sounds play
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    useEnglish();
    KEYS::_setup() = true;
    // A locker entry with t at 2 makes a kind unlocked. Kinds without an entry, such as C5 and
    // C15, stay locked, and the tests rely on that.
    for (const char* id : {"C1", "C2", "C3"}) CREATURELOCKER::_lockerData()[id] = Json{{"t", 2}};
    goo(100000);
  }
  // The cap goes up with the amount so that refunds are not cut. A test about the cap has to lower
  // it after calling this.
  static void goo(double amount) {
    BASE::_resources().amount(4).Set(amount);
    BASE::_resources().cap(4) = 1e9;
  }
  static std::int64_t gooLeft() { return BASE::_resources().get(4); }
  // The count lives in shared sound state, so tests compare it with a value read just before the
  // action.
  static int errors() { return SOUNDS::state().concurrent["error1"]; }
};

// The hatchery window on a hatchery restored with a queue and a monster in production.
class HatcheryPopupTest : public HatcheryWindowTest {
 protected:
  // Keeps the newest window in the fixture, where slot() and text() look things up; both need a
  // window opened first.
  std::shared_ptr<HATCHERYPOPUP> open(BUILDING13& h) {
    window = HATCHERYPOPUP::create();
    window->Setup(h);
    return window;
  }
  // With C3 already in production, a monster added in the window has to go into the queue instead
  // of starting at once.
  BUILDING13& busy(Json queue, int level = 1) {
    return hatchery(std::move(queue), Json{{"l", level}, {"rIP", "C3"}, {"rCP", 100}, {"rPS", 1}});
  }
  clips::LibraryClipPtr slot(int i) const { return window->art()->child<clips::LibraryClip>("slot" + std::to_string(i)); }
  std::shared_ptr<TextField> text(const std::string& path) const { return window->art()->path<TextField>(path); }
  std::shared_ptr<HATCHERYPOPUP> window;
};

// Slot 0 holds the monster in production and the stacks follow it, one more than the level. At
// level 1 slots 0 to 2 are usable, at level 3 slots 0 to 4.
TEST_F(HatcheryPopupTest, SlotsPastOnePlusTheLevelShowTheUpgradeTextAndIgnoreTheMouse) {
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    open(busy(Json::array(), level));
    for (int i = 0; i < HATCHERYPOPUP::kSlots; ++i) {
      const bool usable = i < 2 + level;
      EXPECT_EQ(slot(i)->mouseEnabled(), usable) << i;
      EXPECT_EQ(slot(i)->child<TextField>("tLabel")->visible(), !usable) << i;
      if (!usable) EXPECT_EQ(slot(i)->child<TextField>("tLabel")->text(), english("hat_slot_upgrade", {{"v1", english("#b_hatchery#")}})) << i;
    }
  }
  const int before = errors();
  // QueueRemove returns the click handler of a slot, called here without an event. Slot 3 is
  // usable at level 3 but holds no stack, so the click ends in the error sound.
  window->QueueRemove(3)(nullptr);  // a level-3 window: an empty stack slot
  EXPECT_EQ(errors(), before + 1);
}

// A stack holds 20 and the level allows one stack more than its number. At level 2 the full C1
// stack is passed over and a third stack opens at the end, behind C2. At level 1 two stacks are
// the limit, and the room left in the C2 stack is of no use to a C1.
TEST_F(HatcheryPopupTest, AMonsterJoinsTheFirstStackOfItsKindWithRoomElseANewStackWithinTheLimit) {
  const Json a5b3 = Json::array({Json::array({"C1", 5}), Json::array({"C2", 3})});
  const Json a20b5 = Json::array({Json::array({"C1", 20}), Json::array({"C2", 5})});
  const Json a20a20 = Json::array({Json::array({"C1", 20}), Json::array({"C1", 20})});
  struct Case {
    Json queue;
    int level;
    Json after;
    bool refused;
  } cases[] = {
      {a5b3, 1, Json::array({Json::array({"C1", 6}), Json::array({"C2", 3})}), false},
      {a20b5, 2, Json::array({Json::array({"C1", 20}), Json::array({"C2", 5}), Json::array({"C1", 1})}), false},
      {a20b5, 1, a20b5, true},
      {a20a20, 1, a20a20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue.dump() + " at level " + std::to_string(c.level));
    // Each case pays from the same amount, so an accepted C1 leaves exactly 250 less.
    goo(100000);
    BUILDING13& h = busy(c.queue, c.level);
    open(h);
    const int before = errors();
    window->QueueAdd(1)(nullptr);
    EXPECT_EQ(h._monsterQueue, c.after);
    EXPECT_EQ(h._inProduction, "C3") << "the monster in production stays";
    // A refusal sounds once and takes no goo.
    EXPECT_EQ(errors(), before + (c.refused ? 1 : 0));
    EXPECT_EQ(gooLeft(), c.refused ? 100000 : 100000 - 250);
  }
}

TEST_F(HatcheryPopupTest, AnEmptyQueueStartsTheMonsterAndLockedKindsOrShortGooChangeNothing) {
  room(1000);
  BUILDING13& h = hatchery();
  open(h);
  window->QueueAdd(5)(nullptr);  // locked
  EXPECT_EQ(h._inProduction, "");
  EXPECT_EQ(gooLeft(), 100000);
  // With nothing in production the paid monster is taken straight out of the queue, which is why
  // the queue is empty again right after.
  window->QueueAdd(1)(nullptr);
  EXPECT_EQ(h._inProduction, "C1");
  EXPECT_TRUE(h.queueEmpty());
  EXPECT_EQ(gooLeft(), 100000 - 250);
  EXPECT_EQ(window->finishFrame(), 2);
  EXPECT_TRUE(window->art()->child<DisplayObject>("bProgress")->visible());
  // Less than the 354 a C2 costs. This refusal shows a message box, and neither the goo nor the
  // queue changes.
  goo(100);
  window->QueueAdd(2)(nullptr);
  EXPECT_EQ(messages().back(), english("hat_notenoughgoo"));
  EXPECT_EQ(gooLeft(), 100);
  EXPECT_TRUE(h.queueEmpty());
}

// The refund is the full price however little time is left: C1 gives back 250 with one second to
// go. The next monster gets its own countdown and inherits nothing from the removed one.
TEST_F(HatcheryPopupTest, RemovingTheMonsterInProductionRefundsItAllAndTheNextStartsAfresh) {
  room(1000);
  BUILDING13& h = hatchery(Json::array({Json::array({"C2", 2})}), Json{{"rIP", "C1"}, {"rCP", 1}, {"rPS", 1}});
  open(h);
  goo(5000);
  window->QueueRemove(0)(nullptr);  // a second before it hatches
  EXPECT_EQ(gooLeft(), 5000 + 250);
  EXPECT_EQ(h._inProduction, "C2");
  // Its full time, less the second the start itself ticks.
  EXPECT_EQ(h._countdownProduce.Get(), HatcheryBase::figure("C2", "cTime") - 1);
  EXPECT_EQ(h._monsterQueue, Json::array({Json::array({"C2", 1})}));
  // Slot 1 is the first stack. Its last C2 goes, the stack disappears with it, and the same click
  // a second time finds nothing to remove.
  window->QueueRemove(1)(nullptr);
  EXPECT_EQ(gooLeft(), 5000 + 250 + 354);
  EXPECT_TRUE(h.queueEmpty());
  const int before = errors();
  window->QueueRemove(1)(nullptr);
  EXPECT_EQ(errors(), before + 1) << "no stack there";
  // At the cap a refund is lost.
  BASE::_resources().cap(4) = 5604;
  window->QueueRemove(0)(nullptr);
  // The store already holds 5000 + 250 + 354 = 5604, which is the cap. The C2 in production is
  // removed all the same, but its 354 is not added.
  EXPECT_EQ(gooLeft(), 5604);
  EXPECT_EQ(h._inProduction, "");
  EXPECT_EQ(window->finishFrame(), 1);
}

// The first case meets all the conditions and each of the others breaks one: the tutorial stage,
// the overdrive's power, or having a monster in production. The button's frame and its highlight
// must agree.
TEST_F(HatcheryPopupTest, TheSpeedUpButtonLooksInvitingOnlyWhileAnOverdriveCanStillHelp) {
  room(1000);
  struct Case {
    const char* name;
    bool producing;
    int stage;
    int power;
    bool highlighted;
  } cases[] = {{"producing after the tutorial", true, 205, 0, true},
               {"during the tutorial", true, 150, 0, false},
               {"at the strongest overdrive", true, 205, 10, false},
               {"nothing in production", false, 205, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TUTORIAL::_stage() = c.stage;
    GLOBAL::_hatcheryOverdrivePower().Set(c.power);
    BUILDING13& h = c.producing ? busy(Json::array()) : hatchery();
    open(h);
    EXPECT_EQ(window->speedupFrame(), c.highlighted ? 2 : 1);
    EXPECT_EQ(window->art()->child<Button>("bSpeedup")->Highlight(), c.highlighted);
  }
}

// The share of time left is cut to a whole percent before it is taken from 100. With 5 of 15
// seconds left, 33.3 becomes 33 and the bar stands at 0.67.
TEST_F(HatcheryPopupTest, TheProgressBarFillsAsTheCountdownRuns) {
  room(1000);
  const std::int64_t hatch = HatcheryBase::figure("C1", "cTime");
  BUILDING13& h = hatchery(Json::array(), Json{{"rIP", "C1"}, {"rCP", hatch}, {"rPS", 1}});
  open(h);
  auto bar = window->art()->path<DisplayObject>("bProgress.mcBar");
  EXPECT_DOUBLE_EQ(bar->scaleX(), 0);
  // The countdown is set directly, without a tick, so the bar moves only when Update reads it
  // again.
  h._countdownProduce.Set(hatch / 3);
  window->Update();
  EXPECT_DOUBLE_EQ(bar->scaleX(), (100 - static_cast<int>(100.0 / static_cast<double>(hatch) * static_cast<double>(hatch / 3))) / 100.0);
  h._countdownProduce.Set(0);
  window->Update();
  EXPECT_DOUBLE_EQ(bar->scaleX(), 1);
  EXPECT_EQ(text("tProgress")->text(), english("hat_status_waiting"));
}

// Tiles stand 70 apart across and 55 down, so tile 8 ends the first row at 560 and tile 9 begins
// the second at 0.
TEST_F(HatcheryPopupTest, TheGridHoldsTheRealmsKindsNineARowWithLockedOnesFaded) {
  open(hatchery());
  const auto& tiles = window->monsterSlots();
  // Tile 9 is read below, so a shorter list has to stop the test here.
  ASSERT_GE(tiles.size(), 10u);
  EXPECT_EQ(tiles[0]->name(), "C1");
  EXPECT_DOUBLE_EQ(tiles[9]->x(), 0);
  EXPECT_DOUBLE_EQ(tiles[9]->y(), 55);
  EXPECT_DOUBLE_EQ(tiles[8]->x(), 8 * 70);
  for (const auto& tile : tiles) {
    // Searching backwards from position 0 is a prefix test: the name must begin with C, which
    // keeps the IC kinds out of this yard's grid.
    EXPECT_NE(tile->name().rfind("C", 0), std::string::npos);
    EXPECT_NE(tile->name(), "C200");
    EXPECT_DOUBLE_EQ(tile->alpha(), CREATURELOCKER::_lockerData().contains(tile->name()) ? 1.0 : 0.5) << tile->name();
  }
}

TEST_F(HatcheryPopupTest, TheInfoPanelScalesBarsToTheLargestOfAllKindsAndNamesHealersAndLocks) {
  open(hatchery());
  EXPECT_FALSE(window->art()->child<DisplayObject>("mcMonsterInfo")->visible()) << "hidden until a hover";
  // The scale runs over every row of the creature table, including kinds this yard's grid does not
  // show.
  double most = 0;
  for (const auto& entry : CREATURELOCKER::_creatures().rows()) most = std::max(most, CREATURES::GetProperty(entry.first, "health"));
  window->MonsterInfo(1)(nullptr);
  EXPECT_TRUE(window->art()->child<DisplayObject>("mcMonsterInfo")->visible());
  EXPECT_DOUBLE_EQ(window->barTargets()[1], 100 / most * CREATURES::GetProperty("C1", "health"));
  EXPECT_FALSE(window->art()->path<DisplayObject>("mcMonsterInfo.mcLocked")->visible());
  window->MonsterInfo(15)(nullptr);
  // A healer is stored with negative damage. The panel turns the sign round, adds the heal word
  // and still draws a bar above zero.
  const double heal = -CREATURES::GetProperty("C15", "damage");
  ASSERT_GT(heal, 0);
  EXPECT_EQ(text("mcMonsterInfo.tDamage")->text(), GLOBAL::FormatNumber(heal) + " (" + english("str_heal") + ")");
  EXPECT_GT(window->barTargets()[2], 0);
  EXPECT_TRUE(window->art()->path<DisplayObject>("mcMonsterInfo.mcLocked")->visible());
}

// Room for 20 takes the C1 and one of the three C2, so the offer is to fill the housing and not to
// finish the whole queue.
TEST_F(HatcheryPopupTest, FinishNowAsksWithTheListAndPriceThenRecordsThePurchaseUnlessOneIsPending) {
  BASE::_credits().Set(1000);
  room(20);
  BUILDING13& h = hatchery(Json::array({Json::array({"C2", 3})}), Json{{"rIP", "C1"}, {"rCP", 600}, {"rPS", 1}});
  open(h);
  // The price comes from the tick; until then there is nothing to offer.
  second(h);
  ASSERT_GT(h._finishCost.Get(), 0);
  window->FinishNow();
  const std::string asked = messages().back();
  const std::string fill = english("msg_fillhousing");
  // The text is compared up to its first placeholder, since the rest is filled in with the list
  // and the price.
  EXPECT_EQ(asked.rfind(fill.substr(0, fill.find('#')), 0), 0u) << asked;
  // Any waiting purchase will do. While it is there, FinishNow does not even ask.
  BASE::_pendingPurchase() = PendingPurchase{"X", 1, 0, "test"};
  const std::size_t shown = messages().size();
  window->FinishNow();
  EXPECT_EQ(messages().size(), shown) << "a pending purchase blocks the road";
  BASE::_pendingPurchase().reset();
  const std::shared_ptr<MESSAGE> box = lastMessageBox();
  ASSERT_TRUE(box);
  // Confirms the first question, which is still on the layer. The block was lifted before, as the
  // confirmed purchase needs that same place.
  box->Action();
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "FQ");
}

// Damage wins over the rest: the same full queue with C3 in production shows just the damage text,
// on frame 2, when the hatchery cannot work. Two stacks of 20 are a full queue at the lowest
// level.
TEST_F(HatcheryPopupTest, TheStatusLineSaysIdleDamagedOrProducingWithAFullQueue) {
  const Json full = Json::array({Json::array({"C1", 20}), Json::array({"C2", 20})});
  const std::string making = english("hat_producing_monsters", {{"v1", "Bolt"}});
  struct Case {
    Json queue;
    const char* inProduction;
    bool works;
    int frame;
    std::string says;
  } cases[] = {
      {Json::array(), "", true, 1, english("hat_nothinginproduction") + " " + english("hat_producing_message")},
      {full, "C3", false, 2, english("hat_damaged")},
      {full, "C3", true, 1, making + " " + english("hat_queuefull")},
      {Json::array({Json::array({"C1", 2})}), "C3", true, 1, making + " " + english("hat_producing_message")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Json extra = Json::object();
    if (*c.inProduction) extra = Json{{"rIP", c.inProduction}, {"rCP", 100}, {"rPS", 1}};
    BUILDING13& h = hatchery(c.queue, extra);
    open(h);
    // Set after opening and followed by Update without a tick, since a tick would derive the flag
    // from the health again.
    h._canFunction = c.works;
    window->Update();
    auto message = window->art()->child<clips::LibraryClip>("mcMessage");
    EXPECT_EQ(message->currentFrame(), c.frame);
    EXPECT_EQ(message->child<TextField>("tA")->text(), c.says);
  }
}

// Draws the whole window without a screen, saves the picture for a person to look at, and checks
// the counters and one pixel.
TEST_F(HatcheryPopupTest, AQueueAndAMonsterInProductionDrawnHeadless) {
  room(1000);
  BUILDING13& h = hatchery(Json::array({Json::array({"C1", 4}), Json::array({"C2", 2})}),
                           Json{{"l", 2}, {"rIP", "C3"}, {"rCP", 20}, {"rPS", 1}});
  test::useEnglish();
  GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
  h._canFunction = true;  // restored without its health, it would read damaged
  FakeClock clock(1000);
  auto stage = std::make_shared<Stage>();
  // The colour of the bare stage, which the pixel check at the end compares against.
  stage->setColor(0xFF6B8E4E);
  stage->addChild(GLOBAL::_layerWindows());
  HATCHERY::Show(h);
  ASSERT_TRUE(HATCHERY::_mc());
  window = HATCHERY::_mc();
  // Place and scale are set by hand, so the picture does not depend on what Show left there.
  window->setPosition(stage->stageWidth() / 2.0, stage->stageHeight() / 2.0);
  window->setScaleX(1);
  window->setScaleY(1);
  window->MonsterInfo(1)(nullptr);
  HeadlessPresenter presenter(*stage, clock);
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/hatchery-window.png");
  EXPECT_EQ(text("mcCount1.tCounter")->text(), "4");
  EXPECT_EQ(text("mcCount2.tCounter")->text(), "2");
  // Two stacks are queued, so the counter of the third stack slot stays hidden although level 2
  // allows it.
  EXPECT_FALSE(window->art()->child<DisplayObject>("mcCount3")->visible());
  EXPECT_TRUE(slot(4)->child<TextField>("tLabel")->visible()) << "level 2 has three stack slots";
  EXPECT_TRUE(text("tProgress")->visible());
  // Something is drawn where the window stands: it is not the bare stage colour.
  const BitmapData& frame = presenter.lastFrame();
  EXPECT_NE(frame.getPixel32(frame.width() / 2, frame.height() / 2), 0xFF6B8E4Eu);
  // The open window is held in static state and would otherwise outlast this test.
  HATCHERY::Hide();
}

// The window where the game places it on the small stage: its close box inside the stage, and
// a press there closes the window.
TEST_F(HatcheryPopupTest, ItsCloseBoxStandsOnTheStageAndAPressThereClosesIt) {
  BUILDING13& h = busy(Json::array());
  h._canFunction = true;
  auto stage = std::make_shared<Stage>();
  stage->addChild(GLOBAL::_layerWindows());
  // The game's screen rectangle is matched to the stage, so both use the same size.
  GLOBAL::_SCREEN() = Rect{0, 0, static_cast<double>(stage->stageWidth()), static_cast<double>(stage->stageHeight())};
  HATCHERY::Show(h);
  ASSERT_TRUE(HATCHERY::_open());
  window = HATCHERY::_mc();
  window->setPosition(stage->stageWidth() / 2.0, stage->stageHeight() / 2.0 - 50);
  window->setScaleX(1);
  window->setScaleY(1);
  std::shared_ptr<DisplayObject> close;
  // Searches the children depth first and stops at the first visible bClose. It is a std::function
  // because a plain lambda cannot call itself by name.
  std::function<void(const DisplayObjectContainer&)> find = [&](const DisplayObjectContainer& in) {
    for (int i = 0; i < in.numChildren() && !close; ++i) {
      const auto c = in.getChildAt(i);
      if (c->name() == "bClose" && c->visible()) close = c;
      if (auto inner = std::dynamic_pointer_cast<DisplayObjectContainer>(c)) find(*inner);
    }
  };
  find(*window);
  ASSERT_TRUE(close) << "the frame has its close box";
  // Bounds are taken in stage coordinates, the same ones the injected mouse uses.
  const Rect box = close->getBounds(stage.get());
  EXPECT_GE(box.x, 0);
  EXPECT_GE(box.y, 0);
  EXPECT_LE(box.x + box.width, stage->stageWidth()) << "the close box is whole on the stage";
  const double px = box.x + box.width / 2, py = box.y + box.height / 2;
  stage->injectMouseMove(px, py);
  stage->injectClick(px, py);
  EXPECT_FALSE(HATCHERY::_open()) << "the close box closes the window";
  // The fixture's own pointer keeps the window alive after closing, so its missing parent can
  // still be checked.
  EXPECT_EQ(window->parent(), nullptr);
}

// Goes through three states in order: a hatchery alone, then with a centre, then without one in an
// Ashdeep yard. The centre takes over the button of the hatchery too, so pressing it opens the
// centre's window.
TEST_F(HatcheryWindowTest, TheMenuButtonOpensTheHatcheryWindowOrWhileACentreStandsTheCentres) {
  BUILDING13& h = hatchery();
  EXPECT_EQ(hatcheryMenuButton(h), "btn_viewhatchery");
  pressHatcheryMenuButton(h);
  ASSERT_TRUE(HATCHERY::_open());
  ASSERT_TRUE(HATCHERY::_mc());
  EXPECT_EQ(HATCHERY::_mc()->hatchery(), &h);
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 2) << "the blocker and the window";
  HATCHERY::Hide();
  EXPECT_FALSE(HATCHERY::_open());
  // Hiding must take away the blocker as well as the window, or the yard beneath would stay
  // covered.
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 0);

  BUILDING16& cc = centre();
  EXPECT_EQ(hatcheryMenuButton(h), "btn_openhcc");
  EXPECT_EQ(hatcheryMenuButton(cc), "btn_openhcc");
  pressHatcheryMenuButton(h);
  EXPECT_TRUE(HATCHERYCC::_open());
  EXPECT_FALSE(HATCHERY::_open());
  HATCHERYCC::Hide();
  EXPECT_FALSE(HATCHERYCC::_open());

  // The centre's claim on the button is dropped first, so that the text depends on the yard type.
  GLOBAL::_bHatcheryCC() = nullptr;
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  EXPECT_EQ(hatcheryMenuButton(h), "btn_viewincubator");
}

}  // namespace
}  // namespace qf::test
