#pragma once
// The front page's messages of a test: keyword messages whose requirement, button action and
// views the test sets and counts; the statistics the recording page received; and a yard open
// at home after the tutorial, with the screen layers on a stage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontPage/FrontPageHandler.hpp"
#include "frontPage/FrontPageLibrary.hpp"
#include "frontPage/messages/KeywordMessage.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"

namespace qf::test {

class TestMessage : public frontPage::KeywordMessage {
 public:
  explicit TestMessage(const std::string& keyword, const std::string& buttonKey = "")
      : KeywordMessage(keyword, buttonKey) {}
  bool passes = true;
  int requirementTests = 0, views = 0, clicks = 0;
  std::function<void()> action;
  bool areRequirementsMet() override {
    ++requirementTests;
    return passes;
  }
  void onView() override { ++views; }
  void onButtonClick() override {
    ++clicks;
    if (action) action();
  }
};

inline std::shared_ptr<TestMessage> testMessage(const std::string& keyword, const std::string& buttonKey = "") {
  return std::make_shared<TestMessage>(keyword, buttonKey);
}

// The [name, event] of each statistic the page was asked to record.
inline std::vector<value::Json> recordedStats(const RecordingPageBridge& page) {
  std::vector<value::Json> out;
  for (const auto& call : page.callsTo("callFunc"))
    if (call[0] == "kq.recordEvent") out.push_back(call[1]);
  return out;
}

// The screen layers on a stage, the statistics on a recording page, the game's English texts,
// and the game at home in build mode with the tutorial over.
inline std::shared_ptr<RecordingPageBridge> frontPageScene(std::shared_ptr<Stage>& stage) {
  stage = stageWithRoot();
  useEnglish();
  for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(), &GLOBAL::_layerMessages(),
                      &GLOBAL::_layerTop()}) {
    *layer = std::make_shared<Sprite>();
    GLOBAL::_ROOT()->addChild(*layer);
  }
  auto page = std::make_shared<RecordingPageBridge>();
  GLOBAL::setPageBridge(page);
  GLOBAL::_local() = false;
  GLOBAL::_flags() = value::Json{{"gamestatsb", 1}};
  TUTORIAL::_stage() = TUTORIAL::_endstage;
  return page;
}

}  // namespace qf::test
