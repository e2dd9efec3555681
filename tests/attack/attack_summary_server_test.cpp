// The end of a battle as the player meets it: a developed yard on the second-generation map or
// on the hex map attacks a small neighbour's yard through the attack bar and the ring; the attack ends by
// itself once every building is down, or at the visitor panel's "End attack", and either way
// the attack log with what was looted is drawn before the player moves on. On the first map the
// attack on a board neighbour ends the same two ways and goes home, where the loot window shows
// what was looted.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ai/ATTACK.hpp"
#include "ai/DROPZONE.hpp"
#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom/MapRoom.hpp"
#include "maproom/PlayerLayer.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "maproom/views/MapBasePopup.hpp"
#include "maproom/views/MapView.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/clips/library_clip.hpp"
#include "shell/KEYS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/popups.hpp"
#include "support/screen_player.hpp"
#include "ui/Button.hpp"
#include "ui/CREATUREBUTTON.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UI_VISITOR.hpp"
#include "ui/POPUPS.hpp"
#include "ui/PopupMigrate.hpp"

namespace qf::test {
namespace {

using Json = json::Json;

struct MapCase {
  const char* map;       // the attacker's world-map generation
  const char* leaveKey;  // the log window's button on it
};

class AttackSummaryServer : public GameFixture, public ::testing::WithParamInterface<MapCase> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useEnglish();
  }

  // A developed attacker on the map, and a neighbour whose yard is a town hall and a twig
  // snapper with twigs at home, or with `rows` more rows of six level-1 harvesters, and with a
  // friend's sign standing in it when `sign`.
  void seed(const std::string& map, int rows = 0, bool sign = false, const Json& extra = Json::object()) {
    DevServer& server = serve({.extraArgs = {"--flag", "maproom=1"}});
    const CommandResult made = runDevServerCommand(
        {"--data", server.dataDir().string(), "--new-player", "ada", "--yard", "developed", "--map", map});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    token = made.out.substr(0, made.out.find('\n'));
    defender = server.addPlayer("bo");
    server.seedPlayer(defender.id, 1, 205);
    Json buildings{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 1}}},
                   {"2", Json{{"t", 1}, {"id", 2}, {"X", -200}, {"Y", 100}, {"l", 1}}}};
    for (int row = 0, id = 3; row < rows; ++row)
      for (int column = 0; column < 6; ++column, ++id)
        buildings[std::to_string(id)] = Json{{"t", 1 + column % 4}, {"id", id}, {"X", -390 + 130 * column},
                                             {"Y", -300 - 130 * row}, {"l", 1}};
    if (sign) buildings["99"] = Json{{"t", 52}, {"id", 99}, {"X", 250}, {"Y", 250}, {"l", 1}};
    for (const auto& [key, b] : extra.items()) buildings[key] = b;
    defenderYard = Json{{"tutorialstage", 205},
                        {"resources", Json{{"r1", 20000}, {"r2", 20000}, {"r3", 0}, {"r4", 0}}},
                        {"buildingdata", buildings}};
    server.seedYard(defender.id, 0, defenderYard.dump());
  }

  // Home, then the attack on the neighbour's yard, with every monster the bar offers loaded
  // (`most` of them) and dropped by the ring beside the yard; `kept` more stay at home.
  void attackAndFling(int most = 12, int kept = 0, Point drop = {-500, 250}) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    // What the second-generation map's attack window gathers from the cells in range before it
    // loads the yard (elsewhere the load counts the housed monsters).
    ATTACK::_curCreaturesAvailable() = Json{{"C1", most + kept}};
    ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(defender.id), 0, "attack"));
    ASSERT_NO_FATAL_FAILURE(fling(most, drop));
  }
  void openHome() {
    runTimers();
    start(settingsFor(*server_, token));
    ASSERT_TRUE(runUntil(hudOpen, 30000));
    ASSERT_TRUE(playUntil([] { return GLOBAL::_bFlinger() && GLOBAL::_bFlinger()->_canFunction; }));
    player = std::make_unique<ScreenPlayer>(stage, [this] { frame(); });
  }
  // Once the attack's yard is open: `most` monsters loaded through the bar's plus buttons and
  // dropped by the ring beside `drop`.
  void fling(int most, Point drop) {
    ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "attack" && yardOpen() && UI2::_top() && UI2::_visitor(); },
                         30000));
    ASSERT_TRUE(settle());
    int loaded = 0;
    for (const auto& b : UI2::_top()->_creatureButtons) {
      auto button = std::dynamic_pointer_cast<CREATUREBUTTON>(b);
      if (!button || !player->reachable(*button->plus())) continue;
      for (int i = 0; i < most && loaded < most; ++i, ++loaded) ASSERT_TRUE(player->press(*button->plus()));
    }
    ASSERT_GT(loaded, 0) << "something to fling";
    ASSERT_TRUE(ATTACK::_dropZone());
    // The ring moved out from the point until the ground lets it drop.
    for (double r = 0; r < 1500; r += 40) {
      bool dropped = false;
      for (int k = 0; k < 12 && !dropped; ++k) {
        const Point at{std::round(drop.x + r * std::cos(k * 3.14159265 / 6)), std::round(drop.y + r * std::sin(k * 3.14159265 / 6))};
        if (!ATTACK::_dropZone()->allowsDropAt(at)) continue;
        const Point pointer = hoverYardPoint(at);
        if (!ATTACK::_dropZone()->allowsDropAt({ATTACK::_dropZone()->x(), ATTACK::_dropZone()->y()})) continue;
        stage->injectMouseDown(pointer.x, pointer.y);
        stage->injectMouseUp(pointer.x, pointer.y);
        dropped = true;
      }
      if (dropped) break;
    }
    ASSERT_FALSE(CREEPS::m_attackingCreeps().empty());
  }

  // Game seconds, each a second of frames, until done. The game's own timers run the
  // one-second clock on those frames: a tick of the test's own would run the attack's
  // countdown at twice the monsters' pace.
  bool secondsUntil(const std::function<bool()>& done, int seconds) {
    for (int s = 0; s < seconds; ++s) {
      for (int f = 0; f < 40; ++f) {
        if (done()) return true;
        frame();
      }
    }
    return done();
  }
  // Every building the monsters go for is down (a sign is a friend's note, no building of the
  // yard's).
  static bool everyBuildingDown() {
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b && b->_type != 7 && b->_class != "wall" && b->_class != "decoration" && b->_class != "taunt" &&
          b->health() > 0)
        return false;
    return true;
  }
  static std::string standing() {
    std::string out = " mode " + GLOBAL::mode() + " creeps " + std::to_string(CREEPS::_creepCount()) + " over " +
                      std::to_string(ATTACK::_sentOver()) + ":";
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
      if (b && b->_type != 7)
        out += " " + std::to_string(b->_id) + ":" + std::to_string(b->_type) + "/" + b->_class + "/" + std::to_string(b->health()) +
               "@" + std::to_string(int(b->x)) + "," + std::to_string(int(b->y)) +
               (BASE::_buildingsMain().count("b" + std::to_string(b->_id)) ? "" : " notmain") + (b->isTargetable() ? "" : " untargetable");
    return out;
  }
  // The attack log is drawn, with the looted resources in it.
  bool summaryDrawn() const {
    return player->seesText(english("attack_log_title")) &&
           player->findTextContaining(english("attack_log_resourceslooted")) != nullptr;
  }

  std::string token;
  DevServer::Player defender;
  Json defenderYard;
  std::unique_ptr<ScreenPlayer> player;
};

TEST_P(AttackSummaryServer, EveryBuildingDownEndsTheAttackAndDrawsTheLootedSummary) {
  ASSERT_NO_FATAL_FAILURE(seed(GetParam().map));
  ASSERT_NO_FATAL_FAILURE(attackAndFling());
  ASSERT_TRUE(secondsUntil(everyBuildingDown, 240)) << "the monsters did not bring the yard down" << standing();
  // Nothing pressed: the attack ends on its own and the summary comes up.
  ASSERT_TRUE(secondsUntil([this] { return summaryDrawn(); }, 10))
      << "sent over " << ATTACK::_sentOver() << ", log: " << ATTACK::LogRead();
  EXPECT_EQ(GLOBAL::mode(), "attack") << "the summary comes before the player moves on";
  writeShot(std::string("attack-summary-map") + GetParam().map + ".png");
  // Its button moves on.
  ASSERT_TRUE(player->pressText(english(GetParam().leaveKey)));
  EXPECT_TRUE(runUntil([] { return !ATTACK::_attackLog(); }));
}

// A friend's sign in the yard is nothing the monsters go for: once the rest is down the attack
// ends by itself, though monsters are still at home to fling, and the summary comes up.
TEST_P(AttackSummaryServer, ASignLeftStandingDoesNotHoldTheAttackOpen) {
  ASSERT_NO_FATAL_FAILURE(seed(GetParam().map, 0, true));
  ASSERT_NO_FATAL_FAILURE(attackAndFling(6, 6));
  ASSERT_GT(ATTACK::leftToFling(), 0) << "monsters still at home";
  ASSERT_TRUE(secondsUntil(everyBuildingDown, 240)) << "the monsters did not bring the yard down" << standing();
  ASSERT_TRUE(secondsUntil([this] { return summaryDrawn(); }, 10))
      << "sent over " << ATTACK::_sentOver() << ", countdown " << ATTACK::_countdown() << standing();
  const BFOUNDATION* sign = nullptr;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && b->_type == 52) sign = b;
  ASSERT_TRUE(sign);
  EXPECT_GT(sign->health(), 0) << "the sign still stands";
  EXPECT_GE(ATTACK::_countdown(), 0) << "ended by itself, not by the clock";
  ASSERT_TRUE(player->pressText(english(GetParam().leaveKey)));
  EXPECT_TRUE(runUntil([] { return !ATTACK::_attackLog(); }));
}

// A yard of many buildings leaves a log longer than the window's scrolled body: the window
// still stands on the screen with its title and its button, on either map (the hex map's
// smaller flinger sends fewer monsters, and they still bring every building down in time).
class AttackLongLogServer : public AttackSummaryServer {};

TEST_P(AttackLongLogServer, ALongLogStandsOnTheScreenWithItsTitleAndButton) {
  ASSERT_NO_FATAL_FAILURE(seed(GetParam().map, 5));
  ASSERT_NO_FATAL_FAILURE(attackAndFling(30));
  // The player watches with the pointer moving now and then, so the game never asks whether
  // anyone is there.
  for (int s = 0; s < 280 && !everyBuildingDown(); s += 20) {
    stage->injectMouseMove(s % 40 == 0 ? 100 : 300, 600);
    secondsUntil(everyBuildingDown, 20);
  }
  ASSERT_TRUE(everyBuildingDown()) << "the monsters did not bring the yard down" << standing();
  ASSERT_TRUE(secondsUntil([] { return ATTACK::_attackLog() != nullptr; }, 10)) << "sent over " << ATTACK::_sentOver();
  const auto log = std::dynamic_pointer_cast<clips::LibraryClip>(ATTACK::_attackLog());
  ASSERT_TRUE(log);
  frame();
  writeShot(std::string("attack-long-log-map") + GetParam().map + ".png");
  EXPECT_TRUE(player->seesText(english("attack_log_title"))) << "the window at " << log->getBounds(stage.get()).y;
  const auto art = log->child<DisplayObject>("mcFrame");
  const Rect frameRect = art->getBounds(stage.get());
  const Rect shown = player->onScreen(*art);
  EXPECT_EQ(shown.y, frameRect.y) << "the frame's top on the screen";
  EXPECT_EQ(shown.y + shown.height, frameRect.y + frameRect.height) << "the frame's bottom on the screen";
  ASSERT_TRUE(player->pressText(english(GetParam().leaveKey)));
  EXPECT_TRUE(runUntil([] { return !ATTACK::_attackLog(); }));
}

TEST_P(AttackSummaryServer, EndAttackDrawsTheLootedSummary) {
  ASSERT_NO_FATAL_FAILURE(seed(GetParam().map));
  ASSERT_NO_FATAL_FAILURE(attackAndFling());
  const auto looted = [] {
    std::int64_t n = 0;
    for (const char* k : {"r1", "r2", "r3", "r4"}) n += ATTACK::_loot().get(k);
    return n > 0;
  };
  ASSERT_TRUE(secondsUntil(looted, 120));
  ASSERT_TRUE(player->press(*UI2::_visitor()->bReturn()));
  ASSERT_TRUE(runUntil([this] { return summaryDrawn(); }, 10000)) << "log: " << ATTACK::LogRead();
  EXPECT_EQ(GLOBAL::mode(), "attack");
}

// --- the first map: the attack ends, the player goes home, and home shows the loot ---

class FirstMapAttackEnd : public AttackSummaryServer {
 protected:
  // The neighbour is on the player's board under its own base id.
  bool onTheBoard() {
    const RawReply r = rawHttp(server_->port(), "POST", "/api/v1.0.7-beta/qf/neighbours/get", "",
                               {{"Authorization", "Bearer " + token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    const Json reply = json::decode(r.body);
    for (const Json& e : reply["bases"])
      if (e.value("baseid", Json(0)).get<std::int64_t>() == defender.id) return true;
    return false;
  }
  // The loot of the attack as its counters stood when it ended.
  static std::int64_t looted(const char* r) { return ATTACK::_loot().get(r); }
  // Home again: the loot came in while the yard caught up, so the top bar's alerts hold it; the
  // player presses them and the loot window is drawn, naming the neighbour and what was looted.
  // (The offer of the second map that a first-map home opens with is closed first, as a player
  // closes it to see what waits behind.)
  void expectHomeShowsTheLoot(std::int64_t twigs, std::int64_t pebbles) {
    const auto alerts = [] { return UI2::_top() ? UI2::_top()->mc()->child<DisplayObject>("bAlert") : nullptr; };
    // The final save's reply and the home load come from the server: waited for in real time.
    ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "build" && yardOpen(); }, 30000))
        << "mode " << GLOBAL::mode() << ", waiting for the final save " << ATTACK::waitingForSaveToComplete()
        << ", requests open " << GameContext::current().http().pending();
    ASSERT_TRUE(secondsUntil([&] {
      if (GLOBAL::mode() != "build" || !yardOpen() || !alerts()) return false;
      if (const auto offer = PopupMigrate::current(); offer && player->reachable(*offer->closeButton())) player->press(*offer->closeButton());
      return player->reachable(*alerts());
    }, 30)) << "mode " << GLOBAL::mode();
    ASSERT_TRUE(player->press(*alerts()));
    ASSERT_TRUE(secondsUntil([this] { return player->seesText(english("pop_youlooted_title")); }, 5));
    const auto text = player->findTextContaining("bo");
    ASSERT_TRUE(text) << "the window names the neighbour";
    for (const std::int64_t amount : {twigs, pebbles})
      if (amount > 0) EXPECT_NE(text->text().find(GLOBAL::FormatNumber(static_cast<double>(amount))), std::string::npos) << text->text();
    writeShot("attack-end-first-map-loot.png");
  }
  // From home the player opens the map room with the bottom bar's map button, brings the
  // neighbour's marker into the board's view, presses it, then its Attack, and confirms.
  void attackFromTheBoard() {
    // The portal's emergence over, so its windows do not stand over the bottom bar.
    server_->control("portal", {{"token", token}, {"level", "5"}, {"upgradeshown", "1"}});
    // The neighbour at the attacker's level, so the board offers the attack.
    const Json own = ownYardReply(*server_, DevServer::Player{0, token});
    for (const char* level : {"points", "basevalue"}) defenderYard[level] = own.value(level, Json(0));
    server_->seedYard(defender.id, 0, defenderYard.dump());
    ASSERT_NO_FATAL_FAILURE(openHome());
    ASSERT_TRUE(secondsUntil([] { return MAPROOM::initMaproomSetup(); }, 10)) << "the map room works";
    // The windows a home opens with (the offer of the second map, the front page) are closed
    // first, by their close boxes.
    const auto mapButton = [] { return UI_BOTTOM::_mc() ? UI_BOTTOM::_mc()->bMap : nullptr; };
    std::string controls;
    ASSERT_TRUE(secondsUntil([&] {
      if (const auto offer = PopupMigrate::current(); offer && player->reachable(*offer->closeButton())) {
        player->press(*offer->closeButton());
      } else if (const DisplayObjectPtr w = POPUPS::currentWindow()) {
        controls.clear();
        for (const DisplayObjectPtr& c : player->controlsIn(*w)) controls += ScreenPlayer::describe(c.get()) + "; ";
        player->pressControlIn(*w, {"bClose", "closeHolder", "mcClose"});
      }
      return mapButton() && player->reachable(*mapButton());
    }, 20)) << (mapButton() ? player->whyNotReached(*mapButton()) : "no bottom bar") << " "
            << ::testing::PrintToString(queuedArts()) << " " << controls;
    ASSERT_TRUE(player->press(*mapButton()));
    ASSERT_TRUE(secondsUntil([] { return MAPROOM::_open() && MAPROOM::loadState() == 2 && MAPROOM::_mc(); }, 20));
    const auto room = MAPROOM::_mc();
    const auto marker = std::dynamic_pointer_cast<maproom::ServedMarker>(room->players->markerFor(defender.id));
    ASSERT_TRUE(marker) << "the neighbour has a place on the board";
    // The board dragged until the marker stands in the middle of its view.
    const Rect view = room->mv->child<DisplayObject>("mask_mc")->getBounds(stage.get());
    const Point middle{std::round(view.x + view.width / 2), std::round(view.y + view.height / 2)};
    for (int i = 0; i < 12 && !player->reachable(*marker); ++i) {
      const Rect at = marker->getBounds(stage.get());
      const double dx = std::clamp(middle.x - (at.x + at.width / 2), -view.width / 3, view.width / 3);
      const double dy = std::clamp(middle.y - (at.y + at.height / 2), -view.height / 3, view.height / 3);
      player->drag(middle, {std::round(middle.x + dx), std::round(middle.y + dy)}, 8);
      secondsUntil([] { return false; }, 1);
    }
    ASSERT_TRUE(player->press(*marker)) << player->whyNotReached(*marker);
    ASSERT_TRUE(secondsUntil([&] { return marker->options() && player->reachable(*marker->options()->attackBtn); }, 2))
        << "the neighbour's options with its Attack";
    ASSERT_TRUE(player->press(*marker->options()->attackBtn));
    ASSERT_TRUE(player->pressText(english("map_attack_btn2"))) << "the attack's confirmation: " << ::testing::PrintToString(messages());
  }
  // The board's load of the attack: no user id, the neighbour's player id as the base id.
  void expectTheBoardsLoad() {
    const Json loads = requestsTo(*server_, "/base/load");
    const Json* attack = nullptr;
    for (const Json& e : loads)
      for (const Json& f : e["form"])
        if (f["name"] == "type" && f["value"] == "attack") attack = &e;
    ASSERT_TRUE(attack) << loads.dump();
    std::map<std::string, std::string> form;
    for (const Json& f : (*attack)["form"]) form[f["name"].get<std::string>()] = f["value"].get<std::string>();
    EXPECT_EQ(form["userid"], "");
    EXPECT_EQ(form["baseid"], std::to_string(defender.id));
    EXPECT_EQ(BASE::_userID(), defender.id) << "the neighbour's own yard";
  }
  // Brought down and ended by itself in the second the last counted building fell, the clock
  // still running; home then shows the loot.
  void expectItEndsWithTheLastBuildingAndHomeShowsTheLoot() {
    ASSERT_TRUE(secondsUntil(everyBuildingDown, 240)) << "the monsters did not bring the yard down" << standing();
    ASSERT_TRUE(secondsUntil([] { return ATTACK::_sentOver(); }, 1)) << standing();
    EXPECT_GE(ATTACK::_countdown(), 0);
    EXPECT_GE(ATTACK::CalculateBaseDamagePercent(100), 90) << standing();
    const std::int64_t twigs = looted("r1"), pebbles = looted("r2");
    ASSERT_GT(twigs + pebbles, 0);
    ASSERT_NO_FATAL_FAILURE(expectHomeShowsTheLoot(twigs, pebbles));
  }
};

// As the player plays it: the neighbour is attacked from the board.
TEST_F(FirstMapAttackEnd, FromTheBoardTheLastBuildingFallingEndsItAndHomeShowsTheLoot) {
  ASSERT_NO_FATAL_FAILURE(seed("1"));
  ASSERT_NO_FATAL_FAILURE(attackFromTheBoard());
  ASSERT_NO_FATAL_FAILURE(fling(12, {-500, 250}));
  ASSERT_NO_FATAL_FAILURE(expectTheBoardsLoad());
  ASSERT_NO_FATAL_FAILURE(expectItEndsWithTheLastBuildingAndHomeShowsTheLoot());
}

// Four buildings, one of them a bunker with its monsters and one at the yard's east end, out of
// the view the attack opens on, and a friend's sign: nothing of it holds the attack open.
TEST_F(FirstMapAttackEnd, AFourBuildingYardWithASignABunkerAndABuildingOffScreenEndsWhenItFalls) {
  const Json extra{{"3", Json{{"t", 22}, {"id", 3}, {"X", 150}, {"Y", -150}, {"l", 1}, {"m", Json{{"C1", 2}}}}},
                   {"4", Json{{"t", 2}, {"id", 4}, {"X", 420}, {"Y", -380}, {"l", 1}}}};
  ASSERT_NO_FATAL_FAILURE(seed("1", 0, true, extra));
  ASSERT_NO_FATAL_FAILURE(attackFromTheBoard());
  ASSERT_TRUE(runUntil([this] { return GLOBAL::mode() == "attack" && yardOpen() && BASE::_userID() == defender.id && UI2::_visitor(); },
                       30000));
  BFOUNDATION* far = nullptr;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && b->_id == 4 && b->_type == 2) far = b;  // a mushroom that sprang up may share the id
  ASSERT_TRUE(far);
  ASSERT_TRUE(far->_mcHit);
  EXPECT_TRUE(player->onScreen(*far->_mcHit).empty()) << "off screen as the attack opens";
  ASSERT_NO_FATAL_FAILURE(fling(12, {-500, 250}));
  ASSERT_NO_FATAL_FAILURE(expectItEndsWithTheLastBuildingAndHomeShowsTheLoot());
}

TEST_F(FirstMapAttackEnd, TheLastBuildingFallingEndsItAndHomeShowsTheLoot) {
  ASSERT_NO_FATAL_FAILURE(seed("1"));
  ASSERT_TRUE(onTheBoard());
  ASSERT_NO_FATAL_FAILURE(attackAndFling());
  ASSERT_TRUE(secondsUntil(everyBuildingDown, 240)) << "the monsters did not bring the yard down" << standing();
  // Ended by itself in the second the last building fell, the clock still running.
  ASSERT_TRUE(secondsUntil([] { return ATTACK::_sentOver(); }, 1)) << standing();
  EXPECT_GE(ATTACK::_countdown(), 0);
  const std::int64_t twigs = looted("r1"), pebbles = looted("r2");
  ASSERT_GT(twigs + pebbles, 0);
  ASSERT_NO_FATAL_FAILURE(expectHomeShowsTheLoot(twigs, pebbles));
}

// A neighbour's yard already in ruins: nothing stands, so the attack ends in its first
// second, before anything is flung, and the player goes home.
TEST_F(FirstMapAttackEnd, AYardAlreadyInRuinsEndsAtOnceAndGoesHome) {
  const Json ruins{{"1", Json{{"t", 14}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 1}, {"hp", 0}}},
                   {"2", Json{{"t", 1}, {"id", 2}, {"X", -200}, {"Y", 100}, {"l", 1}, {"hp", 0}}}};
  ASSERT_NO_FATAL_FAILURE(seed("1", 0, false, ruins));
  ASSERT_NO_FATAL_FAILURE(openHome());
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(defender.id), 0, "attack"));
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "attack" && yardOpen(); }, 30000));
  ASSERT_TRUE(secondsUntil([] { return ATTACK::_sentOver(); }, 3)) << standing();
  ASSERT_TRUE(runUntil([] { return GLOBAL::mode() == "build" && yardOpen(); }, 30000))
      << "mode " << GLOBAL::mode() << ", waiting for the final save " << ATTACK::waitingForSaveToComplete()
      << ", requests open " << GameContext::current().http().pending();
}

TEST_F(FirstMapAttackEnd, EndAttackGoesHomeAndShowsTheLoot) {
  ASSERT_NO_FATAL_FAILURE(seed("1"));
  ASSERT_NO_FATAL_FAILURE(attackAndFling());
  ASSERT_TRUE(secondsUntil([] { return looted("r1") + looted("r2") > 0; }, 120));
  ASSERT_TRUE(player->press(*UI2::_visitor()->bReturn()));
  const std::int64_t twigs = looted("r1"), pebbles = looted("r2");
  ASSERT_NO_FATAL_FAILURE(expectHomeShowsTheLoot(twigs, pebbles));
}

INSTANTIATE_TEST_SUITE_P(Maps, AttackLongLogServer,
                         ::testing::Values(MapCase{"2", "btn_next"}, MapCase{"3", "btn_returnhome"}),
                         [](const ::testing::TestParamInfo<MapCase>& i) {
                           return std::string(i.param.map[0] == '2' ? "second" : "hex") + "Map";
                         });

INSTANTIATE_TEST_SUITE_P(Maps, AttackSummaryServer,
                         ::testing::Values(MapCase{"2", "btn_next"}, MapCase{"3", "btn_returnhome"}),
                         [](const ::testing::TestParamInfo<MapCase>& i) {
                           return std::string(i.param.map[0] == '2' ? "second" : "hex") + "Map";
                         });

}  // namespace
}  // namespace qf::test
