// The third-generation map's bunker window: what fits, the full texts, and where a returned
// monster goes; on a bunker keeping counts it only shows them.
#include <gtest/gtest.h>

#include <algorithm>

#include "buildings/BUILDING15.hpp"
#include "buildings/MONSTERBUNKER.hpp"
#include "bunker_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "shell/KEYS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "windows/MONSTERBUNKERPOPUP.hpp"
#include "windows/PersistentMonsterBunker.hpp"

namespace qf {
namespace {

// Drives the window on a bunker and a player's roster, then reads back the bunker's counts, the
// roster's housed counts and the window's rows and texts. A test houses its monsters, makes and
// selects a bunker, and only then opens a window: window() is given no building, so the selection
// is the link between them. Add moves a housed record into the bunker and Return moves it back.
class BunkerWindowTest : public test::BunkerTest {
 protected:
  void SetUp() override {
    BunkerTest::SetUp();
    MapRoomManager::instance().setMapRoomVersion(3);
    GLOBAL::setMode("build");
  }
  // Healthy C2s in housing, each with its live monster in the pen.
  static void housed(int n) {
    // The roster gets the same monster that stands in the pen, so each record has a live body. A
    // second call adds to the first, as nothing here empties the roster.
    for (int i = 0; i < n; ++i) {
      MonsterBase* m = CREATURES::Spawn("C2", nullptr, "pen", {0, 300}, 0, Point{0, 300});
      GLOBAL::player()->addMonster("C2", m);
    }
  }
  BUILDING22& recordBunker(int level, int capacity) {
    // All five levels get the same capacity, so a test can vary the level without changing what
    // fits.
    props.capacity = {{capacity, capacity, capacity, capacity, capacity}};
    BUILDING22& b = bunker(level);
    b._recordForm = true;
    GLOBAL::_selectedBuilding() = &b;
    return b;
  }
  static std::shared_ptr<PersistentMonsterBunker> window() {
    auto w = std::make_shared<PersistentMonsterBunker>();
    w->Open();
    return w;
  }
  static std::string stored(const PersistentMonsterBunker& w) {
    return w.art()->child<TextField>("tStored")->text();
  }
  static int bunkered(const BUILDING22& b) { return static_cast<int>(b.numMonsters("C2")); }
};

TEST_F(BunkerWindowTest, TheUnitThatExactlyFillsTheCapacityIsTakenAndOneMoreIsRefused) {
  housed(4);
  BUILDING22& b = recordBunker(1, 20);  // two C2s of 10
  auto w = window();
  // Used space goes 0, 10, 20, and 20 equals the capacity, so the limit is inclusive; the third
  // would make 30 and must leave the counts as they were.
  w->Add("C2");
  w->Add("C2");
  EXPECT_EQ(bunkered(b), 2);
  w->Add("C2");
  EXPECT_EQ(bunkered(b), 2) << "a third would need 30";
  EXPECT_EQ(b._used, 20);
  EXPECT_EQ(b._monstersDispatched["C2"], 2) << "they walk in, counted out until they arrive";
  EXPECT_EQ(GLOBAL::player()->monsterListByID("C2")->numHousedCreeps(), 2);
  ASSERT_EQ(w->bunkerRows().size(), 1u);
}

// The fit is measured at the owner's level of the kind, as the stored space is.
TEST_F(BunkerWindowTest, TheFitTakesTheStorageSizeAtTheOwnersLevel) {
  CreatureRow& c2 = *CREATURELOCKER::_mainCreatures().find("C2");
  // The row says level 1 (size 10) and the player's upgrade level 2 (size 15), so the two sources
  // give different results: at 10 both C2s would fit in 25 with 20 used, at 15 only the first
  // does.
  c2.props["cStorage"] = {10, 15};
  c2.level = 1;
  GLOBAL::player()->m_upgrades["C2"].level = 2;
  housed(3);
  BUILDING22& b = recordBunker(1, 25);
  auto w = window();
  w->Add("C2");
  w->Add("C2");
  EXPECT_EQ(bunkered(b), 1) << "15 + 15 is past 25";
  EXPECT_EQ(b._used, 15);
}

TEST_F(BunkerWindowTest, AFullBunkerBelowLevelThreeSaysSoInItsOwnWords) {
  for (int level : {2, 3}) {
    SCOPED_TRACE(level);
    // Each pass needs a fresh C2, since the one before went into the previous bunker. One C2 of 10
    // fills the capacity of 10, so the full text is due after a single Add.
    housed(1);
    recordBunker(level, 10);
    auto w = window();
    w->Add("C2");
    EXPECT_EQ(stored(*w), level < 3 ? KEYS::Get("bunker_full_2") : KEYS::Get("bunker_full"));
  }
}

TEST_F(BunkerWindowTest, AReturnSendsTheLiveMonsterHomeOrMakesOneByTheBunker) {
  auto& house = building<BUILDING15>(BASE::_buildingsAll(), "special", {0, 300}, 15, 1000);
  InstanceManager::addInstance(house);
  housed(2);
  BUILDING22& b = recordBunker(1, 100);
  auto w = window();
  w->Add("C2");
  w->Add("C2");
  MonsterData& roster = *GLOBAL::player()->monsterListByID("C2");
  ASSERT_EQ(roster.numHousedCreeps(), 0);
  // The first bunkered record has a live monster in the yard, the second none.
  MonsterBase* out = CREATURES::Spawn("C2", nullptr, "defend", {500, 500}, 0);
  // The two cases are set in roster order: the first Return takes record 0, the second record 1.
  roster.m_creeps[0].self = out;
  roster.m_creeps[1].self = nullptr;
  // Counted after the defender is spawned, so that a change in size can come only from Return.
  const std::size_t before = CREATURES::_creatures().size();

  w->Return("C2");
  EXPECT_EQ(out->_behaviour, Behaviour::Housing) << "the live one walks home";
  EXPECT_EQ(CREATURES::_creatures().size(), before);
  w->Return("C2");
  ASSERT_EQ(CREATURES::_creatures().size(), before + 1) << "one is made by the bunker";
  MonsterBase* made = roster.m_creeps[1].self.get();
  ASSERT_NE(made, nullptr);
  EXPECT_NEAR(made->_tmpPoint->x, b.x(), 10.0001);
  EXPECT_EQ(made->_house.get(), &house);
  EXPECT_EQ(roster.numHousedCreeps(), 2);
  EXPECT_EQ(bunkered(b), 0);
  EXPECT_EQ(b._monstersDispatchedTotal, 0);
  EXPECT_TRUE(w->bunkerRows().empty());
}

TEST_F(BunkerWindowTest, ACountFormBunkerShowsItsCountsAndMovesNothing) {
  housed(2);
  // The record form is not switched on here, and the selection is made by hand. Four C3s of 10
  // leave ample room in the level 1 capacity of 380, so it is the form, not the space, that stops
  // the Add.
  BUILDING22& b = bunker();
  b._monsters = {{"C3", 4}};
  GLOBAL::_selectedBuilding() = &b;
  auto w = window();
  ASSERT_EQ(w->bunkerRows().size(), 1u);
  w->Add("C2");
  w->Return("C3");
  EXPECT_EQ(b._monsters, (std::map<std::string, std::int32_t>{{"C3", 4}}));
  EXPECT_EQ(GLOBAL::player()->monsterListByID("C2")->numHousedCreeps(), 2);
}

TEST_F(BunkerWindowTest, AnEmptyHousingSideSaysSoAndUnbunkerableKindsNeverShow) {
  // C14 has a size of 10 against a capacity of 100, so space is not what keeps it off the list;
  // the roster itself is not empty.
  row("C14", stats(10));
  MonsterBase* m = CREATURES::Spawn("C14", nullptr, "pen", {0, 300}, 0, Point{0, 300});
  GLOBAL::player()->addMonster("C14", m);
  recordBunker(1, 100);
  auto w = window();
  EXPECT_TRUE(w->housingRows().empty());
  EXPECT_EQ(w->art()->child<TextField>("tNoMonsters")->text(), KEYS::Get("mr3_bunker_empty"));
}

TEST_F(BunkerWindowTest, OneBunkerWindowAtATimeByMapGeneration) {
  GLOBAL::_layerWindows() = std::make_shared<Sprite>();
  BUILDING22& b = recordBunker(1, 100);
  b._constructed = true;
  // The selected bunker's panel offers the window.
  const auto buttons = BUILDINGINFO::contextButtons(b);
  const auto open = std::find_if(buttons.begin(), buttons.end(),
                                 [](const BUILDINGINFO::ContextButton& c) { return c.label == "btn_openbunker"; });
  ASSERT_NE(open, buttons.end());
  open->action();
  ASSERT_TRUE(MONSTERBUNKER::_open());
  const int shown = GLOBAL::_layerWindows()->numChildren();  // the window and the blocker
  const auto first = MONSTERBUNKER::s_PersistantBunker();
  ASSERT_TRUE(first);
  EXPECT_FALSE(MONSTERBUNKER::_mc());
  // Show with a window already open must swap it, not stack another: the old one loses its parent
  // and the child count stays at the baseline.
  MONSTERBUNKER::Show();
  EXPECT_NE(MONSTERBUNKER::s_PersistantBunker(), first) << "the open window is replaced";
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), shown) << "one window, one blocker";
  MONSTERBUNKER::Hide();
  EXPECT_FALSE(MONSTERBUNKER::_open());
  EXPECT_EQ(GLOBAL::_layerWindows()->numChildren(), 0);
  MONSTERBUNKER::Hide();  // none open: nothing

  // Off the third generation the bunker window lists what the bunker holds.
  MapRoomManager::instance().setMapRoomVersion(1);
  // The map version and the bunker's form are switched together, and the count store filled,
  // before Show picks the kind of window.
  b._recordForm = false;
  b._monsters = {{"C2", 3}};
  MONSTERBUNKER::Show();
  ASSERT_TRUE(MONSTERBUNKER::_mc());
  EXPECT_FALSE(MONSTERBUNKER::s_PersistantBunker());
  ASSERT_EQ(MONSTERBUNKER::_mc()->rightRows().size(), 1u);
  EXPECT_EQ(MONSTERBUNKER::_mc()->rightRows()[0]->child<TextField>("tHoused")->text(),
            KEYS::Get("bunker_bunkered", value::Json{{"v1", 3}}));
  MONSTERBUNKER::Hide();
  EXPECT_FALSE(MONSTERBUNKER::isBunkerBuilding(15));
  EXPECT_TRUE(MONSTERBUNKER::isBunkerBuilding(22) && MONSTERBUNKER::isBunkerBuilding(128));
}

TEST_F(BunkerWindowTest, ALongHousingListScrollsAndARowTakesItsPictureWhenItArrives) {
  for (const char* id : {"C1", "C4", "C5", "C12", "C3", "C2"}) {
    // Kinds that already have a row keep it; the others get a size of 10.
    if (!CREATURELOCKER::_mainCreatures().find(id)) row(id, stats(10));
    MonsterBase* m = CREATURES::Spawn(id, nullptr, "pen", {0, 300}, 0, Point{0, 300});
    GLOBAL::player()->addMonster(id, m);
  }
  recordBunker(1, 100);
  auto w = window();
  ASSERT_EQ(w->housingRows().size(), 6u);
  // 6 x 64 = 384, which is 117 more than the view; the bunker side is empty and has nothing to
  // scroll.
  EXPECT_GT(w->_scrollerA->scrollRange(), 0) << "six rows of 64 are taller than the 267 shown";
  EXPECT_EQ(w->_scrollerB->scrollRange(), 0);
  const clips::LibraryClipPtr& first = w->housingRows().front();
  PersistentMonsterBunker::IconLoaded(*first, "monsters/C1-medium.jpg", std::make_shared<BitmapData>(8, 8, true, 0));
  EXPECT_FALSE(first->path<DisplayObject>("mcIcon.mcLoading")->visible());
}

}  // namespace
}  // namespace qf
