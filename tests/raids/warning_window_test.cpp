// The planned raid's warning window: its slots filled from the queued raid's kinds, the tribe
// line, the description bubbles on hover, fight now and prepare (and both once the raid was
// dropped); the wild-monster bar and the warning banner as parts of the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/AIATTACKPOPUP.hpp"
#include "ai/TRIBES.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "platform/core/json.hpp"
#include "platform/display/event.hpp"
#include "rendering/ImageCache.hpp"
#include "support/english.hpp"
#include "support/support.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "ui/UI_WILDMONSTERBAR.hpp"
#include "ui/frame.hpp"
#include "ui/ui_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Puts a raid straight into WMATTACK's static state, opens its warning window and presses its
// buttons with hand-made mouse events. A case calls queue(), then shown(), then send(), and reads
// back the labels, the bubbles, the window's parent, the queued raid and the save counter. The
// queued raid and the window are shared through WMATTACK, so a window has to be hidden before
// another raid can open a fresh one. The last case leaves raids aside and shows and hides the bar
// and the banner through UI2.
class WarningWindowTest : public test::UiTest {
 protected:
  // The base fixture runs first and the yard's state is laid over it. The locker is set up here
  // because nameOf() and descriptionOf() look kinds up in it, and 105 is the base whose tribe the
  // name line is checked against.
  void SetUp() override {
    UiTest::SetUp();
    test::useEnglish();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::setMode("build");
    GLOBAL::_loadmode() = "build";
    GLOBAL::t() = 50000;
    CREATURELOCKER::Setup();
    WMATTACK::_attackersBaseID() = 105;
  }
  void TearDown() override {
    // A case can end with its window open, or closed but still held by WMATTACK, so it is let go
    // before the base fixture is torn down.
    WMATTACK::HideWarning();
    UiTest::TearDown();
  }
  // Replaces whatever raid was queued before, due 300 after the present timestamp and not yet
  // warned. The attack is taken by value and moved in, so the caller's table keeps its own copy.
  static void queue(Json attack) {
    WMATTACK::_queued() = Json{{"type", WMATTACK::TYPE_TOWERS}, {"attack", std::move(attack)},
                               {"attackTime", GLOBAL::Timestamp() + 300}, {"degrees", 45},
                               {"distances", Json::object()}, {"warned", 0}, {"t", 105}};
    // Built from the finished raid, so the history's entry and the queued raid start out equal.
    WMATTACK::_history() = Json{{"queued", WMATTACK::_queued()}};
  }
  // The window the scheduler opens, on the window layer.
  static std::shared_ptr<AIATTACKPOPUP> shown() {
    // The cast gives null when no popup is held or when it is of another class.
    WMATTACK::ShowWarning();
    return std::dynamic_pointer_cast<AIATTACKPOPUP>(WMATTACK::warningPopup());
  }
  static std::string text(const clips::LibraryClip& slot, const char* field) {
    return slot.child<TextField>(field)->text();
  }
  // The id must be one the locker lists, since the entry found is read straight away.
  static std::string nameOf(const std::string& id) {
    return test::english(CREATURELOCKER::_creatures().find(id)->name);
  }
  static std::string descriptionOf(const std::string& id) {
    return test::english(CREATURELOCKER::_creatures().find(id)->description);
  }
  // Dispatched on the object itself, so no pointer position or hit test plays a part.
  static void send(const DisplayObjectPtr& d, const char* type) {
    MouseEvent e(type);
    d->dispatchEvent(e);
  }
};

// The second row lists C11 before C1 and expects that order in the slots; kinds sorted by their
// key would come out the other way round.
TEST_F(WarningWindowTest, OneSlotPerKindWithACountAboveZeroInTheRaidsOrder) {
  const struct {
    const char* what;
    Json attack;
    std::vector<std::pair<std::string, std::string>> slots;  // kind, count text
  } cases[] = {
      {"one kind", Json{{"C3", 12}}, {{"C3", "x12"}}},
      {"two kinds", Json{{"C11", 27}, {"C1", 4}}, {{"C11", "x27"}, {"C1", "x4"}}},
      {"three kinds", Json{{"C6", 21}, {"C7", 10}, {"C4", 2}}, {{"C6", "x21"}, {"C7", "x10"}, {"C4", "x2"}}},
      {"a kind of count 0 is left out", Json{{"C1", 38}, {"C2", 0}, {"C3", 19}}, {{"C1", "x38"}, {"C3", "x19"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    queue(c.attack);
    const auto window = shown();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->parent(), GLOBAL::_layerWindows().get()) << "straight onto the window layer";
    // Runs over every slot the window can have, not just the filled ones: with one kind queued,
    // slots 2 and 3 must be gone.
    for (int n = 1; n <= AIATTACKPOPUP::kSlots; ++n) {
      const auto slot = window->slot(n);
      if (n > static_cast<int>(c.slots.size())) {
        EXPECT_FALSE(slot) << "slot " << n << " removed";
        continue;
      }
      ASSERT_TRUE(slot) << n;
      // Slots are numbered from 1 while the table and the bubbles are indexed from 0, hence n - 1.
      const auto& [id, count] = c.slots[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(text(*slot, "tInfo"), count);
      EXPECT_EQ(text(*slot, "tName"), nameOf(id));
      EXPECT_NE(slot->child<TextField>("tName")->htmlText().find("<B>"), std::string::npos) << "in bold";
      // With its children out of the mouse's reach, the slot itself is the target wherever the
      // pointer touches it.
      EXPECT_FALSE(slot->mouseChildren());
      const auto& bubble = window->_bubbles[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(bubble->parent(), slot.get()) << "each bubble inside its slot";
      EXPECT_EQ(bubble->mcText()->text(), descriptionOf(id));
      EXPECT_FALSE(bubble->visible()) << "until hovered";
      // Nothing is loaded here; it is enough that the picture's key waits in the cache.
      const std::vector<std::string> asked = ImageCache::waitingKeys();
      EXPECT_NE(std::find(asked.begin(), asked.end(), "monsters/" + id + "-medium.jpg"), asked.end());
    }
    // Needed before the next row: while a window is held, ShowWarning() opens no new one and the
    // row would read the old slots.
    WMATTACK::HideWarning();
    EXPECT_FALSE(window->parent());
    EXPECT_FALSE(WMATTACK::warningPopup());
  }
}

TEST_F(WarningWindowTest, TheTitleButtonsFrameAndTribeLineAndTheRealmsOwnLine) {
  queue(Json{{"C1", 5}});
  const auto window = shown();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->title_txt()->text(), test::english("ai_popupwarning_title"));
  EXPECT_EQ(window->sendNow()->labelField()->text(), test::english("ai_engage_btn"));
  EXPECT_EQ(window->waitBtn()->labelField()->text(), test::english("ai_preparedefenses_btn"));
  EXPECT_FALSE(window->child<frame>("mcFrame")->closeHolder()) << "no way out but the two choices";
  EXPECT_EQ(window->_type, WMATTACK::TYPE_TOWERS);
  const std::string tribe = TRIBES::TribeForBaseID(105).name;
  EXPECT_EQ(window->name_txt()->text(), test::english("ai_tribe", {{"v1", tribe}}));
  EXPECT_NE(window->name_txt()->htmlText().find("<B>"), std::string::npos);
  WMATTACK::HideWarning();

  // Set before the window opens, as the tribe line is filled in on opening.
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  const auto realm = shown();
  EXPECT_EQ(realm->name_txt()->text(),
            test::english("ash_ai_tribe_mapview", {{"v1", TRIBES::TribeForBaseID(105).name}}));
  // If both keys gave the same text, the check above would pass with the wrong one.
  EXPECT_NE(test::english("ash_ai_tribe_mapview"), test::english("ai_tribe"));
}

TEST_F(WarningWindowTest, HoveringASlotShowsItsBubbleAndBringsItToTheFront) {
  queue(Json{{"C6", 21}, {"C7", 10}, {"C4", 2}});
  const auto window = shown();
  const auto first = window->slot(1);
  send(first, events::kMouseOver);
  EXPECT_TRUE(window->_bubbles[0]->visible());
  EXPECT_FALSE(window->_bubbles[1]->visible());
  // Later children are drawn over earlier ones, so the last index is the front.
  EXPECT_EQ(window->getChildIndex(first.get()), window->numChildren() - 1) << "over its neighbours";
  send(first, events::kMouseOut);
  EXPECT_FALSE(window->_bubbles[0]->visible());
}

TEST_F(WarningWindowTest, ASecondShowWhileTheWindowExistsOpensNoSecondWindow) {
  queue(Json{{"C13", 3}});
  const auto window = shown();
  WMATTACK::ShowWarning();
  EXPECT_EQ(WMATTACK::warningPopup(), window);
  // The held pointer alone would not reveal a second window added to the layer, so the layer's
  // children are counted too.
  int windows = 0;
  for (const auto& c : GLOBAL::_layerWindows()->children()) windows += std::dynamic_pointer_cast<AIATTACKPOPUP>(c) != nullptr;
  EXPECT_EQ(windows, 1);
}

TEST_F(WarningWindowTest, FightNowMovesTheLaunchToNowAndClosesTheWindow) {
  queue(Json{{"C1", 5}});
  const auto window = shown();
  // Read after the window opened, so that only a save made by the button can raise it.
  const int saves = BASE::_saveCounterA();
  send(window->sendNow(), events::kClick);
  EXPECT_EQ(WMATTACK::_queued()["attackTime"], GLOBAL::Timestamp());
  EXPECT_GT(BASE::_saveCounterA(), saves) << "saved at once";
  EXPECT_FALSE(window->parent());
  EXPECT_FALSE(WMATTACK::warningPopup());
}

TEST_F(WarningWindowTest, PrepareMarksTheRaidWarnedSavesAndLeavesTheWindowWithTheScheduler) {
  queue(Json{{"C1", 5}});
  const auto window = shown();
  const int saves = BASE::_saveCounterA();
  // This button acts on the press, whereas the fight button acts on the click.
  send(window->waitBtn(), events::kMouseDown);
  EXPECT_EQ(WMATTACK::_queued()["warned"], 1);
  EXPECT_EQ(WMATTACK::Export()["queued"]["warned"], 1) << "travels with the save";
  EXPECT_EQ(WMATTACK::_queued()["attackTime"], GLOBAL::Timestamp() + 300) << "the raid keeps its time";
  EXPECT_GT(BASE::_saveCounterA(), saves);
  EXPECT_FALSE(window->parent()) << "off the display";
  EXPECT_EQ(WMATTACK::warningPopup(), window) << "kept, so this raid is not announced again";
  // The held window makes this call do nothing, and it stays off the display.
  WMATTACK::ShowWarning();
  EXPECT_FALSE(window->parent());
}

TEST_F(WarningWindowTest, OnceTheRaidWasDroppedBothButtonsOnlyCloseTheWindow) {
  for (const char* button : {"sendNow", "waitBtn"}) {
    SCOPED_TRACE(button);
    queue(Json{{"C1", 5}});
    const auto window = shown();
    WMATTACK::_queued() = nullptr;  // the yard fell under repair meanwhile
    // The history's entry goes as well, so a "queued" found there afterwards could only have been
    // written by the button.
    WMATTACK::_history() = Json::object();
    send(window->child<Button>(button), std::string(button) == "sendNow" ? events::kClick : events::kMouseDown);
    EXPECT_TRUE(WMATTACK::_queued().is_null()) << "no raid brought back";
    EXPECT_FALSE(WMATTACK::_history().contains("queued"));
    EXPECT_FALSE(window->parent());
    EXPECT_FALSE(WMATTACK::warningPopup()) << "the next raid may warn again";
  }
}

TEST_F(WarningWindowTest, TheWildMonsterBarAndTheBannerComeAndGoAsTheHudsParts) {
  GLOBAL::_render() = true;
  UI2::Setup();
  EXPECT_FALSE(UI2::wildMonsterBarShown());
  UI2::Show("wmbar");
  ASSERT_TRUE(UI2::wildMonsterBarShown());
  const auto bar = UI2::state()._wildMonsterBar;
  EXPECT_EQ(bar->tA()->text(), test::english("ai_monsterbar_title"));
  EXPECT_EQ(bar->info()->child<TextField>("tA")->text(), test::english("ai_monsterbar_sendnow_btn"));
  bar->eta_txt()->setText(KEYS::Get("ai_eta", Json{{"v1", GLOBAL::ToTime(272)}}));
  UI2::Show("warning");
  UI2::_warning()->Update(KEYS::Get("msg_dontpanic"), 28);
  // The banner slides, so its place is read only once the animations have run out.
  finishAnimations();
  EXPECT_EQ(UI2::_warning()->mc()->y(), 0) << "slid in";

  UI2::Hide("wmbar");
  UI2::Hide("warning");
  finishAnimations();
  EXPECT_FALSE(UI2::wildMonsterBarShown());
  EXPECT_EQ(UI2::_warning()->mc()->y(), UI_WARNING::kHiddenY);
  // The same Show() that worked above must now be refused, with this flag as the only thing
  // changed.
  GLOBAL::_render() = false;
  UI2::Show("wmbar");
  EXPECT_FALSE(UI2::wildMonsterBarShown()) << "never while the yard is not drawn";
}

}  // namespace
}  // namespace qf
