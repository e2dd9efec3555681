#pragma once
// The front page's messages of a test: keyword messages whose requirement, button action and
// views the test sets and counts; the statistics the recording page received; and a yard open
// at home after the tutorial, with the screen layers on a stage.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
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
#include "shell/KEYS.hpp"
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

// Title and body texts for these keywords ("Title k", "Body of k") and the window's labels.
inline void addFrontPageKeys(std::initializer_list<const char*> keywords) {
  value::Json& keys = KEYS::languageFileJson();
  for (const char* k : keywords) {
    keys[std::string("fp_") + k + "_title"] = std::string("Title ") + k;
    keys[std::string("fp_") + k] = std::string("Body of ") + k;
  }
  keys["btn_next"] = "Next";
  keys["btn_prev"] = "Back";
  keys["btn_go"] = "Go there";
}

// The screen layers on a stage, the statistics on a recording page, the front page's language
// keys, and the game at home in build mode with the tutorial over.
inline std::shared_ptr<RecordingPageBridge> frontPageScene(std::shared_ptr<Stage>& stage) {
  stage = stageWithRoot();
  for (auto* layer : {&GLOBAL::_layerMap(), &GLOBAL::_layerUI(), &GLOBAL::_layerWindows(), &GLOBAL::_layerMessages(),
                      &GLOBAL::_layerTop()}) {
    *layer = std::make_shared<Sprite>();
    GLOBAL::_ROOT()->addChild(*layer);
  }
  auto page = std::make_shared<RecordingPageBridge>();
  GLOBAL::setPageBridge(page);
  GLOBAL::_local() = false;
  GLOBAL::_flags() = value::Json{{"gamestatsb", 1}};
  addFrontPageKeys({"a", "b", "c", "news", "tip", "event"});
  TUTORIAL::_stage() = TUTORIAL::_endstage;
  return page;
}

}  // namespace qf::test
