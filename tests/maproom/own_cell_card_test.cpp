// The own cell card: what it shows and offers for the main yard and for outposts, its
// refusals, and the invitation of a friend to an outpost sent and taken back against the
// devserver, which shows the pending invitation in the cell's record.
#include <gtest/gtest.h>

#include "mailbox/Message.hpp"
#include "maproom_advanced/PopupInfoMine.hpp"
#include "maproom_advanced/PopupInfoMonster.hpp"
#include "maproom_advanced/PopupInfoViewOnly.hpp"
#include "maproom_advanced/MapCellPopup.hpp"
#include "maproom_advanced/MapRoomSideArt.hpp"
#include "maproom_advanced/PopupMonsters.hpp"
#include "maproom_advanced/PopupRelocateMe.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "cell_cards_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Checks the card shown for the player's own cells: its buttons, monster rows, height bonuses,
// tips and refusals, and the invitation that offers an outpost to a friend. The tests hand the map
// a cell, either built from a record or taken from its field, open the card and compare what it
// shows with the English texts. Its methods are called directly or its buttons sent events, and
// forms and messages tell what came of it. The helpers reach the card through the open map, so
// ShowInfoMine has to come first. The invitation tests add a friend and a real outpost on the
// devserver, whose record of the cell decides whether the card invites or revokes.
class OwnCellCardTest : public test::CellCardsTest {
 protected:
  // Looks the card up through the map at each call, so a test that opens another cell goes on with
  // the card the map holds now.
  std::shared_ptr<PopupInfoMine> card() { return qf::MapRoom::_mc()->_popupInfoMine; }
  std::shared_ptr<Button> button(const char* name) { return card()->button(name); }
};

// The relocation buttons follow the kind of cell: off for b 2, on for b 3. A monster transfer
// needs two things at once, an outpost in the player's list and at least one monster housed, so
// the second case fails on the first and the third on the second.
TEST_F(OwnCellCardTest, WhatTheCardShowsAndOffersByCell) {
  const Point outpost{GLOBAL::_mapHome().x + 4, GLOBAL::_mapHome().y};
  // The bookmark is made at the current position, here 40, 41. That is the cell of the first case,
  // whose bookmark button is therefore disabled while the others stay enabled.
  qf::MapRoom::_currentPosition() = Point{40, 41};
  qf::MapRoom::AddBookmark("Camp", false);
  const struct {
    const char* name;
    Point at;
    Json record;
    bool outposts;  // the player owns one
    bool relocation;  // the relocation and invitation buttons show
    // Counts the kinds of monster with more than 0 housed: C1 at 0 beside C2 at 2 gives one row.
    int rows;
    bool transfer;
    bool bookmark;  // the bookmark button is enabled
    // The sign stands outside the translated text, as "+" or as "- " with a space. For outposts
    // the tower figures fit the height's distance from 125 in percent: 150 gives +20, 100 gives
    // -20 and 0 gives -100. Production runs the other way, 125 over the height: 100 gives +25, 150
    // gives -16 with the fraction dropped, and height 0 is expected as 0. The main yard has 0 for
    // both in spite of its height of 180.
    std::string tower, production;
  } cases[] = {
      {"main yard", {40, 41}, {{"b", 2}, {"i", 180}, {"mine", 1}, {"n", "Mara"}, {"housed", {{"C1", 3}}}}, true, false, 1,
       true, false, std::string("+") + test::english("newmap_h1", {{"v1", "0"}}), std::string("+") + test::english("newmap_h2", {{"v1", "0"}})},
      {"outpost without outposts owned", {outpost.x, outpost.y},
       {{"b", 3}, {"i", 150}, {"mine", 1}, {"n", "Mara"}, {"housed", {{"C1", 3}}}}, false, true, 1, false, true,
       std::string("+") + test::english("newmap_h1", {{"v1", "20"}}), std::string("- ") + test::english("newmap_h2", {{"v1", "16"}})},
      {"counts of 0 only", {3, 3}, {{"b", 3}, {"i", 100}, {"mine", 1}, {"housed", {{"C1", 0}, {"C2", 0}}}}, true, true, 0,
       false, true, std::string("- ") + test::english("newmap_h1", {{"v1", "20"}}), std::string("+") + test::english("newmap_h2", {{"v1", "25"}})},
      {"one kind of 0, one housed", {3, 4}, {{"b", 3}, {"i", 125}, {"mine", 1}, {"housed", {{"C1", 0}, {"C2", 2}}}},
       true, true, 1, true, true, std::string("+") + test::english("newmap_h1", {{"v1", "0"}}), std::string("+") + test::english("newmap_h2", {{"v1", "0"}})},
      {"height 0", {3, 5}, {{"b", 3}, {"i", 0}, {"mine", 1}}, true, true, 0, false, true, std::string("- ") + test::english("newmap_h1", {{"v1", "100"}}),
       std::string("+") + test::english("newmap_h2", {{"v1", "0"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the card opens, since the transfer button's state depends on whether this list is
    // empty.
    GLOBAL::_mapOutpost() = c.outposts ? hub::Points{outpost} : hub::Points{};
    const auto cell = cellAt(static_cast<int>(c.at.x), static_cast<int>(c.at.y), c.record);
    qf::MapRoom::_mc()->ShowInfoMine(cell.get());
    ASSERT_EQ(card()->parent(), qf::MapRoom::_mc()->mc.get());
    EXPECT_EQ(button("bRelocate")->visible(), c.relocation);
    EXPECT_EQ(button("bInviteMigrate")->visible(), c.relocation);
    EXPECT_EQ(card()->monsterRows()->numChildren(), c.rows);
    // With one row left the list must close up: in the fourth case the kind with 0 comes first,
    // and the housed one still has to stand in the first place.
    if (c.rows == 1) {
      // A row is the map's monster line item, in the list's first place.
      const auto row = std::dynamic_pointer_cast<PopupInfoMonster>(card()->monsterRows()->getChildAt(0));
      ASSERT_TRUE(row);
      EXPECT_EQ(row->x(), 5);
      EXPECT_EQ(row->y(), 5);
    }
    EXPECT_EQ(button("bMonsters")->Enabled(), c.transfer);
    EXPECT_EQ(button("bBookmark")->Enabled(), c.bookmark);
    const std::string bonus = text(*card(), "tBonus");
    // The line holds more than one bonus, so each is searched for, and the whole text is printed
    // when a search fails.
    EXPECT_NE(bonus.find(c.tower), std::string::npos) << bonus;
    EXPECT_NE(bonus.find(c.production), std::string::npos) << bonus;
    EXPECT_LT(bonus.find(c.tower), bonus.find(c.production)) << "tower range first";
    // Before a button is pointed at, the card shows the tip of its open button.
    EXPECT_EQ(text(*card(), "txtButtonInfo"), test::english("newmap_inf_open"));
    // The transfer acts only when its button is enabled.
    card()->StartTransferM();
    // The call above goes past the button, so the method itself has to refuse. The monsters popup
    // having a parent means that it was put on the map.
    EXPECT_EQ(qf::MapRoom::_mc()->_popupMonsters->parent() != nullptr, c.transfer);
    // Both popups are taken down before the next case, or the monsters popup would still have a
    // parent there.
    qf::MapRoom::_mc()->HideMonstersA();
    qf::MapRoom::_mc()->HideInfoMine();
  }
  // Five cards opened and closed must leave no blocker behind.
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
}

TEST_F(OwnCellCardTest, AYardHeldByAnotherPlayerIsNotOpenedButTheOtherButtonsWork) {
  // The record's lo is the id of the player holding the yard. One that is not the player's own
  // makes Open refuse with a message, though the cell is his.
  const auto cell = cellAt(5, 5, {{"b", 3}, {"bid", 3000001}, {"i", 120}, {"mine", 1}, {"lo", playerId + 1}});
  qf::MapRoom::_mc()->ShowInfoMine(cell.get());
  card()->Open();
  EXPECT_EQ(lastMessage(), test::english("newmap_attacked"));
  // The refusal comes from the client: no load was sent.
  EXPECT_TRUE(forms("/base/load").empty());
  closeMessages();
  button("bBookmark")->dispatchEvent(Event(events::kClick));
  EXPECT_EQ(qf::MapRoom::_mc()->_popupBookmarkAdd->parent(), qf::MapRoom::_mc()->mc.get());
  // A cell the player holds himself opens.
  const auto own = cellAt(5, 6, {{"b", 3}, {"bid", 3000001}, {"i", 120}, {"mine", 1}, {"lo", playerId}});
  qf::MapRoom::_mc()->HideBookmarkAddPopup();
  qf::MapRoom::_mc()->ShowInfoMine(own.get());
  card()->Open();
  ASSERT_TRUE(settle());
  const Json loads = forms("/base/load");
  // Counts over the whole test, so the single load also proves that the refused Open above sent
  // none later.
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["baseid"], "3000001");
  EXPECT_EQ(GLOBAL::_currentCell().get(), own.get());
}

TEST_F(OwnCellCardTest, TheTipFollowsTheButtonPointedAtAndAPendingInvitationHasItsOwn) {
  // A pi other than 0 marks a pending invitation, which turns the invite button into one that
  // revokes, with its own label and tip.
  const auto cell = cellAt(5, 5, {{"b", 3}, {"i", 120}, {"mine", 1}, {"pi", 7001}});
  qf::MapRoom::_mc()->ShowInfoMine(cell.get());
  const struct {
    const char* button;
    std::string tip;
  } tips[] = {{"bMonsters", test::english("newmap_inf_tr")},
              {"bBookmark", test::english("newmap_bookmark")},
              {"bRelocate", test::english("newmap_relocate_exp")},
              {"bInviteMigrate", test::english("newmap_revokepending")},
              {"bOpen", test::english("newmap_inf_open")}};
  for (const auto& t : tips) {
    // Pointing at a button does two things: it changes the line of text and sets the arrow off
    // towards that button.
    button(t.button)->dispatchEvent(Event(events::kMouseOver));
    EXPECT_EQ(text(*card(), "txtButtonInfo"), t.tip) << t.button;
    const auto arrow = card()->child<DisplayObject>("mcArrow");
    const auto b = button(t.button);
    EXPECT_EQ(arrow->x(), b->x() + b->width() / 2 - 5) << "the slide starts 5 pixels left of the middle";
  }
  // Pointing away changes nothing.
  button("bOpen")->dispatchEvent(Event(events::kMouseOut));
  // The last button pointed at was bOpen, so its tip is the one that has to remain.
  EXPECT_EQ(text(*card(), "txtButtonInfo"), test::english("newmap_inf_open"));
  EXPECT_EQ(button("bInviteMigrate")->labelKey(), "btn_revokeinvitation");
}

// An owner whose name is markup shows it as typed, here and on a view-only visit.
TEST_F(OwnCellCardTest, AnOwnerNameOfMarkupShowsLiterally) {
  // The name holds both a tag and an entity. Read as markup it would lose the tags and turn the
  // entity into a plain ampersand, so either mistake changes the text.
  const auto p = server.addPlayer("<b>x</b>&amp;");
  const Json home = server.control("world", {{"home", std::to_string(p.id)}})["home"];
  const int x = home[0].get<int>(), y = home[1].get<int>();
  // Drops the cells held so far, so that the record read next is fetched with the new player in
  // it.
  qf::MapRoom::ClearCells();
  qf::MapRoom::GetCell(x, y, true);
  ASSERT_TRUE(settle());
  qf::MapRoom::Record record = qf::MapRoom::GetCell(x, y);
  ASSERT_TRUE(record);
  // A copy of the fetched record is altered, marking the stranger's yard as the player's own so
  // that this card can show it. The name stays exactly as the devserver sent it.
  Json mine = *record;
  mine["mine"] = 1;
  const auto cell = cellAt(x, y, mine);
  ASSERT_EQ(cell->name(), "<b>x</b>&amp;");
  qf::MapRoom::_mc()->ShowInfoMine(cell.get());
  EXPECT_EQ(text(*card(), "tName"), test::english("map_yardowner", {{"v1", "<b>x</b>&amp;"}}));
  qf::MapRoom::_mc()->HideInfoMine();
  // The same cell on the view-only card, where the name appears twice: in the owner line and in
  // the button's tip.
  qf::MapRoom::_mc()->ShowInfoViewOnly(cell.get(), false);
  const auto viewOnly = qf::MapRoom::_mc()->_popupInfoViewOnly;
  EXPECT_EQ(text(*viewOnly, "tName"), test::english("map_yardowner", {{"v1", "<b>x</b>&amp;"}}));
  EXPECT_EQ(text(*viewOnly, "txtButtonInfo"), test::english("newmap_view", {{"v1", "<b>x</b>&amp;"}}));
}

class InvitationTest : public OwnCellCardTest {
 protected:
  // Makes the friend and the outpost on the devserver, then brings the map to the outpost. The
  // cells are cleared before the jump so that the zone is fetched with the new outpost in it. The
  // cell is taken from the map's own field and must already hold its record, because these tests
  // follow how that record changes.
  void SetUp() override {
    OwnCellCardTest::SetUp();
    friendId = server.addPlayer("Ivo").id;
    const Json o = server.control("world", {{"outpost", std::to_string(playerId)}});
    at = Point{o["x"].get<double>(), o["y"].get<double>()};
    outpostId = o["id"].get<std::int64_t>();
    GLOBAL::_mapOutpost() = {at};
    qf::MapRoom::ClearCells();
    qf::MapRoom::_mc()->JumpTo(at);
    ASSERT_TRUE(settle());
    cell = fieldCell(static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->_updated);
  }
  // Fetches the cell's zone again and lets the window read it, as its next second would.
  void reread() {
    qf::MapRoom::GetCell(cell->X, cell->Y, true);
    ASSERT_TRUE(settle());
    // With the age at 0 the cell counts as due, so the Update that follows takes up the record
    // just fetched.
    cell->_dataAge = 0;
    qf::MapRoom::_mc()->Update(true);
  }
  std::int64_t friendId = 0, outpostId = 0;
  Point at;
  std::shared_ptr<MapRoomCell> cell;
};

// Follows one invitation from start to end. The cell's invitePendingID goes through three kinds of
// value: 0 for none, 1 as a mark that one was sent while its thread is still unknown, and then the
// thread's id from the devserver's record, which a revocation needs.
TEST_F(InvitationTest, AnInvitationSentWaitsForTheCellsRecordAndIsThenRevokedByItsThread) {
  qf::MapRoom::_mc()->ShowInfoMine(cell.get());
  EXPECT_EQ(button("bInviteMigrate")->labelKey(), "btn_invitetomove");
  EXPECT_TRUE(button("bInviteMigrate")->Enabled());
  card()->ShowInviteMigrate();
  // Kept in a variable because the test goes on asking after the window once it has left the map.
  const auto compose = card()->message();
  ASSERT_TRUE(compose);
  EXPECT_EQ(compose->parent(), qf::MapRoom::_mc()->mc.get());
  EXPECT_EQ(compose->requestType, "migraterequest");
  EXPECT_EQ(compose->subject_txt->text(), test::english("invite_subject"));
  EXPECT_EQ(compose->body_txt->text(), test::english("invite_body"));
  // The button is off while the compose window is open, so a second one cannot be opened from it.
  EXPECT_FALSE(button("bInviteMigrate")->Enabled());
  // The recipient comes from the friends' list: a friend on this map; neither a friend on
  // the hex map is not offered.
  const std::int64_t hexFriend = server.addPlayer("Hex").id;
  // Both players are made friends, so the map version set below is what keeps one of them out of
  // the list.
  for (const std::int64_t f : {friendId, hexFriend})
    server.control("hexworld", {{"friends", std::to_string(playerId) + "," + std::to_string(f)}});
  server.control("hexworld", {{"id", std::to_string(friendId)}, {"version", "2"}});
  server.control("hexworld", {{"id", std::to_string(hexFriend)}, {"version", "3"}});
  EXPECT_FALSE(compose->canSend()) << "no recipient yet";
  compose->picker.open();
  // The picker does not count as open at once, so its rows are read after the wait.
  ASSERT_TRUE(waitFor([&] { return compose->picker.isOpen(); }));
  const auto rows = compose->picker.list();
  ASSERT_EQ(rows->numChildren(), 1);
  // A row reacts to the mouse going down, not to a full click, and choosing one closes the list.
  rows->getChildAt(0)->dispatchEvent(Event(events::kMouseDown));
  EXPECT_FALSE(compose->picker.isOpen());
  ASSERT_TRUE(compose->picker.selected());
  EXPECT_EQ(compose->picker.selected()->userid, friendId);
  // The chosen name is shown in capitals: Ivo becomes IVO.
  EXPECT_EQ(compose->picker.selectedName(), "IVO");
  compose->Send();
  // The window leaving its parent is the sign that the message went through; a refused one stays
  // open, as the second attempt below shows.
  ASSERT_TRUE(waitFor([&] { return compose->parent() == nullptr; }));
  const Json sent = forms("/api/v1.0.7-beta/player/sendmessage");
  ASSERT_EQ(sent.size(), 1u);
  // Thread 0 starts a new thread, and baseid names the outpost on offer. The ids travel as text.
  EXPECT_EQ(sent[0], (Json{{"threadid", "0"}, {"targetid", std::to_string(friendId)}, {"targetbaseid", "0"},
                           {"type", "migraterequest"}, {"subject", test::english("invite_subject")}, {"message", test::english("invite_body")},
                           {"baseid", std::to_string(outpostId)}}));
  // Sent: the card closed, the cell marked, its record asked for again.
  EXPECT_EQ(card()->parent(), nullptr);
  // The client sets 1 by itself so that the mark shows at once, though it has no thread id yet.
  EXPECT_EQ(cell->invitePendingID(), 1);
  EXPECT_TRUE(cell->look().inviteMark);
  EXPECT_FALSE(cell->_updated);
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
  EXPECT_EQ(server.control("mailthreads", {{"id", std::to_string(friendId)}})["threads"][0]["migratestate"], "requested");
  qf::MapRoom::_mc()->ShowInfoMine(cell.get());
  EXPECT_EQ(button("bInviteMigrate")->labelKey(), "btn_revokeinvitation");
  // Revoking has to name a thread, so the button waits until the record has supplied its id.
  EXPECT_FALSE(button("bInviteMigrate")->Enabled()) << "until the devserver's record is read";
  card()->ShowInviteMigrate();
  // Still the one message from before: the call neither revoked nor invited again.
  EXPECT_EQ(forms("/api/v1.0.7-beta/player/sendmessage").size(), 1u) << "inert meanwhile";
  reread();
  const std::int64_t thread = cell->invitePendingID();
  EXPECT_GT(thread, 1) << "the thread id from the record";
  EXPECT_TRUE(button("bInviteMigrate")->Enabled());
  // A second invitation for the same outpost is refused while one is pending.
  auto again = Message::Create("map2friends");
  // Built by hand because the card now offers to revoke. This sends a second invitation past the
  // card, so the refusal is the devserver's.
  again->requestType = "migraterequest";
  again->baseID = static_cast<double>(outpostId);
  // Sets the recipient without opening the friends' list.
  again->picker.preloadSelection(std::make_shared<Contact>(std::to_string(friendId), Json{{"first_name", "Ivo"}}, true));
  again->subject_txt->setText("Again");
  again->body_txt->setText("Come");
  stage->addChild(again);
  again->Send();
  ASSERT_TRUE(settle());
  EXPECT_EQ(again->status_txt->text(), test::english("mailbox_invitepending"));
  EXPECT_EQ(again->parent(), stage.get()) << "the compose window stays open";
  again->Close();
  closeMessages();

  // The same call as at the start, but with a thread id in the cell it sends the revocation at
  // once, without a compose window.
  card()->ShowInviteMigrate();
  ASSERT_TRUE(settle());
  const Json revoke = forms("/api/v1.0.7-beta/player/sendmessage").back();
  // The thread alone tells which invitation ends, so no baseid is sent, and the target is the
  // player's own id.
  EXPECT_EQ(revoke, (Json{{"threadid", std::to_string(thread)}, {"targetid", std::to_string(playerId)},
                          {"targetbaseid", "0"}, {"type", "migraterevoke"}, {"subject", test::english("invite_subject")},
                          {"message", test::english("invite_revoke")}}));
  EXPECT_EQ(lastMessage(), test::english("msg_revoke_success"));
  EXPECT_EQ(card()->parent(), nullptr);
  EXPECT_EQ(cell->invitePendingID(), 0);
  closeMessages();
  // The 0 above was the client's own doing. Fetching the record again shows that the devserver
  // agrees.
  reread();
  EXPECT_EQ(cell->invitePendingID(), 0) << "the devserver closed the thread";
  // The invited player's mail thread carried the invitation's yard and place, and now its end.
  const Json threads = server.control("mailthreads", {{"id", std::to_string(friendId)}})["threads"];
  ASSERT_EQ(threads.size(), 1u);
  // Invitation and revocation share one thread: the list still has a single entry, with the id the
  // cell held, and its state has changed.
  EXPECT_EQ(threads[0]["threadid"], thread);
  EXPECT_EQ(threads[0]["baseid"], outpostId);
  EXPECT_EQ(threads[0]["coords"], Json::array({static_cast<int>(at.x), static_cast<int>(at.y)}));
  EXPECT_EQ(threads[0]["worldid"], 1);
  EXPECT_EQ(threads[0]["migratestate"], "revoked");
}

TEST_F(InvitationTest, OnlyTheInviterRevokesAndARefusedOrFailedRevocationSaysWhy) {
  // Kept so that the session can be handed back after the requests made as another player.
  const std::string mine = LOGIN::token();
  const URLLoaderApi::Pairs invitation{{"threadid", 0},          {"targetid", friendId}, {"targetbaseid", 0},
                                       {"type", "migraterequest"}, {"subject", "s"},      {"message", "mm"},
                                       {"baseid", outpostId}};
  // Posts the invitation without the card; the client learns of it later, through reread.
  const Json thread = post(GLOBAL::_apiURL() + "player/sendmessage", invitation)["threadid"];
  ASSERT_TRUE(thread.is_number());
  // The invited player finds it in the mailbox, with the outpost and the thread that answers it.
  const Json mails = server.control("mails", {{"id", std::to_string(friendId)}})["mails"];
  ASSERT_FALSE(mails.empty());
  EXPECT_EQ(mails.back()["type"], "migraterequest");
  EXPECT_EQ(mails.back()["baseid"], outpostId);
  EXPECT_EQ(mails.back()["threadid"], thread);
  EXPECT_EQ(mails.back()["subject"], "s");
  // Another player neither revokes it nor invites for the outpost.
  const auto other = server.addPlayer("Ola");
  // From here the requests go out as the other player, until the token is put back.
  LOGIN::token() = other.token;
  EXPECT_TRUE(post(GLOBAL::_apiURL() + "player/sendmessage",
                   {{"threadid", thread}, {"targetid", other.id}, {"targetbaseid", 0}, {"type", "migraterevoke"},
                    {"subject", "s"}, {"message", "m"}})["error"].is_string());
  URLLoaderApi::Pairs forMine = invitation;
  // The list is ordered, and its second pair is targetid. The copy is aimed at the outpost's
  // owner, so the sender differs from the owner.
  forMine[1].second = playerId;
  EXPECT_TRUE(post(GLOBAL::_apiURL() + "player/sendmessage", forMine)["error"].is_string());
  // Has to come before reread, which should fetch the zone as the inviter.
  LOGIN::token() = mine;
  reread();
  ASSERT_EQ(cell->invitePendingID(), thread.get<std::int64_t>());

  const struct {
    const char* name;
    test::DevServer::Fault fault;
    // Only the start of the message is given: the refusal adds the server's reason, while a
    // dropped connection has none to add.
    std::string shown;
  } roads[] = {{"refused", {.body = R"({"error":"Nope"})"}, test::english("msg_err_revoke") + "Nope"},
               {"failed", {.drop = true}, test::english("msg_err_revoke")}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    server.inject("player/sendmessage", road.fault);
    qf::MapRoom::_mc()->ShowInfoMine(cell.get());
    card()->ShowInviteMigrate();
    ASSERT_TRUE(settle());
    // Finding the text at position 0 means the message begins with it.
    EXPECT_EQ(lastMessage().rfind(road.shown, 0), 0u) << lastMessage();
    EXPECT_EQ(card()->parent(), nullptr);
    // The thread id survives a failed attempt, which is why the second road can try the same
    // revocation again.
    EXPECT_EQ(cell->invitePendingID(), thread.get<std::int64_t>()) << "still pending";
    closeMessages();
    server.resetInjections();
  }
  // The card closed on both roads, and neither left a blocker over the map.
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
}

}  // namespace
}  // namespace qf
