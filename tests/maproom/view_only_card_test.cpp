// The card of a view-only visit to a friend's map: what it shows of players' yards and
// tribes, the yard it loads to look at (never to help), and the player's own map afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mailbox/Thread.hpp"
#include "maproom_advanced/PopupInfoViewOnly.hpp"
#include "maproom_advanced/MapCellPopup.hpp"
#include "maproom_advanced/MapRoomSideArt.hpp"
#include "maproom_advanced/PopupInfoMine.hpp"
#include "maproom_advanced/PopupRelocateMe.hpp"
#include "platform/display/event.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/text/text_field.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/english.hpp"
#include "support/picture_service.hpp"
#include "support/screen_player.hpp"
#include "support/window_check.hpp"
#include "ui/Button.hpp"
#include "cell_cards_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class ViewOnlyCardTest : public test::CellCardsTest {
 protected:
  void SetUp() override {
    CellCardsTest::SetUp();
    friendId = server.addPlayer("Ivo").id;
    const Json h = server.control("world", {{"home", std::to_string(friendId)}})["home"];
    friendHome = Point{h[0].get<double>(), h[1].get<double>()};
    friendOutpost = server.control("world", {{"outpost", std::to_string(friendId)}});
    // A tribe of the world, from the world itself.
    for (int zx = 0; zx < 100 && tribe.is_null(); zx += 10) {
      const Json area = post(GLOBAL::_mapURL() + "getarea", {{"x", zx}, {"y", 0}, {"width", 10}, {"height", 10}});
      for (const auto& [x, column] : area["data"].items())
        for (const auto& [y, c] : column.items())
          if (tribe.is_null() && c.value("b", 0) == 1)
            tribe = Json{{"x", std::stoi(x)}, {"y", std::stoi(y)}, {"record", c}};
    }
    ASSERT_FALSE(tribe.is_null());
    // The visit: the friend's world around the invitation's outpost.
    qf::MapRoom::_Setup(friendHome, 0, friendOutpost["id"].get<std::int64_t>(), true);
    openMap();
    ASSERT_TRUE(qf::MapRoom::_viewOnly());
  }
  std::shared_ptr<PopupInfoViewOnly> card() { return qf::MapRoom::_mc()->_popupInfoViewOnly; }
  // The stage as drawn now, kept as NAME.png in the build's test-shots.
  void keepShot(const std::string& name) {
    const Bytes png = encodePng(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    std::ofstream(std::filesystem::path(QF_SHOTS_DIR) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  std::int64_t friendId = 0;
  Point friendHome;
  Json friendOutpost, tribe;
};

TEST_F(ViewOnlyCardTest, WhatTheCardShowsAndTheYardItLoads) {
  const int tx = tribe["x"].get<int>(), ty = tribe["y"].get<int>();
  Json tribeRecord = tribe["record"];
  const struct {
    const char* name;
    Point at;
    Json record;
    std::string line, portrait, tower, loadmode;
    std::uint32_t yardType;
  } cases[] = {
      {"a friend's main yard", friendHome,
       {{"b", 2}, {"bid", friendId}, {"uid", friendId}, {"fr", 1}, {"i", 180}, {"d", 1}, {"n", "Ivo"}},
       test::english("map_yardowner", {{"v1", "Ivo"}}), "", std::string("+") + test::english("newmap_h1", {{"v1", "0"}}), "view", 0},
      {"a destroyed outpost", {friendOutpost["x"].get<double>(), friendOutpost["y"].get<double>()},
       {{"b", 3}, {"bid", friendOutpost["id"]}, {"uid", friendId}, {"i", 150}, {"d", 1}, {"n", "Ivo"},
        {"pic_square", "https://elsewhere.example/p.jpg"}},
       test::english("map_outpostowner", {{"v1", "Ivo"}}) + " (" + test::english("newmap_inf_destroyed") + ")", "", std::string("+") + test::english("newmap_h1", {{"v1", "20"}}), "view", 1},
      {"a destroyed tribe", {static_cast<double>(tx), static_cast<double>(ty)},
       [&] {
         Json r = tribeRecord;
         r["d"] = 1;
         r["n"] = "Zoda";
         return r;
       }(),
       test::english("ai_tribe", {{"v1", "Zoda"}}) + " (" + test::english("newmap_inf_destroyed") + ")", "monsters/tribe_zoda_50.v2.jpg", "", "wmview", 0},
      {"a tribe of another name", {static_cast<double>(tx), static_cast<double>(ty)},
       [&] {
         Json r = tribeRecord;
         r["n"] = "Nobody";
         return r;
       }(),
       test::english("ai_tribe", {{"v1", "Nobody"}}), "", "", "wmview", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!qf::MapRoom::_mc()) {
      qf::MapRoom::_Setup(friendHome, 0, friendOutpost["id"].get<std::int64_t>(), true);
      openMap();
    }
    const auto cell = cellAt(static_cast<int>(c.at.x), static_cast<int>(c.at.y), c.record);
    qf::MapRoom::_mc()->ShowInfoViewOnly(cell.get(), true);
    const auto popup = card();
    ASSERT_EQ(popup->parent(), qf::MapRoom::_mc()->mc.get());
    EXPECT_EQ(text(*popup, "tName"), c.line);
    EXPECT_EQ(popup->portraitKey(), c.portrait);
    EXPECT_EQ(text(*popup, "tLocation"), std::to_string(cell->X) + "x" + std::to_string(cell->Y));
    if (!c.tower.empty()) EXPECT_NE(text(*popup, "tBonus").find(c.tower), std::string::npos);
    EXPECT_EQ(popup->child<Button>("bView")->labelKey(), "map_view_btn");
    CallTrace::state().on = true;
    CallTrace::state().calls.clear();
    popup->View();
    CallTrace::state().on = false;
    // The load asked for.
    Json asked;
    for (const std::string& call : CallTrace::state().calls)
      if (call.rfind("BASE.Load ", 0) == 0) asked = Json::parse(call.substr(10));
    ASSERT_TRUE(asked.is_object());
    EXPECT_EQ(asked["baseid"], cell->baseID());
    EXPECT_EQ(asked["mode"], c.loadmode) << "never help, whoever owns the yard";
    EXPECT_EQ(asked["yardType"], c.yardType);
    EXPECT_EQ(GLOBAL::_currentCell().get(), cell.get());
    EXPECT_FALSE(qf::MapRoom::_viewOnly()) << "the visit is over";
    EXPECT_EQ(qf::MapRoom::_mc(), nullptr);
    ASSERT_TRUE(settle());
    closeMessages();
    GLOBAL::setMode("view");
    // The visited yard's catch-up runs on frames, which these tests do not play.
    BASE::_loading() = false;
  }
}

TEST_F(ViewOnlyCardTest, AfterTheVisitTheNextOpeningShowsThePlayersOwnMap) {
  const auto cell = cellAt(static_cast<int>(friendHome.x), static_cast<int>(friendHome.y),
                           {{"b", 2}, {"bid", friendId}, {"uid", friendId}, {"i", 150}, {"n", "Ivo"}});
  qf::MapRoom::_mc()->ShowInfoViewOnly(cell.get(), false);
  card()->View();
  ASSERT_TRUE(settle());
  GLOBAL::_currentCell() = nullptr;
  openMap();
  ASSERT_TRUE(qf::MapRoom::_mc());
  EXPECT_EQ(qf::MapRoom::_mc()->centre, GLOBAL::_mapHome());
  EXPECT_FALSE(qf::MapRoom::_viewOnly());
  EXPECT_EQ(qf::MapRoom::_inviteBaseID(), 0);
}

TEST_F(ViewOnlyCardTest, APlayersPortraitComesFromTheImageRootOrByThePortalFlagFromThePictureService) {
  const std::string root = test::usePictureService(server);
  const struct {
    const char* name;
    Json flags, record;
    std::string address;
  } cases[] = {
      {"its picture of the image root", Json::object(), Json{{"pic_square", root + "portraits/ivo.png"}},
       root + "portraits/ivo.png"},
      {"the portal's picture by id", Json{{"appportal", 1}}, Json{{"fbid", 1234}, {"pic_square", root + "a.png"}},
       "https://pictures.example/1234/picture"},
      {"the portal without an id", Json{{"appportal", 1}}, Json{{"pic_square", root + "a.png"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GLOBAL::_flags() = c.flags;
    Json record{{"b", 2}, {"bid", friendId}, {"uid", friendId}, {"i", 150}, {"n", "Ivo"}};
    for (const auto& [k, v] : c.record.items()) record[k] = v;
    const auto cell = cellAt(static_cast<int>(friendHome.x), static_cast<int>(friendHome.y), record);
    qf::MapRoom::_mc()->ShowInfoViewOnly(cell.get(), false);
    EXPECT_EQ(card()->portraitKey(), c.address);
    card()->Hide();
    EXPECT_EQ(card()->portraitKey(), "") << "a closed card asks for nothing";
  }
  GLOBAL::_flags() = Json::object();
}

TEST_F(ViewOnlyCardTest, APlayersCellWithoutPictureShowsAnEmptyFrameAndTheRest) {
  const auto cell = cellAt(static_cast<int>(friendHome.x), static_cast<int>(friendHome.y),
                           {{"b", 2}, {"bid", friendId}, {"uid", friendId}, {"i", 150}, {"n", "Ivo"}});
  qf::MapRoom::_mc()->ShowInfoViewOnly(cell.get(), false);
  EXPECT_EQ(card()->portraitKey(), "");
  EXPECT_EQ(card()->portrait(), nullptr);
  EXPECT_EQ(text(*card(), "tHeight"), "50m");
  EXPECT_EQ(text(*card(), "txtButtonInfo"), test::english("newmap_view", {{"v1", "Ivo"}}));
  card()->Hide();
  EXPECT_EQ(card()->parent(), nullptr);
  EXPECT_TRUE(GLOBAL::_blockerList().empty());
}


// The visit's card as the player opens it, a press on a cell's tile of the friend's world, for
// a friend's yard with a long name, an outpost and a tribe, and the map's side panel as the
// pointer rests on the tile: all of each on the stage, every text whole and at 3:1 or more on
// the rendered frame, the card's button and close box in reach.
TEST_F(ViewOnlyCardTest, EachCardOfTheVisitLiesOnTheStageReadsWholeAndClearWithItsButtonsInReach) {
  constexpr const char* kLongName = "Bartholomew-Fitzgerald";
  const int hx = static_cast<int>(friendHome.x), hy = static_cast<int>(friendHome.y);
  const struct {
    const char* name;
    int dx, dy;
    Json record;
  } rows[] = {
      {"a friend's main yard with a long name", 0, 0,
       {{"b", 2}, {"bid", friendId}, {"uid", friendId}, {"fr", 1}, {"i", 180}, {"n", kLongName}}},
      // Another outpost than the invitation's, whose tile asks yes or no instead.
      {"a friend's destroyed outpost", 1, 0,
       {{"b", 3}, {"bid", friendOutpost["id"].get<std::int64_t>() + 1}, {"uid", friendId}, {"i", 150}, {"d", 1},
        {"n", kLongName}}},
      {"a tribe", 0, 1, {{"b", 1}, {"bid", 77}, {"i", 90}, {"l", 44}, {"n", "Zoda"}}},
  };
  test::ScreenPlayer screen(stage);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const auto cell = fieldCell(hx + r.dx, hy + r.dy);
    ASSERT_TRUE(cell && cell->art()) << "no tile there on the field";
    cell->Setup(r.record);
    const auto hit = cell->art()->path<DisplayObject>("mc.mcHit");
    // Pointed at, the map's side panel tells the cell; it has nothing to press.
    ASSERT_TRUE(screen.hover(*hit));
    const auto info = qf::MapRoom::_mc()->art()->child<DisplayObject>("mcInfo");
    ASSERT_TRUE(screen.draws(*info));
    stage->invalidate();
    test::expectWholeReadableAndInReach(stage, *info, {.needsControl = false});
    ASSERT_TRUE(screen.press(*hit)) << screen.whyNotReached(*hit);
    const auto shown = card();
    ASSERT_TRUE(shown && screen.draws(*shown)) << "the press on the tile opens the card";
    stage->invalidate();
    test::expectWholeReadableAndInReach(stage, *shown);
    if (r.dx == 0 && r.dy == 0) keepShot("view-only-map-card");
    // Closed as the player closes it, by its close box.
    const auto f = test::frameOf(*shown);
    ASSERT_TRUE(f && f->closeHolder());
    ASSERT_TRUE(screen.press(*f->closeHolder()));
    EXPECT_EQ(shown->parent(), nullptr);
  }
  EXPECT_TRUE(GLOBAL::_blockerList().empty());
}


// The inviting yard's prompt on a visit to the inviter's world: its two labelled answers,
// each given once per press however often the cell is drawn again.
class InvitationPromptTest : public test::CellCardsTest {
 protected:
  void SetUp() override {
    CellCardsTest::SetUp();
    const std::int64_t inviter = server.addPlayer("Ivo").id;
    server.seedYard(playerId, 0, R"({"credits":5000})");
    GLOBAL::_credits().Set(5000);
    invite = server.control("invitation", {{"from", std::to_string(inviter)}, {"to", std::to_string(playerId)}});
    at = Point{invite["coords"][0].get<double>(), invite["coords"][1].get<double>()};
    thread = std::make_shared<Thread>();
    thread->data = Json{{"threadid", invite["threadid"]}, {"baseID", invite["baseid"]}};
    qf::MapRoom::_Setup(at, 0, invite["baseid"].get<std::int64_t>(), true, thread);
    openMap();
    ASSERT_TRUE(qf::MapRoom::_viewOnly());
    qf::MapRoom::ClearCells();
    qf::MapRoom::_mc()->JumpTo(at);
    ASSERT_TRUE(settle());
    cell = fieldCell(static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->_updated);
    ASSERT_TRUE(cell->art());
    // Drawn again and again, as the window's seconds and the mouse do.
    for (int i = 0; i < 3; ++i) {
      cell->Update();
      cell->Tick();
      cell->Over();
      cell->Out();
    }
  }
  std::shared_ptr<Button> answer(const std::string& name) const {
    return cell->art()->path<Button>("mc.mcPrompt." + name);
  }
  static int offersIn(const DisplayObjectContainer& window) {
    int n = 0;
    for (int i = 0; i < window.numChildren(); ++i)
      if (std::dynamic_pointer_cast<PopupRelocateMe>(window.getChildAt(i))) ++n;
    return n;
  }
  Json invite;
  Point at;
  std::shared_ptr<Thread> thread;
  std::shared_ptr<MapRoomCell> cell;
};

TEST_F(InvitationPromptTest, OnlyTheInvitingYardAsksYesOrNo) {
  EXPECT_TRUE(cell->art()->path<Sprite>("mc.mcPrompt")->visible());
  EXPECT_TRUE(cell->art()->path<Sprite>("mc.mcPrompt")->mouseChildren());
  for (const std::string key : {"btn_yes", "btn_no"}) {
    const auto b = answer(key == "btn_yes" ? "bYes" : "bNo");
    EXPECT_EQ(b->labelKey(), key);
    EXPECT_EQ(b->label(), test::english(key));
  }
  int others = 0;
  for (const auto& c : qf::MapRoom::_mc()->_cells) {
    if (c == cell || !c->art()) continue;
    ++others;
    EXPECT_FALSE(c->art()->path<Sprite>("mc.mcPrompt")->visible()) << c->X << "x" << c->Y;
    EXPECT_FALSE(c->art()->path<Sprite>("mc.mcPrompt")->mouseChildren());
  }
  EXPECT_GT(others, 0);
  // The cell's own click opens nothing: the prompt answers for it.
  cell->Click();
  EXPECT_EQ(qf::MapRoom::_mc()->_popupInfoViewOnly->parent(), nullptr);
}

// The prompt on the stage as the map draws it: whole, read at 3:1 or more, both answers in reach.
TEST_F(InvitationPromptTest, ThePromptLiesOnTheStageReadsWholeAndClearWithItsAnswersInReach) {
  const auto prompt = cell->art()->path<DisplayObject>("mc.mcPrompt");
  test::ScreenPlayer screen(stage);
  ASSERT_TRUE(screen.draws(*prompt));
  stage->invalidate();
  test::expectWholeReadableAndInReach(stage, *prompt);
  for (const char* name : {"bYes", "bNo"}) EXPECT_TRUE(screen.reachable(*answer(name))) << name;
}

TEST_F(InvitationPromptTest, YesOffersTheMoveInTheMapWindowAndItsPriceMovesTheHomeOnce) {
  const std::size_t blockers = GLOBAL::_blockerList().size();
  answer("bYes")->dispatchEvent(Event(events::kClick));
  const auto offer = qf::MapRoom::_popupRelocateMe();
  ASSERT_TRUE(offer);
  const auto& window = *qf::MapRoom::_mc()->mc;
  EXPECT_EQ(offer->parent(), &window);
  EXPECT_EQ(offersIn(window), 1);
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers + 1);
  // A release alone is no click.
  answer("bYes")->dispatchEvent(Event(events::kMouseUp));
  EXPECT_EQ(qf::MapRoom::_popupRelocateMe(), offer);
  offer->bRadud()->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(settle());
  closeMessages();
  EXPECT_EQ(forms("/base/migratetofriend"),
            Json::array({Json{{"baseid", invite["baseid"].dump()}, {"threadid", invite["threadid"].dump()}, {"radud", "1200"}}}));
  EXPECT_EQ(storedYard()["credits"], 3800);
  const Json home = server.control("world", {{"home", std::to_string(playerId)}})["home"];
  EXPECT_EQ(GLOBAL::_mapHome(), (Point{home[0].get<double>(), home[1].get<double>()}));
  EXPECT_LE(std::abs(home[0].get<double>() - at.x) + std::abs(home[1].get<double>() - at.y), 6);
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockers);
}

TEST_F(InvitationPromptTest, NoDeclinesOncePerReleaseAndGoesHome) {
  answer("bNo")->dispatchEvent(Event(events::kClick));
  EXPECT_TRUE(forms("/base/rejectmigratetofriend").empty()) << "a click without its release declines nothing";
  answer("bNo")->dispatchEvent(Event(events::kMouseUp));
  // The home yard's load is asked for and answered (on a busy machine the answer may come well
  // after the request; it must not land in the middle of the request below).
  ASSERT_TRUE(waitFor([&] { return !forms("/base/load").empty(); }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(forms("/base/rejectmigratetofriend"),
            Json::array({Json{{"baseid", invite["baseid"].dump()}, {"threadid", invite["threadid"].dump()}}}));
  EXPECT_FALSE(MapRoomManager::instance().isOpen);
  EXPECT_FALSE(qf::MapRoom::_viewOnly());
  EXPECT_EQ(forms("/base/load").back()["baseid"], value::numberToText(GLOBAL::_homeBaseID()));
  // The invitation is spent on the server.
  const Json again =
      post(GLOBAL::_baseURL() + "rejectmigratetofriend", {{"baseid", invite["baseid"]}, {"threadid", invite["threadid"]}});
  EXPECT_TRUE(again["error"].is_string()) << again.dump();
}

}  // namespace
}  // namespace qf
