// The catapult window: costs as text, arming and the cancel on the button, the menu taking
// the creatures back, the mouse-off test, families shown disabled once used, the tooltip, the
// view-only form and where the top bar puts it.
#include <string>

#include "ai/DROPZONE.hpp"
#include "ai/ResourceBombs.hpp"
#include "attack_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "support/english.hpp"
#include "support/screen_player.hpp"
#include "support/whole_texts.hpp"
#include "ui/Button.hpp"
#include "ui/CATAPULTPOPUP.hpp"
#include "ui/UI2.hpp"
#include "ui/CREATUREBUTTON.hpp"
#include "ui/UI_TOP.hpp"

namespace qf::test {
namespace {

// Drives the catapult window through its states and reads the results back from the window, the
// bombs and the attack. SetUp shows a yard, puts the attacker's catapult level, flinger level and
// resources in globals, and only then prepares the bombs. Most tests then open a window, press its
// button or one of its items, and check the armed bomb, the drop ring and the button's label. Some
// go through a screen player instead of sending events directly, and one lets the top bar create
// the window. The state is global, so a test that changes it has to reckon with what SetUp left
// there.
class CatapultWindow : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    showYard();
    GLOBAL::_attackersCatapult() = 2;
    GLOBAL::_attackersFlinger() = 2;
    // The amounts separate the reasons for refusing a bomb. The twigs pay for tw1 at 100,000 but
    // not for tw2, while the putty covers pu0 at 10,000, so only the catapult's level can hold pu0
    // back.
    stock = std::make_shared<HolderSet>(HolderSet{{"r1", 200000.0}, {"r2", 50000.0}, {"r3", 20000.0}});
    GLOBAL::_attackersResources() = stock;
    ResourceBombs::Data();
    ResourceBombs::Setup();
  }
  void TearDown() override {
    // The fixture gives up its own reference before the map and the base fixture are taken down.
    window.reset();
    MAP::Clear();
    AttackTest::TearDown();
  }
  // Has to run before the other helpers, which use the window without checking it. The window
  // joins the stage before its Setup.
  void open(bool viewOnly = false) {
    window = CATAPULTPOPUP::create();
    GLOBAL::stage()->addChild(window);
    window->Setup(viewOnly);
  }
  // Sends the event straight to the button's container with no hit test, so it arrives whatever
  // lies over the button.
  void pressButton() {
    MouseEvent e(events::kMouseDown);
    window->imageContainer()->dispatchEvent(e);
  }
  // Gives null for an id the menu lacks. The callers dereference the result, so they must ask for
  // a bomb that is listed.
  std::shared_ptr<CATAPULTITEM> item(const std::string& id) const {
    for (const auto& i : window->_items)
      if (i->_bombid == id) return i;
    return nullptr;
  }
  // The event reaches a disabled item too, so refusing the press is left to the window's own
  // handlers.
  void pressItem(const std::string& id) {
    MouseEvent e(events::kMouseDown);
    item(id)->dispatchEvent(e);
  }
  // The pointer over a stage point, then one run of the mouse-off test.
  void pointerAt(double x, double y) {
    // The move comes first because the test that follows judges the pointer's new place. Calling
    // it directly spares waiting for the window's timer.
    GLOBAL::stage()->injectMouseMove(x, y);
    window->mouseOffTest();
  }

  std::shared_ptr<HolderSet> stock;
  std::shared_ptr<CATAPULTPOPUP> window;
};

TEST_F(CatapultWindow, CostsAboveAMillionAreWrittenInMillions) {
  struct Row {
    double value;
    bool longForm;
    std::string text;
  };
  // Exactly 1,000,000 still gets the plain number format, so the short form starts above it.
  // 2,500,000 becomes 2.5 with either suffix, and 10,000,000 becomes 10 with no decimals.
  const Row rows[] = {{1000000, false, GLOBAL::FormatNumber(1000000)},
                      {10000, false, GLOBAL::FormatNumber(10000)},
                      {2500000, false, "2.5M"},
                      {2500000, true, "2.5 million"},
                      {10000000, false, "10M"}};
  for (const Row& row : rows) EXPECT_EQ(CATAPULTPOPUP::Format(row.value, row.longForm), row.text) << row.value;
}

TEST_F(CatapultWindow, ChoosingABombArmsItAndTheButtonThenCancels) {
  open();
  EXPECT_FALSE(window->menu()->visible());
  EXPECT_EQ(window->txtName()->text(), "Catapult");
  pressButton();
  ASSERT_TRUE(window->_open);
  EXPECT_TRUE(window->menu()->visible());
  EXPECT_TRUE(window->timerRunning());
  pressItem("tw1");
  EXPECT_FALSE(window->_open) << "a choice closes the menu at once";
  EXPECT_EQ(ResourceBombs::_bombid(), "tw1");
  EXPECT_EQ(ResourceBombs::_state(), 1);
  EXPECT_EQ(ATTACK::_dropZone()->_size, 200);
  EXPECT_EQ(window->txtName()->text(), "Cancel");
  // The wait is counted from the moment of arming: a bomb chosen at timestamp 100 has a wait time
  // of 101.
  EXPECT_EQ(window->waitTime(), GLOBAL::Timestamp() + 1);

  pressButton();
  EXPECT_EQ(ResourceBombs::_state(), 0) << "pressed while armed: disarmed";
  EXPECT_FALSE(ATTACK::_dropZone());
  EXPECT_FALSE(window->_open) << "and the menu stays shut";
  EXPECT_EQ(window->txtName()->text(), "Catapult");
}

TEST_F(CatapultWindow, OpeningTheMenuTakesTheLoadedCreaturesAndTheSentChampionBack) {
  creatures("C1", 5);
  champion(2, 1);
  // The bar is made after the creatures and the champion exist, because its rows for them are used
  // right away.
  auto bar = UI2::_top() = UI_TOP::Create();
  GLOBAL::stage()->addChild(bar);
  load("C1", 3);
  std::shared_ptr<CHAMPIONBUTTON> rurid;
  for (const auto& b : bar->_creatureButtons)
    if (b->creatureID() == "G2") rurid = std::dynamic_pointer_cast<CHAMPIONBUTTON>(b);
  ASSERT_TRUE(rurid);
  MouseEvent click(events::kClick);
  rurid->send()->dispatchEvent(click);
  ASSERT_EQ(ATTACK::_flingerBucket().get("G2"), 1);
  open();
  pressButton();
  // Three of five were loaded, leaving two available; taking them back makes five again. The
  // creature's count is read as 0, while for the champion the entry itself must be gone.
  EXPECT_EQ(ATTACK::_flingerBucket().get("C1"), 0);
  EXPECT_EQ(value::toNumber(ATTACK::_curCreaturesAvailable()["C1"]), 5);
  EXPECT_FALSE(ATTACK::_flingerBucket().has("G2"));
  EXPECT_FALSE(rurid->_sent);
  EXPECT_EQ(rurid->send()->labelField()->text(), test::english("btn_send"));
  EXPECT_FALSE(ATTACK::_dropZone());
}

TEST_F(CatapultWindow, TheMenuClosesOnlyAfterThePointerEnteredAndLeftIt) {
  open();
  pressButton();
  // Bounds are taken in stage coordinates, the same space the injected pointer moves in.
  const Rect bg = window->menuBackground()->getBounds(GLOBAL::stage().get());
  pointerAt(bg.x - 30, bg.y - 30);
  pointerAt(bg.x - 30, bg.y - 30);
  EXPECT_TRUE(window->_open) << "never entered";
  // Entering the menu is what permits closing. With a background from x 100 to 300, the pointer
  // goes 70, 70, 200, 320, and only the last step closes it.
  pointerAt(bg.x + bg.width / 2, bg.y + bg.height / 2);
  EXPECT_TRUE(window->_canClose);
  EXPECT_TRUE(window->_open);
  pointerAt(bg.x + bg.width + 20, bg.y);
  EXPECT_FALSE(window->_open);
  EXPECT_FALSE(window->menu()->visible());
  EXPECT_FALSE(window->timerRunning());
}

TEST_F(CatapultWindow, ItemsShowWhatTheAttackerMayThrow) {
  open();
  struct Row {
    const char* id;
    bool enabled, locked;
  };
  // Level 2, 200,000 twigs, 50,000 pebbles, 20,000 putty.
  const Row rows[] = {{"tw1", true, false}, {"tw2", false, false}, {"pb0", true, false},
                      {"pb1", false, false}, {"pu0", false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(item(row.id)->Enabled(), row.enabled);
    EXPECT_EQ(item(row.id)->_locked, row.locked);
    EXPECT_EQ(item(row.id)->_tA()->alpha(), row.enabled ? 1 : 0.5);
  }
  EXPECT_NE(item("tw2")->tooltipText().find(test::english("bomb_need_resources", {{"v1", "Twigs"}})), std::string::npos)
      << item("tw2")->tooltipText();
  const std::string putty = item("pu0")->tooltipText();
  // The whole text is compared, so the order counts too: name, description, cost, then the
  // required level 3 in red, as the attacker has level 2.
  EXPECT_EQ(putty,
            "<b>" + test::english("bomb_pu0_name") + "</b><br>" +
                test::english("bomb_pu_description", {{"v1", "120%"}, {"v2", "80%"}, {"v3", "10"}}) + "<br>" +
                test::english("bomb_cost_resources", {{"v1", GLOBAL::FormatNumber(10000)}, {"v2", "Putty"}}) +
                "<br><br><b><font color = \"#FF0000\">" + test::english("bomb_catapult_level", {{"v1", "3"}}) +
                "</font></b>");
  // 0.3 of the damage reads 30%, not the binary product's 30.000000000000004%.
  EXPECT_NE(item("pu2")->tooltipText().find(test::english("bomb_pu_description", {{"v1", "180%"}, {"v2", "30%"}, {"v3", "30"}})),
            std::string::npos)
      << item("pu2")->tooltipText();

  // Once a twig bomb fell, the whole family shows disabled; presses on it do nothing.
  for (const char* id : {"tw0", "tw1", "tw2"}) ResourceBombs::_bombs()[id].used = true;
  // Brings the changed flags to the items. tw1 was enabled above, so its change comes from the
  // used flags and not from price or level.
  window->Update();
  for (const char* id : {"tw0", "tw1", "tw2"}) EXPECT_FALSE(item(id)->Enabled()) << id;
  EXPECT_TRUE(item("pb0")->Enabled());
  pressButton();
  pressItem("tw0");
  EXPECT_EQ(ResourceBombs::_state(), 0);
  // An accepted choice would have closed the menu, so an open one also shows that the press was
  // ignored.
  EXPECT_TRUE(window->_open);
}

TEST_F(CatapultWindow, InAViewYardTheButtonShowsTheBombAndDoesNothing) {
  GLOBAL::setMode("view");
  // SetUp prepared the bombs before the mode changed, so they are set up again for the view.
  ResourceBombs::Setup();
  open(true);
  EXPECT_TRUE(window->_items.empty());
  EXPECT_EQ(window->txtName()->text(), "Catapult");
  pressButton();
  EXPECT_FALSE(window->_open);
  EXPECT_FALSE(window->menu()->visible());
  EXPECT_EQ(ResourceBombs::_state(), 0);
  // The fixture still holds the window here, so an expired link means the bombs were never tied to
  // it, not that it was destroyed.
  EXPECT_TRUE(ResourceBombs::_mc().expired()) << "the bombs do not update a view-only window";
}

TEST_F(CatapultWindow, TheTopBarMakesItOffTheRealmsYardsWithACatapult) {
  struct Row {
    const char* name;
    const char* mode;
    std::uint32_t yard;
    int catapult;
    bool made, viewOnly;
    int map = 1;
  };
  // For rows where no window is made, the last flag is not checked. Rows that name no map use
  // version 1.
  const Row rows[] = {
      {"attack", "attack", EnumYardType::MAIN_YARD, 2, true, false},
      {"a raid's yard", "wmattack", EnumYardType::MAIN_YARD, 1, true, false},
      {"a view", "view", EnumYardType::MAIN_YARD, 2, false, false},
      {"a help", "help", EnumYardType::MAIN_YARD, 2, false, false},
      {"scouting the third map", "view", EnumYardType::MAIN_YARD, 2, true, true, 3},
      {"no catapult", "attack", EnumYardType::MAIN_YARD, 0, false, false},
      {"an Ashdeep yard", "attack", EnumYardType::ASHDEEP_YARD, 2, false, false},
      {"an Ashdeep outpost", "attack", EnumYardType::ASHDEEP_OUTPOST, 2, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GLOBAL::setMode(row.mode);
    GLOBAL::_loadmode() = row.mode;
    BASE::yardType() = row.yard;
    GLOBAL::_attackersCatapult() = row.catapult;
    MapRoomManager::instance().setMapRoomVersion(row.map);
    const UI_TOP_Ptr top = UI_TOP::Create();
    // Put back before the assertion, which leaves the test on failure and would otherwise let
    // version 3 reach later tests.
    MapRoomManager::instance().setMapRoomVersion(1);
    ASSERT_EQ(top->_catapult != nullptr, row.made);
    if (!row.made) continue;
    EXPECT_EQ(top->_catapult->x(), 350);
    EXPECT_EQ(top->_catapult->y(), 20);
    EXPECT_EQ(top->_catapult->viewOnly(), row.viewOnly);
  }
}

// The menu as the player opens it: every bomb's name whole under its picture, clear of the
// next family's title.
TEST_F(CatapultWindow, TheMenuShowsEveryBombsNameWhole) {
  test::useEnglish();
  // SetUp filled the bomb data before English was switched on, so it is filled again.
  ResourceBombs::Data();
  open();
  ScreenPlayer screen(GLOBAL::stage());
  ASSERT_TRUE(screen.press(*window->imageContainer()));
  ASSERT_TRUE(window->_open);
  const double pebbleTitle = screen.onScreen(*window->path<TextField>("_mc.tTitlePebble")).y;
  const double puttyTitle = screen.onScreen(*window->path<TextField>("_mc.tTitlePutty")).y;
  ASSERT_EQ(window->_items.size(), 11u);
  for (const auto& i : window->_items) {
    SCOPED_TRACE(i->_bombid);
    const auto name = i->_tA();
    ASSERT_TRUE(screen.draws(*name));
    EXPECT_EQ(name->text(), test::english("bomb_" + i->_bombid + "_name"));
    EXPECT_EQ(cutOf(*name), "");
    const Rect box = screen.onScreen(*name);
    // The limit is the title below the bomb's own family: tw1 must end above the pebble title and
    // pb1 above the putty title. Putty bombs have no title below them, so 1e9 lets them pass.
    const double next = i->_bombid.rfind("tw", 0) == 0 ? pebbleTitle : i->_bombid.rfind("pb", 0) == 0 ? puttyTitle : 1e9;
    EXPECT_LE(box.y + box.height, next) << "runs into the next family's title";
  }
}

// A bomb chosen and thrown at a building through the screen: the attack log names the resource in words.
TEST_F(CatapultWindow, AThrownBombIsLoggedWithTheResourcesName) {
  BFOUNDATION& target = building(Json{{"t", 6}, {"X", 0}, {"Y", 0}, {"id", 1}, {"l", 1}});
  open();
  ScreenPlayer screen(GLOBAL::stage());
  ASSERT_TRUE(screen.press(*window->imageContainer()));
  ASSERT_TRUE(screen.press(*item("tw1")));
  ASSERT_EQ(ResourceBombs::_state(), 1);
  GLOBAL::t() += 2;  // the catapult takes a second to load
  screen.setStep([] { GLOBAL::stage()->enterFrame(); });
  // The building's position is in the ground's coordinates, while the pointer needs a point on the
  // stage.
  const Point at = MAP::_GROUND()->localToGlobal(Point{target.x(), target.y()});
  screen.hoverAt(at);
  screen.pressAt(at);
  EXPECT_EQ(ResourceBombs::_state(), 0) << "the bomb went";
  const std::string log = ATTACK::LogRead();
  // 100,000 is the price of tw1, and the resource key is turned into its English word before the
  // comparison.
  EXPECT_NE(log.find(test::english("attack_log_catapulted", {{"v1", GLOBAL::FormatNumber(100000)},
                                                              {"v2", test::english("#r_twigs#")}})),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("#r_"), std::string::npos) << log;
}

}  // namespace
}  // namespace qf::test
