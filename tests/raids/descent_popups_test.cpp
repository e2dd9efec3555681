// The descent's windows on the real queue and art: what follows a descent attack and in which
// order, the battle report's body, rows and brag, the leader's dialogues, the capture that
// passes the descent, the portal's invitation, and when a descent attack is under way.
#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/WMBASE.hpp"
#include "buildings/BuildingClasses.hpp"
#include "maproom/PopupAttackEnd.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/descent_openings.hpp"
#include "support/english.hpp"
#include "support/loads_asked.hpp"
#include "support/popups.hpp"
#include "support/support.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/ui_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;
using clips::LibraryClip;
using Amounts = ASHDEEP_DESCENT_POPUPS::Amounts;

constexpr const char* kDialogue = "popup_dialogue";

class DescentPopupsTest : public test::UiTest {
 protected:
  // Each test starts from the same state: the realm's yard under a wild-monster attack at level 4,
  // so bases 1 to 3 count as destroyed. A test that needs another yard, mode or level overrides it
  // afterwards.
  void SetUp() override {
    UiTest::SetUp();
    test::useEnglish();
    GLOBAL::_flags() = Json{{"gamestatsb", 1}, {"ashdeep", 1}};
    test::traceLoads();
    // An attack on a descent base: the realm's yard loaded for a wild-monster attack.
    BASE::yardType() = EnumYardType::ASHDEEP_YARD;
    GLOBAL::setMode("wmattack");
    GLOBAL::_loadmode() = "iwmattack";
    descentAt(4);
  }
  // The descent's thirteen bases with the ones above the level destroyed.
  static void descentAt(int level) {
    // A base counts as destroyed when its depth is below the level. Level 4 marks depths 1 to 3
    // and gives base ids 201 to 213; level 14 marks all thirteen, which is how a passed descent is
    // set up.
    Json rows = Json::array();
    for (int depth = 1; depth <= 13; ++depth) rows.push_back(Json::array({200 + depth, depth, depth < level ? 1 : 0}));
    // The rows must arrive in build mode, because outside it the level is read from the stored
    // field and not worked out from the list. The mode is "wmattack" again on return, so a caller
    // that wants another mode sets it after this call.
    GLOBAL::setMode("build");
    WMBASE::DescentData(rows);
    GLOBAL::setMode("wmattack");
  }
  // Gives null both when no window is up and when the window is not a LibraryClip, so the tests
  // assert on it before they dereference it.
  static std::shared_ptr<LibraryClip> shown() { return std::dynamic_pointer_cast<LibraryClip>(POPUPS::currentWindow()); }
  static std::string text(const LibraryClip& w, const char* path) { return w.path<TextField>(path)->text(); }
  static std::string html(const LibraryClip& w, const char* path) { return w.path<TextField>(path)->htmlText(); }
  static std::shared_ptr<Button> button(const LibraryClip& w, const char* name) { return w.child<Button>(name); }
  // Sends the click straight to the button, with no hit test on the stage. Whether something drawn
  // above the button would swallow a real click has to be checked separately, as the portal's test
  // does with mouseEnabled.
  static void click(const std::shared_ptr<Button>& b) {
    Event e(events::kClick);
    b->dispatchEvent(e);
  }
  // The English text of a key as the player reads it; a key the file lacks is a fault, not its own text.
  static std::string plain(const std::string& key, const Json& v = nullptr) {
    EXPECT_TRUE(test::englishTexts().contains(key)) << key;
    return test::shownText(KEYS::Get(key, v));
  }
  // The descent statistics sent to the page, each as [level, name].
  std::vector<Json> descentStats() const {
    std::vector<Json> out;
    // A recorded call holds the page function's name and then its arguments, here the event name
    // followed by its properties. The call ["kq.recordEvent", ["Victory", {"st2": "descent",
    // "st3": "12"}]] comes out as ["12", "Victory"]; the level is a string. The size test comes
    // first because call[1] is read right after it.
    for (const Json& call : page->callsTo("callFunc"))
      if (call.size() > 1 && call[0] == "kq.recordEvent" && call[1][1].value("st2", "") == "descent")
        out.push_back(Json::array({call[1][1]["st3"], call[1][0]}));
    return out;
  }
  std::vector<Json> feeds() const {
    std::vector<Json> out;
    // Keeps the argument list without the function's name, so index 0 is the feed's kind, 1 its
    // title, 2 its body and 3 its picture.
    for (const Json& call : page->callsTo("callFunc"))
      if (!call.empty() && call[0] == "sendFeed") out.push_back(call[1]);
    return out;
  }
  static int destroyedDescentBases() {
    int n = 0;
    // Reads the live list, so it shows what the attack's outcome wrote there as well as what
    // descentAt put in. The comparison adds 1 or 0.
    for (const auto& b : WMBASE::_descentBases()) n += b.destroyed == 1;
    return n;
  }
};

TEST_F(DescentPopupsTest, AfterADescentAttackTheWindowsQueueInTheirOrder) {
  struct Row {
    const char* what;
    int level;
    bool won;
    std::vector<std::string> arts;
    const char* stat;
    // The level stored after the attack. It moves in one row alone, the win at 13, which takes it
    // to 14 and so past the descent; the win at 12 leaves it at 12.
    int levelAfter;
  };
  const std::string report = AshdeepBattleReportPopup::kArt, capture = ASHDEEP_DESCENT_POPUPS::kCaptureArt;
  const std::vector<Row> rows = {
      {"a win at 12: whimper and report", 12, true, {kDialogue, report}, "Victory", 12},
      {"a win at 13: whimper, report and capture", 13, true, {kDialogue, report, capture}, "Victory", 14},
      {"a loss at 13: the gloat alone", 13, false, {kDialogue}, "Defeat", 13},
      {"a loss at 1", 1, false, {kDialogue}, "Defeat", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // No window is closed in this test, so the queue of the row before must be emptied or its
    // windows would show up in this row's order.
    POPUPS::Setup();
    // descentStats reads every call since the last clearing, and the check below expects exactly
    // one statistic for each row.
    page->clearCalls();
    descentAt(row.level);
    // The first four amounts are this attack's loot and the last four the descent's totals before
    // it. They do not affect which windows are queued; the report's own test checks how they are
    // shown.
    ASHDEEP_DESCENT_POPUPS::ShowPostAttackPopup(row.level, row.won, {10, 20, 30, 40}, {1, 2, 3, 4});
    EXPECT_EQ(test::queuedArts(), row.arts);
    EXPECT_EQ(ASHDEEP_DESCENT_POPUPS::_level(), static_cast<unsigned>(row.level));
    EXPECT_EQ(descentStats(), (std::vector<Json>{Json::array({std::to_string(row.level), row.stat})}));
    // Already written while every window is still waiting.
    EXPECT_EQ(GLOBAL::StatGet("descentLvl"), row.levelAfter);
    EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), row.levelAfter);
    // The win at 13 marks the last base destroyed, which makes 13. The other rows keep what
    // descentAt set, level - 1: after the win at 12 the count is still 11.
    EXPECT_EQ(destroyedDescentBases(), row.levelAfter == 14 ? 13 : row.level - 1);
    const std::string portrait = row.won ? "portrait_muloch_whimper.png" : "portrait_muloch_gloat.png";
    const std::string stem = row.won ? "descent_zoviza_whimper" : "descent_zoviza_gloat";
    ASSERT_TRUE(shown());
    // The dialogue is the window on show while the report and the capture wait behind it, so its
    // body proves the leader speaks first and with the line of this level.
    EXPECT_EQ(text(*shown(), "tBody"), plain(stem + std::to_string(row.level)));
  }
}

TEST_F(DescentPopupsTest, TheLeadersDialoguesSpeakTheLevelsLinesInItalics) {
  struct Row {
    const char* what;
    std::function<void(int)> show;
    const char* message;
    const char* answer;
  };
  const std::vector<Row> rows = {
      {"taunt", ASHDEEP_DESCENT_POPUPS::ShowTauntDialog, "descent_zoviza_taunt", "taunt_player_response"},
      {"whimper", [](int l) { ASHDEEP_DESCENT_POPUPS::ShowWhimperDialog(l); }, "descent_zoviza_whimper",
       "whimper_player_response"},
      {"gloat", [](int l) { ASHDEEP_DESCENT_POPUPS::ShowGloatDialog(l); }, "descent_zoviza_gloat",
       "gloat_player_response"},
  };
  for (const Row& row : rows) {
    // The first and last depths, the two ends of the numbered keys.
    for (const int level : {1, 13}) {
      SCOPED_TRACE(std::string(row.what) + " " + std::to_string(level));
      POPUPS::Setup();
      row.show(level);
      ASSERT_TRUE(shown());
      EXPECT_EQ(shown()->artName(), kDialogue);
      // The keys are a stem and the level without padding: "descent_zoviza_taunt" and 13 give
      // "descent_zoviza_taunt13", and the player's answer is numbered the same way.
      const std::string n = std::to_string(level);
      EXPECT_EQ(text(*shown(), "tTitle"), "");
      EXPECT_EQ(text(*shown(), "tBody"), plain(row.message + n));
      // The italics are looked for in the HTML text, since the plain text compared above carries
      // no tags. The tag is matched in upper case, as the field gives it back.
      EXPECT_NE(html(*shown(), "tBody").find("<I>"), std::string::npos) << html(*shown(), "tBody");
      auto answer = button(*shown(), "bAction");
      EXPECT_EQ(answer->labelField()->text(), plain(row.answer + n));
      click(answer);
      EXPECT_FALSE(POPUPS::currentWindow()) << "the answer closes the dialogue";
    }
  }
}

TEST_F(DescentPopupsTest, TheReportNamesThisAttacksLootAndRowsTheDescentsTotalsAndBragsAtLevelFour) {
  // The rows show the sum of both sets: 100 + 1000 = 1100, 0 + 200 = 200, 50 + 0 = 50 and 0 + 30 =
  // 30. The zeros on either side show that a resource is listed even when one of its two parts is
  // empty.
  ASHDEEP_DESCENT_POPUPS::ShowPostAttackPopup(4, true, {100, 0, 50, 0}, {1000, 200, 0, 30});
  POPUPS::Next();  // past the whimper
  auto w = shown();
  ASSERT_TRUE(w);
  ASSERT_EQ(w->artName(), AshdeepBattleReportPopup::kArt);
  EXPECT_EQ(text(*w, "tTitle"), plain("pop_youlooted_title"));
  // The body speaks of this attack alone, so v1 is 100 here while the first row reads 1100. A zero
  // amount is written as "0" and not left out.
  EXPECT_EQ(text(*w, "tBody"), plain("descent_battlereport", Json{{"v1", "100"}, {"v2", "0"}, {"v3", "50"}, {"v4", "0"}}));
  const std::vector<std::pair<std::string, std::string>> filled = {
      {"#r_bone#", "1100"}, {"#r_coal#", "200"}, {"#r_sulfur#", "50"}, {"#r_magma#", "30"}};
  // The clip numbers its rows from 1, so index 0 is checked on mcResource1.
  for (std::size_t i = 0; i < filled.size(); ++i) {
    const std::string r = "mcResource" + std::to_string(i + 1);
    EXPECT_EQ(text(*w, (r + ".tTitle").c_str()), plain(filled[i].first));
    EXPECT_EQ(text(*w, (r + ".tValue").c_str()), filled[i].second);
    EXPECT_EQ(w->path<LibraryClip>(r)->currentFrame(), 1);
  }
  EXPECT_EQ(text(*w, "mcResource5.tValue"), "") << "the descent fills four rows";

  auto brag = button(*w, "bButton");
  EXPECT_EQ(brag->labelField()->text(), plain("btn_brag"));
  EXPECT_TRUE(brag->Highlight());
  // Forgets what opening the report sent to the page, so that the feed found below can come from
  // the click alone.
  page->clearCalls();
  click(brag);
  EXPECT_EQ(feeds(), (std::vector<Json>{Json::array({"loot", test::english("pop_cavernwin4_streamtitle"),
                                                     test::english("pop_cavernwin4_streambody"), "pop_cavernwin4.png"})}));
  EXPECT_FALSE(POPUPS::currentWindow()) << "the brag closes the report";
}

TEST_F(DescentPopupsTest, OnlyLevelsOneFourAndSevenBrag) {
  for (const int level : {1, 2, 5, 7, 12}) {
    SCOPED_TRACE(level);
    POPUPS::Setup();
    page->clearCalls();
    // ShowPostAttackPopup normally stores the level. This test calls the report directly, so it
    // sets the level itself to keep both in agreement.
    ASHDEEP_DESCENT_POPUPS::_level() = static_cast<unsigned>(level);
    ASHDEEP_DESCENT_POPUPS::ShowBattleReport(level, {1, 2, 3, 4}, {5, 6, 7, 8});
    auto b = button(*shown(), "bButton");
    // Level 4 is missing from the loop because the test above follows its brag to the feed. Levels
    // 2, 5 and 12 stand for the ones that get a plain close button.
    const bool brags = level == 1 || level == 7;
    EXPECT_EQ(b->labelField()->text(), plain(brags ? "btn_brag" : "btn_close"));
    EXPECT_EQ(b->Highlight(), brags);
    click(b);
    EXPECT_FALSE(POPUPS::currentWindow());
    // Either button closes the window, but the close button must post nothing.
    EXPECT_EQ(feeds().size(), brags ? 1u : 0u);
    if (brags) {
      EXPECT_EQ(feeds()[0][3], "pop_cavernwin" + std::to_string(level) + ".png");
    }
  }
}

TEST_F(DescentPopupsTest, TheCaptureLeadsIntoTheRealmYardOnTheFirstMapGeneration) {
  {
    BASE::_saving() = true;  // the load asked for waits: traced, not sent
    // Starts on the second generation so that the 1 expected at the end is a change made by the
    // button and not the value already there.
    MapRoomManager::instance().setMapRoomVersion(2);
    ASHDEEP_DESCENT_POPUPS::ShowCapturePopup();
    auto w = shown();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->artName(), ASHDEEP_DESCENT_POPUPS::kCaptureArt);
    EXPECT_NE(html(*w, "tBody").find("<B>"), std::string::npos) << html(*w, "tBody");
    // Title and body share one field, joined by two line breaks. The bold tag is checked on the
    // HTML text because shownText compares what the player reads.
    EXPECT_EQ(text(*w, "tBody"), test::shownText(test::english("descent_pop_victory_title") + "<br><br>" +
                                           test::english("descent_pop_victory_body")));
    auto go = button(*w, "bAction");
    EXPECT_EQ(go->labelField()->text(), plain("descent_pop_victory_button"));
    click(go);
    // The button asks for one load, the realm's own yard in "ibuild" mode, with zero for both user
    // and base.
    const auto loads = test::loadsAsked();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].url, GLOBAL::_ashBaseURL());
    EXPECT_EQ(loads[0].mode, "ibuild");
    EXPECT_EQ(loads[0].userid, 0);
    EXPECT_EQ(loads[0].baseid, 0);
    EXPECT_FALSE(loads[0].reloadOnError);
    EXPECT_EQ(loads[0].yardType, static_cast<std::uint32_t>(EnumYardType::ASHDEEP_YARD));
    EXPECT_EQ(MapRoomManager::instance().mapRoomVersion(), 1);
  }
}

TEST_F(DescentPopupsTest, ThePortalEnticesUntilItsButtonEntersTheDescent) {
  // SetUp leaves an attack on the realm in progress. The portal is met at home, so yard, mode and
  // load mode are all put back to the main yard in build mode.
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::setMode("build");
  GLOBAL::_loadmode() = "build";
  ASHDEEP_DESCENT_POPUPS::ShowEnticePopup();
  auto w = shown();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->artName(), ASHDEEP_DESCENT_POPUPS::kEnticeArt);
  EXPECT_EQ(text(*w, "tDesc"), plain("entercavern_direct_popup"));
  EXPECT_EQ(text(*w, "tButton"), plain("btn_entercavern"));
  EXPECT_FALSE(w->child<TextField>("tButton")->mouseEnabled()) << "clicks reach the button below";
  // The caption is a separate field lying over the button, so the button's own label is a single
  // space. The caption must ignore the mouse or it would take the clicks meant for the button.
  EXPECT_EQ(button(*w, "bEnter")->labelField()->text(), " ");

  POPUPS::Next();  // closed another way
  // Closing the window without its button leaves the stat at 0 and opens nothing, so the 1s below
  // are due to the click.
  EXPECT_EQ(GLOBAL::StatGet("p_id"), 0);
  EXPECT_EQ(test::descentOpenings(), 0);

  ASHDEEP_DESCENT_POPUPS::ShowEnticePopup();
  click(button(*shown(), "bEnter"));
  EXPECT_FALSE(POPUPS::currentWindow());
  EXPECT_EQ(GLOBAL::StatGet("p_id"), 1);
  EXPECT_EQ(test::descentOpenings(), 1) << "the portal opens the descent";
}

TEST_F(DescentPopupsTest, ADescentAttackIsARealmYardAttackedAsATribeYardBeforeTheDescentIsPassed) {
  struct Row {
    const char* what;
    std::uint32_t yard;
    const char* mode;
    int level;
    bool inDescent;
  };
  using Y = EnumYardType;
  // The first row meets all three conditions. The refused rows each break one of them: the level
  // is 14, the yard is a main yard, or the mode is not "wmattack". The outpost row shows that both
  // realm yard types count, up to level 13.
  const std::vector<Row> rows = {
      {"a descent base under attack", Y::ASHDEEP_YARD, "wmattack", 4, true},
      {"the realm's outpost as a descent base", Y::ASHDEEP_OUTPOST, "wmattack", 13, true},
      {"the realm yard once the descent is passed", Y::ASHDEEP_YARD, "wmattack", 14, false},
      {"a main yard", Y::MAIN_YARD, "wmattack", 4, false},
      {"a realm yard attacked as a player's yard", Y::ASHDEEP_YARD, "attack", 4, false},
      {"a realm yard viewed", Y::ASHDEEP_YARD, "wmview", 4, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Must come before the mode is set, since descentAt ends by putting the mode back to
    // "wmattack".
    descentAt(row.level);
    BASE::yardType() = row.yard;
    GLOBAL::setMode(row.mode);
    EXPECT_EQ(ASHDEEP_DESCENT_POPUPS::isInDescent(), row.inDescent);
  }
}

}  // namespace
}  // namespace qf
