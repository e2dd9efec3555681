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
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/frame.hpp"

namespace qf::outpost_secured_test {
namespace {

using Json = value::Json;
using Y = EnumYardType;
using Secured = MapRoom3OutpostSecured;

class OutpostSecuredTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    KEYS::languageFileJson().update(Json{{"ro_taken_title", "Resource"},
                                         {"ro_taken_desc", "L#v1# B#v2# C#v3# S#v4#"},
                                         {"sh_taken_title", "Stronghold"},
                                         {"sh_taken_desc", "L#v1# M#v2# T#v3# S#v4#"},
                                         {"opd_controlled_taken_title", "Strengthens"},
                                         {"opd_controled_taken_desc", "your #v1#"},
                                         {"opd_notcontrolled_taken_title", "Weakens"},
                                         {"opd_notcontroled_taken_desc", "the #v1#"},
                                         {"nwm_resource", "resource cell"},
                                         {"nwm_stronghold", "stronghold"},
                                         {"nwm_mainyard", "main yard"}});
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    test::traceLoads();
  }
  static std::string text(const Secured& w, const char* name) { return w.child<TextField>(name)->text(); }
  static void click(const std::shared_ptr<Button>& b) { b->dispatchEvent(Event(events::kClick)); }
};

TEST_F(OutpostSecuredTest, TheTextsSayWhatTheCellBringsByItsType) {
  const struct {
    const char* name;
    std::uint32_t type;
    Json record;
    const char* title;
    const char* body;
  } rows[] = {
      {"resource: banking an hour, storage with separators, the rest plain", Y::RESOURCE,
       Json{{"level", 12}, {"2", 25}, {"10", 1250000}, {"7", 1234}}, "Resource", "L12 B1,500 C1,250,000 S1234"},
      {"resource values as text", Y::RESOURCE, Json{{"level", "3"}, {"2", "2.5"}, {"10", "60000"}, {"7", "<b>x</b>"}},
       "Resource", "L3 B150 C60,000 S<b>x</b>"},
      {"stronghold: all plain", Y::STRONGHOLD, Json{{"level", 25}, {"5", 12}, {"6", 1500}, {"7", 3}}, "Stronghold",
       "L25 M12 T1500 S3"},
      {"resource record short of a value", Y::RESOURCE, Json{{"level", 4}}, "Resource", "L4 B#v2# C#v3# S#v4#"},
      {"fortification strengthening a stronghold", Y::FORTIFICATION, Json{{"fortified", 103}, {"weakened", 102}},
       "Strengthens", "your stronghold"},
      {"fortification strengthening the main yard", Y::FORTIFICATION, Json{{"fortified", 101}}, "Strengthens",
       "your main yard"},
      {"fortification weakening an open cell", Y::FORTIFICATION, Json{{"weakened", 100}}, "Weakens", "the cell"},
      {"fortified 0 counts as none", Y::FORTIFICATION, Json{{"fortified", 0}, {"weakened", 102}}, "Weakens",
       "the resource cell"},
      {"fortification with neither", Y::FORTIFICATION, Json::object(), "Weakens", "the cell"},
      {"player cell: no text", Y::PLAYER, Json{{"level", 9}}, "", ""},
      {"an outpost of another kind: no text", Y::OUTPOST, Json{{"level", 9}}, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto w = Secured::Create(row.type, row.record);
    EXPECT_EQ(w->m_nCellType, row.type);
    EXPECT_EQ(text(*w, "tfTitle"), row.title);
    EXPECT_EQ(text(*w, "tfBody"), row.body);
  }
}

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
    if (row.enter) EXPECT_EQ(w->mcEnter()->labelKey(), "btn_enteroutpost");
    EXPECT_EQ(w->mcMap()->labelKey(), row.mapKey);
    EXPECT_EQ(w->child<frame>("mcFrame")->closeHolder(), nullptr) << "no way out but its buttons";
  }
}

TEST_F(OutpostSecuredTest, DuringTheTutorialTheMapButtonMovesItOnAndGoesHomeAndEnterDoesNothing) {
  TUTORIAL::_stage() = 110;
  MapRoomManager::instance().setMapRoomVersion(3);
  const auto w = Secured::Create(Y::FORTIFICATION, Json{{"fortified", 101}});
  POPUPS::Push(w);
  click(w->mcEnter());
  EXPECT_TRUE(test::loadsAsked().empty()) << "hidden and disabled: a click does nothing";
  const unsigned step = MapRoom3Tutorial::instance().tutorialStep;
  click(w->mcMap());
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  const test::LoadAsked home = test::loadsAsked()[0];
  EXPECT_EQ(home.url, "");
  EXPECT_EQ(home.userid, 0);
  EXPECT_EQ(home.baseid, 0);
  EXPECT_EQ(home.mode, "build");
  EXPECT_FALSE(home.reloadOnError);
  EXPECT_EQ(home.yardType, Y::MAIN_YARD);
  EXPECT_EQ(MapRoom3Tutorial::instance().tutorialStep, step + 1) << "the map tutorial moved on";
  EXPECT_EQ(MapRoomManager::instance().showCalls, 0) << "not the map";
}

TEST_F(OutpostSecuredTest, PastTheTutorialTheMapButtonOpensTheMapAndEnterOpensTheNewOutpostFromTheServer) {
  MapRoomManager::instance().setMapRoomVersion(3);
  GLOBAL::_flags() = Json{{"maproom2", 1}};
  auto w = Secured::Create(Y::RESOURCE, Json{{"level", 1}});
  click(w->mcMap());
  EXPECT_EQ(MapRoomManager::instance().showCalls, 1);
  EXPECT_TRUE(test::loadsAsked().empty());

  // The yard the attack just took, as the server now keeps it for the player.
  constexpr std::int64_t kTaken = 4001234;
  const Json yard{{"buildingdata", {{"0", {{"t", 14}, {"l", 2}, {"X", 0}, {"Y", 0}}}}}, {"basename", "Wren"}};
  server.control("yard", {{"userid", std::to_string(owner.id)}, {"baseid", std::to_string(kTaken)},
                          {"record", json::encode(yard)}});
  BASE::_baseID() = kTaken;
  GLOBAL::setMode("wmattack");
  w = Secured::Create(Y::RESOURCE, Json{{"level", 1}});
  click(w->mcEnter());
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  EXPECT_EQ(test::loadsAsked()[0].baseid, kTaken);
  EXPECT_EQ(test::loadsAsked()[0].mode, "build");
  EXPECT_EQ(test::loadsAsked()[0].yardType, Y::RESOURCE);
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty(); }));
  const Json posted = test::postedForms(server, "/base/load").back();
  EXPECT_EQ(posted["baseid"], std::to_string(kTaken));
  EXPECT_TRUE(!posted.contains("cellid") || posted["cellid"] == "0") << "not the cell: the yard itself";
  EXPECT_EQ(posted["type"], "build");
  EXPECT_EQ(BASE::loadObject()["baseid"], kTaken);
  EXPECT_EQ(BASE::loadObject()["buildingdata"], yard["buildingdata"]);
  EXPECT_EQ(BASE::yardType(), Y::RESOURCE);
}

TEST_F(OutpostSecuredTest, ASaveReplyWithATakeoverRecordQueuesTheWindowForTheYardsType) {
  BASE::yardType() = Y::STRONGHOLD;
  const auto saveAnswered = [&](const Json& reply) {
    server.inject("base/save", {.count = 1, .body = json::encode(reply)});
    const int before = static_cast<int>(test::postedForms(server, "/base/save").size());
    BASE::Save(0, false, true);
    ASSERT_TRUE(waitFor([&] {
      return static_cast<int>(test::postedForms(server, "/base/save").size()) > before && BASE::saveSettled();
    }));
  };
  saveAnswered(Json{{"error", 0}, {"basesaveid", 4}, {"takeover", {{"level", 7}, {"5", 1}, {"6", 2}, {"7", 3}}}});
  const auto w = std::dynamic_pointer_cast<Secured>(POPUPS::currentWindow());
  ASSERT_TRUE(w);
  EXPECT_EQ(w->m_nCellType, Y::STRONGHOLD);
  EXPECT_EQ(text(*w, "tfBody"), "L7 M1 T2 S3");
  // A reply without one, or with something that is no record, queues nothing.
  for (const Json& reply : {Json{{"error", 0}}, Json{{"error", 0}, {"takeover", nullptr}},
                            Json{{"error", 0}, {"takeover", "103"}}}) {
    SCOPED_TRACE(json::encode(reply));
    saveAnswered(reply);
    EXPECT_EQ(test::popupsOfArt(Secured::kArt), 1);
  }
}

}  // namespace
}  // namespace qf::outpost_secured_test
