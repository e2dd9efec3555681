// Making buildings by type, starting a placement, selecting, footprint blockers and the
// next-outpost action.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/GRID.hpp"
#include "rules_fixture.hpp"
#include "shell/LOGIN.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "support/english.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "yard/QUEUE.hpp"
#include "yard/inventory/InventoryManager.hpp"
#include "support/loads_asked.hpp"
#include "support/popups.hpp"

namespace qf::test {
namespace {

// Adds a display tree, a placement grid and a known player to the rules fixture, because the tests
// look at popups and messages on the layers as well as at the yard's state.
class AddingTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    GLOBAL::stage() = std::make_shared<Stage>();
    auto root = std::make_shared<Sprite>();
    GLOBAL::stage()->addChild(root);
    GLOBAL::_ROOT() = root;
    // The loop runs over the addresses of the global layer slots, so each assignment replaces the
    // global itself and every case starts with empty layers.
    for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(),
                        &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()}) {
      *layer = std::make_shared<Sprite>();
      root->addChild(*layer);
    }
    GRID::CreateGrid();
    // The attack cases give a building this same id as its sender to mark it as the player's own.
    LOGIN::_playerID() = 42;
  }

  static std::string lastMessageText() {
    std::shared_ptr<MESSAGE> found;
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) found = m;
    if (!found) return "<none>";
    auto text = found->child<TextField>("tMessage");
    return text ? text->text() : "<no text>";
  }
  // Compares addresses only and never reads through the pointer, so it can be asked about a
  // building that a cancelled placement has already removed.
  static bool registered(const BFOUNDATION* b) {
    for (BFOUNDATION* live : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (live == b) return true;
    return false;
  }
};

// --- the factory ---

struct FactoryCase {
  int type;
  // Left empty for a type the factory must refuse; the test reads an empty function as "expect
  // null".
  std::function<bool(BFOUNDATION*)> isClass;  // none expected when empty
};

template <class T>
std::function<bool(BFOUNDATION*)> of() {
  // The cast also accepts classes derived from T. Where a subclass must be ruled out, as for type
  // 120, the row needs its own test.
  return [](BFOUNDATION* b) { return dynamic_cast<T*>(b) != nullptr; };
}

TEST_F(AddingTest, TheFactoryMakesTheTypesClassAndRegistersIt) {
  const std::vector<FactoryCase> cases = {
      {20, of<BUILDING20>()},
      {14, of<BUILDING14>()},
      {129, of<ASHDEEPQUAKETOWER>()},
      {120, [](BFOUNDATION* b) { return dynamic_cast<BDECORATION*>(b) && !dynamic_cast<BTOTEM*>(b); }},
      {131, of<BTOTEM>()},
      {141, {}},  // no record, not in the type table
      {0, {}},
  };
  for (const FactoryCase& c : cases) {
    SCOPED_TRACE(c.type);
    // Buildings from earlier rows stay registered, so the count is taken anew for each row and a
    // refused type must leave it unchanged.
    const std::size_t before = InstanceManager::getInstancesByClass<BFOUNDATION>().size();
    BFOUNDATION* b = BASE::addBuildingC(c.type);
    if (!c.isClass) {
      EXPECT_EQ(b, nullptr);
      EXPECT_EQ(InstanceManager::getInstancesByClass<BFOUNDATION>().size(), before);
      continue;
    }
    // Stops here on null, since the checks below read through the pointer.
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(c.isClass(b));
    EXPECT_EQ(b->_type, c.type);
    EXPECT_TRUE(registered(b));
    // The factory returns a plain pointer while the yard's owned list holds the building, with the
    // newest at the back.
    EXPECT_EQ(BASE::ownedBuildings().back().get(), b);
  }
}

// --- starting a placement ---

TEST_F(AddingTest, AFreeBuildingStartsWhileEveryWorkerIsBusy) {
  // Confirms the premise first: no worker is free, so the placement below can't have started by
  // using one.
  ASSERT_TRUE(QUEUE::CanDo().error);
  BFOUNDATION* flag = BASE::addBuildingB(28);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(GLOBAL::_newBuilding(), flag);
  // A building still being placed is drawn half transparent.
  EXPECT_DOUBLE_EQ(flag->_mc->alpha(), 0.5);
  EXPECT_EQ(test::popupsOfArt("popup_noworker"), 0);
}

TEST_F(AddingTest, ATimedBuildingWithoutAWorkerOpensTheWorkersWindow) {
  // The hall and the resources satisfy the other rules, which leaves the missing worker as the one
  // reason to refuse. Without them the rules' message would appear instead of the workers' window.
  stand(14, 2);
  rich(BASE::_resources());
  EXPECT_EQ(BASE::addBuildingB(20), nullptr);
  EXPECT_EQ(GLOBAL::_newBuilding(), nullptr);
  EXPECT_EQ(test::popupsOfArt("popup_noworker"), 1);
}

TEST_F(AddingTest, AStoredBuildingStartsWithoutAWorker) {
  stand(14, 2);
  rich(BASE::_resources());
  // The only difference from the test before: a stored building of this type starts its placement
  // with no worker free.
  InventoryManager::buildingStorageAdd(20);
  EXPECT_NE(BASE::addBuildingB(20), nullptr);
  EXPECT_EQ(test::popupsOfArt("popup_noworker"), 0);
}

TEST_F(AddingTest, ARefusalShowsTheRulesMessage) {
  // Storage doesn't lift the hall requirement. No hall stands here, so the message asks for level
  // 1.
  InventoryManager::buildingStorageAdd(20);
  EXPECT_EQ(BASE::addBuildingB(20), nullptr);
  EXPECT_EQ(lastMessageText(), test::english("base_builderr_thlevelreqd", {{"v1", "1"}}));
  EXPECT_EQ(GLOBAL::_newBuilding(), nullptr);
}

TEST_F(AddingTest, ANewPlacementCancelsTheOneInProgress) {
  BFOUNDATION* first = BASE::addBuildingB(28);
  BFOUNDATION* second = BASE::addBuildingB(28);
  ASSERT_NE(second, nullptr);
  // Only one placement can be in progress; starting the second takes the first out of the registry
  // instead of leaving it in the yard.
  EXPECT_FALSE(registered(first));
  EXPECT_EQ(GLOBAL::_newBuilding(), second);
}

// --- selecting ---

struct SelectCase {
  const char* name;
  // Runs after the row's fresh setup, because the building it returns has to belong to that
  // context.
  std::function<BFOUNDATION&()> arrange;  // the building clicked
  bool noInfo;
  bool selected;
  bool infoShown;
  bool enticed = false;
};

TEST_F(AddingTest, Selection) {
  using A = AddingTest;
  const std::vector<SelectCase> cases = {
      {"bottom bar shown",
       []() -> BFOUNDATION& {
         // With the bottom bar shown the click is accepted without any tutorial stage being set.
         UI2::_showBottom() = true;
         return A::stand(20, 1);
       },
       false, true, true},
      {"bottom bar hidden, tutorial stage 5",
       []() -> BFOUNDATION& {
         TUTORIAL::_stage() = 5;
         return A::stand(20, 1);
       },
       false, false, false},
      {"bottom bar hidden, tutorial stage 21",
       []() -> BFOUNDATION& {
         // The bar is hidden here as well, but this late in the tutorial that no longer blocks the
         // click as it does at stage 5.
         TUTORIAL::_stage() = 21;
         return A::stand(20, 1);
       },
       false, true, true},
      {"no info window asked",
       []() -> BFOUNDATION& {
         UI2::_showBottom() = true;
         return A::stand(20, 1);
       },
       true, true, false},
      {"portal before the first entry entices",
       []() -> BFOUNDATION& {
         UI2::_showBottom() = true;
         // The portal is selected, but with no "p_id" stat recorded the enticing popup takes the
         // place of the info window.
         return A::stand(127, 1);
       },
       false, true, false, true},
      {"portal after an entry shows its info",
       []() -> BFOUNDATION& {
         UI2::_showBottom() = true;
         GLOBAL::StatSet("p_id", 1);
         return A::stand(127, 1);
       },
       false, true, true},
      {"attack: a building the player sent",
       []() -> BFOUNDATION& {
         GLOBAL::setMode("attack");
         BFOUNDATION& b = A::stand(20, 1);
         // Matches the player id from SetUp; the next row leaves it out and the same building
         // can't be selected.
         b._senderid = 42;
         return b;
       },
       false, true, true},
      {"attack: the defender's building",
       []() -> BFOUNDATION& {
         GLOBAL::setMode("attack");
         return A::stand(20, 1);
       },
       false, false, false},
      {"help mode",
       []() -> BFOUNDATION& {
         GLOBAL::setMode("help");
         return A::stand(20, 1);
       },
       false, true, true},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each row tears that down and builds a new
    // context. The last row's setup is left for the framework's own TearDown.
    TearDown();
    SetUp();
    BFOUNDATION& b = c.arrange();
    BASE::BuildingSelect(b, c.noInfo);
    // Compares with the very building the row arranged, so selecting some other one would fail
    // too.
    EXPECT_EQ(GLOBAL::_selectedBuilding(), c.selected ? &b : nullptr);
    EXPECT_EQ(BUILDINGINFO::state().building, c.infoShown ? &b : nullptr);
    EXPECT_EQ(test::popupsOfArt(ASHDEEP_DESCENT_POPUPS::kEnticeArt), c.enticed ? 1 : 0);
  }
}

TEST_F(AddingTest, ASelectionThatFailsStillDropsThePreviousOne) {
  UI2::_showBottom() = true;
  BFOUNDATION& first = stand(20, 1);
  BASE::BuildingSelect(first);
  ASSERT_EQ(GLOBAL::_selectedBuilding(), &first);

  UI2::_showBottom() = false;
  TUTORIAL::_stage() = 5;
  // This click is refused, with the bar hidden at stage 5, yet the earlier selection is gone
  // afterwards: the old one is dropped before the new one is judged.
  BASE::BuildingSelect(stand(21, 1));
  EXPECT_EQ(GLOBAL::_selectedBuilding(), nullptr);
  EXPECT_FALSE(BUILDINGINFO::isOpen());
}

TEST_F(AddingTest, DeselectCancelsThePlacementAndClosesTheInfo) {
  UI2::_showBottom() = true;
  BFOUNDATION& cannon = stand(20, 1);
  BASE::BuildingSelect(cannon);
  BFOUNDATION* flag = BASE::addBuildingB(28);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(GLOBAL::_selectedBuilding(), nullptr) << "starting a placement drops the selection";

  BASE::BuildingDeselect();
  EXPECT_EQ(GLOBAL::_newBuilding(), nullptr);
  // The flag was never placed, so cancelling removes it altogether, while the cannon standing in
  // the yard only loses its selection.
  EXPECT_FALSE(registered(flag));
  EXPECT_FALSE(BUILDINGINFO::isOpen());
  EXPECT_TRUE(registered(&cannon));
}

TEST_F(AddingTest, InAnAttackOnlyTheBuildingsThePlayerSentTakeClicksAgain) {
  GLOBAL::setMode("attack");
  BFOUNDATION& defender = stand(20, 1);
  BFOUNDATION& sent = stand(21, 1);
  sent._senderid = 42;
  BASE::ShowFootprints();
  // Showing the footprints turns clicks off, which must hold before the test can show who gets
  // them back.
  ASSERT_FALSE(defender._mcHit->mouseEnabled());
  BASE::HideFootprints();
  EXPECT_TRUE(sent._mcHit->mouseEnabled());
  EXPECT_FALSE(defender._mcHit->mouseEnabled());

  GLOBAL::setMode("build");
  // Hiding decides again by the current mode, so the same call in build mode gives the defender's
  // building its clicks back.
  BASE::HideFootprints();
  EXPECT_TRUE(defender._mcHit->mouseEnabled());
}

// --- footprint blockers ---

TEST_F(AddingTest, BuildBlockers) {
  BFOUNDATION& flag = stand(28, 1);
  // Takes a 20 by 20 patch at the grid's origin, which makes the "taken" spot at (0, 0) overlap.
  GRID::Block(Rect{0, 0, 20, 20}, true);
  struct Spot {
    const char* name;
    Point grid;
    // The expected answer with the default argument, which keeps to the yard's bounds. An empty
    // string means nothing blocks the spot.
    const char* bounded;
    const char* outsideAllowed;
  };
  const Spot spots[] = {
      {"free, inside the yard", {100, 100}, "", ""},
      {"taken", {0, 0}, "overlap", "overlap"},
      {"outside the yard, inside the grid", {600, 0}, "overlap", ""},
      {"outside the grid", {2000, 0}, "overlap", "overlap"},
  };
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.name);
    // Spots are listed in grid units but a building's x and y are in projected coordinates, so
    // each is converted before the flag is moved there.
    const Point at = GRID::ToISO(s.grid.x, s.grid.y, 0);
    flag.x = at.x;
    flag.y = at.y;
    EXPECT_EQ(BASE::BuildBlockers(flag), s.bounded);
    // Passing true lifts the yard's bounds but not the grid's: (600, 0) becomes free, while (2000,
    // 0) still overlaps.
    EXPECT_EQ(BASE::BuildBlockers(flag, true), s.outsideAllowed);
  }
}

// --- the next outpost ---

struct NextCase {
  const char* name;
  std::function<void()> arrange;
  bool waits = false;
  std::optional<Point> cellAsked = std::nullopt;  // the outpost cell the map is asked for
  bool loadsHome = false;
  std::string message = "<none>";
};

TEST_F(AddingTest, LoadNext) {
  using A = AddingTest;
  const auto withOutposts = [] {
    MapRoomManager::instance().setMapRoomVersion(2);
    BFOUNDATION& map = A::stand(11, 1);
    map._canFunction = true;
    GLOBAL::_bMap() = &map;
    // The ids and the cells are parallel lists: outpost 501 lies at (10, 20) and 502 at (30, 40).
    // Home is base 77.
    GLOBAL::_mapOutpostIDs() = {501, 502};
    GLOBAL::_mapOutpost() = {Point{10, 20}, Point{30, 40}};
    GLOBAL::_homeBaseID() = 77;
  };
  const auto inOutpost = [withOutposts](int id) {
    withOutposts();
    A::onYard(EnumYardType::OUTPOST);
    // The loaded id is looked up in the outpost list to find the next stop. 501 leads to the cell
    // of 502, 502 is the last and leads home, and 999 is not found, so nothing is asked.
    BASE::_loadedBaseID() = id;
  };
  const std::vector<NextCase> cases = {
      {"a save outstanding waits",
       [withOutposts] {
         withOutposts();
         // A save is outstanding while this counter differs from its partner, _saveCounterB.
         BASE::_saveCounterA() = 1;
       },
       true},
      {"a load running waits",
       [withOutposts] {
         withOutposts();
         BASE::_loading() = true;
       },
       true},
      {"outside the second-generation map", [] {}, false},
      {"main yard with its map room down",
       [withOutposts] {
         withOutposts();
         GLOBAL::_bMap()->_canFunction = false;
       },
       false, std::nullopt, false, test::english("map_msg_damaged")},
      {"main yard without outposts",
       [withOutposts] {
         withOutposts();
         GLOBAL::_mapOutpostIDs().clear();
       }},
      {"main yard to the first outpost", withOutposts, false, Point{10, 20}},
      {"first outpost to the next", [inOutpost] { inOutpost(501); }, false, Point{30, 40}},
      {"last outpost back home", [inOutpost] { inOutpost(502); }, false, std::nullopt, true},
      {"an outpost not in the list", [inOutpost] { inOutpost(999); }, false, std::nullopt},
      {"not in build mode",
       [withOutposts] {
         withOutposts();
         GLOBAL::setMode("view");
       },
       false, std::nullopt},
  };
  for (const NextCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.arrange();
    // Read after the arrangement, which may itself have changed the yard type.
    const std::uint32_t yardBefore = BASE::yardType();
    // Tracing starts just before the call, so only loads asked by LoadNext are counted.
    test::traceLoads();
    BASE::LoadNext();
    EXPECT_EQ(GLOBAL::_nextOutpostWaiting(), c.waits ? 1 : 0);
    const auto& asked = MapRoomManager::instance().cellRequests;
    if (c.cellAsked) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].x, c.cellAsked->x);
      EXPECT_EQ(asked[0].y, c.cellAsked->y);
      EXPECT_TRUE(asked[0].flag);
      // The yard already counts as an outpost once the cell is asked for, before any load has been
      // asked.
      EXPECT_EQ(BASE::yardType(), EnumYardType::OUTPOST);
      EXPECT_EQ(BASE::_currentCellLoc(), c.cellAsked);
      EXPECT_TRUE(BASE::_needCurrentCell());
      EXPECT_NE(PLEASEWAIT::_mc(), nullptr);
    } else {
      EXPECT_TRUE(asked.empty());
      // Going home changes the yard type to the main yard, so only the rows that go nowhere must
      // leave it as it was.
      if (!c.loadsHome) {
        EXPECT_EQ(BASE::yardType(), yardBefore);
      }
    }
    const auto loads = test::loadsAsked();
    if (c.loadsHome) {
      ASSERT_EQ(loads.size(), 1u);
      EXPECT_EQ(loads[0].baseid, 77);
      EXPECT_EQ(loads[0].mode, "build");
      EXPECT_EQ(loads[0].yardType, EnumYardType::MAIN_YARD);
      EXPECT_FALSE(BASE::_needCurrentCell());
    } else {
      // Going to an outpost asks the map for its cell first, so no base load is expected in those
      // rows either.
      EXPECT_TRUE(loads.empty());
    }
    EXPECT_EQ(lastMessageText(), c.message);
  }
}

}  // namespace
}  // namespace qf::test
