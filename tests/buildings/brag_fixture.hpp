#pragma once
// The built or upgraded window of a building: checks its shape, presses its brag button and
// returns the one page call the press made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/page_bridge.hpp"
#include "platform/core/value.hpp"
#include "support/popups.hpp"
#include "ui/POPUPS.hpp"
#include "yard/OpenWindows.hpp"

namespace qf::test {

inline value::Json pressBrag(YardWindow& w, RecordingPageBridge& page, const std::string& label) {
  EXPECT_EQ(w.kind, "popup_building");
  EXPECT_EQ(w.image, "build.v2.png");
  EXPECT_EQ(w.buttons.size(), 1u);
  if (w.buttons.empty()) return nullptr;
  EXPECT_EQ(w.buttons[0].label, label);
  EXPECT_TRUE(w.buttons[0].highlighted);
  page.clearCalls();
  POPUPS::Show();
  w.press(0);
  EXPECT_FALSE(POPUPS::currentWindow()) << "the button closes the window";
  const std::vector<value::Json> calls = page.callsTo("callFunc");
  EXPECT_EQ(calls.size(), 1u);
  return calls.empty() ? value::Json() : calls[0];
}

}  // namespace qf::test
