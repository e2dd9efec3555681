// Which tribe a wild-monster base or a tribe number belongs to, by map generation and load
// mode, and the tables' texts from the loaded language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/TRIBES.hpp"
#include "ai/WMATTACK.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Looks tribes up by base id and by tribe number and compares the records found with the expected
// ones. The answer depends on shared state: map version, load mode, yard type and the list of
// event ids. SetUp puts the first, second and third at plain values, and the tests change them
// from there. The lookups return references into the tribe tables, so some checks compare
// addresses, and one record is kept across a second Setup to show that the tables are refilled in
// place.
class Tribes : public ::testing::Test {
 protected:
  // The reset comes first, since the values below have to be set on the fresh context. TearDown
  // resets again, so a changed mode or language text does not reach the next test.
  void SetUp() override {
    GameContext::reset();
    GLOBAL::setMode("build");
    GLOBAL::_loadmode() = "build";
    BASE::yardType() = EnumYardType::MAIN_YARD;
    MapRoomManager::instance().setMapRoomVersion(1);
  }
  void TearDown() override { GameContext::reset(); }
  // Joins process, key and number into one text, such as PROCESS3/l1, so a failed check names the
  // whole tribe. A record that tests false means no tribe and gives none.
  static std::string tribeOf(int baseID) {
    const TRIBES::Tribe& t = TRIBES::TribeForBaseID(baseID);
    return t ? t.process + "/" + t.key + std::to_string(t.id) : "none";
  }
};

// Dideriver's, Dizaradazuv's, Zoda's, Zeroviro's, the descent's and the event's tribe.
constexpr const char* kDideriver = "PROCESS7/d4";
constexpr const char* kDizaradazuv = "PROCESS3/l1";
constexpr const char* kZoda = "PROCESS4/k2";
constexpr const char* kZeroviro = "PROCESS5/a3";
// Shares process and key with kDideriver; only the number tells them apart.
constexpr const char* kAshdeep = "PROCESS7/d1";
constexpr const char* kEvent = "PROCESS7/b1";

TEST_F(Tribes, ABaseIdGivesTheTribeOfTheFirstRuleThatApplies) {
  struct Row {
    int map;
    std::vector<int> eventIds;
    int baseID;
    const char* tribe;
  };
  // On map 3 the id lists come before the digits: 21 is in the list of a3 although its tens digit
  // is 2. Otherwise the tens digit decides, so 234 gives tribe 3 and 412 tribe 1, while a 9, as in
  // 1999, falls to d4. With events 5000 and 5003, 7777 is an event base too, though not listed,
  // but 4999 is not. In the list that starts with 9000, 300 counts because it is listed.
  const Row rows[] = {
      {1, {}, 0, kEvent},         {1, {}, 105, kDideriver},     {1, {}, 42, kDizaradazuv},
      {1, {}, 10, kDizaradazuv},  {1, {}, 11, kZoda},           {1, {}, 30, kZeroviro},
      {1, {}, 48, kDideriver},    {2, {}, 49, "none"},          {1, {}, 234, "none"},
      {3, {}, 234, kZeroviro},    {3, {}, 21, kZeroviro},       {3, {}, 412, kDizaradazuv},
      {3, {}, 1999, kDideriver},  {3, {}, 290, kDideriver},     {2, {5000, 5003}, 5000, kEvent},
      {2, {5000, 5003}, 7777, kEvent}, {2, {5000, 5003}, 4999, "none"}, {2, {5000, 5003}, 105, kDideriver},
      {2, {9000, 300}, 300, kEvent},  {2, {9000, 300}, 31, kDideriver},
  };
  for (const Row& row : rows) {
    // Map version and event list are set anew for each row, so the rows can stand in any order.
    MapRoomManager::instance().setMapRoomVersion(row.map);
    TRIBES::B_IDS() = row.eventIds;
    EXPECT_EQ(tribeOf(row.baseID), row.tribe) << "map " << row.map << ", base " << row.baseID;
  }
}

TEST_F(Tribes, InAnAshdeepLoadModeEveryBaseAndNumberIsTheAshdeepTribe) {
  GLOBAL::_loadmode() = "ibuild";
  // Includes 0, which is the event's base elsewhere, and ids from several lists, to show that the
  // load mode is decided before those rules.
  for (int id : {0, 1, 2, 21, 105, 234, 5000}) {
    EXPECT_EQ(tribeOf(id), kAshdeep) << id;
    // Compares addresses, so the result must be the table's own record and not an equal copy.
    EXPECT_EQ(&TRIBES::TribeForID(id), &TRIBES::_ashdeeptribes()[0]) << id;
  }
}

// The second argument picks the table: 2 is the Ashdeep one, other numbers above 0 the main one,
// and 0, the default, leaves the choice to the yard and load mode.
TEST_F(Tribes, ATribeNumberIsLookedUpInTheChosenTable) {
  EXPECT_EQ(TRIBES::TribeForID(2).key, "k");
  EXPECT_EQ(TRIBES::TribeForID(1, 2).name, TRIBES::_ashdeeptribes()[0].name);
  EXPECT_EQ(TRIBES::TribeForID(1, 2).key, "d");
  EXPECT_EQ(TRIBES::TribeForID(1, 7).key, "l") << "any table above 0 but 2 is the main one";
  EXPECT_FALSE(TRIBES::TribeForID(5));
  EXPECT_FALSE(TRIBES::TribeForID(34)) << "tribe digits count on the third-generation map only";
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  EXPECT_EQ(&TRIBES::TribeForID(1), &TRIBES::_ashdeeptribes()[0]) << "table 0 in an Ashdeep yard";
  // The main yard has to come back before the digit checks, or table 0 would still mean the
  // Ashdeep tribes.
  BASE::yardType() = EnumYardType::MAIN_YARD;
  MapRoomManager::instance().setMapRoomVersion(3);
  EXPECT_EQ(TRIBES::TribeForID(34).key, "a") << "tribe digit 3";
  EXPECT_FALSE(TRIBES::TribeForID(9)) << "below 10 there is no tribe digit";
  EXPECT_FALSE(TRIBES::TribeForID(94)) << "no main tribe has number 9";
}

// A place the number does not have gives -1, not 0: 7 has no tens digit, and 0 counts as having no
// digits at all.
TEST_F(Tribes, TheDigitsOfAThirdGenerationIdCountFromTheUnits) {
  EXPECT_EQ(TRIBES::Digit(234, TRIBES::k_DIGIT_LEVEL), 4);
  EXPECT_EQ(TRIBES::Digit(234, TRIBES::k_DIGIT_TRIBE), 3);
  EXPECT_EQ(TRIBES::Digit(234, TRIBES::k_DIGIT_CELLTYPE), 2);
  EXPECT_EQ(TRIBES::Digit(7, TRIBES::k_DIGIT_TRIBE), -1);
  EXPECT_EQ(TRIBES::Digit(0, TRIBES::k_DIGIT_LEVEL), -1);
}

TEST_F(Tribes, TheTablesCarryTheirKindsPicturesAndTextsOfTheLoadedLanguage) {
  test::useEnglish();
  TRIBES::Setup();
  // Kept as a reference on purpose of the last check, which reads new text through it after the
  // second Setup.
  const TRIBES::Tribe& legion = TRIBES::TribeForBaseID(1);
  EXPECT_EQ(legion.name, test::english("ai_legion_name"));
  EXPECT_EQ(legion.succ_stream, test::english("ai_legion_succstream"));
  EXPECT_EQ(legion.taunt, test::english("ai_legion_taunt"));
  EXPECT_EQ(legion.type, WMATTACK::TYPE_TOWERS);
  EXPECT_EQ(legion.splash, "popups/tribe_dizaradazuv.v2.png");
  EXPECT_EQ(legion.profilepic, "monsters/tribe_dizaradazuv_50.v2.jpg");
  EXPECT_EQ(legion.streampostpic, "tribe-dizaradazuv.v2.png");
  const TRIBES::Tribe& zeroviro = TRIBES::TribeForBaseID(21);
  EXPECT_EQ(zeroviro.fail, test::english("ai_zeroviro_fail"));
  EXPECT_EQ(zeroviro.behaviour, "juice");
  EXPECT_EQ(zeroviro.type, WMATTACK::TYPE_KAMIKAZE);
  std::vector<int> kinds;
  for (const TRIBES::Tribe& t : TRIBES::_tribes()) kinds.push_back(t.type);
  // The order matters, since it is the order of the tribe numbers 1 to 4.
  EXPECT_EQ(kinds, (std::vector<int>{WMATTACK::TYPE_TOWERS, WMATTACK::TYPE_SWARM, WMATTACK::TYPE_KAMIKAZE,
                                     WMATTACK::TYPE_NERD}));
  EXPECT_EQ(TRIBES::_eventtribes()[0].splash, "popups/tribe_zeviduru.png");
  EXPECT_EQ(TRIBES::_ashdeeptribes()[0].streampostpic, "tribe-zoviza.v2.png");

  // A record found before a language change shows the new texts: the tables stay in place.
  KEYS::languageFileJson()["ai_legion_name"] = "Dizaradazuvu";  // another language's name
  // Writes the new text into the existing records. If the tables were rebuilt elsewhere, the
  // reference taken above would no longer point at a live record.
  TRIBES::Setup();
  EXPECT_EQ(legion.name, "Dizaradazuvu");
}

// Each text is first id, last id and count, so 1..42#12 means twelve ids from 1 to 42. The ranges
// overlap: 42 belongs to the first list although it lies between the ends of the second, so a
// tribe follows from the listed ids and not from the ends.
TEST_F(Tribes, TheBaseIdListsHoldTheirRanges) {
  const auto span = [](const std::vector<int>& ids) { return std::to_string(ids.front()) + ".." + std::to_string(ids.back()) + "#" + std::to_string(ids.size()); };
  EXPECT_EQ(span(TRIBES::L_IDS), "1..42#12");
  EXPECT_EQ(span(TRIBES::K_IDS), "11..44#12");
  EXPECT_EQ(span(TRIBES::A_IDS), "21..46#12");
  EXPECT_EQ(span(TRIBES::D_IDS), "31..110#22");
}

}  // namespace
}  // namespace qf::test
