// The portal's raid on a developed yard on the hex map, played through the screen: the leader's
// dialogue and the windows of the opening answered, the warning's "Fight now" pressed, the raid
// run until its first kill completes "First Blood" and on to its end. At no second of it is the
// screen dimmed without a window to answer, and the yard loaded again afterwards (as "Exit to
// Base" loads it) opens with its bottom bar in reach. After the raid, the stronghold near home
// attacked from the hex map brings back only the monsters the server holds for home.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/game_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3CellGraphic.hpp"
#include "maproom3/MapRoom3CellMouseover.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/UI_VISITOR.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "progression/QUESTS.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/dead_screen.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"

namespace qf::test {
namespace {

struct RaidYard {
  const char* name;
  std::vector<std::string> args;
  bool raiseHall;
};

struct HexPortalRaid : GameFixture, ::testing::WithParamInterface<RaidYard> {
  std::string token;

  // The hex-map player scripts/play --map 3 --portal-stage 0 plays: the portal's last rise
  // twelve hours back on the game's clock, so it rises as the yard opens.
  void openRisingPortal(std::vector<std::string> yardArgs, bool raiseHall) {
    DevServer& server = servePlayed();
    yardArgs.insert(yardArgs.begin(), {"--map", "3"});
    token = makeWren(server, yardArgs);
    ASSERT_FALSE(token.empty());
    server.control("player", {{"token", token}, {"tutorialstage", "205"}});
    const auto lastRise = static_cast<std::int64_t>(clock->deviceSeconds()) - 43200;
    FormPairs portal = {{"token", token}, {"level", "0"}, {"lasttime", std::to_string(lastRise)}};
    if (raiseHall) portal.emplace_back("townhall", "5");
    server.control("portal", portal);
    ASSERT_NO_FATAL_FAILURE(openAs(server, token));
  }
  // A game second of frames; the screen must stay playable all through it.
  void second(ScreenPlayer& player, const char* when) {
    for (int i = 0; i < 4; ++i) {
      frames(10);
      if (auto dead = deadScreen(player)) {
        // A window may be on its way: the queue shows the next one a moment later.
        frames(80);
        if (auto still = deadScreen(player)) {
          ADD_FAILURE() << when << ": " << *still;
          writeShot("hex-portal-raid-dead.png");
          locked = true;
          return;
        }
      }
    }
    GLOBAL::Tick();
  }
  static const DisplayObjectPtr& warning() { return ASHDEEP_EMERGENCE_POPUPS::state().warning; }
  bool locked = false;
};

TEST_P(HexPortalRaid, FirstBloodInTheRaidAndTheLoadsAfterItLeaveTheScreenPlayable) {
  ASSERT_NO_FATAL_FAILURE(openRisingPortal(GetParam().args, GetParam().raiseHall));
  ASSERT_EQ(QUESTS::completion("D1"), 0) << "First Blood is still to do";
  ScreenPlayer player(stage, [this] { frame(); });
  for (int s = 0; s < 60 && !warning() && !locked; ++s) {
    answerQueuedWindow(player);
    second(player, "before the warning");
  }
  ASSERT_FALSE(locked);
  ASSERT_TRUE(warning()) << "the raid's warning came up";
  const auto fight = std::dynamic_pointer_cast<DisplayObjectContainer>(warning())->getChildByName("bAction");
  ASSERT_TRUE(fight);
  ASSERT_TRUE(player.press(*fight));

  for (int s = 0; s < 240 && QUESTS::completion("D1") == 0 && !locked; ++s) second(player, "in the raid");
  ASSERT_FALSE(locked);
  ASSERT_GE(QUESTS::completion("D1"), 1) << "the raid's first kill completes First Blood";
  for (int s = 0; s < 3 && !locked; ++s) second(player, "as First Blood completes");
  ASSERT_FALSE(locked);
  // The quest's row in the mission list opens nothing while the raid's banner stands.
  if (!POPUPS::currentWindow() && UI2::_showWarning() && player.seesText("First Blood")) {
    ASSERT_TRUE(player.pressText("First Blood"));
    frames(20);
    EXPECT_FALSE(POPUPS::currentWindow()) << "a window over the raid's banner";
  }

  for (int s = 0; s < 240 && (ASHDEEP_EMERGENCE_EVENT::isAttackActive() || POPUPS::currentWindow()) && !locked;
       ++s) {
    answerQueuedWindow(player);
    second(player, "to the raid's end");
  }
  ASSERT_FALSE(locked);
  EXPECT_FALSE(ASHDEEP_EMERGENCE_EVENT::isAttackActive()) << "the raid ended";
  // Then the row, and its window's Collect.
  second(player, "after the raid");
  if (!POPUPS::currentWindow() && player.seesText("First Blood")) {
    ASSERT_TRUE(player.pressText("First Blood"));
    frames(20);
    ASSERT_TRUE(player.pressText("Collect"));
    for (int s = 0; s < 3 && !locked; ++s) second(player, "as First Blood is collected");
    ASSERT_FALSE(locked);
  }

  // The home yard loaded again, as Exit to Base loads it from the map.
  BASE::LoadBase("", 0, GLOBAL::_homeBaseID(), "build", false, static_cast<int>(EnumYardType::PLAYER));
  ASSERT_TRUE(runUntil(yardOpen, 30000));
  for (int s = 0; s < 10 && !locked; ++s) {
    answerQueuedWindow(player);
    second(player, "after the yard's next load");
  }
  ASSERT_FALSE(locked);
  const auto& menu = UI_BOTTOM::_mc();
  ASSERT_TRUE(menu && menu->bBuild);
  EXPECT_TRUE(player.reachable(*menu->bBuild)) << player.whyNotReached(*menu->bBuild);
}

// The monsters the yard holds, by kind, in either roster form (counts, or records on the hex map).
std::map<std::string, std::int64_t> rosterCounts(json::Json roster) {
  if (roster.is_string()) roster = json::decode(roster.get<std::string>());
  std::map<std::string, std::int64_t> out;
  if (!roster.is_object()) return out;
  if (roster.contains("housed") && roster["housed"].is_object()) roster = roster["housed"];
  for (const auto& [kind, v] : roster.items()) {
    const std::int64_t n = kind == "Q"         ? 0
                           : v.is_number()     ? v.get<std::int64_t>()
                           : v.is_array()      ? static_cast<std::int64_t>(v.size())
                                               : 0;
    if (n > 0) out[kind] = n;
  }
  return out;
}

// After the raid the yard's hatcheries go on; a monster hatched asks no save. The hex map opened
// then, the stronghold beside home scouted from its cell card and attacked from the visitor
// panel: the attack's saves bring back the monsters the server holds for home, never more.
struct HexRaidThenAttack : HexPortalRaid {};

TEST_P(HexRaidThenAttack, AnAttackFromTheHexMapAfterTheRaidBringsBackOnlyTheMonstersHomeHeld) {
  ASSERT_NO_FATAL_FAILURE(openRisingPortal(GetParam().args, GetParam().raiseHall));
  DevServer& server = *server_;
  ScreenPlayer player(stage, [this] { frame(); });
  for (int s = 0; s < 60 && !warning() && !locked; ++s) {
    answerQueuedWindow(player);
    second(player, "before the warning");
  }
  ASSERT_TRUE(warning()) << "the raid's warning came up";
  const auto fight = std::dynamic_pointer_cast<DisplayObjectContainer>(warning())->getChildByName("bAction");
  ASSERT_TRUE(fight && player.press(*fight));
  for (int s = 0; s < 400 && (ASHDEEP_EMERGENCE_EVENT::isAttackActive() || POPUPS::currentWindow()) && !locked;
       ++s) {
    answerQueuedWindow(player);
    second(player, "to the raid's end");
  }
  ASSERT_FALSE(locked);
  ASSERT_FALSE(ASHDEEP_EMERGENCE_EVENT::isAttackActive()) << "the raid ended";

  // Until home holds a monster the server has not stored, with no save owed.
  const auto stored = [&] { return rosterCounts(ownYardReply(server, {0, token}).value("monsters", json::Json())); };
  const auto held = [] { return rosterCounts(GLOBAL::player()->exportMonsters()); };
  bool unsaved = false;
  for (int s = 0; s < 600 && !unsaved && !locked; ++s) {
    answerQueuedWindow(player);
    second(player, "after the raid");
    if (s % 5 == 0 && settle() && BASE::saveSettled()) unsaved = held() != stored();
  }
  ASSERT_TRUE(unsaved) << "no monster hatched after the raid";

  // The map, through the bottom bar's button: it takes home down as stored.
  const auto leftWith = held();
  const auto mapButton = UI_BOTTOM::_mc()->bMap;
  ASSERT_TRUE(player.press(*mapButton)) << player.whyNotReached(*mapButton);
  ASSERT_TRUE(runUntil([] { return MapRoomManager::instance().isOpen && MapRoom3::mapRoom3Window(); }, 30000));
  ASSERT_TRUE(settle());
  EXPECT_EQ(stored(), leftWith) << "home was stored as the map took it down";
  frames(20);
  MapRoom3Cell* home = MapRoom3::current()->data()->homeCell();
  ASSERT_TRUE(home);
  MapRoom3Cell* target = nullptr;
  for (MapRoom3Cell* c : MapRoomManager::instance().GetHexCellsInRange(home->cellX(), home->cellY(), 4))
    if (!target && c->isOwnedByWildMonster() && !c->isLocked() && c->cellType() == EnumYardType::STRONGHOLD) target = c;
  ASSERT_TRUE(target) << "a stronghold near home";
  MapRoom3CellGraphic* graphic = MapRoom3::mapRoom3Window()->graphicAt(target->cellX(), target->cellY());
  ASSERT_TRUE(graphic && player.press(*graphic)) << "the stronghold's cell is in reach";
  const auto card = MapRoom3::mapRoom3Window()->mouseoverInfo();
  ASSERT_TRUE(card && card->scoutAttackButton());
  ASSERT_TRUE(player.press(*card->scoutAttackButton())) << player.whyNotReached(*card->scoutAttackButton());
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "wmview" && yardOpen(); }, 30000));
  ASSERT_TRUE(settle());
  const auto attack = UI_VISITOR::mc() ? UI_VISITOR::mc()->child<DisplayObject>("bAttack") : nullptr;
  ASSERT_TRUE(attack);
  const std::size_t savesBefore = requestsTo(server, "base/save").size();
  ASSERT_TRUE(player.press(*attack)) << player.whyNotReached(*attack);
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "wmattack" && yardOpen(); }, 30000));

  // The attack's first save, answered.
  for (int s = 0; s < 60 && !(requestsTo(server, "base/save").size() > savesBefore && BASE::saveSettled()); ++s) {
    frames(40);
    GLOBAL::Tick();
    settle();
  }
  ASSERT_GT(requestsTo(server, "base/save").size(), savesBefore) << "the attack saved";
  for (const auto& e : errors())
    EXPECT_EQ(e.message.find("brought back monsters"), std::string::npos) << e.message;
}

INSTANTIATE_TEST_SUITE_P(Yards, HexPortalRaid,
                         ::testing::Values(RaidYard{"developed", {"--yard", "developed"}, true},
                                           RaidYard{"small", {"--yard", "developed", "--townhall", "2"}, true},
                                           RaidYard{"hall1", {"--yard", "developed", "--townhall", "1"}, true}),
                         [](const ::testing::TestParamInfo<RaidYard>& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Yards, HexRaidThenAttack, ::testing::Values(RaidYard{"developed", {"--yard", "developed"}, true}),
                         [](const ::testing::TestParamInfo<RaidYard>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qf::test
