// The second map's windows on the 760 by 670 stage, each opened as the player opens it (a
// cell's card, then the card's button pressed through the screen), over a tribe of the
// devserver's world, with long names, a full bomb row and a siege weapon: all of each on the
// stage, every text whole and at 3:1 or more on the rendered frame, every button in reach.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/ResourceBombs.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CreatureTable.hpp"
#include "maproom/map_popups_fixture.hpp"
#include "maproom_advanced/PopupAttackA.hpp"
#include "maproom_advanced/PopupInfoEnemy.hpp"
#include "maproom_advanced/PopupInfoMine.hpp"
#include "maproom_advanced/PopupMonsters.hpp"
#include "maproom_advanced/PopupRelocateMe.hpp"
#include "maproom_advanced/PopupTakeover.hpp"
#include "platform/clips/library_clip.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeapons.hpp"
#include "support/screen_player.hpp"
#include "support/window_check.hpp"
#include "ui/Button.hpp"

namespace qf {
namespace {

using Json = value::Json;

class MapWindowsCheck : public test::MapPopupsTest {
 protected:
  void SetUp() override {
    MapPopupsTest::SetUp();
    // The map stands under the top layer, as the game puts it on the interface layer.
    GLOBAL::_ROOT()->setChildIndex(layer.get(), 0);
    ResourceBombs::Data();
    CREATURELOCKER::_mainCreatures() = masterCreatureTable();
    GLOBAL::setMode("attack");
    MapRoom::_open() = true;
    // A tribe's yard of the devserver's world, as its reply drew it, with room around it.
    for (const auto& cell : window->_cells) {
      if (target || cell->baseType() != 1 || cell->isDestroyed() || cell->X < 44 || cell->X > 56 || cell->Y < 44 || cell->Y > 56)
        continue;
      target = cell.get();
    }
    ASSERT_TRUE(target) << "no tribe near the middle of the field";
    // Nothing else of note on the field: an own outpost two rings out with monsters of three
    // kinds, and the player's stock and catapult for the best bombs.
    for (const auto& cell : window->_cells)
      if (cell.get() != target) cell->Setup(Json{{"i", 120}});
    const Point p = MapRoomPopup::RingPositions(target->X, target->Y, 2)[0];
    outpost = &at(static_cast<int>(p.x), static_cast<int>(p.y));
    outpost->Setup(Json{{"b", 3}, {"bid", 4100}, {"mine", 1}, {"f", 3}, {"i", 120}, {"n", kLongName},
                        {"m", housing(Json{{"C1", 1234}, {"C2", 56}, {"C5", 7}})}});
    GLOBAL::_mapOutpost() = {p};
    GLOBAL::_mapOutpostIDs() = {4100};
    GLOBAL::_playerCatapultLevel().Set(4);
    for (const char* k : {"r1", "r2", "r3", "r4"}) (*GLOBAL::_resources())[k].Set(1e9);
    GLOBAL::_credits().Set(5000);
    SiegeWeapons::importWeapons(Json{{"vacuum", {{"level", 10}, {"quantity", 1}}}});  // as the yard's load brings it
  }
  static constexpr const char* kLongName = "Bartholomew-Fitzgerald";
  MapRoomCell* outpost = nullptr;
  MapRoomCell* target = nullptr;
};

TEST_F(MapWindowsCheck, EachWindowLiesOnTheStageReadsWholeAndClearWithItsButtonsInReach) {
  test::ScreenPlayer screen(stage);
  auto pressOn = [&screen](const DisplayObjectPtr& card, const char* button) {
    ASSERT_TRUE(card);
    ASSERT_TRUE(screen.press(std::static_pointer_cast<DisplayObjectContainer>(card)->getChildByName(button)));
  };
  struct Row {
    const char* name;
    std::function<DisplayObjectPtr()> open;  // the window on screen
  };
  const std::vector<Row> rows = {
      {"tribe's card",
       [&] {
         window->ShowInfoEnemy(target, true);
         return window->_popupInfoEnemy;
       }},
      {"card of a player's yard with a long name",
       [&] {
         const Point q = MapRoomPopup::RingPositions(target->X, target->Y, 1)[1];
         MapRoomCell& yard = at(static_cast<int>(q.x), static_cast<int>(q.y));
         yard.Setup(Json{{"b", 2}, {"bid", 9002}, {"uid", 9}, {"n", kLongName}, {"i", 130}, {"l", 44}});
         window->ShowInfoEnemy(&yard, true);
         return window->_popupInfoEnemy;
       }},
      {"attack launch with the bombs and the siege weapon",
       [&] {
         window->ShowInfoEnemy(target, true);
         pressOn(window->_popupInfoEnemy, "bAttack");
         // The catapult's best three bombs and the siege weapon, each with its label drawn.
         std::vector<std::string> row;
         for (const auto& item : window->_popupAttackA->bombRow()) row.push_back(item.id);
         EXPECT_EQ(row, (std::vector<std::string>{"tw2", "pb3", "pu3", "vacuum"}));
         EXPECT_TRUE(screen.seesText(KEYS::Get("#w_vacuum#"))) << "no siege label";
         return window->_popupAttackA;
       }},
      {"own outpost card",
       [&] {
         window->ShowInfoMine(outpost);
         return window->_popupInfoMine;
       }},
      {"main yard's move onto the outpost",
       [&] {
         window->ShowInfoMine(outpost);
         pressOn(window->_popupInfoMine, "bRelocate");
         return window->_popupRelocateMe;
       }},
      // An invitation to move beside a friend, accepted from the view-only map's prompt.
      {"main yard's move beside a friend",
       [&] {
         MapRoom::PreAcceptInvitation(window->mc);
         return DisplayObjectPtr(MapRoom::_popupRelocateMe());
       }},
      {"monster transfer's choice",
       [&] {
         window->ShowInfoMine(outpost);
         pressOn(window->_popupInfoMine, "bMonsters");
         return window->_popupMonsters;
       }},
      {"monster transfer's confirmation",
       [&] {
         window->ShowInfoMine(outpost);
         pressOn(window->_popupInfoMine, "bMonsters");
         if (window->_popupMonsters->bars().empty()) return DisplayObjectPtr();
         pressOn(window->_popupMonsters->bars()[0], "bPlus");
         pressOn(window->_popupMonsters, "bTransfer");
         // The player picks another own yard on the map.
         const Point q = MapRoomPopup::RingPositions(target->X, target->Y, 1)[0];
         MapRoomCell& other = at(static_cast<int>(q.x), static_cast<int>(q.y));
         other.Setup(Json{{"b", 3}, {"bid", 4101}, {"mine", 1}, {"i", 120}, {"n", kLongName}});
         MapRoom::TransferMonstersB(other.shared_from_this());
         return DisplayObjectPtr(window->_popupMonstersB);
       }},
      {"takeover of a destroyed tribe",
       [&] {
         // The same tribe's yard, destroyed.
         target->Setup(Json{{"b", 1}, {"bid", target->baseID()}, {"n", target->name()}, {"l", 44}, {"d", 1}, {"p", 0}, {"i", 130}});
         window->ShowInfoEnemy(target, true);
         pressOn(window->_popupInfoEnemy, "bAttack");
         for (int i = GLOBAL::_layerTop()->numChildren() - 1; i >= 0; --i)
           if (auto t = std::dynamic_pointer_cast<PopupTakeover>(GLOBAL::_layerTop()->getChildAt(i))) return DisplayObjectPtr(t);
         return DisplayObjectPtr();
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const auto& e : ERRORMESSAGE::state().shown) ADD_FAILURE() << "an error box over the map: " << e.message;
    closeMessages();
    const DisplayObjectPtr w = r.open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(w && screen.draws(*w)) << "nothing shown";
    stage->invalidate();
    test::expectWholeReadableAndInReach(stage, *w);
    // Closed again, as the player closes it: its close box or its cancel.
    for (const auto& c : screen.controlsIn(*w))
      if (c->name() == "bCancel" || c->name() == "closeHolder") {
        screen.press(*c);
        break;
      }
    if (w->parent()) w->removeFromParent();
    for (const auto& card : std::vector<DisplayObjectPtr>{window->_popupInfoEnemy, window->_popupInfoMine})
      if (card && card->parent()) card->removeFromParent();
    while (!GLOBAL::_blockerList().empty()) GLOBAL::BlockerRemove();
    if (MapRoom::_monsterTransferInProgress()) MapRoom::TransferCancel();
  }
}

}  // namespace
}  // namespace qf
