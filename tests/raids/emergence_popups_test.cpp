// The portal emergence's windows: the raid-over window, the stage's dialogue and the
// completion in their order, the not-yet-enterable message by level and phase, the
// completion's button by yard and town hall, the announcement's button, and the close control
// every window has.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "h57_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "platform/core/json.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "support/popups.hpp"
#include "support/support.hpp"
#include "ui/Button.hpp"
#include "ui/frame.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Popups = ASHDEEP_EMERGENCE_POPUPS;
using clips::LibraryClip;

constexpr double kMidEvent = 1298980800;  // 1 March 2011

// No load runs here: the fixture sets the event's date and phase by hand and calls the popups
// directly. Links the windows open are collected in opened instead of reaching a browser.
class EmergencePopupsTest : public test::RaidYardTest {
 protected:
  void SetUp() override {
    RaidYardTest::SetUp();
    test::useEnglish();
    buildYard();
    hall = &place(Json{{"id", 20}, {"t", 14}, {"X", 0}, {"Y", 0}, {"l", 5}});
    phase(kMidEvent);
    GLOBAL::urlOpener() = [this](const std::string& url, const std::string&) { opened.push_back(url); };
  }
  void TearDown() override {
    closeWindows();
    // The event page's address is put into these settings by one test and would outlive it, giving
    // later tests a link they do not expect.
    GameContext::current().settings().extra = Json::object();
    RaidYardTest::TearDown();
  }
  // The date has to be stored first, because IsPostEvent is then asked about it to choose the
  // phase. In the other order the phase would follow the previous date.
  static void phase(double device) {
    ASHDEEP_EMERGENCE_EVENT::state().currentDate = device;
    ASHDEEP_EMERGENCE_EVENT::state().phase = ASHDEEP_EMERGENCE_EVENT::IsPostEvent()
                                                 ? ASHDEEP_EMERGENCE_EVENT::Phase::postEvent
                                                 : ASHDEEP_EMERGENCE_EVENT::Phase::duringEvent;
  }
  void townHall(int level) { hall->_lvl.Set(level); }
  // Lists the queue's windows by art name, in order. A window that is not a LibraryClip is left
  // out, so the list can be shorter than the queue.
  static std::vector<std::string> arts() {
    std::vector<std::string> out;
    for (const DisplayObjectPtr& w : test::popupWindows())
      if (auto clip = std::dynamic_pointer_cast<LibraryClip>(w)) out.push_back(clip->artName());
    return out;
  }
  // Null when no window is open or the open one is not a LibraryClip. body, action and label use
  // their argument unchecked, so a test must be sure a window is up before calling them.
  static std::shared_ptr<LibraryClip> shown() { return std::dynamic_pointer_cast<LibraryClip>(POPUPS::currentWindow()); }
  static std::string body(const std::shared_ptr<LibraryClip>& w) { return w->child<TextField>("tBody")->text(); }
  static std::shared_ptr<Button> action(const std::shared_ptr<LibraryClip>& w) { return w->child<Button>("bAction"); }
  static std::string label(const std::shared_ptr<LibraryClip>& w) { return action(w)->child<TextField>("tLabel")->text(); }
  // Sends the event straight to the object, without going through the stage. It therefore proves
  // what a button does, not that a player could reach it.
  static void click(const DisplayObjectPtr& d) {
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
  // A failed ASSERT here leaves only this helper, and the calling test goes on. The frame's name
  // is a parameter because the dialogue's is mcBG.
  static void closeByFrame(const std::shared_ptr<LibraryClip>& w, const char* frameName = "mcFrame") {
    const auto f = w->child<frame>(frameName);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->closeHolder()) << w->artName() << " has no close control";
    click(f->closeHolder());
  }

  BFOUNDATION* hall = nullptr;
  std::vector<std::string> opened;
};

TEST_F(EmergencePopupsTest, AStagePassedShowsTheRaidOverWindowThenTheStagesDialogueAndAtFiveTheCompletion) {
  // Set by hand as if a raid were being fought, so that ShowStagePassed has a round to end.
  ASHDEEP_EMERGENCE_EVENT::isAttackActive() = true;
  ASHDEEPPORTAL::AddPortal(3);
  Popups::ShowStagePassed(3);
  EXPECT_FALSE(ASHDEEP_EMERGENCE_EVENT::isAttackActive()) << "the round ends";
  EXPECT_EQ(arts(), (std::vector<std::string>{Popups::kRoundOverArt, "popup_dialogue"}));
  EXPECT_EQ(body(shown()), KEYS::Get("ai_caverndefense"));
  EXPECT_EQ(label(shown()), KEYS::Get("btn_brag"));
  POPUPS::Next();
  EXPECT_EQ(body(shown()), KEYS::Get("ai_zoviza_taunt3"));
  EXPECT_EQ(label(shown()), "Next");
  closeWindows();

  ASHDEEPPORTAL::AddPortal(5);
  // Stage 5 queues a third window: the raid-over window, the taunt numbered after the stage, then
  // the completion. Stage 3 above stops after the taunt.
  Popups::ShowStagePassed(5);
  EXPECT_EQ(arts(), (std::vector<std::string>{Popups::kRoundOverArt, "popup_dialogue", Popups::kCompleteArt}));
  POPUPS::Next();
  EXPECT_EQ(body(shown()), KEYS::Get("ai_zoviza_taunt5"));
  POPUPS::Next();
  EXPECT_EQ(body(shown()), KEYS::Get("entercavern_popup"));
  EXPECT_EQ(label(shown()), KEYS::Get("btn_entercavern"));
}

TEST_F(EmergencePopupsTest, ThePortalsMessageFollowsItsLevel) {
  // Stages 0 and 1 share one text, and 5 changes to the message that the cavern cannot be entered
  // yet.
  const std::vector<std::pair<int, const char*>> rows = {{0, "cavern_pop1"}, {1, "cavern_pop1"}, {2, "cavern_pop2"},
                                                         {3, "cavern_pop3"}, {4, "cavern_pop4"}, {5, "entercavernfail_popup"}};
  for (const auto& [level, key] : rows) {
    Popups::ShowRSVP(level);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->artName(), Popups::kDialogArt);
    EXPECT_EQ(body(shown()), KEYS::Get(key)) << level;
    EXPECT_EQ(label(shown()), KEYS::Get("emerge_RSVP")) << "during the event";
    closeWindows();
  }
}

TEST_F(EmergencePopupsTest, TheMessagesButtonOpensTheEventPageOnlyWhenOneIsSet) {
  Popups::ShowRSVP(2);
  click(action(shown()));
  EXPECT_TRUE(opened.empty()) << "no built-in page";
  EXPECT_FALSE(POPUPS::currentWindow()) << "it only closes";

  // With the address set, the same click both opens the page and closes the window; without it,
  // the click above only closed the window.
  GameContext::current().settings().extra = Json{{"emergenceEventUrl", "https://events.quillfen.test/ashdeep"}};
  Popups::ShowRSVP(2);
  click(action(shown()));
  EXPECT_EQ(opened, std::vector<std::string>{"https://events.quillfen.test/ashdeep"});
  EXPECT_FALSE(POPUPS::currentWindow());
}

TEST_F(EmergencePopupsTest, AfterTheEndTheMessageOffersTheTownHallUpgradeOrNothing) {
  phase(ASHDEEP_EMERGENCE_EVENT::EndInstant() + 60);
  townHall(4);
  Popups::ShowRSVP(5);
  EXPECT_EQ(body(shown()), KEYS::Get("entercavernfail_popup"));
  EXPECT_EQ(label(shown()), KEYS::Get("emerge_upgrade_btnaction"));
  EXPECT_TRUE(action(shown())->visible());
  click(action(shown()));
  EXPECT_TRUE(BUILDINGOPTIONS::_open()) << "the town hall's upgrade page";
  EXPECT_EQ(BUILDINGOPTIONS::state().building, hall);
  EXPECT_FALSE(POPUPS::currentWindow());
  // The upgrade page is not one of the queue's windows, so it is closed here before the second
  // half runs with a town hall of 5.
  BUILDINGOPTIONS::Hide();
  EXPECT_TRUE(opened.empty());

  townHall(5);
  Popups::ShowRSVP(5);
  // After the end a town hall of 5 has nothing left to upgrade for, so the button is both hidden
  // and deaf to the mouse.
  EXPECT_FALSE(action(shown())->visible()) << "no button at all";
  EXPECT_FALSE(action(shown())->mouseEnabled());
}

TEST_F(EmergencePopupsTest, TheCompletionLeadsOutOfTheRealmYardAndHidesItsButtonBelowTownHallFive) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  Popups::ShowComplete();
  EXPECT_EQ(label(shown()), KEYS::Get("btn_exitcavern"));
  click(action(shown()));
  EXPECT_EQ(shown()->artName(), Popups::kCompleteArt) << "the window stays while the realm loads";
  closeWindows();

  // Back in the main yard the completion's button depends on the town hall again, and 4 is one
  // level short.
  BASE::yardType() = EnumYardType::MAIN_YARD;
  townHall(4);
  Popups::ShowComplete();
  EXPECT_FALSE(action(shown())->visible());
  EXPECT_FALSE(action(shown())->mouseEnabled());
}

TEST_F(EmergencePopupsTest, TheAnnouncementsButtonShowsOnlyBelowTownHallFive) {
  for (int level : {4, 5}) {
    townHall(level);
    Popups::ShowUpgrade();
    EXPECT_EQ(shown()->child<TextField>("tTitle")->text(), KEYS::Get("emerge_upgrade_title"));
    EXPECT_EQ(action(shown())->visible(), level < 5) << level;
    closeWindows();
  }
}

TEST_F(EmergencePopupsTest, EveryWindowClosesByItsCloseControlAndTheQueueMovesOn) {
  phase(ASHDEEP_EMERGENCE_EVENT::EndInstant() + 60);
  townHall(5);
  Popups::ShowUpgrade();  // its button hidden at town hall 5
  Popups::ShowRSVP(5);    // after the end at town hall 5: no button
  ASHDEEPPORTAL::AddPortal(5);
  Popups::ShowStagePassed(5);
  // The level changes between the calls to reach the windows without a button: 5 hides it on the
  // announcement and the message, 4 on the completion.
  townHall(4);
  Popups::ShowComplete();  // below 5: no button
  // The completion stands twice: once queued by ShowStagePassed(5), once by ShowComplete.
  const std::vector<std::string> order = {Popups::kUpgradeArt,  Popups::kDialogArt,   Popups::kRoundOverArt,
                                          "popup_dialogue",     Popups::kCompleteArt, Popups::kCompleteArt};
  ASSERT_EQ(arts(), order);
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_TRUE(shown()) << i;
    EXPECT_EQ(shown()->artName(), order[i]);
    // Each pass closes only the front window, so the next name in the list can match only if the
    // queue moved on by exactly one.
    closeByFrame(shown(), order[i] == "popup_dialogue" ? "mcBG" : "mcFrame");
  }
  EXPECT_FALSE(POPUPS::currentWindow());
}

// A queued window on the screen when the raid's warning is due: the warning waits for that
// window's answer rather than open under its dim background, then comes up with its engage
// button in the player's reach.
TEST_F(EmergencePopupsTest, TheWarningWaitsForAQueuedWindowOnTheScreenAndComesUpAnswerable) {
  GLOBAL::_catchup() = false;
  ASHDEEPPORTAL::AddPortal(1);
  // The button's callback moves the queue on itself, so this window stays until it is answered.
  POPUPS::DisplayGeneric("A parcel", "Somebody left you a box of twigs.", "Thanks", "", [] { POPUPS::Next(); });
  ASSERT_TRUE(POPUPS::currentWindow());
  Popups::ShowWarning(1);
  EXPECT_FALSE(Popups::state().warning) << "not opened under the open window's dim background";
  ASSERT_TRUE(screen().pressText("Thanks"));
  // The queue's other windows (sizing the raid noticed the yard's new level) are answered as
  // they come; the warning follows them, never under one of them.
  for (int i = 0; i < 100 && !Popups::state().warning; ++i) {
    if (const DisplayObjectPtr w = POPUPS::currentWindow()) ASSERT_TRUE(screen().pressControlIn(*w, {"bAction"}));
    clock->advance(50);
    GLOBAL::tweener().update();
    if (Popups::state().warning) EXPECT_FALSE(POPUPS::currentWindow());
  }
  const auto warning = std::dynamic_pointer_cast<DisplayObjectContainer>(Popups::state().warning);
  ASSERT_TRUE(warning) << "the warning comes up once the window is answered";
  const DisplayObjectPtr fight = warning->getChildByName("bAction");
  ASSERT_TRUE(fight);
  // Tests that the player can really get at the button, which dispatching a click straight to it
  // would not show.
  EXPECT_TRUE(screen().reachable(*fight)) << screen().whyNotReached(*fight);
  // TearDown makes no HideWarning call here, so the test takes its warning down itself.
  Popups::HideWarning();
}

TEST_F(EmergencePopupsTest, TheDialogueTellsOnceThatItLeftTheScreen) {
  const auto dialogue = Popups::ShowDialogue(0);
  int told = 0;
  dialogue->addEventListener(Popups::EVENT_DIALOGUE_DEFAULT, [&told](Event&) { ++told; });
  EXPECT_EQ(body(dialogue), KEYS::Get("ai_zoviza_intro"));
  click(action(dialogue));
  EXPECT_EQ(told, 1);
  // Puts the dialogue back on a layer and removes it, so it leaves the screen a second time. The
  // count must stay at 1, or whatever follows the dialogue would run twice.
  GLOBAL::_layerTop()->addChild(dialogue);
  dialogue->removeFromParent();
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace qf
