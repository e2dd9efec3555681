#pragma once
// Champions of the real table in a yard of the creep fixture: the yard's own champion in
// build mode with its cage, attackers made from rows the test writes, message boxes on a top
// layer, and the page's statistics.
#include <memory>
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "../creep_fixture.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "platform/core/page_bridge.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "support/english.hpp"
#include "support/message_boxes.hpp"

namespace qf::test {

class ChampionTest : public CreepTest {
 protected:
  using Json = value::Json;

  void SetUp() override {
    CreepTest::SetUp();
    GLOBAL::setMode("build");
    GLOBAL::_loadmode() = "build";  // the player's own yard, as a load sets both
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    auto bridge = std::make_shared<RecordingPageBridge>();
    page = bridge.get();
    GLOBAL::setPageBridge(bridge);
    GLOBAL::_flags() = Json{{"gamestatsb", 1}};
    LOGGER::localSinks().file = [this](const std::string& line) { logLines.push_back(line); };
    useEnglish();
    row("C1", {{"health", 1000}, {"damage", 10}, {"speed", 1}, {"range", 1}});
    row("C5", {{"health", 1000}, {"damage", 10}, {"speed", 1}, {"range", 1}});
    row("C9", {{"health", 1000}, {"damage", 10}, {"speed", 1}, {"range", 1}}, "fly");
  }

  void TearDown() override {
    CREATURES::removeAllGuardians();
    champions.clear();
    creeps.clear();
    CreepTest::TearDown();
  }

  // A champion of the yard (friendly) at a screen point, in the yard's champion list.
  ChampionBase& yardChampion(int type, int level, const char* behaviour = "pen", Point at = {0, 0},
                             std::int32_t health = 20000000, int foodBonus = 0) {
    ChampionArgs a;
    a.behaviour = behaviour;
    a.position = at;
    a.type = type;
    a.level = level;
    a.friendly = true;
    a.health = health;
    a.foodBonus = foodBonus;
    champions.push_back(std::make_unique<ChampionBase>(a));
    ChampionBase& g = *champions.back();
    CREATURES::_guardian() = &g;
    return g;
  }
  // An attacking creep of a row at a screen point, ticked by nobody.
  CreepBase& attacker(const std::string& id, Point at) {
    creeps.push_back(creep(id, "attack", at));
    CreepBase& c = *creeps.back();
    moveTo(c, at);
    return c;
  }
  // The screen point `flat` yard units right of a screen point, along the flat x axis.
  static Point flatRight(Point screen, double flat) {
    const Point f = PATHING::FromISO(screen);
    return PATHING::ToISO({f.x + flat, f.y});
  }

  static std::vector<std::string> messages() { return messageBoxTexts(); }
  // The statistics of a subject (st1) sent to the page, each as [st2, value].
  std::vector<Json> recordedEvents(const char* subject) const {
    std::vector<Json> out;
    for (const Json& call : page->callsTo("callFunc")) {
      if (call.size() < 2 || call[0] != "kq.recordEvent") continue;
      const Json& event = call[1][1];
      if (event.value("st1", "") == subject) out.push_back(Json::array({event["st2"], event.value("value", Json())}));
    }
    return out;
  }
  std::vector<Json> championStats() const { return recordedEvents("champion"); }
  int linesWith(const std::string& text) const {
    int n = 0;
    for (const std::string& line : logLines) n += line.find(text) != std::string::npos;
    return n;
  }

  RecordingPageBridge* page = nullptr;
  std::vector<std::string> logLines;
  std::vector<std::unique_ptr<ChampionBase>> champions;
  std::vector<std::unique_ptr<CreepBase>> creeps;
};

}  // namespace qf::test
