#pragma once
// The built or upgraded window of a building: checks its shape, shows it, presses its brag
// button on the screen and checks the one page call the press made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/page_bridge.hpp"
#include "platform/core/value.hpp"
#include "support/popups.hpp"
#include "support/top_layer_screen.hpp"
#include "ui/POPUPS.hpp"
#include "yard/OpenWindows.hpp"

namespace qf::test {

inline void pressBrag(YardWindow& w, RecordingPageBridge& page, const std::string& label, const value::Json& call) {
  EXPECT_EQ(w.kind, "popup_building");
  EXPECT_EQ(w.image, "build.v2.png");
  EXPECT_EQ(w.buttons.size(), 1u);
  if (w.buttons.empty()) return;
  EXPECT_EQ(w.buttons[0].label, label);
  EXPECT_TRUE(w.buttons[0].highlighted);
  page.clearCalls();
  ScreenPlayer screen = topLayerScreen();
  // Shown as the queue shows it once the yard is open: from the group it waits in.
  GLOBAL::_catchup() = false;
  for (int i = 0; i < 8 && POPUPS::currentWindow().get() != &w; ++i) {
    if (POPUPS::currentWindow()) {
      POPUPS::Next();
      continue;
    }
    for (const char* group : POPUPS::kGroups)
      for (const DisplayObjectPtr& queued : POPUPS::queuedWindows(group))
        if (queued.get() == &w) POPUPS::Show(group);
  }
  ASSERT_EQ(POPUPS::currentWindow().get(), &w) << "shown; queued in: " << [&] {
    std::string in;
    for (const char* group : POPUPS::kGroups)
      for (const DisplayObjectPtr& queued : POPUPS::queuedWindows(group))
        if (queued.get() == &w) in += group;
    return in;
  }() << ", open " << POPUPS::_open();
  // These fixtures make their screen layers after the window went up: it joins the top layer
  // on the stage, as the queue puts it there in the game.
  if (w.parent() != GLOBAL::_layerTop().get()) GLOBAL::_layerTop()->addChild(w.shared_from_this());
  ASSERT_TRUE(screen.draws(w)) << "the built window is drawn";
  ASSERT_TRUE(screen.pressText(label));
  EXPECT_NE(POPUPS::currentWindow().get(), &w) << "the button closes the window";
  const std::vector<value::Json> calls = page.callsTo("callFunc");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], call);
}

}  // namespace qf::test
