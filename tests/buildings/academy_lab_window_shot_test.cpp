// The academy and monster lab windows drawn headless over an open yard with the game's
// language file, their pictures fetched by the image cache from the devserver's generated
// content; the pictures are kept in the build's test-shots for people to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/ACADEMY.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "platform/clips/image_slot.hpp"
#include "player/Player.hpp"
#include "raids/shot_fixture.hpp"
#include "windows/ACADEMYPOPUP.hpp"
#include "windows/MONSTERLABPOPUP.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Each test places a building, gives kinds a level through `trained`, shows the window and calls
// `drainImages` before it looks at any picture, because pictures arrive by fetch and a slot
// checked earlier could still be empty. The shot is kept only after that, so it has the art in it.
class AcademyLabWindowShot : public test::RaidWindowShotTest {
 protected:
  void SetUp() override {
    RaidWindowShotTest::SetUp();
    GLOBAL::player() = std::make_shared<Player>();
    // Resource 3 is putty, which a training costs; with too little of it the academy window would
    // be in its short-of-putty state instead of Trainable.
    BASE::_resources().amount(3).Set(60000);
    GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
  }
  void TearDown() override {
    // Both windows are hidden whichever test ran, while the base fixture's yard still stands.
    ACADEMY::Hide();
    MONSTERLAB::Hide();
    RaidWindowShotTest::TearDown();
  }
  // Writes the two records that belong to a trained kind: its locker entry and the player's level
  // for it. Missing entries are created, so the kind need not be known to the player beforehand.
  static void trained(const std::string& id, int level) {
    CREATURELOCKER::_lockerData()[id] = Json{{"t", 2}};
    GLOBAL::player()->m_upgrades[id].level = level;
  }
  // The frame is on the screen (the list's rows run on under their mask).
  void onScreen(const clips::LibraryClip& window) {
    // Bounds are taken in the stage's coordinates, so the offsets of the window and its parents
    // count too.
    const Rect placed = window.child<DisplayObject>("mcFrame")->getBounds(stage.get());
    EXPECT_GE(placed.x, 0);
    EXPECT_LE(placed.right(), GLOBAL::_SCREEN().width) << "on the screen";
    EXPECT_GE(placed.y, 0);
    EXPECT_LE(placed.bottom(), GLOBAL::_SCREEN().height);
  }
};

TEST_F(AcademyLabWindowShot, TheAcademyWindowShowsAKindBeforeAndAfterItsNextLevel) {
  BFOUNDATION& school = place(Json{{"id", 7}, {"t", 26}, {"X", 0}, {"Y", 0}, {"l", 5}});
  trained("C3", 2);
  // The page picks the kind, here 3 for C3, so it is set before `Show`.
  ACADEMYPOPUP::_page() = 3;
  ACADEMY::Show(&school);
  ASSERT_TRUE(ACADEMY::_mc());
  drainImages();
  const ACADEMYPOPUP& w = *ACADEMY::_mc();
  EXPECT_TRUE(w.part<clips::ImageSlot>("mcImage")->hasPicture());
  EXPECT_TRUE(drawnByTheArt("monsters/C3-portrait.jpg"));
  EXPECT_EQ(w.state(), ACADEMYPOPUP::State::Trainable);
  keepShot("academy-window");
  onScreen(w);
}

TEST_F(AcademyLabWindowShot, OnAnAshdeepYardTheAcademyPagesTheRealmsKindsInItsSkin) {
  BFOUNDATION& school = place(Json{{"id", 7}, {"t", 26}, {"X", 0}, {"Y", 0}, {"l", 3}});
  // Set before `Show`, so that page 2 means IC2 here and not C2.
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  trained("IC2", 4);
  ACADEMYPOPUP::_page() = 2;
  ACADEMY::Show(&school);
  ASSERT_TRUE(ACADEMY::_mc());
  drainImages();
  const ACADEMYPOPUP& w = *ACADEMY::_mc();
  EXPECT_EQ(ACADEMYPOPUP::_monsterID(), "IC2");
  EXPECT_EQ(w.state(), ACADEMYPOPUP::State::Refused) << "level 4 at a level-3 academy in the realm";
  EXPECT_EQ(w.part<clips::LibraryClip>("bB.mcR3")->currentFrame(), 9) << "the realm's third resource";
  EXPECT_TRUE(w.part<clips::ImageSlot>("mcImage")->hasPicture());
  keepShot("academy-window-ashdeep");
  onScreen(w);
  // The yard type is global state, so it is put back for the tests that follow.
  BASE::yardType() = EnumYardType::MAIN_YARD;
}

TEST_F(AcademyLabWindowShot, TheLabWindowShowsTheListAndTheAbilityOnOffer) {
  BFOUNDATION& b = place(Json{{"id", 8}, {"t", 116}, {"X", 0}, {"Y", 0}, {"l", 1}});
  auto& lab = dynamic_cast<MONSTERLAB&>(b);
  trained("C3", 3);
  trained("C4", 3);
  // C4 already has its first powerup while C3 has none, so the list holds one kind of each sort;
  // the art checked below is C3's.
  GLOBAL::player()->m_upgrades["C4"].powerup = 1;
  lab.Show();
  ASSERT_TRUE(MONSTERLAB::_mcPopup());
  MONSTERLABPOPUP& w = *MONSTERLAB::_mcPopup();
  w.Tick();
  drainImages();
  EXPECT_TRUE(w.path<clips::ImageSlot>("mcPortraitIcon.mcImage")->hasPicture());
  EXPECT_TRUE(w.rows()[0]->path<clips::ImageSlot>("mcIcon.mcImage")->hasPicture());
  EXPECT_FALSE(w.rows()[0]->path<DisplayObject>("mcIcon.loading")->visible());
  for (const char* key : {"popups/C3-LAB-150.png", "popups/C3-LAB-50.jpg"}) EXPECT_TRUE(drawnByTheArt(key)) << key;
  EXPECT_EQ(w.state(), MONSTERLABPOPUP::State::Ready);
  keepShot("monster-lab-window");
  onScreen(w);

  w.StartMonsterPowerup();
  ASSERT_TRUE(lab.powering());
  // Moves the game clock 30000 seconds (8 h 20 min) into the research before the tick, so the
  // second shot shows it under way.
  GLOBAL::t() += 30000;
  w.Tick();
  drainImages();
  EXPECT_TRUE(w.path<clips::ImageSlot>("mcStatusIcon.mcImage")->hasPicture());
  keepShot("monster-lab-window-researching");
}

}  // namespace
}  // namespace qf
