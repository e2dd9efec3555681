// The housing windows on the devserver's developed yard: the panel buttons of the housing and
// the juicer open them (the persistent one on the third-generation map), a juice leaves the
// roster smaller after a save and a load, and a heal queued in the window comes back with
// the yard; the Radud heals of that window are charged by the server at the window's price.
#include <gtest/gtest.h>

#include <string>

#include "buildings/BUILDING9.hpp"
#include "buildings/HOUSING.hpp"
#include "hud/hud_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "shell/MESSAGE.hpp"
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
  void store(bool thirdGeneration, std::int64_t credits = 0) {
    test::FormPairs args{{"userid", std::to_string(owner.id)}, {"developed", "1"}, {"seed", "1"}, {"townhall", "6"},
                         {"credits", std::to_string(credits)}};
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
  // The stored Radud balance.
  std::int64_t storedCredits() {
    const test::RawReply r = test::rawHttp(server.port(), "POST", "/base/load", "baseid=0",
                                           {{"Authorization", "Bearer " + owner.token},
                                            {"Content-Type", "application/x-www-form-urlencoded"}});
    return value::toInt64(json::decode(r.body)["credits"]);
  }
  // Every housed monster of the kind at 1 health (as it came back from a fight: the records
  // no longer follow the monsters walking the yard).
  static void hurt(const std::string& id) {
    for (CreepInfo& c : GLOBAL::player()->monsterListByID(id)->m_creeps)
      if (c.ownerID == 0) {
        c.self = MonsterHandle();
        c.health(1);
      }
  }
  static HousingPersistentPopup& persistentWindow() {
    if (!HOUSING::_open()) HOUSING::Show();
    auto* w = dynamic_cast<HousingPersistentPopup*>(HOUSING::_housingPopup().get());
    EXPECT_NE(w, nullptr);
    return *w;
  }
  static std::shared_ptr<MESSAGE> lastMessageBox() {
    std::shared_ptr<MESSAGE> last;
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) last = box;
    return last;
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

// Each Radud heal as a player makes it, on monsters hurt and saved before: the window's price
// reaches the server, which charges it (a price it refused would leave the balance).
TEST_F(HousingWindowServerTest, TheWindowsRadudHealsAreChargedAtTheWindowsPrice) {
  constexpr std::int64_t kCredits = 5000;
  struct Heal {
    const char* name;
    std::int64_t (*buy)(const std::string& kind);  // the price it showed
  };
  const Heal heals[] = {
      {"finish one kind",
       [](const std::string& kind) {
         BASE::_resources().amount(4).Set(BASE::_resources().cap(4));
         HousingPersistentPopup& w = persistentWindow();
         w.attemptHeal(*w.rowOf(kind));
         EXPECT_TRUE(waitFor([] { return BASE::saveSettled(); }));
         const std::int64_t price = w.rowOf(kind)->getTimeCost();
         w.healInstantRadudCheck(*w.rowOf(kind));
         return price;
       }},
      {"heal all",
       [](const std::string&) {
         HousingPersistentPopup& w = persistentWindow();
         const std::int64_t price = w.getAllRadudCost();
         w.healInstantAllRadudCheck(nullptr);
         return price;
       }},
      {"top up the goo",
       [](const std::string& kind) {
         BASE::_resources().amount(4).Set(10);
         HousingPersistentPopup& w = persistentWindow();
         const std::int64_t cost = static_cast<std::int64_t>(GLOBAL::player()->getResourceCostByID(kind));
         w.attemptHeal(*w.rowOf(kind));
         const std::shared_ptr<MESSAGE> box = lastMessageBox();
         EXPECT_NE(box, nullptr);
         if (box) box->Action();
         return GLOBAL::getRadudCostFromResourceAmt(static_cast<double>(cost - 10));
       }},
  };
  for (const Heal& h : heals) {
    SCOPED_TRACE(h.name);
    store(true, kCredits);
    MapRoomManager::instance().setMapRoomVersion(3);
    open();
    // Every housed kind hurt; the one slowest to heal is the one healed alone.
    std::string kind;
    int hurtKinds = 0;
    for (const MonsterData& k : GLOBAL::player()->monsterList()) {
      if (k.numHousedCreeps() == 0 || k.m_creatureID[0] != 'C') continue;
      hurt(k.m_creatureID);
      ++hurtKinds;
      if (kind.empty() || GLOBAL::player()->getSecsTillDoneByID(k.m_creatureID, true) >
                              GLOBAL::player()->getSecsTillDoneByID(kind, true))
        kind = k.m_creatureID;
    }
    ASSERT_GE(hurtKinds, 2);
    saveNow();
    ASSERT_EQ(storedCredits(), kCredits);
    const std::int64_t price = h.buy(kind);
    EXPECT_GT(price, 1);
    // The heal's own save, then the next one (the hub's second would send it), with the purchase.
    ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));
    saveNow();
    EXPECT_EQ(storedCredits(), kCredits - price);
    EXPECT_EQ(BASE::_credits().Get(), kCredits - price);
    HOUSING::Hide();
  }
}

}  // namespace
}  // namespace qf
