// The hex map's jump window: filled once on the stage, typed coordinates read as whole
// numbers, places off the map or on the border refused with the window left open, and Enter
// in the row field jumping like the button.
#include "maproom3/Maproom3JumpPopup.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/hud_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom_advanced/MapRoomSideArt.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/display/stage.hpp"
#include "support/message_boxes.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/frame.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Types into the hex map's jump window, clicks and presses keys on it, and watches which cell it
// announces. Each test gets a flat 16 by 16 map with one border cell, and open() queues a window
// whose k_clickedJump events are recorded in jumps. An accepted place therefore shows as one
// recorded cell, a refused one as a message box and no record. Events are dispatched straight to
// the controls, so no pointer position or focus is involved.
class JumpPopupTest : public test::HudTest {
 protected:
  static constexpr int kSide = 16;
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    MapRoomManager::instance().init(true, "");
    MapRoom3Terrain terrain;
    terrain.width = terrain.height = kSide;
    terrain.heights.assign(kSide * kSide, 10);
    terrain.types.assign(kSide * kSide, 100);
    // Terrain is indexed from 0 along the rows, so (2, 3) is entry 3 * 16 + 2 = 50.
    terrain.types[3 * kSide + 2] = 127;  // a border cell inside the map at (2, 3)
    // Kept by the fixture so that tests can compare an announced cell with the map's own cell
    // object by pointer.
    store = std::make_shared<MapRoom3Data>(terrain);
    MapRoom3::current()->setData(store);
  }
  // A new window, queued (and so on the stage), with the cells it announced.
  std::shared_ptr<Maproom3JumpPopup> open() {
    auto popup = Maproom3JumpPopup::Create();
    // A fresh list for each window, so jumps from an earlier one never count.
    jumps = std::make_shared<std::vector<IMapRoomCell*>>();
    auto out = jumps;
    // The listener is held by the window itself, so capturing a shared pointer to it would form a
    // cycle that keeps it alive.
    std::weak_ptr<Maproom3JumpPopup> weak = popup;
    popup->addEventListener(Maproom3JumpPopup::k_clickedJump, [out, weak](Event&) {
      if (auto p = weak.lock()) out->push_back(p->targetCell);
    });
    POPUPS::Push(popup);
    return popup;
  }
  static void click(const DisplayObjectPtr& d) {
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
  static void keyUp(const DisplayObjectPtr& d, int code) {
    KeyboardEvent e(events::kKeyUp);
    e.keyCode = code;
    d->dispatchEvent(e);
  }
  static void closeMessages() {
    // Goes from the top down because removing a child shifts the indexes of those above it.
    for (int i = GLOBAL::_layerTop()->numChildren() - 1; i >= 0; --i)
      if (std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) GLOBAL::_layerTop()->removeChildAt(i);
  }

  std::shared_ptr<MapRoom3Data> store;
  std::shared_ptr<std::vector<IMapRoomCell*>> jumps;
};

TEST_F(JumpPopupTest, OnTheStageItFillsItselfWithEmptyFieldsAndTheFocusOnTheColumn) {
  auto popup = Maproom3JumpPopup::Create();
  // Text set before the window is on the stage must be gone afterwards, which shows that filling
  // happens on arrival there and not at creation.
  popup->tX()->setText("9");
  POPUPS::Push(popup);
  ASSERT_TRUE(popup->onStage());
  EXPECT_EQ(popup->art()->child<TextField>("tMessage")->text(), test::english("label_jumptolocation"));
  EXPECT_EQ(popup->tX()->text(), "");
  EXPECT_EQ(popup->tY()->text(), "");
  EXPECT_EQ(popup->bJump()->child<TextField>("tLabel")->text(), test::english("btn_jump"));
  EXPECT_EQ(popup->stage()->focus(), popup->tX().get());
}

TEST_F(JumpPopupTest, TypedCoordinatesNameACellOrAreRefusedAndTheWindowStays) {
  // Columns and rows run from 0 to 15. Text is cut to a whole number before the range check, so
  // "-0.5" becomes 0 and is accepted while "-1" is refused; empty or unreadable text also counts
  // as 0.
  const struct {
    const char* name;
    const char* x;
    const char* y;
    int jumpX, jumpY;  // -1: refused
  } cases[] = {
      {"a column left of the map", "-1", "5", -1, -1},
      {"a column equal to the width", "16", "5", -1, -1},
      {"a row below the map", "4", "16", -1, -1},
      {"a border cell inside the map", "2", "3", -1, -1},
      {"two empty fields", "", "", 0, 0},
      {"a fraction is cut", "12.9", "3", 12, 3},
      {"a negative fraction is cut toward zero", "-0.5", "1", 0, 1},
      {"text that is no number", "abc", "7", 0, 7},
  };
  // A refused case leaves its window open, so each pass empties the queue before opening its own.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    while (POPUPS::currentWindow()) POPUPS::Next();
    auto popup = open();
    popup->tX()->setText(c.x);
    popup->tY()->setText(c.y);
    click(popup->bJump());
    if (c.jumpX < 0) {
      EXPECT_TRUE(jumps->empty());
      EXPECT_EQ(test::messageBoxTexts(), std::vector<std::string>{test::english("map_coordinateoffmap")});
      EXPECT_EQ(POPUPS::currentWindow(), popup) << "left open for another try";
    } else {
      ASSERT_EQ(jumps->size(), 1u);
      EXPECT_EQ(jumps->front(), store->GetMapRoom3Cell(c.jumpX, c.jumpY));
      EXPECT_TRUE(test::messageBoxTexts().empty());
    }
    // Without this, the message from a refused case would still be there when a later accepted
    // case expects none.
    closeMessages();
  }
}

TEST_F(JumpPopupTest, EnterInTheRowFieldJumpsAndKeysInTheColumnFieldDoNot) {
  auto popup = open();
  popup->tX()->setText("4");
  popup->tY()->setText("6");
  keyUp(popup->tX(), keys::kEnter);
  keyUp(popup->tY(), 'A');
  // Covers both keys above: Enter in the column field, and a key other than Enter in the row
  // field.
  EXPECT_TRUE(jumps->empty());
  keyUp(popup->tY(), keys::kEnter);
  ASSERT_EQ(jumps->size(), 1u);
  EXPECT_EQ(jumps->front(), store->GetMapRoom3Cell(4, 6));

  // Hidden, it closes and hears its controls no more.
  popup->Hide();
  EXPECT_NE(POPUPS::currentWindow(), popup);
  // The test still holds the window, so these events do reach its controls; the count staying at 1
  // shows that nothing listens any more.
  click(popup->bJump());
  keyUp(popup->tY(), keys::kEnter);
  EXPECT_EQ(jumps->size(), 1u);
}

TEST_F(JumpPopupTest, TheFramesCloseHidesTheWindow) {
  auto popup = open();
  click(popup->art()->child<frame>("mcFrame")->closeHolder());
  EXPECT_NE(POPUPS::currentWindow(), popup);
  // The fields are empty, which would otherwise jump to (0, 0), so an empty list means the button
  // is no longer heard.
  click(popup->bJump());
  EXPECT_TRUE(jumps->empty());
}

}  // namespace
}  // namespace qf
