// Realm monsters climbing through the portal into the surface housing: what the realm's
// roster offers, the window's queue within the housing space, the climbers housed on the
// spiral beside the portal, and the roster sent back as the devserver keeps it.
#include <gtest/gtest.h>

#include <string>

#include "buildings/BuildingClasses.hpp"
#include "buildings/HOUSING.hpp"
#include "developed_yard_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_ASCENSION_POPUP.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/json.hpp"
#include "platform/net/http.hpp"
#include "platform/text/text_field.hpp"
#include "player/MonsterData.hpp"
#include "player/Player.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "support/english.hpp"
#include "support/http_wait.hpp"
#include "support/message_boxes.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"

namespace qf {
namespace {

using Json = value::Json;

class AscensionTest : public test::DevelopedYardTest {
 protected:
  // The yard level and the portal are put on the server before open(), so that the yard opens with
  // them in place.
  void SetUp() override {
    DevelopedYardTest::SetUp();
    showLayers();
    develop(8);
    server.control("portal", {{"userid", std::to_string(owner.id)}, {"level", "5"}});
    open();
  }
  // The map room version lives in a singleton, so the hex map test's 3 would otherwise reach the
  // tests after it.
  void TearDown() override {
    ASHDEEPPORTAL::HideAscendMonstersDialog();
    MapRoomManager::instance().setMapRoomVersion(1);
    DevelopedYardTest::TearDown();
  }
  // Replaces the roster on the server only; a window already open goes on with what it read. A
  // kind is given either as a count or as an array of health records.
  void roster(const Json& monsters) {
    server.control("ashdeepmonsters", {{"id", std::to_string(owner.id)}, {"imonsters", json::encode(monsters)}});
  }
  // The same control call without a roster only reads, giving what the server holds now.
  Json stored() { return server.control("ashdeepmonsters", {{"id", std::to_string(owner.id)}})["imonsters"]; }
  static const std::shared_ptr<ASHDEEP_ASCENSION_POPUP>& popup() { return ASHDEEPPORTAL::_ascensionMc(); }
  void ascend() {
    ASHDEEPPORTAL::AscendMonsters();
    ASSERT_TRUE(waitFor([] { return popup() != nullptr; }));
    EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  }
  // The share is of the kind's full health: 1 makes a healthy monster that may climb, anything
  // less an injured one that stays below.
  static Json record(const std::string& id, double share) {
    return Json{{"health", CREATURES::GetProperty(id, "health") * share}};
  }
  // Room in the housing for exactly `free` more spaces.
  static void roomFor(double free) {
    // Capacity is set relative to what is used now, so the houses' real room does not matter. The
    // window must be open, and it needs the Update to judge its buttons by the new figure.
    HOUSING::_housingCapacity().Set(HOUSING::_housingUsed().Get() + free);
    popup()->Update();
  }
};

TEST_F(AscensionTest, TheHealthyRealmKindsAreOfferedByNumberAndTheRestGoesBackAsCounts) {
  roster({{"IC10", 2}, {"IC2", Json::array({record("IC2", 1), record("IC2", 1), record("IC2", 0.5)})},
          {"C5", 3}, {"IC3", 0}});
  ascend();
  ASSERT_TRUE(ASHDEEPPORTAL::_ascensionData());
  // Healthy monsters only: of the three IC2 records the one at half health is left out, giving 2.
  // IC3 is kept with 0 here, though its row is hidden.
  EXPECT_EQ(ASHDEEPPORTAL::_ogAscensionData(), (std::map<std::string, std::int64_t>{{"IC10", 2}, {"IC2", 2}, {"IC3", 0}}))
      << "the injured one stays below, the surface kind is never offered";
  ASHDEEP_ASCENSION_POPUP& w = *popup();
  EXPECT_EQ(w.parent(), GLOBAL::_layerWindows().get());
  // The map above sorts its keys as text, which puts IC10 first; the window orders by the number
  // instead.
  EXPECT_EQ(w._monsterUiIds[0], "IC2") << "IC2 before IC10";
  EXPECT_EQ(w._monsterUiIds[1], "IC10");
  EXPECT_FALSE(w._monsterUi[2]->visible()) << "no row for a kind with none";
  EXPECT_EQ(w.available(0)->text(), "0 / 2");

  roomFor(1000);
  EXPECT_TRUE(w.QueueMonster("IC2"));
  EXPECT_TRUE(w.QueueMonster("IC2"));
  EXPECT_FALSE(w.QueueMonster("IC2")) << "two may climb";
  EXPECT_EQ(w.available(0)->text(), "2 / 2");
  // Space is plentiful here, so it is the count of two that turns the button off.
  EXPECT_FALSE(w.addButton(0)->Enabled());
  EXPECT_TRUE(w.removeButton(0)->Enabled());
  EXPECT_TRUE(w.UnqueueMonster("IC2"));
  EXPECT_TRUE(w.addButton(0)->Enabled());
  EXPECT_FALSE(w.removeButton(1)->Enabled());
  // The queue now holds one IC2, after two were added and one removed, and one IC10.
  EXPECT_TRUE(w.QueueMonster("IC10"));

  // Space for the climbers: the houses at their highest level.
  for (BFOUNDATION* house : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (house && HOUSING::isHousingBuilding(house->_type) && house->_buildingProps && house->_buildingProps->capacity)
      house->_lvl.Set(static_cast<double>(house->_buildingProps->capacity->size()));
  HOUSING::HousingSpace();
  const auto housedIC2 = [] {
    MonsterData* m = GLOBAL::player()->monsterListByID("IC2");
    return m ? m->numHousedCreeps() : 0;
  };
  const int before = housedIC2();
  // Housing comes first and the roster is worked out from who was really housed: one IC2 moves,
  // while the refused IC10 is not taken off its count of 2.
  w.AscendQueuedMonsters();
  EXPECT_EQ(popup(), nullptr) << "the transfer closes the window";
  EXPECT_FALSE(ASHDEEPPORTAL::_ascensionData()) << "sent back";
  EXPECT_EQ(housedIC2(), before + 1);
  // The locker knows no IC10, so the housing refuses it and it stays below.
  // The injured IC2 could not climb: it stays below with its health, beside the one left.
  const Json below{{"IC10", 2}, {"IC2", Json::array({record("IC2", 1), record("IC2", 0.5)})}};
  // The roster is sent in the background, so the server's copy is awaited. C5 and IC3 are not in
  // it; on the hex map the surface kind is sent back too.
  ASSERT_TRUE(waitFor([&] { return stored() == below; })) << stored().dump();
}

// The realm's roster changed meanwhile (played from elsewhere): it refuses the one sent, so the
// climbers it kept must not stay on the surface too, and the player hears why.
TEST_F(AscensionTest, ARefusedRosterSendsTheClimbersBackAndSaysSo) {
  test::useEnglish();
  roster({{"IC2", 4}});
  ascend();
  for (BFOUNDATION* house : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (house && HOUSING::isHousingBuilding(house->_type) && house->_buildingProps && house->_buildingProps->capacity)
      house->_lvl.Set(static_cast<double>(house->_buildingProps->capacity->size()));
  HOUSING::HousingSpace();
  popup()->Update();
  const auto housedIC2 = [] {
    MonsterData* m = GLOBAL::player()->monsterListByID("IC2");
    return m ? m->numHousedCreeps() : 0;
  };
  const int before = housedIC2();
  const std::size_t registered = CREATURES::_creatures().size();
  // What the player does: presses the add button twice, then the transfer button.
  const auto press = [&](const DisplayObject& o) {
    const Rect r = o.getBounds(stage.get());
    stage->injectMouseMove(r.x + r.width / 2, r.y + r.height / 2);
    stage->injectClick(r.x + r.width / 2, r.y + r.height / 2);
  };
  // Lets the tweens move on before press reads the buttons' bounds to aim by.
  GLOBAL::tweener().update();
  press(*popup()->addButton(0));
  press(*popup()->addButton(0));
  ASSERT_EQ(popup()->available(0)->text(), "2 / 4");
  // The window still reckons with 4 and will send 4 - 2 = 2, but the realm now has 1, so the
  // roster counts as grown and is refused.
  roster({{"IC2", 1}});
  const std::size_t saves = posted("/base/save").size();
  press(*popup()->child<Button>("bTransfer"));
  EXPECT_EQ(popup(), nullptr);
  // The climbers are housed before the answer is known, which is why a refusal has to undo it.
  EXPECT_EQ(housedIC2(), before + 2) << "housed while the realm is asked";
  ASSERT_TRUE(waitFor([] { return PLEASEWAIT::_mc() == nullptr; }));
  // Lets any further request finish as well, so that a save set off by the refusal would be
  // counted below.
  ASSERT_TRUE(test::settleHttp());
  EXPECT_EQ(stored(), (Json{{"IC2", 1}})) << "the realm kept its own";
  EXPECT_EQ(housedIC2(), before) << "the climbers went back";
  // Monsters sent back leave the creature list on the next tick, not at the moment of the refusal.
  CREATURES::Tick();
  EXPECT_EQ(CREATURES::_creatures().size(), registered) << "their monsters left the yard";
  EXPECT_EQ(posted("/base/save").size(), saves) << "the yard is not saved with them";
  const auto boxes = test::messageBoxTexts();
  ASSERT_FALSE(boxes.empty());
  // The box joins the client's own text with the reason the server gave.
  EXPECT_EQ(boxes.back(), test::english("msg_err_transfer") + "More IC2 than live in Ashdeep");
}

// The search runs from the end: the injured last record is skipped, the healthy middle one climbs,
// and the tagged first one stays. IC4 drops from 3 to 2 and C5 goes back untouched.
TEST_F(AscensionTest, OnTheHexMapTheRosterGoesBackWholeLessTheHealthyRecordsNearestTheEnd) {
  MapRoomManager::instance().setMapRoomVersion(3);
  const Json full = record("IC2", 1), hurt = record("IC2", 0.25);
  Json first = full;
  // Without the tag the two healthy records would be equal, and the result could not show which
  // one left.
  first["tag"] = 1;  // which record left tells the rule
  roster({{"IC2", Json::array({first, full, hurt})}, {"IC4", 3}, {"C5", 3}});
  ascend();
  roomFor(1000);
  ASSERT_TRUE(popup()->QueueMonster("IC2"));
  ASSERT_TRUE(popup()->QueueMonster("IC4"));
  popup()->AscendQueuedMonsters();
  ASSERT_TRUE(waitFor([&] { return stored().value("IC4", Json()) == Json(2); })) << stored().dump();
  EXPECT_EQ(stored(), (Json{{"IC2", Json::array({first, hurt})}, {"IC4", 2}, {"C5", 3}}));
}

// Four are offered, so only space can stop the queue. One short of the kind's size refuses it,
// exactly the size admits one, and then nothing is left for a second.
TEST_F(AscensionTest, AKindThatDoesNotFitTheFreeSpaceCannotBeQueued) {
  roster({{"IC2", 4}});
  ascend();
  const double size = CREATURES::GetProperty("IC2", "cStorage", 0, true);
  // A size of 1 would make the first case a housing with no room at all, not one with too little.
  ASSERT_GT(size, 1);
  roomFor(size - 1);
  EXPECT_FALSE(popup()->addButton(0)->Enabled());
  EXPECT_FALSE(popup()->QueueMonster("IC2"));
  roomFor(size);
  EXPECT_TRUE(popup()->addButton(0)->Enabled());
  EXPECT_TRUE(popup()->QueueMonster("IC2"));
  EXPECT_FALSE(popup()->addButton(0)->Enabled()) << "the space is taken";
}

TEST_F(AscensionTest, WithNothingOfferedTheTransferStillSendsAndCloses) {
  ascend();
  for (const auto& row : popup()->_monsterUi) EXPECT_FALSE(row->visible());
  popup()->AscendQueuedMonsters();
  EXPECT_EQ(popup(), nullptr);
  // The request that opened the window already satisfies this wait; settleHttp then lets the
  // transfer's own request in.
  ASSERT_TRUE(waitFor([&] { return !posted("/api/v1.0.7-beta/qf/base/ashdeepmonsters").empty(); }));
  ASSERT_TRUE(test::settleHttp());
  const Json sent = posted("/api/v1.0.7-beta/qf/base/ashdeepmonsters");
  // One request asked for the roster and the second sent it back, empty but still sent.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], (Json{{"type", "set"}, {"imonsters", "{}"}}));
}

TEST_F(AscensionTest, OutsideTheSurfaceMainYardNothingIsAsked) {
  BASE::yardType() = EnumYardType::OUTPOST;
  ASHDEEPPORTAL::AscendMonsters();
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  ASSERT_TRUE(test::settleHttp());
  EXPECT_TRUE(posted("/api/v1.0.7-beta/qf/base/ashdeepmonsters").empty());
  // The yard type is shared state and is put back for what runs after.
  BASE::yardType() = EnumYardType::MAIN_YARD;
}

// The three refused rosters each exceed the stored one in a different way, and the stored one must
// be unchanged after them. An error other than 0 is a refusal.
TEST_F(AscensionTest, TheDevserverRefusesARosterThatGrew) {
  roster({{"IC2", Json::array({record("IC2", 1)})}, {"IC4", 1}});
  const auto set = [&](const Json& monsters) {
    return json::decode(test::rawHttp(server.port(), "POST", "/api/v1.0.7-beta/qf/base/ashdeepmonsters",
                                      "type=set&imonsters=" + net::urlEncode(json::encode(monsters)),
                                      {{"Authorization", "Bearer " + owner.token},
                                       {"Content-Type", "application/x-www-form-urlencoded"}})
                            .body);
  };
  EXPECT_NE(set({{"IC4", 2}})["error"], Json(0)) << "more than live there";
  EXPECT_NE(set({{"IC9", 1}})["error"], Json(0)) << "a kind the realm has none of";
  EXPECT_NE(set({{"IC2", Json::array({Json{{"health", 1e9}}})}})["error"], Json(0)) << "a record of its own making";
  EXPECT_EQ(stored(), (Json{{"IC2", Json::array({record("IC2", 1)})}, {"IC4", 1}}));
  // Lowering IC4 to 0 and leaving IC2 out are both accepted, since a roster may shrink.
  EXPECT_EQ(set({{"IC4", 0}})["error"], Json(0));
}

TEST(AscensionSpiral, TheFirstClimberLandsOnTheCentreAndTheNextOnTheSpiral) {
  const Point c{100, 50};
  // The radius is ln(n) * 16 and ln(1) is 0, so the first climber stands on the centre whatever
  // the angles are.
  EXPECT_EQ(ASHDEEP_ASCENSION_POPUP::SpiralPoint(c, 1).x, 100);
  EXPECT_EQ(ASHDEEP_ASCENSION_POPUP::SpiralPoint(c, 1).y, 50);
  const Point p = ASHDEEP_ASCENSION_POPUP::SpiralPoint(c, 5);
  // The two axes use different angles, n across and 4 * ln(n) down. For n = 5 the radius is about
  // 25.75, which gives roughly {107.30, 46.04}.
  EXPECT_NEAR(p.x, 100 + std::log(5.0) * 16 * std::cos(5.0), 1e-9);
  EXPECT_NEAR(p.y, 50 - std::log(5.0) * 16 * std::sin(4 * std::log(5.0)), 1e-9);
}

}  // namespace
}  // namespace qf
