#pragma once
// A home yard in build mode with the quest windows' layers, the popup queue, a small language
// file and a quest table the test writes itself.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/building_fixture.hpp"
#include "platform/core/clock.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "player/Player.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {

class QuestUiTest : public BuildingTest {
 protected:
  using Json = value::Json;

  void SetUp() override {
    BuildingTest::SetUp();
    clock = std::make_shared<FakeClock>(1000);
    GLOBAL::setClock(clock);
    GLOBAL::stage() = std::make_shared<Stage>(760, 670);
    GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
    GLOBAL::_layerUI() = std::make_shared<Sprite>();
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    GLOBAL::stage()->addChild(GLOBAL::_layerUI());
    GLOBAL::stage()->addChild(GLOBAL::_layerWindows());
    GLOBAL::stage()->addChild(GLOBAL::_layerTop());
    GLOBAL::player() = std::make_shared<Player>();
    CREATURELOCKER::Setup();
    POPUPS::Setup();
    useEnglish();
    GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
    GLOBAL::SetFlags(Json::object());
    TUTORIAL::_stage() = 205;
  }
  void TearDown() override {
    InstanceManager::removeAll();
    BuildingTest::TearDown();
  }

  // A quest of `group` paying 100 twigs, whose rule the test yard never meets; its name key
  // is its id.
  static QuestRecord quest(const std::string& id, int group = 0, int order = 0) {
    QuestRecord q;
    q.id = id;
    q.group = group;
    q.order = order;
    q.name = id;
    q.description = id + "_d";
    q.reward = {100, 0, 0, 0, 0};
    q.rules = {QuestRule{"blvl", 99, ""}};
    return q;
  }
  // Markup as written, tags in lower case.
  static std::string lowerHtml(const std::string& html) {
    std::string out = html;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  }
  static void table(QuestTable t) { QUESTS::_mainQuests() = std::move(t); }
  static void click(const DisplayObjectPtr& d, const char* type = events::kClick) {
    MouseEvent e(type);
    d->dispatchEvent(e);
  }
  // Runs the tweens for `ms` in steps of 50 ms.
  void run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      clock->advance(50);
      GLOBAL::tweener().update();
    }
  }

  std::shared_ptr<FakeClock> clock;
};

}  // namespace qf::test
