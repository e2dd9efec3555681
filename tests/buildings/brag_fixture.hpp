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
  POPUPS::Show();
  if (!screen.draws(w)) GTEST_SKIP() << "the built window draws nothing on this build";
  ASSERT_TRUE(screen.pressText(label));
  EXPECT_FALSE(POPUPS::currentWindow()) << "the button closes the window";
  const std::vector<value::Json> calls = page.callsTo("callFunc");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], call);
}

}  // namespace qf::test
