// Monster housing: which houses count for which operation, the boost, the cull's even cut,
// storing a new monster (room, test, catch-up, juice view), the pens at the end of a load,
// the housing list, and the housing building's own rules.
#include <gtest/gtest.h>

#include "ai/TRIBES.hpp"
#include "building_fixture.hpp"
#include "buildings/BUILDING15.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "player/Player.hpp"
#include "shell/KEYS.hpp"
#include "windows/HOUSINGPOPUP.hpp"
#include "windows/HousingPersistentPopup.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Each test gets a fixed clock, a fresh creature locker and a new player with an empty roster.
// Houses are put on the yard through restore(), so they pass through the same loading rules as
// saved ones. Some tests call TearDown and SetUp again inside a loop to give each case a clean
// start.
class Housing : public BuildingTest {
 protected:
  static constexpr std::int64_t kNow = 100000;

  void SetUp() override {
    BuildingTest::SetUp();
    GLOBAL::t() = kNow;
    CREATURELOCKER::Setup();
    GLOBAL::player() = std::make_shared<Player>();
  }
  void TearDown() override {
    // The map version and the instance list outlive a test, so both are reset. Removing the
    // buildings here also means none is still listed when the fixture's own copies of their
    // properties are destroyed.
    MapRoomManager::instance().setMapRoomVersion(1);
    InstanceManager::removeAll();
    BuildingTest::TearDown();
  }
  // A finished house of the level at that health (its maximum when none is given).
  BUILDING15& house(int level, std::optional<double> hp = std::nullopt, int x = 0, int y = 0) {
    Json r{{"t", 15}, {"id", ++ids}, {"X", x}, {"Y", y}, {"l", level}};
    // Without a health the key is left out and loading supplies the maximum. A given health still
    // passes through the loading rules, which can change it: 2000 on a level 5 house comes back as
    // the maximum.
    if (hp) r["hp"] = *hp;
    return dynamic_cast<BUILDING15&>(restore(r));
  }
  // A house whose one level holds `capacity` (the tables' own figures differ by map).
  BUILDING15& houseOf(std::int64_t capacity, std::optional<double> hp = std::nullopt, int x = 0, int y = 0) {
    BUILDING15& h = house(1, hp, x, y);
    // The house is pointed at its own edited copy, so the shared catalogue entry keeps its figures
    // for every other house. The list has a single entry, so such a house must stay at level 1.
    props.push_back(std::make_unique<catalogue::BuildingProps>(*h._buildingProps));
    props.back()->capacity = catalogue::IntList{static_cast<int>(capacity)};
    h._buildingProps = props.back().get();
    return h;
  }
  static Player& owner() { return *GLOBAL::player(); }
  static void own(const std::string& id, int n) {
    for (int i = 0; i < n; ++i) owner().addMonster(id);
  }
  // Gives 0 both for a kind the player has never had and for one whose records are all gone, so
  // tests need not tell the two apart.
  static int count(const std::string& id) {
    MonsterData* m = owner().monsterListByID(id);
    return m ? m->numCreeps() : 0;
  }
  static std::int64_t capacity() { return HOUSING::_housingCapacity().Get(); }

  int ids = 0;
  // Owns the copies made by houseOf(). Holding them by pointer keeps their addresses steady while
  // the vector grows, and the houses rely on those addresses.
  std::vector<std::unique_ptr<catalogue::BuildingProps>> props;
};

// A house at health 10 is too weak for HousingSpace, which needs more than 10, but still counts
// for Cull, which needs more than 0. So 600 used is over the ordinary 425 yet within the cull's
// 675, and nothing is removed.
TEST_F(Housing, SpaceCountsAbove10AndCullAbove0) {
  // 250 and 425; the first at health 10 counts for the cull only.
  houseOf(250, 10);
  houseOf(425);
  HOUSING::HousingSpace();
  EXPECT_EQ(capacity(), 425);
  own("C1", 60);  // 600: more than 425, within 675
  HOUSING::Cull();
  EXPECT_EQ(count("C1"), 60);
  EXPECT_EQ(HOUSING::_housingUsed().Get(), 600);
  // The published figures use the stricter count even after a cull: 425 - 600 = -175. Free space
  // can therefore be negative.
  EXPECT_EQ(HOUSING::_housingSpace().Get(), -175);
  own("C1", 10);  // 700: the cull takes one a pass down to 670
  HOUSING::Cull();
  // 700 is over 675, and three passes of one C1 at 10 each bring it to 670, which is 67 monsters.
  EXPECT_EQ(count("C1"), 67);
}

// Each row gives the capacity by both counts. An unfinished house counts for neither, whatever its
// health, while on map version 3 a ruin counts for both.
TEST_F(Housing, WhichHousesCount) {
  struct Case {
    const char* what;
    int countdown;
    double hp;
    int map;
    std::int64_t space, cull;  // capacity as HousingSpace and as Cull count it
  };
  for (const Case& c : {Case{"standing", 0, 500, 1, 250, 250}, Case{"at 11", 0, 11, 1, 250, 250},
                        Case{"at 10", 0, 10, 1, 0, 250}, Case{"at 0", 0, 0, 1, 0, 0},
                        Case{"being built", 30, 500, 1, 0, 0}, Case{"ruin on map 3", 0, 0, 3, 250, 250}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    MapRoomManager::instance().setMapRoomVersion(c.map);
    BUILDING15& h = houseOf(250);
    // Countdown and health are set on the loaded house directly, so the loading rules cannot alter
    // the state under test.
    h._countdownBuild.Set(c.countdown);
    h._health.Set(c.hp);
    HOUSING::HousingSpace();
    EXPECT_EQ(capacity(), c.space);
    own("C1", 30);  // 300
    HOUSING::Cull();
    // The cull leaves what fits its own count: one a pass from 30.
    EXPECT_EQ(count("C1"), c.cull / 10);
  }
}

// 250 x 1.25 = 312.5 is cut to 312. The boost still holds when its end equals the current second
// and is gone one second later.
TEST_F(Housing, TheBoostCountsAWholeQuarterMoreWhileItRuns) {
  houseOf(250);
  GLOBAL::_extraHousingPower() = 1.25;
  GLOBAL::_extraHousing() = kNow;  // runs to the end of this second
  HOUSING::HousingSpace();
  EXPECT_EQ(capacity(), 312);
  GLOBAL::_extraHousing() = kNow - 1;
  HOUSING::HousingSpace();
  EXPECT_EQ(capacity(), 250);
  GLOBAL::_extraHousing() = kNow + 100;
  // A power of 0 with time still to run means no boost. Multiplying by it would have left no room
  // at all.
  GLOBAL::_extraHousingPower() = 0;
  HOUSING::HousingSpace();
  EXPECT_EQ(capacity(), 250);
}

// Each pass takes one C1, one C2 and one C4, 40 in all: 200, then 160, then 120, the first total
// within 150. The cut may overshoot, as here where 30 stays unused, because a pass is not stopped
// halfway.
TEST_F(Housing, CullCutsOneOfEveryKindAPassBunkeredToo) {
  houseOf(150);
  own("C1", 5);  // 10 each
  own("C2", 5);  // 10
  own("C4", 5);  // 20: 200 in all
  owner().monsterListByID("C4")->m_creeps.back().ownerID = 7;  // in a bunker, still counted
  HOUSING::Cull();
  EXPECT_EQ(count("C1"), 3);
  EXPECT_EQ(count("C2"), 3);
  EXPECT_EQ(count("C4"), 3);
  EXPECT_EQ(HOUSING::_housingUsed().Get(), 120);
}

// With no capacity at all the passes run until every kind is empty. A bunkered record is not
// spared.
TEST_F(Housing, CullWithoutHousesEmptiesTheRoster) {
  own("C1", 3);
  own("C2", 1);
  owner().monsterListByID("C2")->m_creeps.back().ownerID = 4;
  HOUSING::Cull();
  EXPECT_EQ(count("C1"), 0);
  EXPECT_EQ(count("C2"), 0);
  EXPECT_EQ(HOUSING::_housingUsed().Get(), 0);
}

// The space is worked out at the start of a store and not after it, so it still reads 20 once a C1
// of 10 is in. The next call brings it down to 10 and turns away a C4, which needs 20.
TEST_F(Housing, StoreNeedsTheRoomAndAHouse) {
  houseOf(20);
  EXPECT_TRUE(HOUSING::HousingStore("C1", {0, 0}));
  ASSERT_EQ(count("C1"), 1);
  MonsterBase* walker = owner().monsterListByID("C1")->m_creeps[0].self.get();
  ASSERT_NE(walker, nullptr);  // spawned, bound for the house
  EXPECT_EQ(walker->_behaviour, MonsterBase::k_sBHVR_HOUSING);
  EXPECT_EQ(HOUSING::_housingSpace().Get(), 20);  // refreshed before the store
  EXPECT_FALSE(HOUSING::HousingStore("C4", {0, 0}));  // 20 > the 10 left
}

TEST_F(Housing, TheOldIdOfC12IsStoredAsC12) {
  houseOf(160);
  EXPECT_TRUE(HOUSING::HousingStore("C100", {0, 0}));
  EXPECT_EQ(count("C12"), 1);
  // Again the figure from before the store, so the full 160 although a monster has just gone in.
  EXPECT_EQ(HOUSING::_housingSpace().Get(), 160);
}

// With the third argument true the call only answers whether the monster would fit. It still
// refreshes the capacity, but adds no record and spawns nothing. Once a C1 fills the 10, the
// answer is no.
TEST_F(Housing, AStoreInATestChangesNothingButTheFigures) {
  houseOf(10);
  EXPECT_TRUE(HOUSING::HousingStore("C1", {0, 0}, true));
  EXPECT_EQ(count("C1"), 0);
  EXPECT_EQ(CREATURES::_creatures().size(), 0u);
  EXPECT_EQ(capacity(), 10);
  own("C1", 1);
  EXPECT_FALSE(HOUSING::HousingStore("C1", {0, 0}, true));
}

// In the catch-up a store adds the record without a monster. Populate then draws one for it,
// already in its pen, where an ordinary store has the monster walk to the house.
TEST_F(Housing, DuringTheCatchUpOnlyTheRecordIsStoredAndPopulateDrawsIt) {
  house(1);
  GLOBAL::_catchup() = true;
  EXPECT_TRUE(HOUSING::HousingStore("C1", {0, 0}));
  ASSERT_EQ(count("C1"), 1);
  EXPECT_EQ(owner().monsterListByID("C1")->m_creeps[0].self.get(), nullptr);
  EXPECT_EQ(CREATURES::_creatures().size(), 0u);
  GLOBAL::_catchup() = false;
  HOUSING::Populate();
  MonsterBase* penned = owner().monsterListByID("C1")->m_creeps[0].self.get();
  ASSERT_NE(penned, nullptr);
  EXPECT_EQ(penned->_behaviour, MonsterBase::k_sBHVR_PEN);
}

// Even in the catch-up, where no monster has to walk anywhere, a store needs a finished house. The
// countdown of 10 keeps this one from counting.
TEST_F(Housing, APlayerWithoutAHouseStoresNothingInTheCatchUp) {
  GLOBAL::_catchup() = true;
  houseOf(100)._countdownBuild.Set(10);  // not finished: no house for the point
  EXPECT_FALSE(HOUSING::HousingStore("C1", {0, 0}));
  EXPECT_EQ(count("C1"), 0);
}

// No house is restored here, so there is no room at all. The store succeeds because the monster
// goes to the juicer: a creature appears, but the roster stays at 0.
TEST_F(Housing, AJuiceTribesViewStoresAtZeroSpaceWithoutTouchingTheRoster) {
  GLOBAL::setMode("wmview");
  GLOBAL::_loadmode() = "wmview";
  BASE::_wmID() = 21;  // a Zeroviro base: the juice tribe
  BFOUNDATION& juicer = make(9);
  GLOBAL::_bJuicer() = &juicer;
  EXPECT_TRUE(HOUSING::HousingStore("C1", {0, 0}));
  EXPECT_EQ(count("C1"), 0);
  ASSERT_EQ(CREATURES::_creatures().size(), 1u);
  // Without a juicer there is nowhere to take it: the hatchery keeps it.
  GLOBAL::_bJuicer() = nullptr;
  // The refusal comes before anything is spawned, so the creature from the first store remains the
  // only one.
  EXPECT_FALSE(HOUSING::HousingStore("C1", {0, 0}));
  EXPECT_EQ(CREATURES::_creatures().size(), 1u);
  // Another tribe's view is an ordinary store: no room, no monster.
  BASE::_wmID() = 1;
  EXPECT_FALSE(HOUSING::HousingStore("C1", {0, 0}));
}

// Six records less the bunkered one make five to draw. They may go to the finished house or to the
// one still being built, but not to the ruin.
TEST_F(Housing, PopulatePensHousedRecordsInStandingHousesOnly) {
  BUILDING15& standing = house(1, std::nullopt, 0, 0);
  house(1, 0, 300, 0);  // a ruin
  BUILDING15& building = house(1, std::nullopt, 0, 300);
  building._countdownBuild.Set(100);  // the pen counts before it is finished
  own("C1", 6);
  owner().monsterListByID("C1")->m_creeps[5].ownerID = 3;  // bunkered: not drawn
  HOUSING::Populate();
  int drawn = 0;
  for (CreepInfo& c : owner().monsterListByID("C1")->m_creeps) {
    MonsterBase* m = c.self.get();
    if (!m) continue;
    ++drawn;
    EXPECT_TRUE(m->_house.is(&standing) || m->_house.is(&building));
  }
  EXPECT_EQ(drawn, 5);
  // The sum shows the link holds in both directions: each drawn monster names its house, and the
  // houses' own lists add up to the same five.
  EXPECT_EQ(standing._creatures.size() + building._creatures.size(), 5u);
}

// Distance alone does not decide. Once the near house is unfinished, the ruin beside it is still
// closer than the far house, yet the far one is returned.
TEST_F(Housing, ClosestHouseIsTheNearestFinishedStandingOne) {
  BUILDING15& near = house(1, std::nullopt, 0, 0);
  BUILDING15& far = house(1, std::nullopt, 400, 400);
  BUILDING15& ruin = house(1, 0, 20, 20);
  (void)ruin;
  // The points are taken from the houses' x and y after loading, not from the X and Y they were
  // restored with.
  EXPECT_EQ(HOUSING::getClosestHouseToPoint(Point{near.x + 5, near.y}), &near);
  EXPECT_EQ(HOUSING::getClosestHouseToPoint(Point{far.x, far.y - 5}), &far);
  near._countdownBuild.Set(1);
  EXPECT_EQ(HOUSING::getClosestHouseToPoint(Point{near.x, near.y}), &far);
}

// C9 is added first and still comes second, so the list follows the kinds' index and not the order
// in which they were gained. C2 shows 2 of its 3, as the bunkered one is left out.
TEST_F(Housing, HousingCreaturesListTheOwnedKindsByIndexWithHousedCounts) {
  own("C9", 2);  // index 10
  own("C2", 3);  // index 2
  owner().monsterListByID("C2")->m_creeps[0].ownerID = 5;
  own("C16", 1);  // blocked: never listed
  const std::vector<CreatureRow*> rows = HOUSING::GetHousingCreatures();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->id, "C2");
  EXPECT_EQ(rows[0]->quantity, 2);
  EXPECT_EQ(rows[1]->id, "C9");
  EXPECT_EQ(rows[1]->quantity, 2);
}

// The two IC1 are in the roster, so the empty list comes from the yard and the descent level and
// not from a lack of monsters.
TEST_F(Housing, HousingCreaturesOnAnAshdeepYardBeforeTheDescentAreNone) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  MAPROOM_DESCENT::SetDescentLevel(1, false);
  own("IC1", 2);
  EXPECT_TRUE(HOUSING::GetHousingCreatures().empty());
}

TEST_F(Housing, AddAndRemoveHouseKeepTheRecordedHouse) {
  BUILDING15& a = houseOf(250);
  BUILDING15& b = houseOf(250);
  EXPECT_TRUE(GLOBAL::_bHousing().is(&b));  // the last loaded finished
  // Removing a clears the record even though it held b, and b is not put in its place. The record
  // stays empty until a house is added again.
  HOUSING::RemoveHouse(&a);  // whichever it held
  EXPECT_EQ(GLOBAL::_bHousing().get(), nullptr);
  HOUSING::AddHouse(&a);
  EXPECT_TRUE(GLOBAL::_bHousing().is(&a));
  // AddHouse also refreshes the capacity, with no call to HousingSpace here. RemoveHouse did not
  // take b off the yard, so both houses count: 250 + 250.
  EXPECT_EQ(capacity(), 500);
}

// 2000 is raised to the maximum, while 2001 and 10 are kept as saved. 0 is left alone as well, so
// a ruin is still a ruin after loading.
TEST_F(Housing, SetupRestoresAHealthThatIsAWholeThousandBelowItsMaximum) {
  const double full = house(5).maxHealth();
  // Makes sure that 2000 really lies below the maximum. Otherwise the first case would prove
  // nothing.
  ASSERT_GT(full, 3000);
  struct Case {
    double hp, after;
  };
  for (const Case& c : {Case{2000, full}, Case{2001, 2001}, Case{10, 10}, Case{0, 0}}) {
    SCOPED_TRACE(c.hp);
    EXPECT_EQ(house(5, c.hp).health(), c.after);
  }
}

TEST_F(Housing, ADestroyedHouseKillsItsResidentsAndCullsToTheRest) {
  BUILDING15& doomed = houseOf(250);
  houseOf(250);
  own("C1", 40);  // 400 of 500
  HOUSING::Populate();
  ASSERT_FALSE(doomed._creatures.empty());
  // A copy, so the check below does not depend on what Destroyed does to the house's own list.
  const std::vector<MonsterBase*> residents = doomed._creatures;
  // The health must be 0 before Destroyed runs, because the cull counts any finished house above 0
  // and would otherwise still include this one. With 250 left there is room for 25 at 10 each.
  doomed._health.Set(0);
  doomed.Destroyed();
  for (MonsterBase* m : residents) EXPECT_EQ(m->health(), 0);
  EXPECT_EQ(count("C1"), 25);
  // The record is emptied although the other house still stands, the same as with RemoveHouse.
  EXPECT_EQ(GLOBAL::_bHousing().get(), nullptr);
}

// The ruin keeps its 250, so the 20 monsters, 200 in all, still fit and no record is culled. The
// cost falls on the residents' health, which is halved and rounded.
TEST_F(Housing, OnTheThirdMapADestroyedHouseHalvesItsResidentsAndKeepsItsRoom) {
  MapRoomManager::instance().setMapRoomVersion(3);
  BUILDING15& doomed = houseOf(250);
  own("C1", 20);
  HOUSING::Populate();
  ASSERT_FALSE(doomed._creatures.empty());
  MonsterBase* resident = doomed._creatures.front();
  const double before = resident->health();
  doomed._health.Set(0);
  doomed.Destroyed();
  EXPECT_EQ(resident->health(), std::round(before / 2));
  EXPECT_EQ(count("C1"), 20);
  HOUSING::HousingSpace();
  EXPECT_EQ(capacity(), 250);
}

TEST_F(Housing, DescriptionShowsTheNextCapacityAndRefusesARecycleThatWouldOverflow) {
  BUILDING15& a = house(1);
  own("C1", 10);
  a.Description();
  const auto& levels = *a._buildingProps->capacity;
  EXPECT_EQ(a._upgradeDescription, KEYS::Get("bdg_housing_capacitydesc", Json{{"v1", GLOBAL::FormatNumber(levels[0])},
                                                                             {"v2", GLOBAL::FormatNumber(levels[1])}}));
  // Recycling is judged by the room the other houses would leave. There are none yet, so the 100
  // in use blocks it and the text turns red. A second house of the same level lifts the block at
  // the next Description().
  EXPECT_TRUE(a._blockRecycle);  // the 100 used would have nowhere to go
  EXPECT_NE(a._recycleDescription.find("#CC0000"), std::string::npos);
  house(1);
  a.Description();
  EXPECT_FALSE(a._blockRecycle);
  // A house at the last level has no next capacity, so the upgrade text must carry neither the
  // sentence nor the figure.
  BUILDING15& top = house(static_cast<int>(levels.size()));
  top.Description();
  EXPECT_EQ(top._upgradeDescription.find("bdg_housing_capacitydesc"), std::string::npos);
  EXPECT_EQ(top._upgradeDescription.find(GLOBAL::FormatNumber(levels.back())), std::string::npos);
}

TEST_F(Housing, TheWindowOpensOnTheWindowsLayerShowsTheRoomAndCloses) {
  GLOBAL::_layerWindows() = std::make_shared<Sprite>();
  houseOf(250);
  for (int map : {1, 3}) {
    SCOPED_TRACE(map);
    // Set before Show, because the map version decides which window class is made. The check below
    // works both ways: version 3 must give the persistent window and version 1 must not.
    MapRoomManager::instance().setMapRoomVersion(map);
    HOUSING::Show();
    EXPECT_TRUE(HOUSING::_open());
    auto* window = dynamic_cast<HousingWindow*>(HOUSING::_housingPopup().get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(map == 3, dynamic_cast<HousingPersistentPopup*>(window) != nullptr);
    EXPECT_EQ(HOUSING::_housingPopup()->parent(), GLOBAL::_layerWindows().get());
    own("C1", 3);
    // The monsters are added while the window is open, so the storage text is read after an
    // explicit refresh. The second round adds three more, and the 60 used is still well within
    // 250.
    HOUSING::Update();
    const auto storage = std::dynamic_pointer_cast<clips::LibraryClip>(HOUSING::_housingPopup())->child<TextField>("tStorage");
    EXPECT_NE(storage->text().find("/ 250"), std::string::npos) << storage->text();
    HOUSING::Hide();
    EXPECT_FALSE(HOUSING::_open());
    EXPECT_EQ(HOUSING::_housingPopup(), nullptr);
    EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 0);
    HOUSING::Hide();  // closed: nothing
  }
}

}  // namespace
}  // namespace qf::test
