// The champion windows drawn headless over an open yard with the game's language file, their
// pictures fetched from the devserver's generated content; the pictures are kept in the
// build's test-shots for people to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/CHAMPIONCHAMBER.hpp"
#include "kingOfTheHill/KOTHHandler.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/clips/image_slot.hpp"
#include "player/Player.hpp"
#include "raids/shot_fixture.hpp"
#include "support/window_check.hpp"
#include "windows/CHAMPIONCAGEPOPUP.hpp"
#include "windows/CHAMPIONCHAMBERPOPUP.hpp"
#include "windows/CHAMPIONSELECTPOPUP.hpp"

namespace qf {
namespace {

using Json = value::Json;

// A test starts from a new player and one level-1 cage, id 7, at the yard's origin. It adds its
// champions, opens a window through the building's static Show, settles the pictures and only then
// checks and keeps the shot.
class ChampionWindowsShot : public test::RaidWindowShotTest {
 protected:
  void SetUp() override {
    RaidWindowShotTest::SetUp();
    GLOBAL::player() = std::make_shared<Player>();
    cage_ = dynamic_cast<CHAMPIONCAGE*>(&place(Json{{"id", 7}, {"t", CHAMPIONCAGE::TYPE}, {"X", 0}, {"Y", 0}, {"l", 1}}));
    ASSERT_NE(cage_, nullptr);
  }
  // The windows, the guardians and the King of the Hill switch are static and would outlive the
  // test, so they are put back here while the base fixture still stands.
  void TearDown() override {
    CHAMPIONCAGE::Hide();
    CHAMPIONCHAMBER::Hide();
    CREATURES::removeAllGuardians();
    CHAMPIONCAGEPOPUP::_kothEnabled() = false;
    RaidWindowShotTest::TearDown();
  }
  // One and the same record goes into the base's and the player's list, so a change to it shows in
  // both. The level is given twice, on the record and to SpawnGuardian, and the two must agree.
  // The champion stands at half of its full health.
  void champion(int type, int level, int feeds, int foodBonus = 0) {
    auto g = std::make_shared<GuardianRecord>(type, GuardianRecord::k_CHAMPION_STATUS_NORMAL);
    g->l.Set(level);
    BASE::_guardianData().push_back(g);
    GLOBAL::_playerGuardianData().push_back(g);
    cage_->SpawnGuardian(level, feeds, GLOBAL::Timestamp() + 30000, type, CHAMPIONCAGE::kFullHealth / 2, "", foodBonus);
  }
  // The frame, the part the player sees, stands on the screen.
  void onScreen(const clips::LibraryClip& window) {
    // Measured in the stage's coordinates, so the window's own place and scale count. Only the
    // left and right edges are held to the screen, not the height.
    const Rect placed = window.child<DisplayObject>("mcFrame")->getBounds(stage.get());
    EXPECT_GE(placed.x, 0);
    EXPECT_LE(placed.right(), GLOBAL::_SCREEN().width) << "on the screen";
  }
  CHAMPIONCAGE* cage_ = nullptr;
};

TEST_F(ChampionWindowsShot, TheCageWindowsTabs) {
  champion(1, 3, 4);
  CHAMPIONCAGE::Show();
  CHAMPIONCAGEPOPUP& w = *CHAMPIONCAGE::_popup();
  // The pictures must have arrived before the slot is asked for one and before the shot is kept;
  // the switch of tabs below asks for new ones and needs a second drain.
  drainImages();
  EXPECT_TRUE(w.child<clips::ImageSlot>("mcImage")->hasPicture());
  keepShot("champion-cage-champion");
  onScreen(w);
  w.Switch(CHAMPIONCAGEPOPUP::kEvolutionTab);
  drainImages();
  EXPECT_EQ(w.child<clips::LibraryClip>("mcCurrGuardian")->numChildren(), 1);
  // The names follow from champion(1, 3, 4): type 1 at level 3 shows its level-3 picture and that
  // of level 4, the next one.
  EXPECT_TRUE(drawnByTheArt("monsters/G1_L3-150.png"));
  EXPECT_TRUE(drawnByTheArt("monsters/G1_L4-150G.png"));
  keepShot("champion-cage-evolution");
}

TEST_F(ChampionWindowsShot, TheDailyFeedAndTheKingOfTheHillTab) {
  champion(3, 6, 0, 1);
  CHAMPIONCAGEPOPUP::_kothEnabled() = true;
  KOTHHandler& koth = KOTHHandler::instance();
  // The handler is filled before Show, so the tab reads finished values. The loot of 160000 lies
  // between the thresholds 100000 and 400000.
  koth.lootThresholds = {400000, 100000, 0};
  koth.timeToReset = 200000;
  koth.totalLoot = 160000;
  koth.wins = 2;
  CHAMPIONCAGE::Show();
  CHAMPIONCAGEPOPUP& w = *CHAMPIONCAGE::_popup();
  w.Switch(CHAMPIONCAGEPOPUP::kEvolutionTab);
  drainImages();
  keepShot("champion-cage-dailyfeed");
  w.Switch(CHAMPIONCAGEPOPUP::kKothTab);
  drainImages();
  EXPECT_TRUE(drawnByTheArt(CHAMPIONCAGEPOPUP::kKothPreview));
  keepShot("champion-cage-koth");
}

TEST_F(ChampionWindowsShot, TheSelectionWindow) {
  // No champion has been added, and so the same Show that opens the cage window elsewhere brings
  // up the selection window here.
  CHAMPIONCAGE::Show();
  ASSERT_NE(CHAMPIONCAGE::_select(), nullptr);
  drainImages();
  for (const auto& p : CHAMPIONCAGE::_select()->portraits())
    EXPECT_TRUE(p->child<clips::ImageSlot>("mcImage")->hasPicture()) << p->name();
  keepShot("champion-select");
  onScreen(*CHAMPIONCAGE::_select());
}

TEST_F(ChampionWindowsShot, TheChamberWindow) {
  champion(2, 4, 0);
  auto* chamber = dynamic_cast<CHAMPIONCHAMBER*>(&place(Json{{"id", 8}, {"t", CHAMPIONCHAMBER::TYPE}, {"X", 300}, {"Y", 0}}));
  ASSERT_NE(chamber, nullptr);
  GLOBAL::_bChamber() = chamber;
  // Types 1 and 3 are frozen at levels 6 and 2, while type 2 is the one out in the yard. They must
  // be in the chamber before Show, as the slots checked below are made from it.
  for (int type : {1, 3}) {
    auto g = std::make_shared<GuardianRecord>(type, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
    g->l.Set(type == 1 ? 6 : 2);
    g->fb.Set(type == 1 ? 2 : 0);
    chamber->_frozen.push_back(g);
  }
  CHAMPIONCHAMBER::Show();
  ASSERT_NE(CHAMPIONCHAMBER::_popup(), nullptr);
  drainImages();
  for (const auto& slot : CHAMPIONCHAMBER::_popup()->slots())
    EXPECT_TRUE(slot->child<clips::ImageSlot>("mcImage")->hasPicture()) << slot->name();
  keepShot("champion-chamber");
  onScreen(*CHAMPIONCHAMBER::_popup());
  // Vedar's slot names "Vedar the Stalwart" on two lines above the level.
  const CHAMPIONCHAMBERPOPUP& w = *CHAMPIONCHAMBER::_popup();
  test::expectWholeReadableAndInReach(stage, w, {.box = w.child<DisplayObject>("mcFrame").get()});
}

}  // namespace
}  // namespace qf
