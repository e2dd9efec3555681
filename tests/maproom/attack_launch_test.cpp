// The attack launch popup over the map window: which of the player's own yards reach the
// target (the declare-war rings), the monsters summed over them, the champions that may go,
// the bomb row, and the launch's load or refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/alliances.hpp"
#include "ai/ATTACK.hpp"
#include "ai/ResourceBombs.hpp"
#include "alliances/POWERUPS.hpp"
#include "maproom/map_popups_fixture.hpp"
#include "maproom_advanced/PopupAttackA.hpp"
#include "maproom_advanced/PopupInfoEnemy.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/bitmap_data.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/english.hpp"
#include "support/game_roots.hpp"
#include "support/http_wait.hpp"
#include "support/loads_asked.hpp"
#include "support/screen_player.hpp"
#include "support/whole_texts.hpp"
#include "ui/CATAPULTPOPUP.hpp"

namespace qf {
namespace {

using Json = value::Json;

class AttackLaunchTest : public test::MapPopupsTest {};

// Every case runs on the same window, so each one rebuilds the board, the powers, the stock and
// the champions before opening the popup. What a case leaves unset here would carry over from the
// one before.
TEST_F(AttackLaunchTest, WhatReachesTheTargetAndWhereTheLaunchGoes) {
  ResourceBombs::Data();
  GLOBAL::_apiURL() = server.apiUrl();  // where the diagnostic lines go
  GLOBAL::_flags() = nullptr;
  // The ring is the distance from the target and the index picks one cell of that ring, so {2, 0}
  // and {2, 3} are two different yards equally far away.
  struct Own {
    int ring, index;  // its place around the target
    std::int64_t count;
    bool isProtected = false;
  };
  // A champion with 0 hp is one that cannot go; the case with type 3 relies on that.
  struct Champion {
    int type;
    double hp;
  };
  using Listed = std::vector<std::pair<std::string, std::int64_t>>;
  using Row = std::vector<std::pair<std::string, bool>>;
  // This text does double duty: it is the message expected on a refusal, and the mark by which the
  // loop below tells the cases out of reach.
  const std::string outOfRange = test::english("newmap_range");
  // Range 3 fails at ring 4; declaring war adds 2, and 5 reaches it. Yards in reach are summed, 5
  // + 7 = 12. Of champions 1 and 2, both healthy, the first goes; type 5 goes beside it. With
  // nothing in reach no champion is listed and the bombs stay disabled, however full the stock.
  const struct {
    const char* name;
    std::vector<Own> own;  // outposts of flinger range 3 holding monsters "C1"
    bool declareWar;
    int base;  // the target's kind
    int catapult;
    double r1, r2, r3;
    std::vector<Champion> champions;
    Listed listed;
    Row row;
    std::string launch;  // the mode loaded, or the message shown
    std::uint32_t yardType = EnumYardType::MAIN_YARD;
    bool confirms = false;
  } cases[] = {
      {"range 3 four rings away", {{4, 0, 6}}, false, 1, 3, 150000, 50000, 5000, {}, {},
       {{"tw0", false}, {"pb0", false}, {"pu0", false}}, outOfRange},
      {"range 3 + 2 four rings away", {{4, 0, 6}}, true, 1, 3, 150000, 50000, 5000, {}, {{"C1", 6}},
       {{"tw1", true}, {"pb0", true}, {"pu0", false}}, "wmattack"},
      {"5 and 7 from two yards, catapult 1", {{2, 0, 5}, {2, 3, 7}}, false, 3, 1, 1e7, 1e7, 1e7, {}, {{"C1", 12}},
       {{"tw2", true}, {"pb0", false}, {"pu0", false}}, "attack", EnumYardType::OUTPOST},
      {"two basic champions and Vodudaz", {{2, 0, 1}}, false, 2, 0, 0, 0, 0, {{1, 10}, {2, 10}, {5, 10}, {3, 0}},
       {{"G1_L1", 0}, {"G5_L1", 0}, {"C1", 1}}, {{"tw0", false}, {"pb0", false}, {"pu0", false}}, "attack"},
      {"nothing reaches: no champion goes", {}, false, 2, 3, 1e7, 1e7, 1e7, {{1, 10}}, {},
       {{"tw0", false}, {"pb0", false}, {"pu0", false}}, outOfRange},
      {"a protected yard's monsters in reach", {{2, 0, 3, true}}, false, 2, 0, 0, 0, 0, {}, {{"C1", 3}},
       {{"tw0", false}, {"pb0", false}, {"pu0", false}}, "attack", EnumYardType::MAIN_YARD, true},
  };
  int bid = 4000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The launch hides the map; in an attack mode the window stays for the next case.
    GLOBAL::setMode("attack");
    MapRoom::_open() = true;
    BASE::_loading() = false;
    closeMessages();
    // Setting every cell to a bare height wipes the outposts of the case before, which would
    // otherwise still reach the target.
    for (const auto& cell : window->_cells) cell->Setup(Json{{"i", 120}});
    for (const Own& o : c.own) {
      // The ring is taken about (50, 50), the cell the target gets below, so the yard's distance
      // from the target is the ring number itself.
      const Point p = MapRoomPopup::RingPositions(50, 50, o.ring)[static_cast<std::size_t>(o.index)];
      at(static_cast<int>(p.x), static_cast<int>(p.y))
          .Setup(Json{{"b", 3}, {"bid", ++bid}, {"mine", 1}, {"f", 3}, {"i", 120}, {"p", o.isProtected ? 1 : 0},
                      {"m", housing(Json{{"C1", o.count}})}});
    }
    // The power is dropped for every case and given back to those that ask for it; a leftover
    // would stretch the range by 2.
    POWERUPS::Clear();
    if (c.declareWar) test::holdPowerInEveryMode(POWERUPS::ALLIANCE_DECLAREWAR);
    GLOBAL::_playerCatapultLevel().Set(c.catapult);
    for (const auto& [k, v] : {std::pair{"r1", c.r1}, {"r2", c.r2}, {"r3", c.r3}}) (*GLOBAL::_resources())[k].Set(v);
    GLOBAL::_playerGuardianData().clear();
    for (const Champion& ch : c.champions) {
      // Each champion is of normal status and level 1, which is where the listed ids come from:
      // type 5 at level 1 appears as "G5_L1".
      auto g = std::make_shared<GuardianRecord>(ch.type, GuardianRecord::k_CHAMPION_STATUS_NORMAL);
      g->l.Set(1);
      g->hp.Set(ch.hp);
      GLOBAL::_playerGuardianData().push_back(g);
    }
    MapRoomCell& target = at(50, 50);
    // The id is 9000 plus the kind, so a load can be traced to its target: kind 3 must load base
    // 9003. Kind 1 has no owner, hence uid 0, and is attacked in the "wmattack" mode.
    target.Setup(Json{{"b", c.base}, {"bid", 9000 + c.base}, {"uid", c.base == 1 ? 0 : 9}, {"n", "Zoda"}, {"i", 130}});
    // The target and the player's state are complete by now, because the popup's list and bomb row
    // are read as soon as it is open.
    window->ShowAttack(&target);
    PopupAttackA& popup = *window->_popupAttackA;
    ASSERT_TRUE(popup._enabled);
    EXPECT_EQ(popup.listed(), c.listed);
    Row row;
    for (const auto& item : popup.bombRow()) row.emplace_back(item.id, item.enabled);
    EXPECT_EQ(row, c.row);
    const bool reach = c.launch != outOfRange;
    EXPECT_EQ(MapRoom::_flingerInRange(), reach);
    // Out of reach the catapult handed to the attack is 0 whatever the player owns: the case with
    // nothing in reach has catapult 3 and still expects 0.
    EXPECT_EQ(popup._attackResources.get("catapult"), reach ? c.catapult : 0);

    test::traceLoads();
    // Calls recorded so far are discarded, so the loads counted below come from this launch alone.
    CallTrace::state().calls.clear();
    popup.Attack();
    // Monsters in a protected yard may go, but the launch first asks. Nothing may load until the
    // box is confirmed, and from there the case continues like an ordinary launch.
    if (c.confirms) {
      EXPECT_EQ(lastMessage(), test::english("newmap_attack"));
      EXPECT_EQ(lastBox()->bAction()->label(), test::english("confirm_btn"));
      EXPECT_TRUE(test::loadsAsked().empty()) << "nothing loads before the confirmation";
      lastBox()->Action();
    }
    const auto loads = test::loadsAsked();
    if (c.launch == "attack" || c.launch == "wmattack") {
      ASSERT_EQ(loads.size(), 1u);
      EXPECT_EQ(loads[0].mode, c.launch);
      EXPECT_EQ(loads[0].yardType, c.yardType);
      EXPECT_EQ(loads[0].baseid, 9000 + c.base);
      EXPECT_EQ(GLOBAL::_currentCell().get(), &target);
      Json expected = Json::object();
      // Champions are listed with ids that begin with G and are not part of the creature counts,
      // so the expected object leaves them out. For the champions' case that makes it {"C1": 1}.
      for (const auto& [id, n] : c.listed)
        if (id[0] != 'G') expected[id] = n;
      EXPECT_EQ(ATTACK::_curCreaturesAvailable(), expected);
      EXPECT_EQ(GLOBAL::_attackerMapResources().get("catapult"), c.catapult);
    } else {
      // A refused launch must leave no load behind and say why.
      EXPECT_TRUE(loads.empty());
      EXPECT_EQ(lastMessage(), c.launch);
    }
  }
  // The second healthy basic champion was reported once.
  int reported = 0;
  // The reports are posted over HTTP, so they are let through before being counted. The count
  // covers the whole run: a single case has two healthy basic champions, so one report is expected
  // in total.
  test::settleHttp();
  for (const Json& f : test::postedForms(server, "/api/v1.0.7-beta/player/recorddebugdata"))
    reported += f.value("value", Json("")).get<std::string>().find("more than one normal champ") != std::string::npos;
  EXPECT_EQ(reported, 1);
}

// The monster list as the player sees it: the attack button of the foreign cell's card opens
// the popup, and the list's lines are drawn at full strength inside their mask.
TEST_F(AttackLaunchTest, TheMonstersInRangeAreDrawnPlainly) {
  GLOBAL::setMode("attack");
  MapRoom::_open() = true;
  for (const auto& cell : window->_cells) cell->Setup(Json{{"i", 120}});
  // Ring 2 lies within the outpost's range of 3, so its 40 monsters make up the single line of the
  // list.
  const Point p = MapRoomPopup::RingPositions(50, 50, 2)[0];
  at(static_cast<int>(p.x), static_cast<int>(p.y))
      .Setup(Json{{"b", 3}, {"bid", 4100}, {"mine", 1}, {"f", 3}, {"i", 120}, {"m", housing(Json{{"C1", 40}})}});
  MapRoomCell& target = at(50, 50);
  target.Setup(Json{{"b", 1}, {"bid", 9001}, {"uid", 0}, {"n", "Zoda"}, {"i", 130}});
  window->ShowInfoEnemy(&target, true);
  test::ScreenPlayer screen(stage);
  // The popup is opened by pressing the card's button on the screen, not by a direct call, so the
  // button's own path is covered as well.
  ASSERT_TRUE(screen.press(window->_popupInfoEnemy->child<DisplayObject>("bAttack")));
  PopupAttackA& popup = *window->_popupAttackA;
  ASSERT_TRUE(screen.draws(popup));
  ASSERT_EQ(popup.listed().size(), 1u);

  // The list's area with the lines and without them: the lines change what is drawn there.
  const auto list = popup.child<Sprite>("mcMonsters");
  const Rect area = screen.onScreen(*popup.child<DisplayObject>("mcMask"));
  ASSERT_FALSE(area.empty());
  // The pixels are copied out because render returns a reference, and a later render may draw into
  // the same bitmap.
  auto pixels = [&] {
    std::vector<std::uint32_t> out;
    const BitmapData& drawn = stage->render();
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x)
        out.push_back(drawn.getPixel32(x, y));
    return out;
  };
  stage->invalidate();
  const std::vector<std::uint32_t> with = pixels();
  // Hiding the list and drawing the same area again leaves the background as the only thing in
  // common, so any difference comes from the lines. The stage is invalidated before each picture
  // so that it is drawn afresh.
  list->setVisible(false);
  stage->invalidate();
  const std::vector<std::uint32_t> without = pixels();
  list->setVisible(true);
  int strong = 0;  // pixels the lines change by more than a faint wash would
  for (std::size_t i = 0; i < with.size(); ++i) {
    int most = 0;
    // The shifts pick the three colour channels and leave the alpha in the top byte out; the
    // largest of the three differences counts. White over mid grey, 255 against 128, differs by
    // 127 and counts as strong, while a wash that shifts a channel by 25 does not.
    for (int shift : {0, 8, 16})
      most = std::max(most, std::abs(static_cast<int>((with[i] >> shift) & 0xFF) -
                                     static_cast<int>((without[i] >> shift) & 0xFF)));
    strong += most > 60;
  }
  EXPECT_GT(strong, 50) << "the monster list is drawn, not a ghost of it";
}

// The bomb row's names as the player reads them: the first bombs shown disabled and the best
// ones a full stock buys, each name whole under its picture.
TEST_F(AttackLaunchTest, TheBombNamesShowWhole) {
  ResourceBombs::Data();
  GLOBAL::setMode("attack");
  MapRoom::_open() = true;
  for (const auto& cell : window->_cells) cell->Setup(Json{{"i", 120}});
  const Point p = MapRoomPopup::RingPositions(50, 50, 2)[0];
  at(static_cast<int>(p.x), static_cast<int>(p.y))
      .Setup(Json{{"b", 3}, {"bid", 4100}, {"mine", 1}, {"f", 3}, {"i", 120}, {"m", housing(Json{{"C1", 4}})}});
  MapRoomCell& target = at(50, 50);
  target.Setup(Json{{"b", 1}, {"bid", 9001}, {"uid", 0}, {"n", "Zoda"}, {"i", 130}});
  // The two ends of the row: with no catapult and no stock the first bomb of each kind is shown,
  // and with catapult 4 and a full stock tw2, pb3 and pu3.
  const struct {
    int catapult;
    double stock;
    std::vector<std::string> row;
  } cases[] = {{0, 0, {"tw0", "pb0", "pu0"}}, {4, 1e9, {"tw2", "pb3", "pu3"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.catapult);
    GLOBAL::_playerCatapultLevel().Set(c.catapult);
    for (const char* k : {"r1", "r2", "r3"}) (*GLOBAL::_resources())[k].Set(c.stock);
    // Level and stock are set before the card and popup open, since the row is chosen from them.
    // The target stays the same for both cases.
    window->ShowInfoEnemy(&target, true);
    test::ScreenPlayer screen(stage);
    ASSERT_TRUE(screen.press(window->_popupInfoEnemy->child<DisplayObject>("bAttack")));
    PopupAttackA& popup = *window->_popupAttackA;
    ASSERT_TRUE(screen.draws(popup));
    std::vector<std::string> row;
    for (const auto& item : popup.bombRow()) row.push_back(item.id);
    ASSERT_EQ(row, c.row);
    const auto holder = popup.child<Sprite>("mcResources");
    // One child for each bomb in the row. A further child that is not a bomb item would break the
    // cast inside the loop.
    ASSERT_EQ(holder->numChildren(), 3);
    for (int i = 0; i < holder->numChildren(); ++i) {
      const auto item = std::dynamic_pointer_cast<CATAPULTITEM>(holder->getChildAt(i));
      ASSERT_TRUE(item);
      EXPECT_TRUE(screen.draws(*item->_tA())) << item->_bombid;
      // The name is tested by itself first, which tells in the message which bomb failed; the
      // check after the loop then covers the remaining texts of the popup.
      EXPECT_EQ(test::cutOf(*item->_tA()), "") << item->_tA()->text();
    }
    EXPECT_EQ(test::cutTexts(screen, &popup), std::vector<std::string>{});
    // The popup is closed so that the next case opens it anew with its own row.
    window->HideAttack();
  }
}

// The attack button's tip goes with the card: pressing the button opens the launch over the
// map, and the tip is no longer drawn once the pointer moves on.
TEST_F(AttackLaunchTest, TheAttackTipGoesWithTheCard) {
  GLOBAL::setMode("attack");
  MapRoom::_open() = true;
  for (const auto& cell : window->_cells) cell->Setup(Json{{"i", 120}});
  MapRoomCell& target = at(50, 50);
  target.Setup(Json{{"b", 1}, {"bid", 9001}, {"uid", 0}, {"n", "Zoda"}, {"i", 130}});
  window->ShowInfoEnemy(&target, true);
  test::ScreenPlayer screen(stage);
  const auto attack = window->_popupInfoEnemy->child<DisplayObject>("bAttack");
  // The searches use the tip's first 16 characters, so they do not depend on how the rest of the
  // text is laid out.
  const std::string tip = test::english("newmap_att4");
  ASSERT_TRUE(screen.hover(*attack));
  ASSERT_TRUE(screen.findTextContaining(tip.substr(0, 16))) << "the tip shows while the pointer rests on the button";
  ASSERT_TRUE(screen.press(*attack));
  ASSERT_TRUE(screen.draws(*window->_popupAttackA));
  // Checked twice: here with the pointer still where the button was, and again after it moves to
  // another spot on the map, so the tip may neither linger nor come back.
  EXPECT_FALSE(screen.findTextContaining(tip.substr(0, 16))) << "the card's tip is left over the map";
  screen.hoverAt(Point{380, 300});
  EXPECT_FALSE(screen.findTextContaining(tip.substr(0, 16))) << "the card's tip is left over the map";
}

}  // namespace
}  // namespace qf
