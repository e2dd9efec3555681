// Windows whose button opens them only while they are not open, played through the screen on
// a developed yard: each window opened by its button, then the yard loaded again (the load
// drops the old screen layers and every window on them), then the same button pressed again
// draws the window. And the mission list's detail window closed by its close box leaves the
// bottom bar's Quests button opening the quest window, and so does one the yard's load took away.
// A window the load took away no longer holds what waits for it: the queue's waiting windows,
// the sale-specials popup's next page, the portal's rise.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/game_fixture.hpp"
#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "missions/MISSIONS_INFO.hpp"
#include "missions/MISSIONS_ITEM.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "platform/text/text_field.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/SALESPECIALSPOPUP.hpp"
#include "store/STORE.hpp"
#include "store/STOREPOPUP.hpp"
#include "support/emergence_over.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "support/scripted_page.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UiLibrary.hpp"
#include "windows/ACADEMYPOPUP.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"
#include "windows/HATCHERYCCPOPUP.hpp"
#include "windows/MONSTERLABPOPUP.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf::test {
namespace {

struct YardWindows;

// How the player opens the window, and the window it draws.
struct WindowCase {
  const char* name;
  std::function<bool(YardWindows&)> open;
  std::function<DisplayObjectPtr()> window;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

struct YardWindows : GameFixture {
  void SetUp() override {
    GameFixture::SetUp();
    useEnglish();
  }
  // A developed yard of a player past the tutorial, opened in the running client with its HUD.
  void openDevelopedYard() {
    startDevelopedYard(serve());
    ASSERT_TRUE(runUntil(yardOpen, 30000));
    ASSERT_TRUE(playUntil([] { return UI2::_showBottom() || TUTORIAL::_stage() >= 200; }, 5));
    settleScreen();
  }
  // The same yard of a player with a hosting page that the test plays.
  void openDevelopedYardInPage() {
    DevServer& server = serve();
    server.setClock(3000000);
    const DevServer::Player ada = server.addPlayer("ada");
    server.seedPlayer(ada.id, 1, 205);
    server.control("yard", {{"userid", std::to_string(ada.id)}, {"developed", "1"}, {"seed", "3"}, {"townhall", "6"}});
    endEmergence(server, ada.id);
    Settings settings = settingsFor(server, ada.token);
    ScriptedPage::sign(settings);
    page = std::make_shared<ScriptedPage>(*clock, server, ada.id);
    page->logsIn(ada.token);
    beside = [this] { page->frame(); };
    runTimers();
    start(std::move(settings), page);
    ASSERT_TRUE(runUntil(yardOpen, 30000));
    ASSERT_TRUE(playUntil([] { return UI2::_showBottom(); }, 5));
    settleScreen();
  }
  std::shared_ptr<ScriptedPage> page;  // the hosting page, when the yard opens inside one
  // The queued windows of the yard's opening that the player sees answered, and the tweens
  // run out.
  void settleScreen() {
    for (int i = 0; i < 20; ++i) {
      frames(20);
      answerQueued();
    }
    ASSERT_FALSE(queuedShown()) << "the opening's windows are answered";
  }
  static DisplayObjectPtr queuedShown() {
    const DisplayObjectPtr& w = POPUPS::currentWindow();
    return w && w->stage() ? w : nullptr;
  }
  void answerQueued() {
    if (const DisplayObjectPtr w = queuedShown()) player().pressControlIn(*w, {"bAction", "bClose"});
  }
  // The same yard loaded again, as the player's coming home loads it.
  void loadAgain() {
    ASSERT_NO_FATAL_FAILURE(loadAgainUnanswered());
    settleScreen();
  }
  void loadAgainUnanswered() {
    ASSERT_TRUE(BASE::LoadBase());
    ASSERT_TRUE(runUntil([] { return BASE::_loading(); }, 5000) || yardOpen());
    ASSERT_TRUE(runUntil(yardOpen, 30000)) << "the yard loaded again";
  }
  // A press on the building of that type, through the stage, then its panel's button by label.
  bool pressPanelButton(int type, const char* key) {
    BFOUNDATION* building = nullptr;
    for (BFOUNDATION* b : BASE::buildings())
      if (b && b->_type == type && b->_mcHit) building = b;
    if (!building) {
      ADD_FAILURE() << "no building of type " << type;
      return false;
    }
    hoverYardPoint({building->x, building->y});
    frames(2);
    if (!player().press(building->_mcHit)) {
      ADD_FAILURE() << "the building: " << player().whyNotReached(*building->_mcHit);
      return false;
    }
    frames(4);
    if (!BUILDINGINFO::isOpen()) {
      ADD_FAILURE() << "the building's panel did not open";
      return false;
    }
    const bool pressed = player().pressText(english(key));
    frames(20);
    return pressed;
  }
  bool pressHud(const std::shared_ptr<StoneButton> UI_MENU::*button) {
    const auto& menu = UI_BOTTOM::_mc();
    if (!menu || !((*menu).*button)) return false;
    const bool pressed = player().press(*((*menu).*button));
    frames(20);
    return pressed;
  }
  ScreenPlayer& player() {
    if (!player_) player_ = std::make_unique<ScreenPlayer>(stage, [this] { frame(); });
    return *player_;
  }
  std::unique_ptr<ScreenPlayer> player_;
};

struct WindowAfterLoad : YardWindows, ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowAfterLoad, TheButtonOpensTheWindowAgainAfterALoadItStoodOpenThrough) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  const WindowCase& c = GetParam();
  ASSERT_TRUE(c.open(*this)) << "the button is pressed through the stage";
  const DisplayObjectPtr first = c.window();
  ASSERT_TRUE(first) << "the button opened the window";
  EXPECT_TRUE(player().draws(*first));

  ASSERT_NO_FATAL_FAILURE(loadAgain());
  EXPECT_FALSE(first->stage()) << "the load took the window away with its layer";

  ASSERT_TRUE(c.open(*this)) << "the button is pressed through the stage after the load";
  const DisplayObjectPtr again = c.window();
  ASSERT_TRUE(again) << "the button opened the window again";
  EXPECT_NE(again, first);
  EXPECT_TRUE(player().draws(*again)) << "the window is drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowAfterLoad,
    ::testing::Values(
        WindowCase{"Housing", [](YardWindows& t) { return t.pressPanelButton(15, "btn_viewhousing"); },
                   [] { return DisplayObjectPtr(HOUSING::_housingPopup()); }},
        WindowCase{"Academy", [](YardWindows& t) { return t.pressPanelButton(26, "btn_openacademy"); },
                   [] { return DisplayObjectPtr(ACADEMY::state().window); }},
        WindowCase{"MonsterLab", [](YardWindows& t) { return t.pressPanelButton(116, "btn_openlab"); },
                   [] { return DisplayObjectPtr(MONSTERLAB::statics().window); }},
        WindowCase{"HatcheryControl", [](YardWindows& t) { return t.pressPanelButton(16, "btn_openhcc"); },
                   [] { return DisplayObjectPtr(HATCHERYCC::state().mc); }},
        WindowCase{"BuildingOptions", [](YardWindows& t) { return t.pressPanelButton(14, "btn_upgrade"); },
                   [] { return DisplayObjectPtr(BUILDINGOPTIONS::_do()); }},
        WindowCase{"Quests", [](YardWindows& t) { return t.pressHud(&UI_MENU::bQuests); },
                   [] { return DisplayObjectPtr(QUESTS::_mc()); }},
        WindowCase{"Store", [](YardWindows& t) { return t.pressHud(&UI_MENU::bStore); },
                   [] { return DisplayObjectPtr(STORE::state().mc); }}),
    [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

// What happens to the mission list's detail window before the Quests button is pressed.
struct DetailCase {
  const char* name;
  std::function<void(YardWindows&, MISSIONS_INFO&)> then;
};
void PrintTo(const DetailCase& c, std::ostream* os) { *os << c.name; }

struct MissionDetailThen : YardWindows, ::testing::WithParamInterface<DetailCase> {};

TEST_P(MissionDetailThen, TheQuestsButtonOpensTheList) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  // The first row the player can press that opens its detail.
  std::shared_ptr<MISSIONS_INFO> detail;
  for (const auto& row : player().shownOfType<MISSIONS_ITEM>()) {
    if (!player().reachable(*row)) continue;
    ASSERT_TRUE(player().press(*row));
    frames(20);
    detail = std::dynamic_pointer_cast<MISSIONS_INFO>(POPUPS::currentWindow());
    if (detail) break;
  }
  ASSERT_TRUE(detail) << "a mission row opened its detail window";
  EXPECT_TRUE(player().draws(*detail));

  ASSERT_NO_FATAL_FAILURE(GetParam().then(*this, *detail));
  EXPECT_FALSE(detail->stage()) << "the detail window is gone";

  ASSERT_TRUE(pressHud(&UI_MENU::bQuests));
  ASSERT_TRUE(QUESTS::_mc()) << "the Quests button opened the quest window";
  EXPECT_TRUE(player().draws(*QUESTS::_mc())) << "the quest window is drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Detail, MissionDetailThen,
    ::testing::Values(DetailCase{"ClosedByItsCloseBox",
                                 [](YardWindows& t, MISSIONS_INFO& detail) {
                                   ASSERT_TRUE(t.player().pressControlIn(detail, {"bClose"}))
                                       << "the close box is pressed through the stage";
                                   t.frames(20);
                                 }},
                      DetailCase{"StandingThroughALoad",
                                 [](YardWindows& t, MISSIONS_INFO&) { ASSERT_NO_FATAL_FAILURE(t.loadAgain()); }}),
    [](const ::testing::TestParamInfo<DetailCase>& i) { return std::string(i.param.name); });

// A window of the queue's waiting group, as the front page queues its windows at a load; its
// button answers it.
clips::LibraryClipPtr waitingWindow(bool& answered) {
  clips::LibraryClipPtr w = uiLibrary().build("popup_generic");
  w->child<TextField>("tA")->setHtmlText("<b>Word from the realm</b>");
  w->child<TextField>("tB")->setHtmlText("The portal is quiet tonight.");
  w->child<Button>("bAction")->Setup("Good");
  w->child<Button>("bAction")->addEventListener(events::kClick, [&answered](Event&) {
    answered = true;
    POPUPS::Next();
  });
  return w;
}

struct QueueAfterLoad : YardWindows, ::testing::WithParamInterface<WindowCase> {};

// The queue's delayed groups wait while one of these windows is open; one the load took away
// does not keep them waiting.
TEST_P(QueueAfterLoad, AWaitingWindowComesUpAfterALoadTheWindowStoodOpenThrough) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYard());
  const WindowCase& c = GetParam();
  ASSERT_TRUE(c.open(*this)) << "the button is pressed through the stage";
  const DisplayObjectPtr first = c.window();
  ASSERT_TRUE(first && player().draws(*first)) << "the button opened the window";

  ASSERT_NO_FATAL_FAILURE(loadAgain());
  EXPECT_FALSE(first->stage()) << "the load took the window away with its layer";
  bool answered = false;
  POPUPS::Push(waitingWindow(answered), {}, nullptr, "", "", false, "wait");
  ASSERT_TRUE(framesUntil([this] { return player().seesText("Good"); }, 400))
      << "the waiting window comes up after the load";
  ASSERT_TRUE(player().pressText("Good"));
  EXPECT_TRUE(answered);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, QueueAfterLoad,
    ::testing::Values(WindowCase{"BuildMenu", [](YardWindows& t) { return t.pressHud(&UI_MENU::bBuild); },
                                 [] { return DisplayObjectPtr(BUILDINGS::_mc()); }},
                      WindowCase{"BuildingOptions", [](YardWindows& t) { return t.pressPanelButton(14, "btn_upgrade"); },
                                 [] { return DisplayObjectPtr(BUILDINGOPTIONS::_do()); }},
                      WindowCase{"Academy", [](YardWindows& t) { return t.pressPanelButton(26, "btn_openacademy"); },
                                 [] { return DisplayObjectPtr(ACADEMY::state().window); }},
                      WindowCase{"Store", [](YardWindows& t) { return t.pressHud(&UI_MENU::bStore); },
                                 [] { return DisplayObjectPtr(STORE::state().mc); }}),
    [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

// The decoration's redemption page queued behind another window is lost with the queue at the
// load; the page's next purchase shows its redemption page all the same.
TEST_F(YardWindows, TheRedemptionPageLostInTheQueueAtALoadShowsAtTheNextPurchase) {
  ASSERT_NO_FATAL_FAILURE(openDevelopedYardInPage());
  POPUPS::DisplayGeneric("A parcel", "Somebody left you a box of twigs.", "Thanks", "", [] { POPUPS::Next(); });
  frames(20);
  ASSERT_TRUE(player().seesText("Thanks"));
  const std::string cup = english("special_goldenbigcup");
  ASSERT_TRUE(page->recording().invoke("purchaseComplete", "bigcup"));
  frames(20);
  EXPECT_FALSE(player().seesText(cup)) << "the redemption page waits behind the parcel";

  ASSERT_NO_FATAL_FAILURE(loadAgain());
  EXPECT_FALSE(player().seesText(cup)) << "the queue lost it at the load";
  ASSERT_TRUE(page->recording().invoke("purchaseComplete", "bigcup"));
  frames(20);
  ASSERT_TRUE(player().seesText(cup)) << "the next purchase shows the redemption page";
  ASSERT_TRUE(player().pressText(cup));
  frames(20);
  EXPECT_FALSE(player().seesText(cup));
  ASSERT_TRUE(BUILDINGS::_mc());
  EXPECT_TRUE(player().draws(*BUILDINGS::_mc())) << "the build menu opens on the cup";
}

// The portal's rise waits for the store to close; a store the load took away is not in the way.
TEST_F(YardWindows, ThePortalRisesAfterALoadTheStoreStoodOpenThrough) {
  DevServer& server = serve();
  server.setClock(3000000);
  const DevServer::Player ada = server.addPlayer("ada");
  server.seedPlayer(ada.id, 1, 205);
  server.control("yard", {{"userid", std::to_string(ada.id)}, {"developed", "1"}, {"seed", "3"}, {"townhall", "6"}});
  // The next rise is due an hour after the first opening.
  const auto lastRise = static_cast<std::int64_t>(clock->deviceSeconds()) - 43200 + 3600;
  server.control("portal",
                 {{"userid", std::to_string(ada.id)}, {"level", "2"}, {"lasttime", std::to_string(lastRise)}});
  runTimers();
  start(settingsFor(server, ada.token));
  ASSERT_TRUE(runUntil(yardOpen, 30000));
  ASSERT_TRUE(playUntil([] { return UI2::_showBottom(); }, 5));
  settleScreen();
  const auto portalLevel = [] {
    for (ASHDEEPPORTAL* p : InstanceManager::getInstancesByClass<ASHDEEPPORTAL>()) return static_cast<int>(p->_lvl.Get());
    return -1;
  };
  ASSERT_EQ(portalLevel(), 2) << "no rise is due yet";
  ASSERT_TRUE(pressHud(&UI_MENU::bStore));
  ASSERT_TRUE(STORE::_mc() && player().draws(*STORE::_mc()));

  clock->setDeviceSeconds(clock->deviceSeconds() + 7200);
  ASSERT_NO_FATAL_FAILURE(loadAgainUnanswered());
  // The opening's windows answered as they come, a game second a round.
  const std::string quake = english("emerge_earthquake");
  bool seen = false;
  for (int s = 0; s < 40 && !seen; ++s) {
    for (int f = 0; f < 40 && !seen; ++f) {
      frames(1);
      seen = player().seesText(quake);
    }
    answerQueued();
    GLOBAL::Tick();
  }
  EXPECT_TRUE(seen) << "the earthquake warning shows";
  EXPECT_EQ(portalLevel(), 3) << "the portal rose";
}

}  // namespace
}  // namespace qf::test
