// The monster transfer between the player's own yards on the map: its three steps and the
// bubble, the space the target has left, the request and what the cells hold after the
// server's answer, and the devserver refusing transfers the yards cannot back.
#include <gtest/gtest.h>

#include "maproom_advanced/MapRoomOverlays.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "world_moves_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// A housing record with nothing in production.
std::string housing(const Json& housed, int space) {
  // Returns the record as text because seed() splices it into a larger JSON string. The old
  // "saved" of 1000 and the single 7 in "hid" are there to be recognised later: a transfer must
  // renew the first and leave the second alone.
  return Json{{"saved", 1000},    {"housed", housed}, {"space", space},          {"hcount", 0},
              {"h", Json::array()}, {"hstage", Json::array()}, {"hid", Json::array({7})}, {"hcc", Json::array()},
              {"overdrivepower", 1}, {"overdrivetime", 0}}
      .dump();
}

// The fixture gives the player a main yard and one outpost, each with known monsters, and a cell
// for both. Tests walk the steps A, B and C between those cells and then compare client and
// server.
class TransferTest : public test::WorldMovesTest {
 protected:
  void SetUp() override {
    WorldMovesTest::SetUp();
    // The devserver creates the outpost and picks its place, so the id and position are read from
    // its answer instead of being assumed.
    const Json o = server.control("world", {{"outpost", std::to_string(playerId)}});
    outpost = o["id"].get<std::int64_t>();
    outpostAt = Point{o["x"].get<double>(), o["y"].get<double>()};
    // Seeding comes before the cells are built, since they copy whatever the server holds at that
    // time.
    seed(Json{{"C1", 5}}, 200, Json{{"C1", 6}}, 100);
    MapRoom::_open() = true;
    // The window is constructed directly and set up on the home position. The transfer steps need
    // it because the bubble is attached to its clip.
    MapRoom::_mc() = std::make_shared<MapRoomPopup>();
    MapRoom::_Setup(GLOBAL::_mapHome());
    home = cellAt(GLOBAL::_mapHome());
    target = cellAt(outpostAt);
  }
  // Both yards are written on each call, the main yard under id 0. Cells built earlier keep their
  // old counts, so a test that wants them to match has to call cellAt() again.
  void seed(const Json& homeHoused, int homeSpace, const Json& outpostHoused, int outpostSpace) {
    server.seedYard(playerId, 0, R"({"monsters":)" + housing(homeHoused, homeSpace) + "}");
    server.seedYard(playerId, outpost, R"({"monsters":)" + housing(outpostHoused, outpostSpace) + "}");
  }
  // The cell as the map window builds it from the store's record, fetched anew.
  std::shared_ptr<MapRoomCell> cellAt(Point at) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    // The store is emptied first so that the next GetCell() must fetch. Otherwise the check after
    // a transfer could read back the client's own record instead of the server's.
    MapRoom::ClearCells();
    MapRoom::GetCell(x, y, true);
    EXPECT_TRUE(settle());
    auto cell = std::make_shared<MapRoomCell>();
    cell->setCellXY(x, y);
    // Only after settle() is the answer in the store, so this second GetCell() reads the record
    // the first one asked for.
    cell->Setup(MapRoom::GetCell(x, y));
    return cell;
  }
  static Json housedOf(MapRoomCell& cell) { return cell.hpMonsters(); }
  // Turns the cell's live monster counts into the same shape as housedOf(), so the two can be
  // compared directly after a transfer.
  static Json workingHoused(MapRoomCell& cell) {
    Json out = Json::object();
    for (const auto& [id, n] : cell.monsters().entries()) out[id] = n.Get();
    return out;
  }

  std::int64_t outpost = 0;
  Point outpostAt;
  std::shared_ptr<MapRoomCell> home, target;
};

// Each C1 takes 10 spaces. The target holds 6 in a space of 100, so 40 are left and 4 of the 5
// chosen fit: the source goes from 5 to 1 and the target from 6 to 10.
TEST_F(TransferTest, FiveChosenIntoFortyLeftMovesFourAndTheServerAgrees) {
  ASSERT_EQ(home->mine(), 1);
  ASSERT_EQ(home->monsters().get("C1"), 5);
  MapRoom::TransferMonstersA(home, {{"C1", 5}});
  EXPECT_TRUE(MapRoom::_monsterTransferInProgress());
  EXPECT_EQ(MapRoom::_bubbleSelectTarget()->parent(), MapRoom::_mc()->mc.get());

  // Picking the source again goes back to the picker with the choice kept.
  MapRoom::TransferMonstersB(home);
  // The picker is given the source cell again and told to keep the choice, and the bubble leaves
  // the screen while the player is back at that step.
  EXPECT_EQ(MapRoom::transferPopups().pickerCell, home);
  EXPECT_TRUE(MapRoom::transferPopups().pickerKeepsChoice);
  EXPECT_EQ(MapRoom::_bubbleSelectTarget()->parent(), nullptr);
  // Step A is repeated with the stored choice, as the picker would do, before another cell is
  // offered to step B.
  MapRoom::TransferMonstersA(home, MapRoom::_monsterTransfer());
  MapRoom::TransferMonstersB(target);
  EXPECT_TRUE(MapRoom::transferPopups().confirmOpen);
  EXPECT_EQ(MapRoom::transferPopups().confirmCell, target);

  // An empty result means the request went out, not that the server agreed. The popup, bubble and
  // progress flag are already cleared before the answer arrives.
  EXPECT_EQ(MapRoom::TransferMonstersC(target), "");
  EXPECT_FALSE(MapRoom::transferPopups().confirmOpen);
  EXPECT_FALSE(MapRoom::_monsterTransferInProgress());
  EXPECT_EQ(MapRoom::_bubbleSelectTarget()->parent(), nullptr);
  ASSERT_TRUE(settle());

  const Json sent = forms("/worldmapv2/transferassets");
  // Going back and choosing again must not send anything by itself; only step C does, and just
  // once.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["frombaseid"], std::to_string(playerId));
  EXPECT_EQ(sent[0]["tobaseid"], std::to_string(outpost));
  // The records travel as JSON text inside a form field, the source first and the target second,
  // and hold the counts after the move rather than the number moved.
  const Json records = Json::parse(sent[0]["monsters"].get<std::string>());
  EXPECT_EQ(records[0]["housed"], (Json{{"C1", 1}}));
  EXPECT_EQ(records[1]["housed"], (Json{{"C1", 10}}));
  EXPECT_EQ(records[1]["hid"], Json::array({7}));
  // The old stamp of 1000 is replaced by the current game time.
  EXPECT_EQ(records[1]["saved"], GLOBAL::Timestamp());

  EXPECT_EQ(lastMessage(), test::english("newmap_tr_space", {{"v1", "4"}}));
  // Each cell holds its counts twice, in its record and in its live monsters. After the server's
  // answer both must say the same.
  for (MapRoomCell* cell : {home.get(), target.get()}) EXPECT_EQ(housedOf(*cell), workingHoused(*cell));
  EXPECT_EQ(housedOf(*home), (Json{{"C1", 1}}));
  EXPECT_EQ(housedOf(*target), (Json{{"C1", 10}}));
  EXPECT_TRUE(MapRoom::_monsterTransfer().empty());

  // The next getarea hands out the same counts.
  EXPECT_EQ(housedOf(*cellAt(GLOBAL::_mapHome())), (Json{{"C1", 1}}));
  EXPECT_EQ(housedOf(*cellAt(outpostAt)), (Json{{"C1", 10}}));
}

TEST_F(TransferTest, AllThatFitMoveAndTheSourceLosesTheKindItEmptied) {
  // With a space of 200 and 60 used, 140 are left, so nothing is cut and the plain success message
  // is due. Both cells are built anew because the ones from SetUp still know the smaller space.
  seed(Json{{"C1", 5}}, 200, Json{{"C1", 6}}, 200);
  home = cellAt(GLOBAL::_mapHome());
  target = cellAt(outpostAt);
  MapRoom::TransferMonstersA(home, {{"C1", 4}});
  // Step C does not depend on step B having opened the confirmation, so the tests call it
  // directly.
  MapRoom::TransferMonstersC(target);
  ASSERT_TRUE(settle());
  EXPECT_EQ(lastMessage(), test::english("newmap_tr_done"));
  MapRoom::TransferMonstersA(home, {{"C1", 1}});
  MapRoom::TransferMonstersC(target);
  ASSERT_TRUE(settle());
  EXPECT_EQ(housedOf(*home), Json::object());
  // The fifth C1 leaves the source empty, and the kind is removed rather than kept with a count of
  // 0.
  EXPECT_FALSE(home->monsters().has("C1"));
  // The two transfers add up on the server: 6 + 4 + 1 = 11.
  EXPECT_EQ(housedOf(*cellAt(outpostAt)), (Json{{"C1", 11}}));
}

TEST_F(TransferTest, AChoiceOfNoneNeverStarts) {
  MapRoom::TransferMonstersA(home, {{"C1", 0}});
  EXPECT_FALSE(MapRoom::_monsterTransferInProgress());
  EXPECT_TRUE(MapRoom::_monsterTransfer().empty());
  // A choice of zero starts nothing, so step C finds no transfer to carry out and answers with an
  // error before any request.
  EXPECT_EQ(MapRoom::TransferMonstersC(target), test::english("newmap_tr_err3"));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(forms("/worldmapv2/transferassets").empty());
}

TEST_F(TransferTest, AFullTargetTakesNothingAndThePlayerMayPickAnother) {
  const struct {
    Json housed;
    // The three targets are exactly full (10 * 10 = 100), overfull (120 in 100, where the space
    // left is negative) and without any space at all. None of them may yield a count to move.
    int space;
  } full[] = {{Json{{"C1", 10}}, 100}, {Json{{"C1", 12}}, 100}, {Json::object(), 0}};
  for (const auto& f : full) {
    SCOPED_TRACE(f.housed.dump() + " in " + std::to_string(f.space));
    seed(Json{{"C1", 5}}, 200, f.housed, f.space);
    target = cellAt(outpostAt);
    MapRoom::TransferMonstersA(home, {{"C1", 5}});
    EXPECT_EQ(MapRoom::TransferMonstersC(target), test::english("newmap_tr_err1"));
    EXPECT_EQ(lastMessage(), test::english("newmap_tr_err1"));
    // The refusal keeps the transfer and its bubble alive, so the player can offer another cell
    // without choosing the monsters again.
    EXPECT_TRUE(MapRoom::_monsterTransferInProgress());
    EXPECT_NE(MapRoom::_bubbleSelectTarget()->parent(), nullptr);
    EXPECT_EQ(housedOf(*target), f.housed);
    // Since a refused transfer stays in progress, it has to be cancelled before the next round
    // begins.
    MapRoom::TransferCancel();
  }
  ASSERT_TRUE(settle());
  EXPECT_TRUE(forms("/worldmapv2/transferassets").empty());
}

TEST_F(TransferTest, AClickDuringATransferOffersTheCellAndOpensNoPopup) {
  // The window's list of cells is replaced with just the target, so the click below acts on a cell
  // the window knows.
  MapRoom::_mc()->_cells = {target};
  MapRoom::TransferMonstersA(home, {{"C1", 2}});
  target->Click();
  EXPECT_TRUE(MapRoom::transferPopups().confirmOpen);
  // The same click would normally concern the cell's own popup; during a transfer it goes to step
  // B and leaves that list empty.
  EXPECT_TRUE(MapRoom::_mc()->enemyPopups.empty());
  // The bubble's cancel ends it.
  MapRoom::_bubbleSelectTarget()->bCancel()->dispatchEvent(Event(events::kClick));
  EXPECT_FALSE(MapRoom::_monsterTransferInProgress());
}

TEST_F(TransferTest, AForgedCountIsRefusedAndBothCellsKeepTheirs) {
  // The client believes the source holds more than the server stored.
  home->setMonsterCount("C1", 9);
  // The empty outpost has room for 20, so 9 fit by the client's reckoning. Only the home cell's
  // count is wrong, and it is deliberately not fetched again.
  seed(Json{{"C1", 5}}, 200, Json::object(), 200);
  target = cellAt(outpostAt);
  MapRoom::TransferMonstersA(home, {{"C1", 9}});
  // The client's own checks pass, so the request is sent and the refusal has to come from the
  // server.
  EXPECT_EQ(MapRoom::TransferMonstersC(target), "");
  ASSERT_TRUE(settle());
  const std::string shown = lastMessage();
  // rfind() with position 0 can only match at the start, so this tests for a prefix. The size
  // check that follows makes sure the server's reason is appended to it.
  EXPECT_EQ(shown.rfind(test::english("msg_err_transfer"), 0), 0u) << shown;
  EXPECT_GT(shown.size(), std::string(test::english("msg_err_transfer")).size());
  EXPECT_EQ(housedOf(*home), (Json{{"C1", 9}}));
  EXPECT_EQ(housedOf(*target), Json::object());
  // The home cell goes on believing in 9 until it is fetched anew, when the server's untouched 5
  // comes back.
  EXPECT_EQ(housedOf(*cellAt(GLOBAL::_mapHome())), (Json{{"C1", 5}}));
  EXPECT_EQ(housedOf(*cellAt(outpostAt)), Json::object());
}

TEST_F(TransferTest, TheServerRefusesTransfersTheYardsCannotBack) {
  const Json other = server.control("world", {{"outpost", std::to_string(server.addPlayer("Odo").id)}});
  const std::string me = std::to_string(playerId), op = std::to_string(outpost);
  // Only the "housed" part is sent, which is enough for the server to judge a transfer.
  auto records = [](const Json& from, const Json& to) {
    return Json::array({Json{{"housed", from}}, Json{{"housed", to}}}).dump();
  };
  // The stored state is 5 in the main yard and 6 in the outpost, 11 in all. The first two cases
  // claim 12; 6 and 5 keep the total but move one the wrong way; 0 and 11 keep it too but need 110
  // spaces of 100. The rest break the form of the request or name a yard that cannot be the
  // target.
  const struct {
    const char* name;
    std::string from, to, monsters;
  } cases[] = {
      {"more than the source holds", me, op, records(Json::object(), Json{{"C1", 12}})},
      {"monsters out of nothing", me, op, records(Json{{"C1", 5}}, Json{{"C1", 7}})},
      {"the target gives to the source", me, op, records(Json{{"C1", 6}}, Json{{"C1", 5}})},
      {"over the target's space", me, op, records(Json{{"C1", 0}}, Json{{"C1", 11}})},
      {"a negative count", me, op, records(Json{{"C1", 7}}, Json{{"C1", -1}})},
      {"another player's outpost", me, std::to_string(other["id"].get<std::int64_t>()),
       records(Json{{"C1", 4}}, Json{{"C1", 1}})},
      {"the same yard", me, me, records(Json{{"C1", 5}}, Json{{"C1", 5}})},
      {"not two records", me, op, Json::array({Json{{"housed", Json::object()}}}).dump()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The request is posted directly, since the client's own steps would stop some of these before
    // they were sent.
    const Json reply = post(GLOBAL::_mapURL() + "transferassets",
                            {{"frombaseid", c.from}, {"tobaseid", c.to}, {"monsters", c.monsters}});
    // A refusal carries its reason as a string in "error", while success is the number 0.
    EXPECT_TRUE(reply["error"].is_string()) << reply.dump();
  }
  // One check after all the cases is enough, because each starts from these same counts and any of
  // them taking effect would show here.
  EXPECT_EQ(storedYard(0)["monsters"]["housed"], (Json{{"C1", 5}}));
  EXPECT_EQ(storedYard(outpost)["monsters"]["housed"], (Json{{"C1", 6}}));
  // One that fits is taken, and only the counts change.
  const Json ok = post(GLOBAL::_mapURL() + "transferassets",
                       {{"frombaseid", me}, {"tobaseid", op}, {"monsters", records(Json{{"C1", 1}}, Json{{"C1", 10}})}});
  EXPECT_EQ(ok["error"], 0);
  EXPECT_EQ(storedYard(outpost)["monsters"]["housed"], (Json{{"C1", 10}}));
  // The request had no "hid", so finding the 7 still there shows that the server changes the
  // counts inside its record and does not replace the record.
  EXPECT_EQ(storedYard(outpost)["monsters"]["hid"], Json::array({7}));
}

}  // namespace
}  // namespace qf
