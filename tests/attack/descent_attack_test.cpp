// A descent attack from its end to the way home: the attack's own end decides and hands the
// descent its windows, which show before the attack-end window; the capture after the last
// base; and the portal's invitation that leads into the descent.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "ai/WMBASE.hpp"
#include "buildings/building_fixture.hpp"
#include "maproom/PopupAttackEnd.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/core/json.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/descent_openings.hpp"
#include "support/loads_asked.hpp"
#include "support/popups.hpp"
#include "support/support.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "windows/BUILDINGINFO.hpp"

namespace qf {
namespace {

using Json = value::Json;
using clips::LibraryClip;

// Runs an attack's end in a fixture yard through ATTACK::EndB and reads the outcome from the popup
// queue, the recorded page calls and the traced loads. For the attack tests the order counts:
// attacking() puts the descent state in place, end() damages the yard and finishes the attack, and
// the test then walks the queue with POPUPS::Next or button clicks. The descent progress, the loot
// books and the saving state are globals shared by these steps, so a step left out or moved
// changes what the later ones see. The portal test uses neither helper and selects a building
// instead.
constexpr int kTownHall = 14, kPortal = 127;

class DescentAttackTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    test::traceLoads();
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    page = std::make_shared<RecordingPageBridge>();
    GLOBAL::setPageBridge(page);
    GLOBAL::_flags() = Json{{"gamestatsb", 1}, {"ashdeep", 1}};
    POPUPS::Setup();
  }
  // The base at the depth loaded for attack, the ones above it destroyed, with the loot
  // gathered in the descent so far.
  static void attacking(int level, const HolderSet& descentLoot) {
    Json rows = Json::array();
    // A row holds base id, depth and a destroyed mark. For level 4, bases 201 to 203 carry 1 and
    // 204 to 213 carry 0, so the fourth is the first one standing.
    for (int depth = 1; depth <= 13; ++depth) rows.push_back(Json::array({200 + depth, depth, depth < level ? 1 : 0}));
    WMBASE::DescentData(rows);
    MAPROOM_DESCENT::_loot() = descentLoot;
    MAPROOM_DESCENT::_inDescent() = true;  // as the descent window's opening left it
    BASE::yardType() = EnumYardType::ASHDEEP_YARD;
    GLOBAL::setMode("wmattack");
    GLOBAL::_loadmode() = "iwmattack";
    // A fatal assertion in a helper returns from the helper alone; the test that called it would
    // still run on to end().
    ASSERT_TRUE(ASHDEEP_DESCENT_POPUPS::isInDescent());
  }
  // The attack ends with the yard damaged by the percentage and this loot taken.
  static void end(double percent, const HolderSet& loot) {
    BFOUNDATION& hall = make(kTownHall);
    hall.maxHealth = 1000;
    // With a maximum of 1000, one percent is ten points: 92 percent leaves the hall 80 health.
    hall.health = 1000 - percent * 10;
    ATTACK::_loot() = loot;
    BASE::_saving() = true;  // the end save is out: loads asked for are traced, not sent
    ATTACK::EndB();
  }
  // Null when no window is up or the current one is not a LibraryClip, which is why several tests
  // assert it before use.
  static std::shared_ptr<LibraryClip> shown() { return std::dynamic_pointer_cast<LibraryClip>(POPUPS::currentWindow()); }
  static void click(const std::shared_ptr<Button>& b) {
    Event e(events::kClick);
    b->dispatchEvent(e);
  }
  // Keeps the "callFunc" calls whose first argument is the given name and returns their second
  // argument, in call order. Comparing the whole vector therefore also checks how many such calls
  // were made.
  std::vector<Json> pageCalls(const std::string& first) const {
    std::vector<Json> out;
    for (const Json& call : page->callsTo("callFunc"))
      if (!call.empty() && call[0] == first) out.push_back(call[1]);
    return out;
  }
  // The attack-end window once the end save is answered: its button, pressed.
  static void pressAttackEnd() {
    ASSERT_TRUE(shown());
    ASSERT_EQ(shown()->artName(), popup_attackend::kArt);
    BASE::_saving() = false;
    // Equal save counters with _saving off are how the end save looks once answered. The frame
    // broadcast next lets the window notice this and become ready, so both must be set before it.
    BASE::_saveCounterB() = BASE::_saveCounterA();
    EventDispatcher::broadcast(events::kEnterFrame);
    // Raised again before the click, so that the load the button asks for is traced like the
    // others.
    BASE::_saving() = true;
    auto w = std::dynamic_pointer_cast<popup_attackend>(shown());
    ASSERT_TRUE(w->ready());
    click(w->bAction());
  }

  std::shared_ptr<RecordingPageBridge> page;
};

TEST_F(DescentAttackTest, AWinAtFourWhimpersThenReportsTheLootAndBragsBeforeTheAttackEnds) {
  attacking(4, HolderSet{{"r1", 1000}, {"r2", 200}, {"r3", 0}, {"r4", 30}});
  end(92, HolderSet{{"r1", 100}, {"r2", 0}, {"r3", 50}, {"r4", 0}});
  EXPECT_EQ(test::queuedArts(), (std::vector<std::string>{"popup_dialogue", AshdeepBattleReportPopup::kArt,
                                                    popup_attackend::kArt}));
  EXPECT_EQ(shown()->child<TextField>("tBody")->text(),
            test::shownText(KEYS::Get("descent_zoviza_whimper4"))) << "the leader whimpers first";
  POPUPS::Next();
  auto report = shown();
  ASSERT_EQ(report->artName(), AshdeepBattleReportPopup::kArt);
  EXPECT_EQ(report->child<TextField>("tBody")->text(),
            test::shownText(KEYS::Get("descent_battlereport", Json{{"v1", "100"}, {"v2", "0"}, {"v3", "50"}, {"v4", "0"}})));
  // The report's body names this attack's loot, while its four resource fields show the descent's
  // total with that loot added: 1000 + 100 gives 1100, 200 + 0 gives 200, 0 + 50 gives 50 and 30 +
  // 0 gives 30.
  std::vector<std::string> values;
  for (int i = 1; i <= 4; ++i) values.push_back(report->path<TextField>("mcResource" + std::to_string(i) + ".tValue")->text());
  EXPECT_EQ(values, (std::vector<std::string>{"1100", "200", "50", "30"}));
  // Drops what the attack's end already sent to the page, so the feed post found below must come
  // from the button.
  page->clearCalls();
  click(report->child<Button>("bButton"));
  EXPECT_EQ(pageCalls("sendFeed"),
            (std::vector<Json>{Json::array({"loot", KEYS::Get("pop_cavernwin4_streamtitle"),
                                            KEYS::Get("pop_cavernwin4_streambody"), "pop_cavernwin4.png"})}));
  ASSERT_TRUE(shown());
  EXPECT_EQ(shown()->artName(), popup_attackend::kArt) << "the attack's own window shows last";
}

TEST_F(DescentAttackTest, ADescentStatisticNamesTheLevelAndTheResult) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won);
    // The second pass needs a fresh game: windows and state left by the win would otherwise mix
    // with the defeat's. SetUp also installs a new recording bridge, so the statistics counted
    // belong to one pass.
    GameContext::reset();
    SetUp();
    attacking(4, {});
    end(won ? 95 : 40, {});
    // Each recorded event is a pair of name and properties. Those with "descent" in st2 are
    // reduced to level and result, and the comparison demands exactly one, with the level as the
    // text "4".
    std::vector<Json> stats;
    for (const Json& e : pageCalls("kq.recordEvent"))
      if (e[1].value("st2", "") == "descent") stats.push_back(Json::array({e[1]["st3"], e[0]}));
    EXPECT_EQ(stats, (std::vector<Json>{Json::array({"4", won ? "Victory" : "Defeat"})}));
    if (!won) {
      // A defeat queues no battle report: the leader's dialogue is followed straight by the
      // attack-end window.
      EXPECT_EQ(test::queuedArts(), (std::vector<std::string>{"popup_dialogue", popup_attackend::kArt})) << "the gloat only";
      EXPECT_EQ(shown()->child<TextField>("tBody")->text(), test::shownText(KEYS::Get("descent_zoviza_gloat4")));
    }
  }
}

TEST_F(DescentAttackTest, AWinAtThirteenPassesTheDescentBeforeAnyWindowClosesAndTheCaptureLeadsIntoTheRealm) {
  attacking(13, {});
  end(90, HolderSet{{"r1", 5}});
  EXPECT_EQ(test::queuedArts(), (std::vector<std::string>{"popup_dialogue", AshdeepBattleReportPopup::kArt,
                                                    ASHDEEP_DESCENT_POPUPS::kCaptureArt, popup_attackend::kArt}));
  // Checked before the first POPUPS::Next, so the progress has to be recorded by the attack's end
  // itself. If it hung on a window's button, closing that window another way would lose it.
  EXPECT_EQ(GLOBAL::StatGet("descentLvl"), 14);
  EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), 14);
  // attacking(13) loaded the thirteenth base with a 0, so 14 here means that its fall was entered
  // in the descent data too.
  EXPECT_EQ(WMBASE::CheckDescentProgress(), 14) << "every descent base destroyed";
  // Two steps pass the whimper and the report, which brings the capture window to the front.
  POPUPS::Next();
  POPUPS::Next();
  ASSERT_EQ(shown()->artName(), ASHDEEP_DESCENT_POPUPS::kCaptureArt);
  // The capture's button asks for the player's own Ashdeep yard, in "ibuild" mode, without waiting
  // for the attack-end window behind it.
  click(shown()->child<Button>("bAction"));
  const auto loads = test::loadsAsked();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].url, GLOBAL::_ashBaseURL());
  EXPECT_EQ(loads[0].mode, "ibuild");
  EXPECT_EQ(loads[0].yardType, static_cast<std::uint32_t>(EnumYardType::ASHDEEP_YARD));
}

TEST_F(DescentAttackTest, ACaptureClosedAnotherWayStillGoesHomeByTheDescentsRoad) {
  attacking(13, {});
  end(95, {});
  for (int i = 0; i < 3; ++i) POPUPS::Next();  // whimper, report, and the capture closed without its button
  // Closing the capture by POPUPS::Next asks for no load, so the way home is left to the
  // attack-end window, the last in the queue.
  EXPECT_TRUE(test::loadsAsked().empty());
  pressAttackEnd();
  const auto loads = test::loadsAsked();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].mode, "build") << "home to the main yard, as from any descent attack";
  EXPECT_EQ(loads[0].yardType, static_cast<std::uint32_t>(EnumYardType::MAIN_YARD));
}

TEST_F(DescentAttackTest, ThePortalEnticesUntilEnteredThenOpensItsWindow) {
  UI2::_showBottom() = true;
  BFOUNDATION& portal = make(kPortal);
  BASE::BuildingSelect(portal);
  // On the first selection the invitation takes the place of the building window, hence the null
  // building checked next.
  EXPECT_EQ(test::popupsOfArt(ASHDEEP_DESCENT_POPUPS::kEnticeArt), 1);
  EXPECT_EQ(BUILDINGINFO::state().building, nullptr);
  ASSERT_TRUE(shown());
  click(shown()->child<Button>("bEnter"));
  // Entering sets the p_id statistic to 1, and the same portal selected afterwards gets its
  // building window.
  EXPECT_EQ(GLOBAL::StatGet("p_id"), 1);
  EXPECT_EQ(test::descentOpenings(), 1) << "entered through the portal";
  // Clears the selection, so that the next BuildingSelect is a new selection of the same portal.
  BASE::BuildingDeselect();
  BASE::BuildingSelect(portal);
  EXPECT_EQ(test::popupsOfArt(ASHDEEP_DESCENT_POPUPS::kEnticeArt), 0);
  EXPECT_EQ(BUILDINGINFO::state().building, &portal) << "the building window, once entered";
}

}  // namespace
}  // namespace qf
