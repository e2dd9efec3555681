// The descent's front and its loader: the level and its three tests by mode, the rows and
// loot the devserver answers to the Ashdeep root's "load", the window or the realm yard that
// follows them, and the failure roads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/WMBASE.hpp"
#include "developed_yard_fixture.hpp"
#include "maproom_ashdeep/ASHDEEPAPI.hpp"
#include "maproom_ashdeep/DescentMapRoom.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/core/json.hpp"
#include "platform/core/page_bridge.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "support/loads_asked.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Descent rows [baseid, level, destroyed] with the first `fallen` depths destroyed.
Json rows(int fallen, int count = 13) {
  // The ids run from 201, so rows(2) marks 201 and 202 destroyed and leaves 203 as the first
  // standing base. A count above 13 makes a list longer than the descent.
  Json out = Json::array();
  for (int depth = 1; depth <= count; ++depth) out.push_back(Json::array({200 + depth, depth, depth <= fallen ? 1 : 0}));
  return out;
}

// --- the three tests, without a server ---

class DescentLevelTest : public test::YardTest {};

// One call of one of the three tests, with the state before and after it. The tests can write the
// stat and the field as well as answer, so each row checks both afterwards.
struct TestCase {
  const char* name;
  const char* mode;
  int stat, field;
  int fallen;  // descent rows held by the wild-base list; -1: none
  enum Test { Level, In, Passed } test;
  int answer;  // the level, or 1/0 for the two flags
  int fieldAfter, statAfter;
};

TEST_F(DescentLevelTest, TheThreeTestsByModeStatAndField) {
  // The stat is the saved level and the field the one in memory. In build mode a stat of 0 means
  // not passed even when the field says 14, while a stat of 5 leaves a field of 14 standing and
  // the answer is passed. InDescent instead brings the field to the stat, 9 down to 5 or 3 up to
  // 14, and says yes below 14. With a list, two fallen bases give level 3, written to both.
  const TestCase cases[] = {
      {"never loaded: not passed in build mode", "build", 0, 14, -1, TestCase::Passed, 0, 14, 0},
      {"never loaded: InDescent lowers the field", "build", 0, 14, -1, TestCase::In, 1, 0, 0},
      {"InDescent lowers the field to the stat", "build", 5, 9, -1, TestCase::In, 1, 5, 5},
      {"InDescent at the stat's 14", "build", 14, 3, -1, TestCase::In, 0, 14, 14},
      {"DescentPassed raises the field to the stat", "build", 9, 5, -1, TestCase::Passed, 0, 9, 9},
      {"DescentPassed never lowers the field", "build", 5, 14, -1, TestCase::Passed, 1, 14, 5},
      {"DescentPassed at the stat's 14", "build", 14, 3, -1, TestCase::Passed, 1, 14, 14},
      {"outside build mode the field alone answers", "wmattack", 0, 14, -1, TestCase::Passed, 1, 14, 0},
      {"outside build mode InDescent keeps the field", "wmattack", 14, 3, -1, TestCase::In, 1, 3, 14},
      {"no descent list: the stat, the field untouched", "build", 6, 2, -1, TestCase::Level, 6, 2, 6},
      {"a descent list: its fallen bases, stored", "build", 0, 0, 2, TestCase::Level, 3, 3, 3},
      {"all fallen: 14", "build", 1, 1, 13, TestCase::Level, 14, 14, 14},
      {"outside build mode the level is the field", "view", 7, 4, 2, TestCase::Level, 4, 4, 7},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is filled in build mode whatever mode the row tests; the row's own mode is set
    // last, just before the call.
    GLOBAL::setMode("build");
    WMBASE::_descentBases().clear();
    if (c.fallen >= 0) WMBASE::DescentData(rows(c.fallen));
    // Stat and field are set after the list, because DescentData itself writes the level to both
    // and would overwrite the row's values.
    GLOBAL::StatSet(MAPROOM_DESCENT::kLevelStat, c.stat, false);
    MAPROOM_DESCENT::_descentLvl() = c.field;
    GLOBAL::setMode(c.mode);
    int answer = 0;
    // The level and the two flags share one integer, so that a single column can hold all the
    // answers.
    switch (c.test) {
      case TestCase::Level: answer = MAPROOM_DESCENT::DescentLevel(); break;
      case TestCase::In: answer = MAPROOM_DESCENT::InDescent() ? 1 : 0; break;
      case TestCase::Passed: answer = MAPROOM_DESCENT::DescentPassed() ? 1 : 0; break;
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), c.fieldAfter);
    EXPECT_EQ(GLOBAL::StatGet(MAPROOM_DESCENT::kLevelStat), c.statAfter);
  }
}

TEST_F(DescentLevelTest, RowsBeyondThirteenAreHeldToTheLastLevel) {
  // The level is one more than the number of fallen bases, so fifteen would give 16 without the
  // limit. Both the field and the stat must hold the limited value.
  WMBASE::DescentData(rows(15, 15));
  EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), MAPROOM_DESCENT::_descentLvlMax);
  EXPECT_EQ(GLOBAL::StatGet(MAPROOM_DESCENT::kLevelStat), MAPROOM_DESCENT::_descentLvlMax);
  // A new list replaces the old one, and the level follows it back down to 1.
  WMBASE::DescentData(rows(0));
  EXPECT_EQ(MAPROOM_DESCENT::DescentLevel(), 1) << "no base fallen";
}

TEST_F(DescentLevelTest, TheYardLoadsLevelIsWrittenOnlyOverAListPastTheFirstDepth) {
  // The level replied with a yard load is a weaker source than the list. With no list, or one
  // still at depth 1, it can raise the field but does not reach the stat; with three bases fallen
  // the list gives 4, and a reply of 9 is written to both.
  struct Case {
    const char* name;
    int fallen;  // -1: no descent list
    int field, replied;
    int fieldAfter, statAfter;
  } cases[] = {
      {"no list: the field is raised, the stat untouched", -1, 2, 5, 5, 0},
      {"no list: never lowered", -1, 9, 5, 9, 0},
      {"a list at depth 1: raised only", 0, 1, 9, 9, 1},
      {"a list past depth 1: written to both", 3, 4, 9, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WMBASE::_descentBases().clear();
    // Drops the stat left by the row before; the rows without a list expect it to read 0.
    GLOBAL::_otherStats() = Json::object();
    if (c.fallen >= 0) WMBASE::DescentData(rows(c.fallen));
    // Set after DescentData, which writes the field too. In the third row the list gives 1 to
    // both, and the reply then lifts the field to 9 while the stat stays at 1.
    MAPROOM_DESCENT::_descentLvl() = c.field;
    MAPROOM_DESCENT::LoadedDescentLevel(c.replied);
    EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), c.fieldAfter);
    EXPECT_EQ(GLOBAL::StatGet(MAPROOM_DESCENT::kLevelStat), c.statAfter);
  }
}

TEST_F(DescentLevelTest, NothingKeptMeansNothingToRevert) {
  WMBASE::_bases() = {WMBASE::WildBaseRecord{}};
  WMBASE::_bases()[0].baseid = 7;
  // With nothing kept, a revert answers false and must leave the current list alone, or the
  // player's own base 7 would be lost.
  EXPECT_FALSE(ASHDEEPAPI::RevertWmBases());
  EXPECT_EQ(WMBASE::_bases().size(), 1u);

  // Taking in the descent's rows first puts the player's own list aside and switches to descent
  // mode.
  ASHDEEPAPI::ProcessWmBases(rows(1));
  EXPECT_TRUE(WMBASE::_descentMode());
  // The live list is emptied so that base 7 can return only from the kept copy.
  WMBASE::_bases().clear();
  EXPECT_TRUE(ASHDEEPAPI::RevertWmBases());
  ASSERT_EQ(WMBASE::_bases().size(), 1u);
  EXPECT_EQ(WMBASE::_bases()[0].baseid, 7);
  EXPECT_FALSE(WMBASE::_descentMode()) << "the player's own bases are the list again";
  // The first revert uses the kept copy up, so a second one cannot write an old list over a newer
  // one.
  EXPECT_FALSE(ASHDEEPAPI::RevertWmBases()) << "once";
}

TEST_F(DescentLevelTest, SetupOutsideBuildModeOnlyForgetsTheWindow) {
  GLOBAL::setMode("view");
  // Set beforehand so that the false expected after Setup is a change. No loading starts in this
  // mode, so nothing arrives later to open the window.
  MAPROOM_DESCENT::_open() = true;
  MAPROOM_DESCENT::Setup(true);
  EXPECT_FALSE(MAPROOM_DESCENT::_open());
  EXPECT_FALSE(MAPROOM_DESCENT::_initing());
  EXPECT_FALSE(MAPROOM_DESCENT::loadThenShow());
  EXPECT_FALSE(ASHDEEPAPI::_loading());
}

// --- against the devserver ---

class DescentServerTest : public test::DevelopedYardTest {
 protected:
  // The order matters: the base class makes the layers before they are put on the root, and the
  // server builds the yard before open() loads it. The tests then start with the opening's windows
  // closed.
  void SetUp() override {
    DevelopedYardTest::SetUp();
    showLayers();
    develop(8);
    open();
  }
  // The number of fallen depths is sent as text, so "all" can stand in place of a count. The loot
  // travels as JSON inside a single field.
  void seed(const std::string& destroyed, const Json& loot = Json::object()) {
    server.control("descent",
                   {{"id", std::to_string(owner.id)}, {"destroyed", destroyed}, {"loot", json::encode(loot)}});
  }
  // Opens the descent as the portal does and waits for its rows.
  void enter() {
    // Setup only starts the request, which is why _initing is checked at once and the loading flag
    // is then waited on. By the end the reply, good or bad, has been dealt with.
    MAPROOM_DESCENT::Setup(true);
    ASSERT_TRUE(MAPROOM_DESCENT::_initing());
    ASSERT_TRUE(waitFor([] { return !ASHDEEPAPI::_loading(); }));
  }
  std::string descentPath() const { return "/api/v1.0.7-beta/qf/base/load"; }
};

TEST_F(DescentServerTest, TheRowsOfTwoFallenDepthsOpenTheWindowAtTheThird) {
  // r3 is left out on purpose, to show that a resource missing from the reply reads 0, just like
  // r1, which is sent as 0.
  seed("2", Json{{"r1", 0}, {"r2", 500}, {"r4", 7}});
  enter();
  const Json forms = test::postedForms(server, descentPath());
  ASSERT_FALSE(forms.empty());
  EXPECT_EQ(forms.back(), (Json{{"userid", ""}, {"baseid", "0"}, {"type", "idescent"}}));
  // The log lists the fields one by one as they were posted, so it can show their order, which the
  // comparison of the whole form does not.
  const Json entry = server.log().back();
  ASSERT_EQ(entry["form"].size(), 3u);
  EXPECT_EQ(entry["form"][0]["name"], "userid") << "the fields go in their order";
  EXPECT_EQ(entry["form"][2]["name"], "type");

  // Two fallen depths make the third the current level, in memory and in the stat alike.
  EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), 3);
  EXPECT_EQ(GLOBAL::StatGet(MAPROOM_DESCENT::kLevelStat), 3);
  EXPECT_EQ(WMBASE::_descentBases().size(), 13u);
  EXPECT_TRUE(MAPROOM_DESCENT::_initialized());
  EXPECT_FALSE(MAPROOM_DESCENT::_initing());
  EXPECT_TRUE(MAPROOM_DESCENT::_open());
  EXPECT_TRUE(MAPROOM_DESCENT::_inDescent());
  ASSERT_TRUE(MAPROOM_DESCENT::_mc());
  EXPECT_EQ(MAPROOM_DESCENT::loadState(), 2);
  EXPECT_EQ(MAPROOM_DESCENT::_mc()->parent(), GLOBAL::_layerTop().get());
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  const HolderSet& loot = MAPROOM_DESCENT::_loot();
  EXPECT_EQ(loot.get("r1"), 0);
  EXPECT_EQ(loot.get("r2"), 500);
  EXPECT_EQ(loot.get("r3"), 0) << "missing reads 0";
  EXPECT_EQ(loot.get("r4"), 7);
  // A listener left behind would answer the next descent load as well, so that one reply would be
  // handled twice.
  EXPECT_FALSE(ASHDEEPAPI::hasEventListener(ASHDEEPAPI::EVENT_DESCENTLOADED)) << "the first event removes it";

  // Closing puts the player's own wild bases back.
  MAPROOM_DESCENT::Hide();
  EXPECT_FALSE(MAPROOM_DESCENT::_open());
  EXPECT_FALSE(MAPROOM_DESCENT::_mc());
  EXPECT_FALSE(MAPROOM_DESCENT::_initialized());
  // Descent mode goes off when the kept list is put back, so this shows that Hide reverts the
  // bases as well as closing the window.
  EXPECT_FALSE(WMBASE::_descentMode());
  MAPROOM_DESCENT::Show();
  EXPECT_FALSE(MAPROOM_DESCENT::_open()) << "nothing until the next Setup";
}

TEST_F(DescentServerTest, AllThirteenFallenLoadTheRealmYardInsteadOfAWindow) {
  seed("all");
  test::traceLoads();
  enter();
  EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), 14);
  EXPECT_EQ(GLOBAL::StatGet(MAPROOM_DESCENT::kLevelStat), 14);
  EXPECT_FALSE(MAPROOM_DESCENT::_open());
  EXPECT_FALSE(MAPROOM_DESCENT::_mc()) << "no window";
  EXPECT_FALSE(MAPROOM_DESCENT::_inDescent());
  // The realm yard is not loaded while a save is running. Once the save ends the load may still
  // need a tick to be asked for, so up to three are given.
  ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));
  for (int i = 0; i < 3 && test::loadsAsked().empty(); ++i) tick();  // a save in flight is waited for
  const std::vector<test::LoadAsked> loads = test::loadsAsked();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].url, GLOBAL::_ashBaseURL());
  EXPECT_EQ(loads[0].mode, "ibuild");
}

TEST_F(DescentServerTest, ARefusedOrFailedLoadEndsOnTheErrorBoxWithNoWaitBoxLeft) {
  // The two ways a load can fail: an answer that arrives but carries an error, and a server error
  // with no usable answer. Both must end in the same state.
  struct Case {
    const char* name;
    test::DevServer::Fault fault;
  } cases[] = {
      {"refused", {.body = R"({"error": "No descent"})"}},
      {"failed", {.status = 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the fault of the row before, so that each row meets its own fault alone.
    server.resetInjections();
    server.inject("qf/base/load", c.fault);
    // The error box of the first row leaves the halt flag set; without this reset the second row
    // would pass without any error.
    GLOBAL::_halt() = false;
    enter();
    EXPECT_TRUE(GLOBAL::_halt()) << "the halting error box";
    EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
    EXPECT_FALSE(MAPROOM_DESCENT::_open());
  }
}

TEST_F(DescentServerTest, ThePageHearsBaseEndOnceAndOnlyWhenThereIsOne) {
  seed("1");
  auto page = std::make_shared<RecordingPageBridge>();
  // A bridge that is there but not available must get no call, and that first entry must not use
  // up the single report.
  page->setAvailable(false);
  GLOBAL::setPageBridge(page);
  enter();
  EXPECT_TRUE(page->callsTo("kq.recordStats").empty()) << "no page to tell";
  page->setAvailable(true);
  // Hide comes first so that each Setup is a fresh entry. The first of the two sends "baseend" and
  // the second stays silent, which leaves one call in total.
  for (int i = 0; i < 2; ++i) {
    MAPROOM_DESCENT::Hide();
    enter();
  }
  ASSERT_EQ(page->callsTo("kq.recordStats").size(), 1u);
  EXPECT_EQ(page->callsTo("kq.recordStats")[0], Json::array({"baseend"}));
}

TEST_F(DescentServerTest, TheYardLoadCarriesAPassedDescentAndTheRealmYardLoadLeavesIt) {
  seed("all");  // the main yard's stat says 14, as the capture's save would
  // The field is cleared so that the 14 expected next must come from the yard load and not from
  // earlier state.
  MAPROOM_DESCENT::_descentLvl() = 0;
  open();
  EXPECT_EQ(MAPROOM_DESCENT::_descentLvl(), 14);
  EXPECT_TRUE(MAPROOM_DESCENT::DescentPassed());

  // The first yard built after the descent is passed leaves it.
  MAPROOM_DESCENT::_inDescent() = true;
  // A load asked for during a save would wait, and the checks below need the realm yard to be
  // built straight away.
  ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));
  ASSERT_TRUE(BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD));
  EXPECT_FALSE(MAPROOM_DESCENT::_inDescent());
}

}  // namespace
}  // namespace qf
