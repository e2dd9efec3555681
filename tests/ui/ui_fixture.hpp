#pragma once
// The boxes' stage with the five screen layers, the fake clock driving the hub's timers, and a
// recording page: what the popup queue, the frames and the buttons are tested on.
#include <memory>
#include <string>

#include "platform/core/page_bridge.hpp"
#include "platform/display/event.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/boxes_fixture.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {

class UiTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    page = std::make_shared<RecordingPageBridge>();
    page->setAvailable(true);
    GLOBAL::setPageBridge(page);
    POPUPS::Setup();
  }

  // Moves the fake clock on and fires the timers that came due, a millisecond at a time so a
  // timer armed by another fires at its own moment.
  void pass(int ms) {
    for (int i = 0; i < ms; ++i) {
      clock->advance(1);
      GLOBAL::timers().poll();
    }
  }
  static void nextFrame() { EventDispatcher::broadcast(events::kEnterFrame); }

  std::shared_ptr<RecordingPageBridge> page;
};

}  // namespace qf::test
