// The champion table on the cage: the lookup rule, the class and trainability lookups, the
// feed-list switch a cage makes off the third-generation map, and the relations the
// transcribed data file keeps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/hub_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Kind = GuardianValue::Kind;

// Reads the champion table through the static lookups of the cage, and checks the data file itself
// against the relations that those lookups rely on. The fixture adds nothing of its own to
// HubTest. Tests that change the table, by setting a power level or building a cage, change what
// later lookups in the same test return.
class ChampionTableTest : public test::HubTest {};

// One lookup and its expected answer. The element matters only when the kind is Element.
struct LookupCase {
  const char* id;
  int level;
  const char* key;
  Kind kind;
  Json element;  // when found
};

TEST_F(ChampionTableTest, TheLookupReadsLevelMinusOneTheLastPastTheEndNothingBelowOneAndNullForTheUnknown) {
  // Level n reads index n - 1, and an index past the end reads the last value: level 6 of G5 asks
  // for index 5 of five healths and gets the fifth, 62000. Nothing means that the array exists but
  // has no such element; Null means that the id or the key has no array at all. Ids are
  // case-sensitive, so "g1" is unknown.
  const std::vector<LookupCase> cases = {
      {"G1", 6, "feedTime", Kind::Element, 82800},  // a one-element array holds for every level
      {"G1", 1, "health", Kind::Element, 40000},
      {"G1", 6, "health", Kind::Element, 200000},
      {"G3", 2, "movement", Kind::Element, "ground"},
      {"G3", 4, "movement", Kind::Element, "fly"},
      {"G5", 6, "health", Kind::Element, 62000},  // the fifth value
      {"G5", 6, "offset_y", Kind::Element, -72},
      {"G1", 6, "feeds", Kind::Element, Json{{"C10", 10}}},  // the level-5 list
      {"G4", 1, "feeds", Kind::Element, Json{{"IC1", 10}, {"IC2", 5}}},
      {"G2", 3, "bonusDamage", Kind::Element, 1600},  // a food bonus reads the same way
      {"G2", 9, "bonusHealth", Kind::Element, 10000},
      {"G1", 0, "health", Kind::Nothing, nullptr},
      {"G1", -2, "feeds", Kind::Nothing, nullptr},
      {"G1", 1, "abilities", Kind::Nothing, nullptr},  // an empty array has no element
      {"G9", 1, "health", Kind::Null, nullptr},
      {"g1", 1, "health", Kind::Null, nullptr},
      {"G1", 1, "wings", Kind::Null, nullptr},
      {"G1", 1, "buffRadius", Kind::Null, nullptr},  // only Vodudaz has one
      {"G1", 1, "powerLevel", Kind::Null, nullptr},  // not an array: read from the entry itself
  };
  for (const LookupCase& c : cases) {
    const GuardianValue v = CHAMPIONCAGE::GetGuardianProperty(c.id, c.level, c.key);
    const std::string where = std::string(c.id) + " L" + std::to_string(c.level) + " " + c.key;
    EXPECT_EQ(v.kind(), c.kind) << where;
    if (c.kind == Kind::Element) {
      EXPECT_EQ(v.json(), c.element) << where;
    } else {
      // Both empty kinds read as null and as 0, so a caller who needs to tell them apart has to
      // ask for the kind.
      EXPECT_TRUE(v.json().is_null()) << where;
      EXPECT_EQ(v.number(), 0) << where;
    }
  }
}

TEST_F(ChampionTableTest, TheWholeArrayIsNullForAnUnknownIdAndNothingForAMissingKey) {
  const GuardianValue abilities = CHAMPIONCAGE::GetGuardianProperties("G5", "abilities");
  ASSERT_TRUE(abilities);
  // The null entries hold the places of levels 1 and 2, so the ability starts at level 3. Dropping
  // them would move it to level 1.
  EXPECT_EQ(abilities.json(), (Json::array({nullptr, nullptr, "ProximityLootBuff"})));
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianProperties("G1", "health").json().size(), 6u);
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianProperties("G5", "health").json().size(), 5u);
  // Here a missing key gives Nothing, while the lookup of a single level gives Null for the same
  // id and key. Only an unknown id gives Null in this one.
  EXPECT_TRUE(CHAMPIONCAGE::GetGuardianProperties("G1", "buffRadius").isNothing());
  EXPECT_TRUE(CHAMPIONCAGE::GetGuardianProperties("G0", "health").isNull());
}

TEST_F(ChampionTableTest, ClassTypesAndTrainingFollowThePowerLevelOfTheTable) {
  const std::vector<int> classes = {CHAMPIONCAGE::getGuardianClassType(1), CHAMPIONCAGE::getGuardianClassType(2),
                                    CHAMPIONCAGE::getGuardianClassType(3), CHAMPIONCAGE::getGuardianClassType(4),
                                    CHAMPIONCAGE::getGuardianClassType(5)};
  EXPECT_EQ(classes, (std::vector<int>{1, 1, 1, 1, 2}));
  // Types outside 1 to 5 have class 0, which is neither basic nor special, so the basic test below
  // also fails for the unknown G6.
  EXPECT_EQ(CHAMPIONCAGE::getGuardianClassType(0), 0);
  EXPECT_EQ(CHAMPIONCAGE::getGuardianClassType(6), 0);
  EXPECT_TRUE(CHAMPIONCAGE::isBasicGuardian("G4"));
  EXPECT_FALSE(CHAMPIONCAGE::isBasicGuardian("G5"));
  EXPECT_FALSE(CHAMPIONCAGE::isBasicGuardian("G6"));

  // A lambda, so that the same five answers can be asked for again after the power levels change.
  const auto trainable = [] {
    std::vector<bool> out;
    for (int type = 1; type <= 5; ++type) out.push_back(CHAMPIONCAGE::CanTrainGuardian(type));
    return out;
  };
  EXPECT_EQ(trainable(), (std::vector<bool>{true, true, true, false, false}));
  // The Vavevi reward sets G4's power level while it applies; a special champion never trains.
  CHAMPIONCAGE::_guardians().setPowerLevel("G4", 2);
  // G5 gets a higher level than the one that lets G4 train, yet stays untrainable: its class
  // decides before the power level can.
  CHAMPIONCAGE::_guardians().setPowerLevel("G5", 3);
  EXPECT_EQ(trainable(), (std::vector<bool>{true, true, true, true, false}));
  // Training follows the current value and not the highest one reached, so going back to 0 closes
  // it again.
  CHAMPIONCAGE::_guardians().setPowerLevel("G4", 0);
  EXPECT_FALSE(CHAMPIONCAGE::CanTrainGuardian(4));
  EXPECT_FALSE(CHAMPIONCAGE::CanTrainGuardian(0));
  EXPECT_FALSE(CHAMPIONCAGE::CanTrainGuardian(6));
}

TEST_F(ChampionTableTest, ACageOffTheThirdGenerationMapSwitchesTheFeedListsOnceForTheRun) {
  // The version has to be set before a cage is built, because the constructor is what looks at it.
  MapRoomManager::instance().setMapRoomVersion(2);
  // A copy taken before the switch, to compare with at the end.
  const Json vodudazFeeds = CHAMPIONCAGE::GetGuardianProperties("G5", "feeds").json();
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianProperty("G2", 3, "feeds").json(), (Json{{"C7", 25}}));
  {
    // The cage is gone again at the closing brace, but the table is shared and keeps the switched
    // lists.
    CHAMPIONCAGE cage;
  }
  // The same monster in the same place, but 50 of them instead of 25.
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianProperty("G2", 3, "feeds").json(), (Json{{"C7", 50}}));
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianProperty("G1", 4, "feeds").json(), (Json{{"C6", 10}, {"C10", 10}}));
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianProperty("G3", 2, "bonusFeeds").json(), (Json{{"C9", 20}}));
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianProperty("G4", 5, "feeds").json(), (Json{{"IC8", 3}}));
  // The props of all the champions after the first switch, keyed by id, so that a change to any
  // list shows and not only one to the four read above.
  const Json switched = [] {
    Json all = Json::object();
    for (const GuardianTable::Entry& e : CHAMPIONCAGE::_guardians().entries()) all[e.id] = e.props;
    return all;
  }();
  // The second cage comes from the building factory and not from a direct constructor call, so the
  // ordinary way of making one is covered too.
  std::unique_ptr<BFOUNDATION> second = createBuilding(114);
  ASSERT_NE(second, nullptr);
  for (const GuardianTable::Entry& e : CHAMPIONCAGE::_guardians().entries())
    EXPECT_EQ(e.props, switched[e.id]) << e.id << ": a second cage changes nothing";
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianProperties("G5", "feeds").json(), vodudazFeeds) << "Vodudaz never";
}

TEST_F(ChampionTableTest, OnTheThirdGenerationMapACageKeepsTheTableAsBuilt) {
  MapRoomManager::instance().init(true, "header");
  // The cage is a named object, so its constructor has run and it still stands while the lists are
  // read.
  CHAMPIONCAGE cage;
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianProperty("G2", 3, "feeds").json(), (Json{{"C7", 25}}));
  EXPECT_EQ(CHAMPIONCAGE::GetGuardianProperty("G1", 1, "bonusFeeds").json(), (Json{{"C10", 10}}));
}

// --- the data file ---

std::vector<std::string> keysOf(const Json& list) {
  std::vector<std::string> out;
  // Only the names are gathered, because the counts may differ between two lists that are being
  // compared.
  for (const auto& [k, v] : list.items()) out.push_back(k);
  return out;
}

TEST_F(ChampionTableTest, TheTranscribedTableKeepsItsShape) {
  const GuardianTable& table = CHAMPIONCAGE::_guardians();
  ASSERT_EQ(table.length(), 5);
  const std::vector<std::string> names = {"Vedar", "Rurid", "Dudad", "Vavevi", "Vodudaz"};
  const std::vector<std::string> classes = {"ChampionBase", "ChampionBase", "Dudad", "Vavevi", "Vodudaz"};
  // Three groups of keys with a fixed length each: six values per level, or five for Vodudaz; five
  // for the feeds between levels; three for the bonus steps. A key in none of them, such as
  // feedTime with its single value, only has to be an array.
  const std::set<std::string> perLevel = {"speed", "health", "healtime", "range", "damage", "offset_x", "offset_y"};
  const std::set<std::string> perFeed = {"feeds", "feedRadud", "feedCount"};
  const std::set<std::string> perBonus = {"bonusSpeed", "bonusHealth", "bonusRange", "bonusDamage", "bonusFeeds",
                                          "bonusFeedRadud"};
  for (int i = 0; i < table.length(); ++i) {
    const GuardianTable::Entry& e = table.entries()[static_cast<std::size_t>(i)];
    const bool vodudaz = i == 4;
    SCOPED_TRACE(e.id);
    EXPECT_EQ(e.id, "G" + std::to_string(i + 1)) << "in id order";
    EXPECT_EQ(e.name, names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(e.spawnClass, classes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(e.classType, vodudaz ? CHAMPIONCAGE::CLASS_TYPE_SPECIAL : CHAMPIONCAGE::CLASS_TYPE_BASIC);
    EXPECT_EQ(e.powerLevel2Desc.has_value(), i >= 3);
    EXPECT_FALSE(e.description.empty() || e.title.empty() || e.selectGraphic.empty());
    for (const auto& [key, list] : e.props.items()) {
      // The one plain number among the props. It is passed over before the array check, which
      // would end the test on it.
      if (key == "powerLevel") {
        EXPECT_TRUE(list.is_number_integer());
        continue;
      }
      ASSERT_TRUE(list.is_array()) << key;
      const std::size_t n = list.size();
      if (perLevel.count(key)) {
        EXPECT_EQ(n, vodudaz ? 5u : 6u) << key;
      } else if (perFeed.count(key)) {
        EXPECT_EQ(n, 5u) << key;
      } else if (perBonus.count(key)) {
        EXPECT_EQ(n, 3u) << key;
      }
    }
    EXPECT_EQ(e.props.at("feedCount"), (Json::array({3, 6, 9, 12, 15})));
    EXPECT_EQ(e.props.at("feedTime"), (Json::array({82800})));
    EXPECT_EQ(e.props.at("bonusFeedTime"), (Json::array({86400})));
    // Every level heals in twice the time of the one before and holds at least as much.
    const Json& heal = e.props.at("healtime");
    const Json& health = e.props.at("health");
    // Starts at the second level, since each value is compared with the one before; the messages
    // add 1 to turn the index into a level.
    for (std::size_t l = 1; l < heal.size(); ++l) {
      EXPECT_EQ(heal[l].get<double>(), 2 * heal[l - 1].get<double>()) << "healtime L" << l + 1;
      // Health must rise strictly, so two levels with equal health fail here.
      EXPECT_GT(health[l].get<double>(), health[l - 1].get<double>()) << "health L" << l + 1;
    }
    for (const Json& m : e.props.at("movement")) EXPECT_TRUE(m == "ground" || m == "fly") << m;
  }
  const GuardianValue dudad = CHAMPIONCAGE::GetGuardianProperties("G3", "movement");
  EXPECT_EQ(dudad.json(), (Json::array({"ground", "ground", "fly"}))) << "Dudad flies from level 3 on";
}

TEST_F(ChampionTableTest, FeedListsNameKnownMonstersOfTheChampionsRealmAndBothSetsNameTheSameOnes) {
  // Fills the table of creatures, without which no id in the feed lists would be found.
  CREATURELOCKER::Setup();
  const CreatureTable& creatures = CREATURELOCKER::_creatures();
  for (const GuardianTable::Entry& e : CHAMPIONCAGE::_guardians().entries()) {
    SCOPED_TRACE(e.id);
    const bool ashdeepEater = e.id == "G4" || e.id == "G5";
    EXPECT_EQ(e.otherMaps.empty(), e.id == "G5") << "only Vodudaz eats the same on every map";
    for (const char* key : {"feeds", "bonusFeeds"}) {
      const Json& lists = e.props.at(key);
      for (std::size_t i = 0; i < lists.size(); ++i) {
        // An empty list would let the loop below pass without checking anything, so it ends the
        // test here.
        ASSERT_TRUE(lists[i].is_object() && !lists[i].empty()) << key << " " << i;
        for (const auto& [id, count] : lists[i].items()) {
          EXPECT_NE(creatures.find(id), nullptr) << id;
          // Checked both ways: G4 and G5 eat only monsters whose id begins with IC, and the other
          // champions eat none of them.
          EXPECT_EQ(id.rfind("IC", 0) == 0, ashdeepEater) << id;
          EXPECT_GT(count.get<int>(), 0) << id;
        }
        if (e.otherMaps.contains(key)) {
          const Json& other = e.otherMaps.at(key);
          // The sizes must agree before the next line reads the other list at the same index.
          ASSERT_EQ(other.size(), lists.size()) << key;
          // Names and their order must match while the counts are free: C7 is wanted 25 times in
          // one set and 50 times in the other.
          EXPECT_EQ(keysOf(other[i]), keysOf(lists[i])) << key << " " << i << ": the same monsters, in order";
        }
      }
    }
  }
}

TEST_F(ChampionTableTest, AMalformedTableIsRefused) {
  // Refused are a top level that is not an object, an entry without props, and text that breaks
  // off.
  EXPECT_ANY_THROW(GuardianTable::parse("[1, 2]"));
  EXPECT_ANY_THROW(GuardianTable::parse(R"({"G1": {"name": "Vedar"}})"));
  EXPECT_ANY_THROW(GuardianTable::parse("{"));
  // Props alone are enough for an entry; name, title and class may be left out.
  EXPECT_EQ(GuardianTable::parse(R"({"G1": {"props": {"health": [1]}}})").length(), 1);
}

}  // namespace
}  // namespace qf
