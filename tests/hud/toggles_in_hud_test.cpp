// The toggles inside the real HUD of a yard loaded from the devserver: the zoom icon while in
// full screen and after leaving it, and the saving hint following a save that the server
// confirms, the pointer never moving.
#include <gtest/gtest.h>

#include <string>

#include "hud_fixture.hpp"
#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "rendering/MAP.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/topbarButtons.hpp"

namespace qf {
namespace {

class TogglesInHudTest : public test::HudTest {
 protected:
  template <class T>
  static std::shared_ptr<T> icon(const char* name) {
    return UI2::_top()->child<T>(name);
  }
  static void send(const DisplayObjectPtr& d, const char* type) {
    MouseEvent e(type);
    d->dispatchEvent(e);
  }
  static std::string hintText(const TopBarToggle& t) {
    return t.hint() ? t.hint()->child<TextField>("mcText")->text() : "";
  }
  // What the window does between frames with a display state asked for.
  void presentDisplayState() { stage->applyDisplayState(stage->requestedDisplayState()); }
};

TEST_F(TogglesInHudTest, InFullScreenTheZoomIconShowsThreeAndIgnoresClicksAndLeavingItResetsTheZoom) {
  openOwnYard();
  UI2::Setup();
  ASSERT_TRUE(UI2::_top());
  const auto zoom = icon<buttonZoom>("mcZoom");
  const auto full = icon<buttonFullscreen>("mcFullscreen");

  send(zoom, events::kClick);
  EXPECT_TRUE(GLOBAL::_zoomed());
  EXPECT_EQ(zoom->currentFrame(), 2);
  EXPECT_EQ(hintText(*zoom), "Zoom in");
  send(zoom, events::kMouseOut);
  advance(500);
  EXPECT_EQ(MAP::_GROUND()->scaleX(), 0.5);

  send(full, events::kClick);
  EXPECT_EQ(hintText(*full), "Leave full screen");
  presentDisplayState();
  ASSERT_TRUE(GLOBAL::isFullScreen());
  EXPECT_FALSE(GLOBAL::_zoomed());
  EXPECT_EQ(zoom->currentFrame(), 3);
  UI2::updateZoom();
  EXPECT_EQ(zoom->currentFrame(), 3);
  EXPECT_EQ(full->currentFrame(), 1);

  // A click in full screen changes nothing; the hint names the zoom as it stands.
  send(zoom, events::kMouseOver);
  EXPECT_EQ(hintText(*zoom), "Zoom out");
  send(zoom, events::kClick);
  EXPECT_FALSE(GLOBAL::_zoomed());
  EXPECT_EQ(zoom->currentFrame(), 3);
  EXPECT_EQ(hintText(*zoom), "Zoom out");
  advance(500);
  EXPECT_EQ(MAP::_GROUND()->scaleX(), 1);
  send(zoom, events::kMouseOut);

  send(full, events::kClick);
  presentDisplayState();
  EXPECT_FALSE(GLOBAL::isFullScreen());
  EXPECT_EQ(hintText(*full), "Full screen");
  EXPECT_EQ(zoom->currentFrame(), 1);
  send(zoom, events::kMouseOver);
  EXPECT_EQ(hintText(*zoom), "Zoom out");
  UI2::updateZoom();
  EXPECT_EQ(zoom->currentFrame(), 1);
}

TEST_F(TogglesInHudTest, FullScreenLeftWithoutTheIconBringsTheZoomIconBackWithinASecond) {
  openOwnYard();
  UI2::Setup();
  const auto zoom = icon<buttonZoom>("mcZoom");
  send(icon<buttonFullscreen>("mcFullscreen"), events::kClick);
  presentDisplayState();
  EXPECT_EQ(zoom->currentFrame(), 3);
  stage->applyDisplayState(DisplayState::Normal);  // the player pressed Escape
  EXPECT_EQ(zoom->currentFrame(), 3);
  UI2::updateZoom();
  EXPECT_EQ(zoom->currentFrame(), 1);
}

TEST_F(TogglesInHudTest, TheSavingHintTurnsToSavedOnceTheServerConfirmsWithoutThePointerMoving) {
  openOwnYard();
  UI2::Setup();
  const auto save = icon<buttonSaving>("mcSave");
  // What the opening left to save goes first.
  BASE::Save(0, false, true);
  ASSERT_TRUE(waitFor([] { return BASE::saveSettled(); }));
  BASE::Tick();
  ASSERT_EQ(save->currentFrame(), 1);
  send(save, events::kMouseOver);
  EXPECT_EQ(hintText(*save), "Your yard is saved");

  BASE::Save(0, false, true);
  EXPECT_EQ(save->currentFrame(), 2);
  EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_EQ(hintText(*save), "Saving...");
  ASSERT_TRUE(waitFor([] { return BASE::saveSettled(); }));
  EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_EQ(hintText(*save), "Saving...");  // until the once-a-second tick sees it
  BASE::Tick();
  EXPECT_EQ(save->currentFrame(), 1);
  EventDispatcher::broadcast(events::kEnterFrame);
  EXPECT_EQ(hintText(*save), "Your yard is saved");
  EXPECT_TRUE(save->hint()->parent() == save.get());
}

}  // namespace
}  // namespace qf
