// The portal's emergence in the running client against the devserver: the seeded stage, twelve
// device hours after the last rise, comes up when the yard opens; the camera goes to the portal,
// it rises, the earthquake banner shows over the shaking yard. The picture is kept in the
// build's test-shots.
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_fixture.hpp"
#include "buildings/BuildingClasses.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "platform/display/presenters.hpp"
#include "platform/text/text_field.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPS.hpp"
#include "rendering/MAP.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"

namespace qf::test {
namespace {

class EmergenceShot : public GameFixture {};

TEST_F(EmergenceShot, TheYardOpensOnThePortalRisingInAnEarthquake) {
  DevServer& server = serve();
  server.setClock(3000000);
  const DevServer::Player ada = server.addPlayer("ada");
  server.seedPlayer(ada.id, 1, 205);
  server.control("yard", {{"userid", std::to_string(ada.id)}, {"developed", "1"}, {"seed", "3"}, {"townhall", "6"}});
  // The device clock of this run lies past 2038: the stored second needs all 64 bits.
  const auto lastRise = static_cast<std::int64_t>(clock->deviceSeconds()) - 43200;
  ASSERT_GT(lastRise, std::int64_t{1} << 31);
  server.control("portal", {{"userid", std::to_string(ada.id)}, {"level", "2"}, {"lasttime", std::to_string(lastRise)}});
  runTimers();
  start(settingsFor(server, ada.token));
  ASSERT_TRUE(runUntil(yardOpen, 30000));
  const auto portalLevel = [] {
    for (ASHDEEPPORTAL* p : InstanceManager::getInstancesByClass<ASHDEEPPORTAL>()) return static_cast<int>(p->_lvl.Get());
    return -1;
  };
  EXPECT_EQ(portalLevel(), 2);
  // The windows the opening queues (the realm's one-time announcement, the map's offer) are
  // closed as a player would; the camera waits for them.
  ASSERT_TRUE(POPUPS::_open());
  ASSERT_TRUE(runUntil(
      [&] {
        GLOBAL::tweener().update();  // as the executable's frame hook
        if (POPUPS::_open()) POPUPS::Next();
        return portalLevel() == 3;
      },
      30000));
  EXPECT_EQ(GLOBAL::StatGet("lastLevel"), 3);
  // The load's device second, a few seconds of frames after the seed.
  EXPECT_GE(ASHDEEP_EMERGENCE_EVENT::LastTime(), lastRise + 43200);
  EXPECT_LT(ASHDEEP_EMERGENCE_EVENT::LastTime(), lastRise + 43200 + 120);
  ASSERT_TRUE(UI2::_warning());
  EXPECT_EQ(UI2::_warning()->tText()->text(), KEYS::Get("emerge_earthquake"));
  EXPECT_GT(BASE::_shakeCountdown(), 0);
  for (int i = 0; i < 4; ++i) {
    frame();
    GLOBAL::tweener().update();
  }
  EXPECT_GT(BASE::_shakeCountdown(), 0) << "still shaking when drawn";
  const BFOUNDATION* portal = ASHDEEPPORTAL::building();
  ASSERT_TRUE(portal && portal->_mc->visible());
  // The camera stands on the portal: it is at the screen's focus point.
  EXPECT_NEAR(MAP::_GROUND()->x() + portal->x, 380, 40) << "the shake moves it a little";
  EXPECT_NEAR(MAP::_GROUND()->y() + portal->y, 340, 40);

  HeadlessPresenter presenter(*stage, *clock);
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  EXPECT_TRUE(presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/emergence-earthquake.png"));
}

}  // namespace
}  // namespace qf::test
