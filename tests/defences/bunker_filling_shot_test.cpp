// The bunker's filling window drawn headless, its rows' monster pictures fetched by the image
// cache from the devserver's generated content; the picture is kept in the build's test-shots
// for people to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/BUILDING22.hpp"
#include "buildings/MONSTERBUNKER.hpp"
#include "buildings/BuildingClasses.hpp"
#include "platform/clips/image_slot.hpp"
#include "player/Player.hpp"
#include "raids/shot_fixture.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/frame.hpp"
#include "windows/MONSTERBUNKERPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

// Fills the bunker window from both sides, housed monsters on the left and the bunker's own record
// on the right, and draws it with pictures loaded through the image cache. The locker, the housing
// and the selected bunker have to be in place before Show, and the images drained before any
// picture is checked.
class BunkerFillingShot : public test::RaidWindowShotTest {};

TEST_F(BunkerFillingShot, BothListsShowTheirKindsWithTheirPicturesOnTheScreen) {
  for (const char* kind : {"C2", "C3", "C5"}) {
    CREATURELOCKER::_lockerData()[kind] = value::Json{{"t", 2}};
    for (int i = 0; i < 2; ++i) GLOBAL::player()->addMonster(kind);
  }
  BFOUNDATION& made = BASE::adopt(createBuilding(22));
  InstanceManager::addInstance(made);
  // The record holds two kinds, which gives the two rows on the right; C8 is not in housing, so
  // its picture can only come from that side.
  made.Setup(value::Json{{"t", 22}, {"id", 7}, {"X", 0}, {"Y", 0}, {"l", 2}, {"m", {{"C2", 4}, {"C8", 1}}}});
  GLOBAL::_selectedBuilding() = &made;
  MONSTERBUNKER::Show();
  const auto window = MONSTERBUNKER::_mc();
  ASSERT_TRUE(window);
  window->SelectAdd("C3");
  window->SelectAdd("C5");
  // Pictures arrive after the rows are made, so hasPicture is asked only once the queue is empty.
  drainImages();
  ASSERT_EQ(window->leftRows().size(), 3u);
  ASSERT_EQ(window->rightRows().size(), 2u);
  for (const auto& row : {window->leftRows()[0], window->rightRows()[1]})
    EXPECT_TRUE(row->path<clips::ImageSlot>("mcIcon.mcImage")->hasPicture()) << row->name();
  for (const char* kind : {"C2", "C3", "C5", "C8"})
    EXPECT_TRUE(drawnByTheArt(std::string("monsters/") + kind + "-medium.jpg")) << kind;
  // A lower child index is drawn first and so ends up underneath.
  EXPECT_LT(window->getChildIndex(window->art()->child<frame>("mcFrame")->frameArt().get()),
            window->getChildIndex(window->art().get()))
      << "the border under the window's parts";
  keepShot("bunker-filling-window");
  const Rect placed = window->getBounds(stage.get());
  EXPECT_GE(placed.x, 0);
  EXPECT_LE(placed.right(), GLOBAL::_SCREEN().width) << "on the screen";
  EXPECT_GE(placed.y, 0);
  EXPECT_LE(placed.bottom(), GLOBAL::_SCREEN().height);
  MONSTERBUNKER::Hide();
}

}  // namespace
}  // namespace qf
