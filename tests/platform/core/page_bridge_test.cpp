/*
 * Checks two page bridges: one for running without a page, which answers null and runs no
 * callback, and one that records calls, gives prepared answers and plays callbacks by name.
 */
#include "platform/core/page_bridge.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/guard.hpp"

namespace qf {
namespace {

TEST(PageBridge, DesktopHasNoPage) {
  NoPageBridge none;
  EXPECT_FALSE(none.available());
  bool called = false;
  none.addCallback("openbase", [&](const std::string&) { called = true; });
  EXPECT_TRUE(none.call("kq.initApplication", PageBridge::Json::array()).is_null());
  EXPECT_FALSE(called);
}

TEST(PageBridge, RecordingBridgeRecordsAnswersAndPlaysCallbacks) {
  RecordingPageBridge page;
  Guard guard;
  std::string error;
  // The throwing callback below reaches this sink through the guard, so the exception does not
  // leave invoke.
  guard.setSink([&](const std::string& m) { error = m; });
  page.setGuard(&guard);
  page.setResult("kq.getFlags", PageBridge::Json{{"a", 1}});

  EXPECT_EQ(page.call("kq.getFlags", PageBridge::Json::array())["a"], 1);
  // With no answer prepared the call gives null, but it is still recorded.
  EXPECT_TRUE(page.call("kq.recordEvent", PageBridge::Json::array({"x", 2})).is_null());
  ASSERT_EQ(page.calls().size(), 2u);
  EXPECT_EQ(page.callsTo("kq.recordEvent"),
            (std::vector<PageBridge::Json>{PageBridge::Json::array({"x", 2})}));

  std::vector<std::string> got;
  page.addCallback("openbase", [&](const std::string& a) { got.push_back("first " + a); });
  page.addCallback("openmap", [](const std::string&) { throw std::runtime_error("page boom"); });
  // Replaces the first callback of this name, while the name keeps its place in the list.
  page.addCallback("openbase", [&](const std::string& a) { got.push_back("second " + a); });
  EXPECT_EQ(page.callbackNames(), (std::vector<std::string>{"openbase", "openmap"}));
  EXPECT_TRUE(page.invoke("openbase", "{}"));
  // True means that a callback was found, even though it threw.
  EXPECT_TRUE(page.invoke("openmap", ""));
  EXPECT_FALSE(page.invoke("callbackgift", "x"));
  EXPECT_EQ(got, (std::vector<std::string>{"second {}"}));
  EXPECT_EQ(error, "page boom");
}

}  // namespace
}  // namespace qf
