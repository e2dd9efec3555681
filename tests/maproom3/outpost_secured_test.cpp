// The window of a hex cell just taken: its texts from the save reply's takeover record by cell
// type (the numbers' forms, the fortification's neighbour), the tutorial gate that ends the map
// stages, and where its buttons go: home and the tutorial on, the map, or the new outpost
// loaded from the devserver in build mode.
#include "maproom3/MapRoom3OutpostSecured.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/hud_fixture.hpp"
#include "maproom3/MapRoom3Tutorial.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/loads_asked.hpp"
#include "support/popups.hpp"
#include "support/whole_texts.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/frame.hpp"

namespace qf::outpost_secured_test {
namespace {

using Json = value::Json;
using Y = EnumYardType;
using Secured = MapRoom3OutpostSecured;

// Starts each test past the game tutorial with an empty yard open and loads being traced. A test
// that needs another tutorial stage sets it before calling Create, because Create itself reads the
// stage and may move it.
class OutpostSecuredTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    // Comes after the yard is opened, so that the tests can count the loads their own clicks ask
    // for: none, or exactly one.
    test::traceLoads();
  }
  static std::string text(const Secured& w, const char* name) { return w.child<TextField>(name)->text(); }
  // Sends the event straight to the button without going through the stage's pointer handling, so
  // even a hidden button receives it. That lets a test show that the click has no effect.
  static void click(const std::shared_ptr<Button>& b) { b->dispatchEvent(Event(events::kClick)); }
};

// Each row pairs a cell type and takeover record with the title and body Create must produce.
// Expected texts come from the same language keys, so a row fixes which key is chosen and how each
// number is formed, not the wording.
TEST_F(OutpostSecuredTest, TheTextsSayWhatTheCellBringsByItsType) {
  using test::english;
  const std::string resource = english("ro_taken_title"), stronghold = english("sh_taken_title");
  // The title keys are spelled with a double l and the body keys in the rows with a single one;
  // both are looked up exactly as written.
  const std::string strengthens = english("opd_controlled_taken_title"), weakens = english("opd_notcontrolled_taken_title");
  const struct {
    const char* name;
    std::uint32_t type;
    Json record;
    std::string title;
    // For a resource cell, value "2" is multiplied by 60 and grouped: 25 gives 1,500, and the text
    // "2.5" gives 150. Value "10" is only grouped, and "7" goes in unchanged, even when it holds
    // markup. A stronghold groups nothing, so its 1500 stays 1500. For a fortification, a nonzero
    // "fortified" wins over "weakened", and the code picks the neighbour's name: 103 stronghold,
    // 102 resource, 101 main yard, while 100 or no code gives the plain word "cell".
    std::string body;
  } rows[] = {
      {"resource: banking a minute, storage with separators, the rest plain", Y::RESOURCE,
       Json{{"level", 12}, {"2", 25}, {"10", 1250000}, {"7", 1234}}, resource,
       english("ro_taken_desc", {{"v1", "12"}, {"v2", "1,500"}, {"v3", "1,250,000"}, {"v4", "1234"}})},
      {"resource values as text", Y::RESOURCE, Json{{"level", "3"}, {"2", "2.5"}, {"10", "60000"}, {"7", "<b>x</b>"}},
       resource, english("ro_taken_desc", {{"v1", "3"}, {"v2", "150"}, {"v3", "60,000"}, {"v4", "<b>x</b>"}})},
      {"stronghold: all plain", Y::STRONGHOLD, Json{{"level", 25}, {"5", 12}, {"6", 1500}, {"7", 3}}, stronghold,
       english("sh_taken_desc", {{"v1", "25"}, {"v2", "12"}, {"v3", "1500"}, {"v4", "3"}})},
      {"resource record short of a value", Y::RESOURCE, Json{{"level", 4}}, resource,
       english("ro_taken_desc", {{"v1", "4"}})},
      {"fortification strengthening a stronghold", Y::FORTIFICATION, Json{{"fortified", 103}, {"weakened", 102}},
       strengthens, english("opd_controled_taken_desc", {{"v1", english("nwm_stronghold")}})},
      {"fortification strengthening the main yard", Y::FORTIFICATION, Json{{"fortified", 101}}, strengthens,
       english("opd_controled_taken_desc", {{"v1", english("nwm_mainyard")}})},
      {"fortification weakening an open cell", Y::FORTIFICATION, Json{{"weakened", 100}}, weakens,
       english("opd_notcontroled_taken_desc", {{"v1", "cell"}})},
      {"fortified 0 counts as none", Y::FORTIFICATION, Json{{"fortified", 0}, {"weakened", 102}}, weakens,
       english("opd_notcontroled_taken_desc", {{"v1", english("nwm_resource")}})},
      {"fortification with neither", Y::FORTIFICATION, Json::object(), weakens,
       english("opd_notcontroled_taken_desc", {{"v1", "cell"}})},
      {"player cell: no text", Y::PLAYER, Json{{"level", 9}}, "", ""},
      {"an outpost of another kind: no text", Y::OUTPOST, Json{{"level", 9}}, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto w = Secured::Create(row.type, row.record);
    EXPECT_EQ(w->m_nCellType, row.type);
    EXPECT_EQ(text(*w, "tfTitle"), row.title);
    EXPECT_EQ(text(*w, "tfBody"), row.body);
    // The longer texts must also fit their fields, so both are checked for cut text in every row.
    for (const char* field : {"tfTitle", "tfBody"}) EXPECT_EQ(test::cutOf(*w->child<TextField>(field)), "") << field;
  }
}

// The boundary lies between 120 and 121. Creating the window at 0, 110 or 120 leaves the stage at
// 120 with the enter button hidden and disabled; 121 and 205 stay as they are and offer both
// buttons.
TEST_F(OutpostSecuredTest, TheMapStagesOfTheTutorialEndWithTheCellAndOnlyTheWayHomeIsOffered) {
  const struct {
    int stage, after;
    bool enter;
    const char* mapKey;
  } rows[] = {
      {110, 120, false, "btn_returnhome"}, {0, 120, false, "btn_returnhome"}, {120, 120, false, "btn_returnhome"},
      {121, 121, true, "btn_openmap"},     {205, 205, true, "btn_openmap"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stage);
    TUTORIAL::_stage() = row.stage;
    const auto w = Secured::Create(Y::RESOURCE, Json{{"level", 1}});
    EXPECT_EQ(TUTORIAL::_stage(), row.after);
    EXPECT_EQ(w->mcEnter()->visible(), row.enter);
    EXPECT_EQ(w->mcEnter()->Enabled(), row.enter);
    // The enter label is checked only where the button is offered.
    if (row.enter) EXPECT_EQ(w->mcEnter()->labelField()->text(), test::english("btn_enteroutpost"));
    EXPECT_EQ(w->mcMap()->labelField()->text(), test::english(row.mapKey));
    EXPECT_EQ(w->child<frame>("mcFrame")->closeHolder(), nullptr) << "no way out but its buttons";
  }
}

TEST_F(OutpostSecuredTest, DuringTheTutorialTheMapButtonMovesItOnAndGoesHomeAndEnterDoesNothing) {
  TUTORIAL::_stage() = 110;
  MapRoomManager::instance().setMapRoomVersion(3);
  const auto w = Secured::Create(Y::FORTIFICATION, Json{{"fortified", 101}});
  POPUPS::Push(w);
  // Clicked before the map button, while the list of loads must still be empty; afterwards the
  // load home would hide a wrong one.
  click(w->mcEnter());
  EXPECT_TRUE(test::loadsAsked().empty()) << "hidden and disabled: a click does nothing";
  // The map tutorial is a shared instance whose step may not start at zero, so the test compares
  // against the step read just before the click.
  const unsigned step = MapRoom3Tutorial::instance().tutorialStep;
  click(w->mcMap());
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  const test::LoadAsked home = test::loadsAsked()[0];
  EXPECT_EQ(home.url, "");
  EXPECT_EQ(home.userid, 0);
  EXPECT_EQ(home.baseid, 0);
  EXPECT_EQ(home.mode, "build");
  EXPECT_FALSE(home.reloadOnError);
  // Going home names no yard by id: user and base are both 0, and the main yard type with build
  // mode describes the target.
  EXPECT_EQ(home.yardType, Y::MAIN_YARD);
  EXPECT_EQ(MapRoom3Tutorial::instance().tutorialStep, step + 1) << "the map tutorial moved on";
  EXPECT_EQ(MapRoomManager::instance().showCalls, 0) << "not the map";
}

TEST_F(OutpostSecuredTest, PastTheTutorialTheMapButtonOpensTheMapAndEnterOpensTheNewOutpostFromTheServer) {
  // No stage is set here: the end stage from SetUp is what makes the map button open the map
  // instead of loading the home yard.
  MapRoomManager::instance().setMapRoomVersion(3);
  GLOBAL::_flags() = Json{{"maproom2", 1}};
  auto w = Secured::Create(Y::RESOURCE, Json{{"level", 1}});
  click(w->mcMap());
  EXPECT_EQ(MapRoomManager::instance().showCalls, 1);
  EXPECT_TRUE(test::loadsAsked().empty());

  // The yard the attack just took, as the server now keeps it for the player.
  constexpr std::int64_t kTaken = 4001234;
  const Json yard{{"buildingdata", {{"0", {{"t", 14}, {"l", 2}, {"X", 0}, {"Y", 0}}}}}, {"basename", "Wren"}};
  // The yard must be on the server before the enter click, since that click sends a real load
  // request which this record answers.
  server.control("yard", {{"userid", std::to_string(owner.id)}, {"baseid", std::to_string(kTaken)},
                          {"record", json::encode(yard)}});
  // Create receives only a type and a record, so the id of the taken yard has to come from the
  // current base. The attack mode set next must not carry over: the load has to ask for build.
  BASE::_baseID() = kTaken;
  GLOBAL::setMode("wmattack");
  w = Secured::Create(Y::RESOURCE, Json{{"level", 1}});
  click(w->mcEnter());
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  EXPECT_EQ(test::loadsAsked()[0].baseid, kTaken);
  EXPECT_EQ(test::loadsAsked()[0].mode, "build");
  EXPECT_EQ(test::loadsAsked()[0].yardType, Y::RESOURCE);
  // The click only starts the load; the posted form and the loaded yard can be compared once the
  // reply has arrived.
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  const Json posted = test::postedForms(server, "/base/load").back();
  EXPECT_EQ(posted["baseid"], std::to_string(kTaken));
  EXPECT_TRUE(!posted.contains("cellid") || posted["cellid"] == "0") << "not the cell: the yard itself";
  EXPECT_EQ(posted["type"], "build");
  EXPECT_EQ(BASE::loadObject()["baseid"], kTaken);
  // Matching building data shows that the yard registered above was loaded, not merely that its id
  // was sent.
  EXPECT_EQ(BASE::loadObject()["buildingdata"], yard["buildingdata"]);
  EXPECT_EQ(BASE::yardType(), Y::RESOURCE);
}

TEST_F(OutpostSecuredTest, ASaveReplyWithATakeoverRecordQueuesTheWindowForTheYardsType) {
  BASE::yardType() = Y::STRONGHOLD;
  // Answers one save with the given reply and waits until it is handled. The number of posts is
  // taken before saving, because a settled state alone could still belong to the time before this
  // save. A failed ASSERT inside leaves only the lambda, not the test.
  const auto saveAnswered = [&](const Json& reply) {
    server.inject("base/save", {.count = 1, .body = json::encode(reply)});
    const int before = static_cast<int>(test::postedForms(server, "/base/save").size());
    BASE::Save(0, false, true);
    ASSERT_TRUE(waitFor([&] {
      return static_cast<int>(test::postedForms(server, "/base/save").size()) > before && BASE::saveSettled();
    }));
  };
  saveAnswered(Json{{"error", 0}, {"basesaveid", 4}, {"takeover", {{"level", 7}, {"5", 1}, {"6", 2}, {"7", 3}}}});
  // The cast gives null when no window is showing or another kind is, so the check below covers
  // both. The cell type comes from the yard type set at the start, as the reply carries none.
  const auto w = std::dynamic_pointer_cast<Secured>(POPUPS::currentWindow());
  ASSERT_TRUE(w);
  EXPECT_EQ(w->m_nCellType, Y::STRONGHOLD);
  EXPECT_EQ(text(*w, "tfBody"), test::english("sh_taken_desc", {{"v1", "7"}, {"v2", "1"}, {"v3", "2"}, {"v4", "3"}}));
  // A reply without one, or with something that is no record, queues nothing.
  for (const Json& reply : {Json{{"error", 0}}, Json{{"error", 0}, {"takeover", nullptr}},
                            Json{{"error", 0}, {"takeover", "103"}}}) {
    SCOPED_TRACE(json::encode(reply));
    saveAnswered(reply);
    // The window from the first reply is still queued, so a count of 1 means that this reply added
    // none.
    EXPECT_EQ(test::popupsOfArt(Secured::kArt), 1);
  }
}

}  // namespace
}  // namespace qf::outpost_secured_test
