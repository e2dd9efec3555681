// The housing windows on the devserver's developed yard: the panel buttons of the housing and
// the juicer open them (the persistent one on the third-generation map), a juice leaves the
// roster smaller after a save and a load, and a heal queued in the window comes back with
// the yard.
#include <gtest/gtest.h>

#include <string>

#include "buildings/BUILDING9.hpp"
#include "buildings/HOUSING.hpp"
#include "hud/hud_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/HOUSINGPOPUP.hpp"
#include "windows/HousingPersistentPopup.hpp"

namespace qf {
namespace {

using Json = value::Json;

class HousingWindowServerTest : public test::HudTest {
 protected:
  static constexpr std::int64_t kNow = 2000000;

  void SetUp() override {
    HudTest::SetUp();
    SOUNDS::state().setup = true;  // no sound files to fetch
    server.setClock(kNow);
  }
  void TearDown() override {
    HOUSING::Hide();
    MapRoomManager::instance().setMapRoomVersion(1);
    HudTest::TearDown();
  }
  void store(bool thirdGeneration) {
    test::FormPairs args{{"userid", std::to_string(owner.id)}, {"developed", "1"}, {"seed", "1"}, {"townhall", "6"}};
    if (thirdGeneration) args.push_back({"generation", "3"});
    server.control("yard", args);
  }
  void open() {
    clock->setAutoAdvance(1);  // the catch-up's slices end
    BASE::loadObject() = Json::object();
    openOwnYard();
  }
  void saveNow() {
    BASE::Save(0, false, true);
    ASSERT_TRUE(waitFor([] { return BASE::saveSettled() && !BASE::_pendingPurchase(); }));
  }
  static BFOUNDATION* firstOfType(int type) {
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b->_type == type) return b;
    return nullptr;
  }
  // Shows the building's panel and presses its button of that label; false without one.
  static bool pressPanel(BFOUNDATION& building, const std::string& key) {
    BUILDINGINFO::Show(building);
    for (const BUILDINGINFO::Entry& e : BUILDINGINFO::ButtonList(building))
      if (e.key == key) {
        BUILDINGINFO::Press(key);
        return true;
      }
    return false;
  }
  // The first housed kind of the roster with at least that many housed.
  static std::string kindWith(int n) {
    for (const MonsterData& kind : GLOBAL::player()->monsterList())
      if (kind.numHousedCreeps() >= n && kind.m_creatureID[0] == 'C') return kind.m_creatureID;
    return "";
  }
};

TEST_F(HousingWindowServerTest, TheHousingAndJuicerButtonsOpenTheWindowAndAJuiceIsSaved) {
  store(false);
  open();
  BFOUNDATION* house = firstOfType(15);
  BFOUNDATION* juicer = firstOfType(BUILDING9::k_TYPE);
  ASSERT_NE(house, nullptr);
  ASSERT_NE(juicer, nullptr);
  ASSERT_TRUE(pressPanel(*house, "btn_viewhousing"));
  ASSERT_TRUE(HOUSING::_open());
  HOUSING::Hide();
  ASSERT_TRUE(pressPanel(*juicer, "btn_juicemonsters"));
  auto* w = dynamic_cast<HOUSINGPOPUP*>(HOUSING::_housingPopup().get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->currentFrame(), HOUSINGPOPUP::kJuicerFrame);

  const std::string id = kindWith(2);
  ASSERT_FALSE(id.empty());
  const int before = GLOBAL::player()->monsterListByID(id)->numHousedCreeps();
  EXPECT_EQ(w->_creatureList.at("m" + id)->tInfo()->text(),
            KEYS::Get("mh_item_cost", Json{{"v1", before}, {"v2", value::numberToText(housing_window::roomOf(id) * before)}}));
  w->JuicerAdd(id);
  w->JuicerAdd(id);
  w->Juice();
  EXPECT_FALSE(HOUSING::_open());
  EXPECT_EQ(GLOBAL::player()->monsterListByID(id)->numHousedCreeps(), before - 2);
  saveNow();
  open();
  MonsterData* kind = GLOBAL::player()->monsterListByID(id);
  EXPECT_EQ(kind ? kind->numHousedCreeps() : 0, before - 2);
}

TEST_F(HousingWindowServerTest, OnTheThirdMapTheHouseOpensThePersistentWindowAndAQueuedHealComesBack) {
  store(true);
  MapRoomManager::instance().setMapRoomVersion(3);
  open();
  BFOUNDATION* house = firstOfType(15);
  ASSERT_NE(house, nullptr);
  const std::string id = kindWith(1);
  ASSERT_FALSE(id.empty());
  MonsterData* kind = GLOBAL::player()->monsterListByID(id);
  for (CreepInfo& c : kind->m_creeps)
    if (c.ownerID == 0) {
      c.health(kind->maxHealth() / 2.0);
      break;
    }
  BASE::_resources().amount(4).Set(BASE::_resources().cap(4));
  ASSERT_TRUE(pressPanel(*house, "btn_viewhousing"));
  auto* w = dynamic_cast<HousingPersistentPopup*>(HOUSING::_housingPopup().get());
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->rowOf(id), nullptr);
  w->attemptHeal(*w->rowOf(id));
  ASSERT_EQ(GLOBAL::player()->healQueue(), std::vector<std::string>{id});
  ASSERT_TRUE(waitFor([] { return BASE::saveSettled(); }));
  HOUSING::Hide();
  open();
  EXPECT_EQ(GLOBAL::player()->healQueue(), std::vector<std::string>{id});
  HOUSING::Show();
  auto* again = dynamic_cast<HousingPersistentPopup*>(HOUSING::_housingPopup().get());
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->rowOf(id), nullptr);
  EXPECT_TRUE(again->rowOf(id)->inHealMode());
}

}  // namespace
}  // namespace qf
