// Both housing windows drawn headless over an open yard, their monster pictures fetched by the
// image cache from the devserver's generated content; the pictures are kept in the build's
// test-shots for people to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/HOUSING.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/clips/image_slot.hpp"
#include "player/Player.hpp"
#include "raids/shot_fixture.hpp"
#include "windows/HOUSINGPOPUP.hpp"
#include "windows/HousingPersistentPopup.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Both tests stand on the same small yard, a housing and a juicer, and add their own roster before
// opening a window. Pictures arrive asynchronously, so drainImages has to run before a picture is
// checked or a shot kept.
class HousingWindowShot : public test::RaidWindowShotTest {
 protected:
  void SetUp() override {
    RaidWindowShotTest::SetUp();
    GLOBAL::player() = std::make_shared<Player>();
    place(Json{{"id", 7}, {"t", 15}, {"X", 0}, {"Y", 0}, {"l", 3}});
    place(Json{{"id", 8}, {"t", 9}, {"X", 200}, {"Y", 0}, {"l", 2}});
  }
  void TearDown() override {
    HOUSING::Hide();
    // The map room version sits in a shared instance, so a test that set it to 3 must not pass it
    // on to the next.
    MapRoomManager::instance().setMapRoomVersion(1);
    RaidWindowShotTest::TearDown();
  }
  // Appends n monsters and edits just those, counting back from the end of the list, so records
  // added earlier for the kind stay as they were. Even list positions drop to 40% health: four on
  // an empty roster hurt 0 and 2. A non-zero bunker becomes their owner, which takes them out of
  // the housed ones.
  static void own(const std::string& id, int n, std::uint32_t bunker = 0) {
    Player& p = *GLOBAL::player();
    p.m_upgrades[id];
    for (int i = 0; i < n; ++i) p.addMonster(id);
    MonsterData& kind = *p.monsterListByID(id);
    kind.level(1);
    for (int i = kind.numCreeps() - n; i < kind.numCreeps(); ++i) {
      CreepInfo& c = kind.m_creeps[static_cast<std::size_t>(i)];
      c.ownerID = bunker;
      if (i % 2 == 0) c.health(kind.maxHealth() * 0.4);
    }
  }
  void onScreen(const DisplayObject& window) {
    const Rect placed = window.getBounds(stage.get());
    EXPECT_GE(placed.x, 0);
    EXPECT_LE(placed.right(), GLOBAL::_SCREEN().width) << "on the screen";
  }
};

TEST_F(HousingWindowShot, ThePlainWindowShowsTheKindsAndTheJuicersPick) {
  own("C1", 6);
  own("C3", 2);
  MAPROOM_DESCENT::SetDescentLevel(14, false);  // the ascension is offered
  HOUSING::Show();
  auto* w = dynamic_cast<HOUSINGPOPUP*>(HOUSING::_housingPopup().get());
  ASSERT_NE(w, nullptr);
  w->JuicerAdd("C1");
  w->JuicerAdd("C1");
  drainImages();
  for (const char* id : {"mC1", "mC3"})
    EXPECT_TRUE(w->_creatureList.at(id)->mcIcon()->child<clips::ImageSlot>("mcImage")->hasPicture()) << id;
  keepShot("housing-window");
  onScreen(*w);
  EXPECT_TRUE(w->bAscend()->visible());
}

TEST_F(HousingWindowShot, ThePersistentWindowShowsItsSections) {
  // Has to precede HOUSING::Show, which chooses the window's class by this version.
  MapRoomManager::instance().setMapRoomVersion(3);
  own("C1", 4);
  own("C2", 3);
  own("C4", 2, 9);
  // Of the three C2, positions 0 and 2 were hurt above, so the queued kind has something to heal.
  GLOBAL::player()->queueHeal("C2");
  HOUSING::Show();
  auto* w = dynamic_cast<HousingPersistentPopup*>(HOUSING::_housingPopup().get());
  ASSERT_NE(w, nullptr);
  drainImages();
  for (const char* id : {"C1", "C2"})
    EXPECT_TRUE(w->rowOf(id)->child<clips::LibraryClip>("mcIcon")->child<clips::ImageSlot>("mcImage")->hasPicture()) << id;
  keepShot("housing-persistent-window");
  onScreen(*w);
}

}  // namespace
}  // namespace qf
