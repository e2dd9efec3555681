// The whole client on the hex map against the devserver: the resource cell beside home attacked
// and wrecked, the final save's reply announcing the cell taken, and the new outpost opened in
// build mode from the window's enter button. Keeps a picture of the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/hex_cell_fixture.hpp"
#include "maproom3/MapRoom3OutpostSecured.hpp"
#include "platform/display/presenters.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"

namespace qf::hex_takeover_road_test {
namespace {

using HexTakeoverRoadTest = test::HexCellFixture;

TEST_F(HexTakeoverRoadTest, AWonResourceCellIsAnnouncedAndItsOutpostOpens) {
  server = &serve();
  player = server->addPlayer("ada");
  server->seedPlayer(player.id, 1, TUTORIAL::_endstage);
  const int home = server->control("hexworld", {{"id", std::to_string(player.id)}, {"version", "3"}})["home"]["cellid"];
  const int width = json::decode(test::rawHttp(server->port(), "GET", "/worldmapv3/header.json").body)["width"];
  const auto [cell, record] = cellBesideHome(home, width, EnumYardType::RESOURCE);
  ASSERT_GT(cell, 0);
  const double bid = record["bid"].get<double>();

  runTimers();
  start(settingsFor(*server, player.token));
  ASSERT_TRUE(runUntil(yardOpen, 20000));
  ASSERT_TRUE(settle());
  while (POPUPS::currentWindow()) POPUPS::Next();

  // The attack on the cell's tribe yard, as the visitor panel starts it.
  ASSERT_NO_FATAL_FAILURE(attackAndWreck(bid, EnumYardType::RESOURCE, cell));

  // Wrecked: the final save goes, and its reply brings the window of the cell taken.
  std::shared_ptr<MapRoom3OutpostSecured> secured;
  ASSERT_TRUE(playUntil([&] {
    secured = std::dynamic_pointer_cast<MapRoom3OutpostSecured>(POPUPS::currentWindow());
    if (!secured && POPUPS::currentWindow() && BASE::saveSettled()) POPUPS::Next();  // the attack's own windows
    return secured != nullptr;
  }, 90));  // game seconds of a real second each: room for a loaded sanitizer run
  EXPECT_EQ(secured->m_nCellType, EnumYardType::RESOURCE);
  EXPECT_EQ(secured->child<TextField>("tfTitle")->text(), test::english("ro_taken_title"));
  EXPECT_EQ(secured->child<TextField>("tfBody")->text(),
            test::english("ro_taken_desc", {{"v1", "10"}, {"v2", "300"}, {"v3", "25,000"}, {"v4", "1"}}));
  EXPECT_TRUE(secured->mcEnter()->visible());
  EXPECT_EQ(post("/worldmapv3/getcells", "cellids=%5B" + std::to_string(cell) + "%5D")["celldata"][0]["uid"],
            player.id);

  // The picture of the window over the wrecked yard.
  HeadlessPresenter presenter(*stage, *clock);
  for (int i = 0; i < 40; ++i) frame();
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/hex_outpost_secured.png");

  // Enter: the new outpost, in build mode.
  secured->mcEnter()->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "build" && yardOpen(); }, 20000));
  EXPECT_EQ(BASE::yardType(), EnumYardType::RESOURCE);
  EXPECT_EQ(static_cast<double>(BASE::_baseID()), bid);
  EXPECT_FALSE(InstanceManager::getInstancesByClass<BFOUNDATION>().empty()) << "the tribe's yard is the player's now";
}

}  // namespace
}  // namespace qf::hex_takeover_road_test
