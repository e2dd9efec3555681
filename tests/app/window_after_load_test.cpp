// Windows whose button opens them only while they are not open, played through the screen on
// a developed yard: each window opened by its button, then the yard loaded again (the load
// drops the old screen layers and every window on them), then the same button pressed again
// draws the window. And the mission list's detail window closed by its close box leaves the
// bottom bar's Quests button opening the quest window, and so does one the yard's load took away.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/game_fixture.hpp"
#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HATCHERY.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "missions/MISSIONS_INFO.hpp"
#include "missions/MISSIONS_ITEM.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "store/STORE.hpp"
#include "store/STOREPOPUP.hpp"
#include "support/emergence_over.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "windows/ACADEMYPOPUP.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/BUILDINGOPTIONSPOPUP.hpp"
#include "windows/HATCHERYCCPOPUP.hpp"
#include "windows/MONSTERLABPOPUP.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"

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
  // The queued windows of the yard's opening that the player sees answered, and the tweens
  // run out.
  void settleScreen() {
    const auto queuedShown = [] {
      const DisplayObjectPtr& w = POPUPS::currentWindow();
      return w && w->stage() ? w : nullptr;
    };
    for (int i = 0; i < 20; ++i) {
      frames(20);
      if (const DisplayObjectPtr w = queuedShown()) player().pressControlIn(*w, {"bAction", "bClose"});
    }
    ASSERT_FALSE(queuedShown()) << "the opening's windows are answered";
  }
  // The same yard loaded again, as the player's coming home loads it.
  void loadAgain() {
    ASSERT_TRUE(BASE::LoadBase());
    ASSERT_TRUE(runUntil([] { return BASE::_loading(); }, 5000) || yardOpen());
    ASSERT_TRUE(runUntil(yardOpen, 30000)) << "the yard loaded again";
    settleScreen();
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

}  // namespace
}  // namespace qf::test
