// The housing window: the juicer's frame and its buttons, picking monsters and the goo they
// are worth, the refusals, select all and cancel, juicing (the roster drops at once, the
// monsters walk to the juicer), the rows' texts, the storage line and ascension.
#include <gtest/gtest.h>

#include "buildings/BUILDING9.hpp"
#include "buildings/BuildingClasses.hpp"
#include "hatchery_fixture.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/PATHING.hpp"
#include "rendering/MAP.hpp"
#include "shell/KEYS.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "windows/HOUSINGPOPUP.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Each test sets up the yard first (juicer, prices, roster, descent level) and then calls
// window(), which opens the window on that state. A test that goes through several cases hides the
// window and takes the juicer away between them, so that nothing carries over.
class HousingWindowTest : public HatcheryTest {
 protected:
  void SetUp() override {
    HatcheryTest::SetUp();
    showYard();
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    // Both purses start with no goo and a cap far above any payment here, so an amount read later
    // is exactly what the juicer paid.
    for (ResourceSet* purse : {&BASE::_resources(), &BASE::_iresources()}) {
      purse->amount(4).Set(0);
      purse->cap(4) = 1e9;
    }
    room(1000);
  }
  void TearDown() override {
    HOUSING::Hide();
    HatcheryTest::TearDown();
  }
  // Every call takes a fresh id, so a test can place one juicer after another. The cast to a
  // reference throws if type 9 ever stops being a BUILDING9.
  BUILDING9& juicer(int level = 1) {
    return dynamic_cast<BUILDING9&>(restore(Json{{"t", 9}, {"id", ++nextId}, {"X", 200}, {"Y", 0}, {"l", level}}));
  }
  // Replaces the kind's goo cost in the shared locker table with a single-entry list. The id must
  // already be in that table, since the result of find is used directly.
  static void price(const std::string& id, double goo) {
    CREATURELOCKER::state().mainCreatures.find(id)->props["cResource"] = {goo};
  }
  // Adds roster records with no monster walking the yard; juicing one of these has to spawn a
  // monster for it.
  void own(const std::string& id, int n) {
    for (int i = 0; i < n; ++i) player->addMonster(id);
  }
  // Opens the window on the first call and returns the same one while it stays open. To see a
  // changed yard in a new window, call HOUSING::Hide first.
  static HOUSINGPOPUP& window() {
    if (!HOUSING::_open()) HOUSING::Show();
    auto* w = dynamic_cast<HOUSINGPOPUP*>(HOUSING::_housingPopup().get());
    EXPECT_NE(w, nullptr);
    return *w;
  }
  static std::string label(const std::shared_ptr<Button>& b) { return b->labelField()->text(); }
  // A kind missing from the pick list counts as 0, the same as one never picked.
  static int picked(const HOUSINGPOPUP& w, const std::string& id) {
    auto it = w._juiceList.find(id);
    return it == w._juiceList.end() ? 0 : it->second;
  }
  // Gives 0 when the player has no data for the kind, so a roster emptied of it can still be
  // asked.
  int housed(const std::string& id) {
    MonsterData* m = player->monsterListByID(id);
    return m ? m->numHousedCreeps() : 0;
  }
};

TEST_F(HousingWindowTest, PickedMonstersNameTheirCountAndTheGooAtTheJuicersLevel) {
  juicer(2);
  price("C1", 2500);
  own("C1", 3);
  HOUSINGPOPUP& w = window();
  EXPECT_EQ(w.currentFrame(), HOUSINGPOPUP::kJuicerFrame);
  EXPECT_EQ(label(w.bJuice()), KEYS::Get("mh_nomonsters_btn"));
  EXPECT_FALSE(w.bJuice()->Enabled());
  EXPECT_FALSE(w.bCancel()->Enabled());

  // A level-2 juicer gives 80% of the cost: 2500 becomes 2,000 for one and 4,000 for two. One
  // monster and several use different text keys.
  w.JuicerAdd("C1");
  EXPECT_EQ(label(w.bJuice()), KEYS::Get("mh_juicemonsterX_btn", Json{{"v1", 1}, {"v2", "2,000"}}));
  w.JuicerAdd("C1");
  EXPECT_EQ(label(w.bJuice()), KEYS::Get("mh_juicemonstersX_btn", Json{{"v1", 2}, {"v2", "4,000"}}));
  EXPECT_TRUE(w.bJuice()->Enabled());
  EXPECT_TRUE(w.bJuice()->Highlight());
  EXPECT_TRUE(w.bCancel()->Enabled());
  EXPECT_EQ(w._creatureList.at("mC1")->tInfo()->text(),
            KEYS::Get("mh_selectedforjuicing", Json{{"v1", 2}, {"v2", 3}}));
  // Three held: a fourth press keeps three.
  w.JuicerAdd("C1");
  w.JuicerAdd("C1");
  EXPECT_EQ(picked(w, "C1"), 3);
}

TEST_F(HousingWindowTest, TheShareFollowsTheJuicerLevel) {
  price("C1", 2500);
  own("C1", 1);
  // With a cost of 2500 the expected goo is 60%, 80% and 100% of it for levels 1, 2 and 3.
  for (const auto& [level, goo] : std::vector<std::pair<int, double>>{{1, 1500}, {2, 2000}, {3, 2500}}) {
    SCOPED_TRACE(level);
    BUILDING9& j = juicer(level);
    HOUSINGPOPUP& w = window();
    w.JuicerAdd("C1");
    EXPECT_EQ(w.gooTotal(), goo);
    HOUSING::Hide();
    InstanceManager::removeInstance(j);
    // Removing the instance is not enough: the global pointer is cleared as well, so the next
    // round starts with no juicer known.
    GLOBAL::_bJuicer() = nullptr;
  }
}

TEST_F(HousingWindowTest, RefusalsLeaveTheSelectionAlone) {
  own("C1", 2);
  const struct {
    const char* what;
    std::function<void(BUILDING9&)> make;
    std::string id, key;
  } cases[] = {
      {"a realm kind", [](BUILDING9&) { MAPROOM_DESCENT::SetDescentLevel(14, false); }, "IC1", "msg_juicernoashdeep"},
      {"upgrading", [](BUILDING9& j) { j._countdownUpgrade.Set(60); }, "C1", "msg_juicerupgrading"},
      {"at half health", [](BUILDING9& j) { j.health = j.maxHealth() * 0.5; }, "C1", "msg_juicerdamaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BUILDING9& j = juicer();
    // The obstacle is in place before the window opens, and the refusal comes when a monster is
    // picked, not when the window is shown.
    c.make(j);
    HOUSINGPOPUP& w = window();
    w.JuicerAdd(c.id);
    EXPECT_EQ(messages().back(), KEYS::Get(c.key));
    EXPECT_TRUE(w._juiceList.empty());
    HOUSING::Hide();
    InstanceManager::removeInstance(j);
    GLOBAL::_bJuicer() = nullptr;
    // Undoes the first case's descent level, so the later cases run on a yard that has not passed
    // the descent.
    MAPROOM_DESCENT::SetDescentLevel(1, false);
  }
}

TEST_F(HousingWindowTest, SelectAllEmptiesTheShownSpaceAndCancelBringsItBack) {
  BUILDING9& j = juicer();
  own("C1", 3);
  own("C2", 1);
  HOUSINGPOPUP& w = window();
  const double used = w.shownUsed();
  ASSERT_GT(used, 0);
  EXPECT_TRUE(w.bAll()->Enabled());
  w.SelectAll();
  EXPECT_EQ(w.shownUsed(), 0);
  EXPECT_FALSE(w.bAll()->Enabled());
  EXPECT_EQ(picked(w, "C1"), 3);
  EXPECT_EQ(picked(w, "C2"), 1);
  EXPECT_NE(w.tStorage()->text().find("0 / "), std::string::npos) << w.tStorage()->text();
  w.SelectNone();
  EXPECT_EQ(w.shownUsed(), used);
  EXPECT_TRUE(w.bAll()->Enabled());
  EXPECT_FALSE(w.bJuice()->Enabled());
  EXPECT_EQ(label(w.bJuice()), KEYS::Get("mh_nomonsters_btn"));
  // Select all while the juicer upgrades refuses; its health is not asked.
  j._countdownUpgrade.Set(60);
  // The selection was emptied by SelectNone just before, so an empty list afterwards shows that
  // the refused call added nothing.
  w.SelectAll();
  EXPECT_EQ(messages().back(), KEYS::Get("msg_juicerupgrading"));
  EXPECT_TRUE(w._juiceList.empty());
}

TEST_F(HousingWindowTest, JuicingClosesTheWindowDropsTheRosterAndSendsEachToTheJuicer) {
  juicer(3);
  price("C1", 100);
  // One monster of the three stands in the yard, the other two only in the roster.
  MonsterBase* live = CREATURES::Spawn("C1", MAP::_BUILDINGTOPS(), "pen", {0, 100}, 0);
  ASSERT_NE(live, nullptr);
  // Ties this roster record to the walking monster. The two records added next have none, so the
  // two picks cover both ways of juicing.
  player->addMonster("C1", live);
  own("C1", 2);
  HOUSINGPOPUP& w = window();
  // The disabled button does nothing.
  w.Juice();
  EXPECT_TRUE(HOUSING::_open());
  w.JuicerAdd("C1");
  w.JuicerAdd("C1");
  const std::size_t before = CREATURES::_creatures().size();
  w.Juice();
  EXPECT_FALSE(HOUSING::_open());
  // Three were housed and two picked, so one is left at once, before either monster has reached
  // the juicer.
  EXPECT_EQ(housed("C1"), 1);
  EXPECT_EQ(live->_behaviour, Behaviour::Juice);
  EXPECT_EQ(CREATURES::_creatures().size(), before + 1);  // one spawned for the record with none
  // Both walk to the juicer, which pays each on arrival; nothing is paid yet.
  int walking = 0;
  BFOUNDATION* target = GLOBAL::_bJuicer();
  for (const auto& [id, m] : CREATURES::_creatures())
    walking += m->_behaviour == Behaviour::Juice && m->_targetBuilding.get() == target;
  EXPECT_EQ(walking, 2);
  EXPECT_EQ(BASE::_resources().get(4), 0);

  // The goo comes in a monster at a time, as each one reaches the juicer and leaves the yard.
  std::vector<double> gooWhenOneLeft;
  // Two monsters are in the yard now, and the loop runs until fewer than the original count
  // remain, here none. The limit of 20000 steps turns a monster that never arrives into a failed
  // check instead of an endless loop.
  std::size_t left = before + 1;
  for (int step = 0; step < 20000 && CREATURES::_creatures().size() > before - 1; ++step) {
    PATHING::Tick();
    CREATURES::Tick();
    target->TickFast();
    // Takes one reading of the goo for each step in which the yard lost a monster. Had both left
    // in the same step there would be a single reading, so the size check below also proves that
    // they arrived apart.
    if (CREATURES::_creatures().size() < left) {
      left = CREATURES::_creatures().size();
      gooWhenOneLeft.push_back(BASE::_resources().get(4));
    }
  }
  ASSERT_EQ(gooWhenOneLeft.size(), 2u) << "both reach the juicer";
  // A level-3 juicer pays the whole 100 of each healthy C1 on its arrival, not all at once.
  EXPECT_EQ(gooWhenOneLeft, (std::vector<double>{100, 200}));
}

TEST_F(HousingWindowTest, AMonsterMadeForTheJuicerStartsBesideAHouse) {
  juicer(3);
  own("C1", 1);
  HOUSINGPOPUP& w = window();
  w.JuicerAdd("C1");
  const std::size_t before = CREATURES::_creatures().size();
  w.Juice();
  ASSERT_EQ(CREATURES::_creatures().size(), before + 1);
  MonsterBase* made = nullptr;
  for (const auto& [id, m] : CREATURES::_creatures())
    if (m && m->_behaviour == Behaviour::Juice) made = m;
  ASSERT_NE(made, nullptr);
  ASSERT_NE(house, nullptr);
  ASSERT_TRUE(made->_tmpPoint);
  // Read right after Juice and before any tick, so this is the starting place and not a point
  // along the walk.
  const Point at = *made->_tmpPoint;
  // Within the rectangle from (-60, 65) to (75, 115) off the house's place on the screen.
  EXPECT_GE(at.x, house->x - 60);
  EXPECT_LE(at.x, house->x + 75);
  EXPECT_GE(at.y, house->y + 65);
  EXPECT_LE(at.y, house->y + 115);
}

TEST_F(HousingWindowTest, WithoutAJuicerRowsAreNotClickableAndTheFooterShows) {
  own("C1", 1);
  HOUSINGPOPUP& w = window();
  EXPECT_EQ(w.currentFrame(), HOUSINGPOPUP::kPlainFrame);
  // The plain frame has no juicer buttons at all, so the accessors return null instead of a
  // disabled button.
  EXPECT_EQ(w.bJuice(), nullptr);
  EXPECT_EQ(w.bAll(), nullptr);
  EXPECT_FALSE(w._creatureList.at("mC1")->buttonMode());
  EXPECT_EQ(w.child<TextField>("footer_desc_txt")->text(), KEYS::Get("mh_footer_desc"));
  EXPECT_EQ(w.title_txt()->text(), KEYS::Get("mh_title"));
}

TEST_F(HousingWindowTest, RowsTellWhatIsHousedLockedOrBeingUnlocked) {
  own("C2", 2);
  // An entry with t 2 reads as unlocked and t 1 as being unlocked, while C4 has no entry and reads
  // as locked. C1 is unlocked with nobody housed, which gives it a text of its own.
  CREATURELOCKER::_lockerData() = Json{{"C1", {{"t", 2}}}, {"C2", {{"t", 2}}}, {"C3", {{"t", 1}}}};
  HOUSINGPOPUP& w = window();
  const auto row = [&w](const char* id) { return w._creatureList.at(std::string("m") + id); };
  EXPECT_EQ(row("C2")->tInfo()->text(),
            KEYS::Get("mh_item_cost", Json{{"v1", 2}, {"v2", value::numberToText(2 * housing_window::roomOf("C2"))}}));
  EXPECT_EQ(row("C2")->alpha(), 1);
  EXPECT_EQ(row("C3")->tInfo()->text(), KEYS::Get("mh_item_unlocking"));
  EXPECT_EQ(row("C3")->alpha(), HOUSINGPOPUP::kDimmed);
  EXPECT_EQ(row("C1")->tInfo()->text(), KEYS::Get("mh_item_0housed"));
  EXPECT_EQ(row("C4")->tInfo()->text(), KEYS::Get("mh_item_locked"));
  EXPECT_EQ(row("C4")->alpha(), 1);
  // Main-yard kinds by index, three a line; no realm kinds before the descent.
  const std::vector<CreatureRow*> listed = w.GetHousableCreatures();
  for (std::size_t i = 1; i < listed.size(); ++i) EXPECT_LE(listed[i - 1]->index, listed[i]->index);
  for (const CreatureRow* r : listed) EXPECT_FALSE(BASE::isAshdeepCreep(r->id)) << r->id;
  // Rows fill from left to right, three to a line: position 1 stands one row width in on the first
  // line, and position 3 starts the second line at x 0.
  const auto second = w._creatureList.at("m" + listed[1]->id), fourth = w._creatureList.at("m" + listed[3]->id);
  EXPECT_EQ(second->x(), HOUSINGPOPUP::kRowWidth);
  EXPECT_EQ(fourth->x(), 0);
  EXPECT_EQ(fourth->y(), HOUSINGPOPUP::kRowHeight);
}

// The percent goes to the nearest whole number, 33.3 to 33 and 66.7 to 67, and is not held at 100
// when more is stored than fits. No capacity gives 0 instead of a division by zero.
TEST_F(HousingWindowTest, TheStorageLineRoundsItsPercentAndReadsZeroWithoutRoom) {
  EXPECT_EQ(housing_window::storageLine(1, 3), "<b>1 / 3 (33%)</b>");
  EXPECT_EQ(housing_window::storageLine(2, 3), "<b>2 / 3 (67%)</b>");
  EXPECT_EQ(housing_window::storageLine(1500, 1000), "<b>1,500 / 1,000 (150%)</b>");
  EXPECT_EQ(housing_window::storageLine(0, 0), "<b>0 / 0 (0%)</b>");
  EXPECT_EQ(housing_window::storageShare(5, 0), 0);
}

TEST_F(HousingWindowTest, AscensionIsOfferedOnTheMainYardOnceTheDescentIsPassed) {
  const struct {
    bool outpost, passed, shown;
  } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
  for (const auto& c : cases) {
    // The trace number packs both flags: 11 is an outpost with the descent passed, 1 the main yard
    // with it passed, 0 the main yard without.
    SCOPED_TRACE(c.outpost * 10 + c.passed);
    BASE::yardType() = c.outpost ? EnumYardType::OUTPOST : EnumYardType::MAIN_YARD;
    MAPROOM_DESCENT::SetDescentLevel(c.passed ? 14 : 1, false);
    HOUSINGPOPUP& w = window();
    EXPECT_EQ(w.bAscend()->visible(), c.shown);
    EXPECT_EQ(w.ascend_desc_txt()->visible(), c.shown);
    HOUSING::Hide();
  }
  // The last case left the yard an outpost, where ascension is not offered, so the main yard is
  // restored before Ascend is called.
  BASE::yardType() = EnumYardType::MAIN_YARD;
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  window().Ascend();
  EXPECT_FALSE(HOUSING::_open());
  EXPECT_NE(PLEASEWAIT::_mc(), nullptr) << "the realm's monsters are being asked for";
}

TEST_F(HousingWindowTest, ARealmYardListsOnlyRealmKindsWhichTheJuicerRefuses) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  juicer();
  HOUSINGPOPUP& w = window();
  const std::vector<CreatureRow*> listed = w.GetHousableCreatures();
  // Stops here on an empty list, which would let the loop below pass without checking anything and
  // leave front() with no element to return.
  ASSERT_FALSE(listed.empty());
  for (const CreatureRow* r : listed) EXPECT_TRUE(BASE::isAshdeepCreep(r->id)) << r->id;
  EXPECT_EQ(w.title_txt()->text(), KEYS::Get("mhi_title"));
  EXPECT_FALSE(w.bAscend()->visible());
  w.JuicerAdd(listed.front()->id);
  EXPECT_EQ(messages().back(), KEYS::Get("msg_juicernoashdeep"));
}

}  // namespace
}  // namespace qf::test
