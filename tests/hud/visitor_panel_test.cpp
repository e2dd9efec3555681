// The visitor panel: its buttons by mode, map and cell; the return button's targets; the
// attack buttons of both map generations with their refusals and the paid attack; the help
// list; the end-attack highlight; the layout.
#include "ui/UI_VISITOR.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "hud_fixture.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/Maproom3AttackCostPopup.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "rendering/MAP.hpp"
#include "support/loads_asked.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "windows/BUILDINGINFO.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The panel chooses its buttons and labels from global state, so a test sets the mode, map, yard,
// current cell, load object and monsters first, then calls shownPanel() and clicks. A change made
// later shows after Update() or Resize(), or on a fresh panel.
class VisitorPanelTest : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    CREATURELOCKER::Setup();
    // Monsters are at hand by default, so an attack button is not greyed for lack of them unless a
    // test says so.
    armed(true);
  }
  void TearDown() override {
    // The cells are members of the fixture, so the global pointer is cleared before the base class
    // tears down and the cells are destroyed.
    GLOBAL::_currentCell() = nullptr;
    HudTest::TearDown();
  }

  // Sets mode and load mode to the same text; a test that needs them to differ, such as "view"
  // with "iview", overwrites the load mode afterwards. The current cell is left alone.
  static void visit(const std::string& mode, int map, std::uint32_t yard = EnumYardType::MAIN_YARD) {
    GLOBAL::setMode(mode);
    GLOBAL::_loadmode() = mode;
    MapRoomManager::instance().setMapRoomVersion(map);
    useYardType(yard);
  }
  // The player has one monster kind left to fling, or nothing.
  static void armed(bool yes) {
    // The empty case keeps the key with a count of 0, so the code under test has to look at the
    // counts and not merely at whether the object has entries.
    ATTACK::_curCreaturesAvailable() = yes ? Json{{"C1", 2}} : Json{{"C1", 0}};
  }
  // Goes through the screen as a player's press does, and a press that does not land fails the
  // test.
  void click(const DisplayObjectPtr& d) { EXPECT_TRUE(screen().press(d)); }
  // The message boxes shown, closed by their close boxes as the player closes them.
  void closeMessages() {
    // Runs from the top child down, because closing a box takes it off the layer and would shift
    // the indices still to come.
    for (int i = GLOBAL::_layerTop()->numChildren() - 1; i >= 0; --i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i)))
        EXPECT_TRUE(screen().pressControlIn(*box));
  }
  // A new panel on the HUD's layer, where the HUD puts it, in the place of the last one.
  static std::shared_ptr<UI_VISITOR> shownPanel() {
    // UI_VISITOR::mc() and _helpButtons() are static and belong to the newest panel, so older
    // panels are taken off before a new one is made.
    const auto& layer = GLOBAL::_layerUI();
    for (int i = layer->numChildren() - 1; i >= 0; --i)
      if (std::dynamic_pointer_cast<UI_VISITOR>(layer->getChildAt(i))) layer->removeChildAt(i);
    auto panel = UI_VISITOR::Create();
    GLOBAL::_layerUI()->addChild(panel);
    return panel;
  }
  // Reads the server's whole log, so the forms of earlier cases in the same test are included.
  Json loads() { return test::postedForms(server, "/base/load"); }

 public:
  // The visited hex cell, made afresh (its relations too) and then given record fields.
  void fresh3(int x = 0, int y = 0, std::uint32_t type = EnumYardType::PLAYER) {
    // Replacing cell3 destroys the old cell, so the global pointer is cleared first. Callers must
    // point it at the new cell again before they build a panel.
    GLOBAL::_currentCell() = nullptr;
    cell3 = std::make_unique<MapRoom3Cell>(x, y, 0, static_cast<int>(type));
    cell3->ClearData();
    record3 = Json::object();
  }
  void mark3(const Json& fields) {
    // Fields gather in record3 and the whole record is set up again, so calls add up: {"t": 1}
    // followed by {"p": 1} gives a cell with both. fresh3() empties the record.
    for (const auto& [k, v] : fields.items()) record3[k] = v;
    cell3->Setup(record3);
  }
  // The cell is entered as being in range of itself, which makes it attackable without payment and
  // saves a second cell. The relation is lost with the next fresh3().
  void inRange3() { cell3->AddInAttackRangeOf(cell3.get()); }
  std::unique_ptr<MapRoom3Cell> cell3 = std::make_unique<MapRoom3Cell>(0, 0, 0, 101);
  Json record3 = Json::object();
  // Held by value: assigning a new MapRoomCell resets it in place, so a pointer to it stays valid.
  MapRoomCell cell2;
};

// One row of the button table: the state the panel is built in, then what it must show. Labels are
// text keys and not the translated words.
struct ConstructionCase {
  const char* name;
  const char* mode;
  int map;
  std::uint32_t yard;
  int cell;  // 0 none, 2 or 3: a cell of that generation
  const char* returnLabel;
  const char* attackLabel;  // "" when hidden
  // Checked just when attackLabel is not empty; the hidden rows carry false as filler.
  bool attackEnabled;
  // 100 with the return button alone, 210 with the attack button beside it.
  double width;
};

TEST_F(VisitorPanelTest, ButtonsAndWidthFollowTheModeTheMapAndTheCell) {
  const ConstructionCase cases[] = {
      {"attack ends the attack", "attack", 2, EnumYardType::MAIN_YARD, 2, "btn_endattack", "", false, 100},
      {"wild attack ends the attack", "wmattack", 3, EnumYardType::RESOURCE, 3, "btn_endattack", "", false, 100},
      {"first map goes home", "view", 1, EnumYardType::MAIN_YARD, 0, "btn_returnhome", "", false, 100},
      {"second map, reachable cell", "view", 2, EnumYardType::MAIN_YARD, 2, "btn_openmap", "map_attack_btn", true, 210},
      {"second map, no cell", "view", 2, EnumYardType::MAIN_YARD, 0, "btn_openmap", "", false, 100},
      {"second map help offers no attack", "help", 2, EnumYardType::MAIN_YARD, 2, "btn_openmap", "", false, 100},
      {"third map help still attacks", "help", 3, EnumYardType::PLAYER, 3, "btn_openmap", "map_attack_btn", true, 210},
      {"Ashdeep outpost goes home", "view", 3, EnumYardType::ASHDEEP_OUTPOST, 3, "btn_returnhome", "", false, 100},
  };
  for (const ConstructionCase& c : cases) {
    SCOPED_TRACE(c.name);
    visit(c.mode, c.map, c.yard);
    // Both arms are cast to IMapRoomCell* because the conditional operator needs a common type for
    // the two unrelated pointer types and nullptr.
    GLOBAL::_currentCell() = c.cell == 3 ? static_cast<IMapRoomCell*>(cell3.get())
                             : c.cell == 2 ? static_cast<IMapRoomCell*>(&cell2)
                                           : nullptr;
    const auto panel = shownPanel();
    EXPECT_EQ(UI_VISITOR::mc(), panel->child<clips::LibraryClip>("mc"));
    EXPECT_EQ(panel->bReturn()->labelKey(), c.returnLabel);
    // The key is checked first and the shown text second, so the label must be the translation of
    // that key.
    EXPECT_EQ(panel->bReturn()->label(), KEYS::Get(c.returnLabel));
    const bool offered = *c.attackLabel != 0;
    EXPECT_EQ(panel->bAttack()->visible(), offered);
    if (offered) {
      EXPECT_EQ(panel->bAttack()->labelKey(), c.attackLabel);
      EXPECT_EQ(panel->bAttack()->Enabled(), c.attackEnabled);
    }
    EXPECT_EQ(panel->mcBG()->width(), c.width);
    // Frame 1 is the plain panel; frame 2 appears with a help list, and no building here has work
    // to help with.
    EXPECT_EQ(UI_VISITOR::mc()->currentFrame(), 1);
  }
}

TEST_F(VisitorPanelTest, TheAttackButtonIsGreyedForEachReasonButADestroyedCellIsTaken) {
  visit("view", 3, EnumYardType::PLAYER);
  GLOBAL::_currentCell() = cell3.get();
  const struct {
    const char* name;
    // The step gets the fixture as an argument and reaches mark3() and the cells through that base
    // reference. C++ refuses protected access that way from a derived test class, so those members
    // are public.
    std::function<void(VisitorPanelTest&)> set;
    const char* label;
    bool enabled;
  } cases[] = {
      {"attackable", [](VisitorPanelTest&) {}, "map_attack_btn", true},
      {"destroyed", [](VisitorPanelTest& t) { t.mark3({{"d", 1}}); }, "newmap_take_btn", true},
      {"locked", [](VisitorPanelTest& t) { t.mark3({{"lo", 1}}); }, "map_attack_btn", false},
      {"level limited", [](VisitorPanelTest&) { BASE::loadObject()["canattack"] = false; }, "map_attack_btn", false},
      {"nothing to fling", [](VisitorPanelTest&) { armed(false); }, "map_attack_btn", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Order within a case: a new cell, the pointer to it, an empty load object and monsters at
    // hand, then the case's own change, then the panel. Anything not reset would leak into the
    // next row.
    fresh3();
    GLOBAL::_currentCell() = cell3.get();
    BASE::loadObject() = Json::object();
    armed(true);
    c.set(*this);
    const auto panel = shownPanel();
    EXPECT_EQ(panel->bAttack()->labelKey(), c.label);
    EXPECT_EQ(panel->bAttack()->Enabled(), c.enabled);
  }
  // A missing key does not limit; only a false one does.
  BASE::loadObject() = Json::object();
  // Asked without a panel, as the function is static and depends on the load object.
  EXPECT_FALSE(UI_VISITOR::isLevelLimited());
  BASE::loadObject()["canattack"] = true;
  EXPECT_FALSE(UI_VISITOR::isLevelLimited());
}

TEST_F(VisitorPanelTest, AThirdGenerationRefusalIsNamedEvenByTheGreyedButtonAndNothingLoads) {
  visit("view", 3, EnumYardType::PLAYER);
  GLOBAL::_currentCell() = cell3.get();
  const struct {
    const char* name;
    std::function<void(VisitorPanelTest&)> set;
    const char* message;
  } cases[] = {
      // In the panel's order: the first reason that applies is named.
      {"no monsters before a lock", [](VisitorPanelTest& t) { armed(false); t.mark3({{"lo", 1}}); }, "You have no monsters to attack with. Hatch some first!"},
      {"lock before level", [](VisitorPanelTest& t) {
         t.mark3({{"lo", 1}});
         BASE::loadObject()["canattack"] = false;
       }, "This yard can't be attacked right now."},
      {"level before truce", [](VisitorPanelTest& t) {
         // The number 0 is used here on purpose: it limits the attack just as false does.
         BASE::loadObject()["canattack"] = 0;
         t.mark3({{"t", 1}});
       }, "This yard is too far below your level to attack."},
      {"truce before protection", [](VisitorPanelTest& t) {
         // Two calls leave both marks on the cell, so the message proves that the truce is looked
         // at before the protection.
         t.mark3({{"t", 1}});
         t.mark3({{"p", 1}});
       }, "You are in a truce with this player and cannot attack."},
      {"protection", [](VisitorPanelTest& t) { t.mark3({{"p", 1}}); }, "This yard is under damage protection and cannot be attacked."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh3();
    GLOBAL::_currentCell() = cell3.get();
    // Comes after fresh3(), which drops the relations. With the cell in range, distance cannot be
    // what stops the attack or brings up the cost popup.
    inRange3();
    BASE::loadObject() = Json::object();
    armed(true);
    c.set(*this);
    const auto panel = shownPanel();
    // The button is greyed in some of these cases and must still take the press, because the click
    // is what tells the player the reason.
    click(panel->bAttack());
    EXPECT_EQ(lastMessage(), c.message);
    // Clears the screen for the next case, so that an old box neither covers the button nor passes
    // for the new message.
    closeMessages();
  }
  // Checked once after the loop: the log is never cleared, so a load from any of the cases would
  // show here.
  EXPECT_EQ(loads().size(), 0u);
  EXPECT_EQ(POPUPS::QueueCount(), 0);
}

TEST_F(VisitorPanelTest, ATargetInRangeIsAttackedAtOnceAndAWildOneInWildAttackMode) {
  // The width enters the cell number sent to the server, so it is fixed for the 108 checked below.
  MapRoomManager::instance().mapWidth = 50;
  const struct {
    double user;
    const char* type;
  } cases[] = {{77, "attack"}, {0, "wmattack"}};
  // The user id decides the kind of attack: 77 is another player's cell, 0 has no owner and counts
  // as wild.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Repeated in each round, since the attack just started has changed the load mode and the yard
    // type.
    visit("view", 3, EnumYardType::PLAYER);
    armed(true);  // the last case's yard load reset the attack
    fresh3(7, 2, EnumYardType::STRONGHOLD);
    inRange3();
    mark3({{"uid", c.user}, {"bid", 4321}});
    GLOBAL::_currentCell() = cell3.get();
    // A load started by the previous round may still have this flag up; it is lowered so that the
    // next click can load.
    BASE::_loading() = false;
    const auto panel = shownPanel();
    click(panel->bAttack());
    EXPECT_EQ(POPUPS::QueueCount(), 0);  // no cost popup
    ASSERT_TRUE(waitFor([&] { return !loads().empty(); }));
    const Json form = loads().back();
    EXPECT_EQ(form["baseid"], "4321");
    EXPECT_EQ(form["cellid"], "108");  // 2 x 50 + 7 + 1
    EXPECT_EQ(form["type"], "attack");  // the map's loads name both attacks alike
    EXPECT_FALSE(form.contains("attackcost"));
    // The form's type is the same in both rounds, so the load mode is where a wild attack can be
    // told from one on a player.
    EXPECT_EQ(GLOBAL::_loadmode(), c.type);
    // The yard takes the type of the attacked cell, not the PLAYER type that visit() set.
    EXPECT_EQ(BASE::yardType(), EnumYardType::STRONGHOLD);
  }
}

TEST_F(VisitorPanelTest, AnOutOfRangeTargetWaitsForThePaymentAndSendsItAsJson) {
  visit("view", 3, EnumYardType::PLAYER);
  MapRoomManager::instance().mapWidth = 10;
  // inRange3() is left out, which makes the target out of range and leads the click to the cost
  // popup.
  fresh3(1, 1, EnumYardType::RESOURCE);
  mark3({{"uid", 5}, {"bid", 99}});
  GLOBAL::_currentCell() = cell3.get();
  BASE::_loading() = false;
  const auto panel = shownPanel();
  click(panel->bAttack());
  ASSERT_TRUE(panel->attackCostPopup);
  // This copy keeps the popup at hand after the panel lets go of it, for the checks and the second
  // payment below.
  const auto popup = panel->attackCostPopup;
  EXPECT_EQ(POPUPS::currentWindow(), popup->graphic);
  // Closed without paying: the next click queues the same popup again.
  POPUPS::Next();
  // Closing the window does not clear attackCostPopup, so the panel reuses the popup and does not
  // build another.
  click(panel->bAttack());
  EXPECT_EQ(panel->attackCostPopup, popup);
  EXPECT_EQ(POPUPS::currentWindow(), popup->graphic);
  EXPECT_TRUE(loads().empty());

  // Paying hands the chosen cost to the panel, which drops the popup, closes its window and starts
  // the load.
  popup->pay(Json{{"resources", Json::array({100, 200, 0, 5})}});
  EXPECT_EQ(panel->attackCostPopup, nullptr);
  EXPECT_NE(POPUPS::currentWindow(), popup->graphic);
  ASSERT_TRUE(waitFor([&] { return !loads().empty(); }));
  const Json form = loads().back();
  // The cost travels as one form field holding JSON text, with the amounts in the order given to
  // pay().
  EXPECT_EQ(form["attackcost"], "{\"resources\":[100,200,0,5]}");
  // Row 1 x width 10 + column 1 + 1 = 12.
  EXPECT_EQ(form["cellid"], "12");
  EXPECT_EQ(form["baseid"], "99");
  // The popup no longer reaches the panel.
  popup->pay(Json{{"radud", 3}});
  // A second payment on the same popup must not start another attack, so the count stays at one.
  EXPECT_EQ(loads().size(), 1u);
}

// Greyed has two meanings on this map: a level limit or a lack of monsters leaves the click
// working, whereas a locked cell answers with a message. A truce holds while its end is later than
// the clock, so an end equal to the current timestamp no longer stops the attack.
TEST_F(VisitorPanelTest, OnTheSecondMapAGreyedUnlockedButtonStillAttacks) {
  visit("view", 2);
  GLOBAL::_currentCell() = &cell2;
  MapRoomManager& maps = MapRoomManager::instance();
  const struct {
    const char* name;
    std::function<void(VisitorPanelTest&)> set;
    const char* message;  // "" when the map opens
    // Which wait flag the click raises: enemy for a destroyed cell, attack for one that can be
    // attacked, neither when a message refuses.
    bool enemy, attack;
  } cases[] = {
      {"level limited acts as enabled", [](VisitorPanelTest&) { BASE::loadObject()["canattack"] = false; }, "", false, true},
      {"nothing to fling acts as enabled", [](VisitorPanelTest&) { armed(false); }, "", false, true},
      {"locked, owner online", [](VisitorPanelTest& t) {
         // Locked and online together name the owner as the reason; the next case locks the cell
         // without online and gets the message about another attacker.
         t.cell2.setLocked(true);
         t.cell2.online = true;
       }, "The owner of this yard is playing right now. Try again later.", false, false},
      {"locked, owner away", [](VisitorPanelTest& t) { t.cell2.setLocked(true); }, "Someone else is attacking this yard right now. Try again later.", false, false},
      {"destroyed", [](VisitorPanelTest& t) { t.cell2.destroyed(1); }, "", true, false},
      {"protected", [](VisitorPanelTest& t) { t.cell2.isProtected = true; }, "This yard is under damage protection and cannot be attacked.", false, false},
      {"truce ending later", [](VisitorPanelTest& t) { t.cell2.truce = GLOBAL::Timestamp() + 1; }, "You are in a truce with this player and cannot attack.", false, false},
      {"truce ended now", [](VisitorPanelTest& t) { t.cell2.truce = GLOBAL::Timestamp(); }, "", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place, so the current-cell pointer set before the loop still points at this
    // cell.
    cell2 = MapRoomCell{};
    BASE::loadObject() = Json::object();
    armed(true);
    MapRoom::showEnemyWait() = MapRoom::showAttackWait() = false;
    // The counter runs on through the whole test, so each case compares against its value at the
    // start.
    const int shows = maps.showCalls;
    c.set(*this);
    const auto panel = shownPanel();
    const std::string before = lastMessage();
    click(panel->bAttack());
    EXPECT_EQ(MapRoom::showEnemyWait(), c.enemy);
    EXPECT_EQ(MapRoom::showAttackWait(), c.attack);
    // The map is asked for once when a wait flag is raised, and not at all when the click is
    // refused.
    EXPECT_EQ(maps.showCalls - shows, (c.enemy || c.attack) ? 1 : 0);
    if (*c.message) EXPECT_EQ(lastMessage(), c.message);
    closeMessages();
  }
}

// Three outcomes are covered: the map opens, the player's own main yard loads, or the Ashdeep yard
// loads from its own address. For an Ashdeep yard the descent level chooses between the last two,
// while the map generation decides which type the main yard is loaded as.
TEST_F(VisitorPanelTest, TheReturnButtonGoesWhereTheYardAndTheDescentSay) {
  // Tracing has to be on before the first click, as the loads are read back from the trace and not
  // from the server's log.
  test::traceLoads();
  MapRoomManager& maps = MapRoomManager::instance();
  const struct {
    const char* name;
    const char* mode;
    const char* loadmode;
    int map;
    std::uint32_t yard;
    bool descentPassed;
    const char* loadedMode;  // "" when nothing loads
    std::uint32_t loadedYard;
    // True when the load must go to the Ashdeep base address; otherwise the address passed is
    // empty.
    bool ashRoot;
  } cases[] = {
      {"first map goes home", "view", "view", 1, EnumYardType::MAIN_YARD, false, "build", EnumYardType::MAIN_YARD, false},
      {"second map opens the map", "view", "view", 2, EnumYardType::MAIN_YARD, false, "", 0, false},
      {"Ashdeep in descent, second map", "view", "iview", 2, EnumYardType::ASHDEEP_OUTPOST, false, "build",
       EnumYardType::MAIN_YARD, false},
      {"Ashdeep in descent, third map", "help", "ihelp", 3, EnumYardType::ASHDEEP_YARD, false, "build",
       EnumYardType::PLAYER, false},
      {"Ashdeep past the descent", "view", "iview", 2, EnumYardType::ASHDEEP_OUTPOST, true, "ibuild",
       EnumYardType::ASHDEEP_YARD, true},
  };
  GLOBAL::_ashBaseURL() = server.apiUrl() + "ash/base/";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    visit(c.mode, c.map, c.yard);
    // Overwrites what visit() set, since the Ashdeep cases need a load mode with the "i" prefix
    // beside a plain mode.
    GLOBAL::_loadmode() = c.loadmode;
    // Level 14 counts as past the descent here and level 1 as still in it.
    MAPROOM_DESCENT::SetDescentLevel(c.descentPassed ? 14 : 1, false);
    BASE::_loading() = false;
    // Old calls are dropped so that the list holds this case's loads alone and can be expected to
    // have exactly one entry.
    CallTrace::state().calls.clear();
    maps.isOpen = false;
    maps.showCalls = 0;
    GLOBAL::_layerTop()->removeChildren();  // each case on a clear screen: no map's wait box
    const auto panel = shownPanel();
    click(panel->bReturn());
    const auto asked = test::loadsAsked();
    if (!*c.loadedMode) {
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(maps.showCalls, 1);  // SetupAndShow asks for the map to open
      continue;
    }
    // An ASSERT, because the entry at index 0 is read right after it.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, c.loadedMode);
    EXPECT_EQ(asked[0].yardType, c.loadedYard);
    // User and base ids of 0 go with a return to the player's own yard: no other yard is named.
    EXPECT_EQ(asked[0].userid, 0);
    EXPECT_EQ(asked[0].baseid, 0);
    EXPECT_EQ(asked[0].url, c.ashRoot ? GLOBAL::_ashBaseURL() : "");
    BASE::_loading() = false;
  }
}

TEST_F(VisitorPanelTest, TheEndAttackButtonEndsTheAttackAndLightsUpOnceTheCountdownPassesZero) {
  visit("attack", 2);
  // Exactly zero is not enough; the highlight needs a countdown below it.
  ATTACK::_countdown() = 0;
  const auto panel = shownPanel();
  panel->Update();
  EXPECT_FALSE(panel->bReturn()->Highlight());
  ATTACK::_countdown() = -1;
  panel->Update();
  EXPECT_TRUE(panel->bReturn()->Highlight());
  // A countdown back above zero does not put the light out, so the highlight is a latch and not a
  // reading of the current value.
  ATTACK::_countdown() = 30;  // stays lit
  panel->Update();
  EXPECT_TRUE(panel->bReturn()->Highlight());
  // Counted as a difference, so calls made before this click do not matter.
  const int ends = ATTACK::state().endCalls;
  click(panel->bReturn());
  EXPECT_EQ(ATTACK::state().endCalls, ends + 1);
}

// Adds buildings with running work to the visitor fixture. They must be placed before the panel is
// built, or be followed by Update(), because the help list is made from the yard's buildings at
// that moment.
class HelpListTest : public VisitorPanelTest {
 protected:
  // A building of the host's yard with a build countdown, helped or not by the player.
  BFOUNDATION& underConstruction(int type, double x, bool helped) {
    BFOUNDATION& b = place(Json{{"t", type}, {"X", x}, {"Y", 0}, {"id", ++ids}, {"l", 1}});
    // The running countdown is what puts the building on the list; setting it to 0 takes it off at
    // the next update.
    b._countdownBuild.Set(600);
    if (helped) b._helpList.push_back(LOGIN::_playerID());
    // Another player's id is on the list in both cases, so a tick has to come from finding the
    // player's own id and not from the list having entries.
    b._helpList.push_back(LOGIN::_playerID() + 1);
    return b;
  }
  // Child order is list order. An entry of another type would come back as null.
  static std::vector<std::shared_ptr<button_buildings>> listed() {
    std::vector<std::shared_ptr<button_buildings>> out;
    for (const auto& c : UI_VISITOR::_helpButtons()->children())
      out.push_back(std::dynamic_pointer_cast<button_buildings>(c));
    return out;
  }
  // Raised before each use, so the first building of a test gets id 1 and no two share one.
  int ids = 0;
};

TEST_F(HelpListTest, WithoutWorkToHelpThePanelIsPlain) {
  for (int map : {2, 3}) {
    SCOPED_TRACE(map);
    visit("help", map);
    place(Json{{"t", 1}, {"X", 0}, {"Y", 0}, {"id", ++ids}, {"l", 1}});  // built, nothing to help
    const auto panel = shownPanel();
    EXPECT_EQ(UI_VISITOR::mc()->currentFrame(), 1);
    EXPECT_TRUE(listed().empty());
    // Even without a list, help on the third map keeps room for the attack button, hence 210
    // against 100.
    EXPECT_EQ(panel->mcBG()->width(), map == 3 ? 210 : 100);
  }
}

TEST_F(HelpListTest, AHelpedBuildingShowsItsTickAndTakesNoClickAnotherFocusesAndSelectsWithoutAWindow) {
  visit("help", 2);
  BFOUNDATION& helped = underConstruction(1, 0, true);
  BFOUNDATION& open = underConstruction(2, 300, false);
  // Work is moved from building to upgrading, so the test covers both kinds of countdown, one on
  // each building.
  open._countdownBuild.Set(0);
  open._countdownUpgrade.Set(10);
  std::vector<std::array<double, 3>> glides;
  // Stands in for the camera move and notes the target and duration, so the click can be checked
  // without moving the map.
  MAP::state().focusTo = [&](double x, double y, double time, double, double, bool, std::function<void()>) {
    glides.push_back({x, y, time});
  };
  const auto panel = shownPanel();
  EXPECT_EQ(UI_VISITOR::mc()->currentFrame(), 2);
  EXPECT_EQ(UI_VISITOR::_helpButtons()->x(), 210);
  EXPECT_EQ(UI_VISITOR::_helpButtons()->y(), 5);
  const auto buttons = listed();
  ASSERT_EQ(buttons.size(), 2u);
  // The list adds 45 for each button to a base of 220: two buttons make 310.
  EXPECT_EQ(panel->mcBG()->width(), 220 + 45 * 2);
  // The button's frame number is the building's type, which picks its picture.
  EXPECT_EQ(buttons[0]->currentFrame(), helped._type);
  EXPECT_EQ(buttons[1]->currentFrame(), open._type);
  EXPECT_EQ(buttons[0]->x(), 0);
  EXPECT_EQ(buttons[1]->x(), 45);

  // Helped: ticked, no click.
  EXPECT_TRUE(buttons[0]->mcTick()->visible());
  EXPECT_FALSE(buttons[0]->mouseEnabled());
  // With no click listener at all, even an event sent straight to the button would do nothing.
  EXPECT_FALSE(buttons[0]->hasEventListener(events::kClick));
  // Not yet helped: no tick, a hand cursor, and the click moves the camera and selects it.
  EXPECT_FALSE(buttons[1]->mcTick()->visible());
  EXPECT_TRUE(buttons[1]->useHandCursor());
  click(buttons[1]);
  ASSERT_EQ(glides.size(), 1u);
  // The camera goes to the building's own position in 0.6, the time passed to the move.
  EXPECT_EQ(glides[0], (std::array<double, 3>{open.x(), open.y(), 0.6}));
  EXPECT_TRUE(GLOBAL::_selectedBuilding().is(&open));
  // Selecting a building normally goes with its window; here the selection must be made without
  // one.
  EXPECT_EQ(BUILDINGINFO::state().showCalls, 0);

  // Rebuilt from scratch each time: once the work is done the list empties.
  open._countdownUpgrade.Set(0);
  helped._countdownBuild.Set(0);
  // Keeps the old container so that the test can see it was taken off the panel and not just
  // emptied.
  const auto old = UI_VISITOR::_helpButtons();
  panel->Update();
  EXPECT_NE(UI_VISITOR::_helpButtons(), old);
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(UI_VISITOR::mc()->currentFrame(), 1);
  EXPECT_EQ(panel->mcBG()->width(), 100);
}

// The attack button takes up room before the list, so everything moves by 100 against the second
// map: the list starts at 310 instead of 210, and one button gives 320 + 45 = 365 where the second
// map's formula gives 265.
TEST_F(HelpListTest, OnTheThirdMapTheListStartsFurtherRightAndTheAttackButtonMoves) {
  visit("help", 3, EnumYardType::PLAYER);
  GLOBAL::_currentCell() = cell3.get();
  underConstruction(1, 0, false);
  const auto panel = shownPanel();
  EXPECT_EQ(UI_VISITOR::_helpButtons()->x(), 310);
  EXPECT_EQ(panel->bAttack()->x(), 200);
  EXPECT_EQ(panel->mcBG()->width(), 320 + 45);
}

TEST_F(VisitorPanelTest, ThePanelSitsAtTheBottomRightAboveTheHudLine) {
  visit("view", 1);
  // The stage gets its size before the panel is made, so the first layout already uses it.
  stage->resize(1000, 800);
  const auto panel = shownPanel();
  const Rect& screen = GLOBAL::_SCREEN();
  EXPECT_EQ(screen.width, 1000);
  // 1,000 wide less the plain panel's 100 and a margin of 10 puts it 890 from the screen's left
  // edge.
  EXPECT_EQ(UI_VISITOR::mc()->x(), screen.x + 1000 - 100 - 10);
  // Measured up from the top of the HUD area by the background's height and a margin of 10.
  EXPECT_EQ(UI_VISITOR::mc()->y(), GLOBAL::_SCREENHUD().y - (panel->mcBG()->height() + 10));
  // With this flag the panel is placed from the bottom of the whole screen instead of the HUD
  // line, and by the height of the full clip instead of its background. Resize() is what applies
  // the change to a panel already shown.
  GLOBAL::_flags() = Json{{"appportal", 1}};
  panel->Resize();
  EXPECT_EQ(UI_VISITOR::mc()->y(), screen.y + screen.height - (UI_VISITOR::mc()->height() + 10));
}

}  // namespace
}  // namespace qf
