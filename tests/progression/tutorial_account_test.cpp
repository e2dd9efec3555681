// A new account as a new user has it, against the devserver: made with --new-player
// --tutorial, loaded at stage 0, shown the welcome (kept as
// build/release/test-shots/tutorial-stage1.png), led from its next button to the build menu
// and the defensive tab with the arrow on it (tutorial-arrow-defensive-tab.png); and the
// protection the server grants once a save first reaches stage 190.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/map_shot_fixture.hpp"
#include "progression/TUTORIAL.hpp"
#include "progression/TUTORIALARROWMC.hpp"
#include "progression/TUTORIALPOPUPMC.hpp"
#include "shell/LOGIN.hpp"
#include "ui/Button.hpp"
#include "windows/BUILDINGSPOPUP.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {
namespace {

using Json = value::Json;

class TutorialAccountTest : public test::MapShotTest {
 protected:
  // A new account made by the devserver's own command, logged in.
  void newAccount(const std::string& name, std::vector<std::string> extra = {}) {
    server.stop();
    std::vector<std::string> args{"--data", server.dataDir().string(), "--new-player", name, "--tutorial"};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::CommandResult made = test::runDevServerCommand(args);
    ASSERT_EQ(made.exitCode, 0) << made.out;
    token = made.out.substr(0, made.out.find('\n'));
    server.startAgain();
    pointGameAtServer(server);
    LOGIN::token() = token;
    LOGIN::_playerName() = name;  // as the login reply names the player
  }
  Json post(const std::string& path, const std::string& body) {
    const test::RawReply r = test::rawHttp(
        server.port(), "POST", path, body,
        {{"Authorization", "Bearer " + token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return json::decode(r.body);
  }
  Json load() { return post("/base/load", "baseid=0&type=build"); }
  void save(int stage) {
    const std::string id = std::to_string(load().value("id", Json(0)).get<std::int64_t>());
    post("/base/save", "baseid=0&basesaveid=" + id + "&tutorialstage=" + std::to_string(stage));
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) TUTORIAL::Tick();
  }
  std::string token;
};

TEST_F(TutorialAccountTest, ANewAccountStartsAtTheWelcomeWithoutFriends) {
  newAccount("Newt");
  const Json reply = load();
  EXPECT_EQ(reply.value("tutorialstage", Json(-1)), 0);
  openOwnYard();
  drainImages();
  frames(1);
  EXPECT_EQ(TUTORIAL::_stage(), 1);
  const auto bubble = TUTORIAL::shownBubble();
  ASSERT_TRUE(bubble);
  EXPECT_NE(bubble->mcText()->text().find("Newt"), std::string::npos);
  ASSERT_TRUE(bubble->mcButton2());
  EXPECT_EQ(bubble->mcButton()->labelKey(), "btn_nothanks");
  EXPECT_TRUE(bubble->fullScreenButton() && bubble->fullScreenButton()->parent()) << "beside the sound button";
  keepShot("tutorial-stage1");

  // No thanks: on to the build button, then the build menu and its defensive tab.
  MouseEvent click(events::kClick);
  bubble->mcButton()->dispatchEvent(click);
  EXPECT_EQ(TUTORIAL::_stage(), 31);
  BUILDINGS::Show();
  frames(1);
  ASSERT_EQ(TUTORIAL::_stage(), 32);
  const auto& menu = BUILDINGS::_mc();
  ASSERT_TRUE(menu);
  const auto tab = menu->tabButton(3);
  ASSERT_TRUE(tab);
  const Point at = TUTORIALARROWMC::stagePositionOf(*tab);
  EXPECT_EQ(TUTORIAL::_mcArrow()->x(), at.x + 60);
  EXPECT_EQ(TUTORIAL::_mcArrow()->y(), at.y + 2);
  EXPECT_EQ(TUTORIAL::_mcArrow()->holder()->rotation(), -160);
  keepShot("tutorial-arrow-defensive-tab");
}

// The local road's new account holds Radud and items to use in the store's speed-up lesson;
// the starter yard is still made on its first load.
TEST_F(TutorialAccountTest, ANewAccountsRadudAndHeldItemsReachItsStarterYard) {
  newAccount("Nell", {"--credits", "30", "--held", "SP2=2", "--held", "FIX=1"});
  const Json reply = load();
  EXPECT_EQ(reply.value("credits", Json(0)), 30);
  EXPECT_EQ(reply["inventory"], (Json{{"FIX", 1}, {"SP2", 2}}));
  EXPECT_EQ(reply.value("tutorialstage", Json(-1)), 0);
  EXPECT_TRUE(reply["buildingdata"].empty());
  for (const char* bad : {"SP2", "SP2=0", "=3", "SP2=x"}) {
    const test::CommandResult refused =
        test::runDevServerCommand({"--data", server.dataDir().string(), "--new-player", "Nope", "--held", bad});
    EXPECT_NE(refused.exitCode, 0) << bad;
  }
}

TEST_F(TutorialAccountTest, TheFirstSaveAt190ProtectsTheYardForSevenDaysOnce) {
  newAccount("Pip");
  const Json before = load();
  save(100);
  EXPECT_LE(load().value("protected", Json(0)).get<std::int64_t>(), before.value("currenttime", Json(0)).get<std::int64_t>() + 1);
  save(190);
  const Json granted = load();
  const std::int64_t until = granted.value("protected", Json(0)).get<std::int64_t>();
  EXPECT_GE(until, before.value("currenttime", Json(0)).get<std::int64_t>() + 604800);
  // A later save, or a stage sent lower and raised again, grants nothing more.
  save(100);
  save(205);
  EXPECT_EQ(load().value("protected", Json(0)).get<std::int64_t>(), until);
}

}  // namespace
}  // namespace qf
