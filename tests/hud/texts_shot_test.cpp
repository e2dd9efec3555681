// Pictures of the texts a player meets first, from the real English file: the worker column
// with its hire labels and bubble, and the level-up window over the yard.
#include <gtest/gtest.h>

#include <memory>

#include "hud/map_shot_fixture.hpp"
#include "platform/display/event.hpp"
#include "progression/TUTORIAL.hpp"
#include "support/drawn_keys.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_WORKERS.hpp"
#include "ui/bubblepopup.hpp"

namespace qf {
namespace {

class TextsShotTest : public test::MapShotTest {
 protected:
  static void send(const DisplayObjectPtr& d, const char* type) {
    MouseEvent e(type);
    d->dispatchEvent(e);
  }
  void expectNoKeysDrawn() {
    for (const test::DrawnKey& k : test::drawnKeys(*stage))
      ADD_FAILURE() << k.path << " draws the key \"" << k.key << "\" (" << k.text << ")";
  }
};

TEST_F(TextsShotTest, TheWorkerColumnAndTheLevelUpWindowShowTheirTexts) {
  server.seedYard(owner.id, 0,
                  R"({"tutorialstage":205,"buildingdata":{"0":{"id":0,"t":14,"X":-70,"Y":0},)"
                  R"("1":{"id":1,"t":12,"X":60,"Y":0,"l":1}}})");
  openOwnYard();
  drainImages();

  // The worker column: the free slots read "Hire", whole, and the bubble says what a press does.
  ASSERT_EQ(UI_WORKERS::_workers().size(), 5u);
  const auto& hireIcon = UI_WORKERS::_workers().at(4).mc;
  const auto label = hireIcon->child<TextField>("label_txt");
  EXPECT_EQ(label->text(), "Hire");
  EXPECT_LE(label->textWidth(), label->width());
  send(hireIcon, events::kMouseOver);
  ASSERT_TRUE(UI_WORKERS::state().popup);
  EXPECT_EQ(UI_WORKERS::state().popup->mcText()->text(), "Hire another worker to build more at once.");
  expectNoKeysDrawn();
  keepShot("texts-worker-column");
  send(hireIcon, events::kMouseOut);

  // A rise from level 3 to 4 in play.
  TUTORIAL::_stage() = TUTORIAL::_endstage;
  GLOBAL::_render() = true;
  BASE::_baseLevel() = 3;
  BASE::_basePoints() = 5000;
  ASSERT_TRUE(BASE::BaseLevel().leveled);
  const auto box = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(box && box->artName() == "popup_levelup");
  EXPECT_EQ(box->child<TextField>("tTitle")->text(), "Level up!");
  EXPECT_EQ(box->child<TextField>("tHeadline")->text(), "You have reached level 4!");
  EXPECT_EQ(box->child<TextField>("tBody")->text(),
            "Your yard grows in fame. New buildings and upgrades may be waiting for you in the build menu.");
  EXPECT_EQ(box->child<Button>("bAction")->label(), "Brag");
  drainImages();
  expectNoKeysDrawn();
  keepShot("texts-level-up-window");
}

}  // namespace
}  // namespace qf
