// The portal's emergence in a yard the devserver keeps: the rise stored by its own immediate
// save before the raid, a reload during the raid that does not rise again, and a wrecked yard
// that rises from stage 0 without a quake and then waits.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "developed_yard_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "platform/core/json.hpp"
#include "platform/display/event.hpp"
#include "ui/POPUPS.hpp"
#include "rendering/MAP.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Emergence = ASHDEEP_EMERGENCE_EVENT;

// The device's date at the first load: 2 January 2026, 09:00 UTC.
constexpr double kDevice = 1767344400;
constexpr std::int64_t kTwelveHours = 43200;

class EmergenceServerTest : public test::DevelopedYardTest {
 protected:
  void SetUp() override {
    DevelopedYardTest::SetUp();
    showLayers();
    clock->setDeviceSeconds(kDevice);
    develop(8);
    GLOBAL::StatSet("ashdeepUpgradeShown", 1, false);
  }
  void TearDown() override {
    ASHDEEP_EMERGENCE_POPUPS::HideWarning();
    DevelopedYardTest::TearDown();
  }
  // The load, then the camera as a recorder that arrives at once (the load sets up the map's own).
  void openYard() {
    open();
    UI2::_warning() = UI_WARNING::create();
    MAP::state().focusTo = [this](double, double, double, double, double, bool, std::function<void()> done) {
      ++cameraMoves;
      if (done) done();
    };
  }
  // The emergence's stage as the devserver's seed stores it (townHall 0: the yard's own).
  void seedStage(int level, double lastTime, int townHall = 0) {
    test::FormPairs fields{{"userid", std::to_string(owner.id)},
                           {"level", std::to_string(level)},
                           {"lasttime", std::to_string(static_cast<std::int64_t>(lastTime))}};
    if (townHall > 0) fields.emplace_back("townhall", std::to_string(townHall));
    server.control("portal", fields);
  }
  // Real seconds for the delayed steps, the requests they send settled.
  void wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
      clock->advance(100);
      GLOBAL::tweener().update();
      GameContext::current().http().poll(std::chrono::milliseconds(0));
    }
    ASSERT_TRUE(settle());
  }
  static int portalLevel() {
    for (ASHDEEPPORTAL* p : InstanceManager::getInstancesByClass<ASHDEEPPORTAL>()) return static_cast<int>(p->_lvl.Get());
    return -1;
  }
  // The emergence stats of the player's yard as the server keeps them.
  Json storedStats() {
    const Json reply = loadReply();
    Json other = reply["stats"]["other"];
    return Json{{"lastLevel", other.value("lastLevel", Json(0))}, {"lastTime", other.value("lastTime", Json(0))}};
  }
  // The emergence stats the client's saves carried, oldest first.
  Json savedStats() {
    Json out = Json::array();
    for (const Json& form : posted("/base/save")) {
      if (!form.contains("stats")) continue;
      const Json other = json::decode(form["stats"].get<std::string>())["other"];
      out.push_back(Json{{"lastLevel", other.value("lastLevel", Json(0))}, {"lastTime", other.value("lastTime", Json(0))}});
    }
    return out;
  }

  int cameraMoves = 0;
};

TEST_F(EmergenceServerTest, TheRiseIsSavedAtOnceBeforeTheRaidAndAReloadDuringTheRaidDoesNotRiseAgain) {
  seedStage(2, kDevice - kTwelveHours);
  openYard();
  EXPECT_EQ(portalLevel(), 2);
  EXPECT_EQ(storedStats(), (Json{{"lastLevel", 2}, {"lastTime", static_cast<std::int64_t>(kDevice) - kTwelveHours}}));
  wait(3.2);
  ASSERT_EQ(cameraMoves, 1);
  EXPECT_EQ(portalLevel(), 3);
  EXPECT_FALSE(Emergence::isAttackActive()) << "the raid waits three seconds";
  EXPECT_FALSE(ASHDEEP_EMERGENCE_POPUPS::state().warning);
  const Json saved = savedStats();
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.back(), (Json{{"lastLevel", 3}, {"lastTime", static_cast<std::int64_t>(kDevice)}}));
  EXPECT_EQ(storedStats(), saved.back());

  wait(3);
  EXPECT_TRUE(Emergence::isAttackActive());
  ASSERT_TRUE(ASHDEEP_EMERGENCE_POPUPS::state().warning);

  // The page reloads during the raid, a minute later on the device.
  ASHDEEP_EMERGENCE_POPUPS::HideWarning();
  Emergence::EndRound();
  clock->setDeviceSeconds(kDevice + 60);
  openYard();
  wait(4);
  EXPECT_EQ(portalLevel(), 3);
  EXPECT_EQ(cameraMoves, 1);
  EXPECT_EQ(storedStats()["lastLevel"], 3);
}

TEST_F(EmergenceServerTest, AWreckedYardRisesFromZeroWithoutAQuakeOrRaidAndALaterStageWaits) {
  seedStage(0, 0);
  openYard();
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) b->setHealth(std::floor(b->maxHealth() * 0.05));
  wait(3.2);
  ASSERT_EQ(cameraMoves, 1);
  POPUPS::Next();  // the leader's introduction
  ASSERT_TRUE(settle());
  EXPECT_EQ(portalLevel(), 1);
  EXPECT_EQ(BASE::_shakeCountdown(), 0);
  wait(4);
  EXPECT_FALSE(ASHDEEP_EMERGENCE_POPUPS::state().warning);
  EXPECT_FALSE(Emergence::isAttackActive());
  EXPECT_EQ(storedStats(), (Json{{"lastLevel", 1}, {"lastTime", static_cast<std::int64_t>(kDevice)}}));

  // Twelve hours on, the yard as the server keeps it is still wrecked: the rise waits.
  clock->setDeviceSeconds(kDevice + kTwelveHours + 5);
  openYard();
  EXPECT_FALSE(Emergence::IsYardReadyForRaid());
  wait(4);
  EXPECT_EQ(portalLevel(), 1);
  EXPECT_EQ(cameraMoves, 1);
  EXPECT_EQ(storedStats()["lastLevel"], 1);
}

TEST_F(EmergenceServerTest, TheCompletionsButtonAtTheLastStageAsksTheServerForTheDescent) {
  seedStage(4, kDevice - kTwelveHours, 9);
  openYard();
  ASSERT_TRUE(GLOBAL::townHall());
  EXPECT_EQ(GLOBAL::townHall()->_lvl.Get(), 9) << "the seed raised the town hall";
  GLOBAL::_flags()["ashdeep"] = 1;
  wait(6.5);
  ASSERT_EQ(portalLevel(), 5);
  ASSERT_TRUE(Emergence::isAttackActive());
  // The raid is taken as fought: its warning is off the screen, as its engage button leaves it.
  ASHDEEP_EMERGENCE_POPUPS::HideWarning();
  ASHDEEP_EMERGENCE_POPUPS::ShowStagePassed(portalLevel());
  for (int i = 0; i < 2; ++i) POPUPS::Next();  // the raid-over window and the last taunt
  const auto complete = std::dynamic_pointer_cast<clips::LibraryClip>(POPUPS::currentWindow());
  ASSERT_TRUE(complete);
  ASSERT_EQ(complete->artName(), ASHDEEP_EMERGENCE_POPUPS::kCompleteArt);
  MouseEvent click(events::kClick);
  complete->child<DisplayObject>("bAction")->dispatchEvent(click);
  const auto descentAsked = [this] {
    for (const Json& e : server.log()) {
      const std::string path = e.value("path", "");
      if (!path.ends_with("qf/base/load")) continue;
      for (const Json& f : e["form"])
        if (f["name"] == "type" && f["value"] == "idescent") return true;
    }
    return false;
  };
  EXPECT_TRUE(waitFor(descentAsked)) << "the descent's data, from the realm's root";
  EXPECT_EQ(POPUPS::currentWindow(), complete) << "the window stays while the descent loads";
}

}  // namespace
}  // namespace qf
