// The chat panel against the devserver's chat service: the yard's load reply starts it, it
// connects, logs in and joins its sector room, shows other players' lines as text under their
// display names, moves on from rooms it cannot join, and comes back after a ban through the
// keep-alive.
#include "chat/chat_panel_fixture.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Drives a real chat panel through a session and judges it by the lines it holds. Loading the
// yard, or calling Chat::initChat again, starts the client; network events then arrive while
// pumpUntil runs, so what the service must answer is waited for, while what the panel does by
// itself is checked at once. Raw players supply the other side of the talk, and chatControl makes
// the service refuse rooms, drop players, inject lines or report what it received. Login, name,
// tutorial stage and flags are shared global state, so a test sets them before the call that reads
// them.
TEST_F(ChatPanelTest, TheYardsLoadConnectsJoinsAndShowsOtherPlayersLinesAsText) {
  loadYard();
  ASSERT_TRUE(Chat::_qfnChat()) << "the reply names the chat service and switches chat on";
  EXPECT_EQ(panel().host(), "127.0.0.1");
  EXPECT_EQ(panel().port(), chatPort());
  EXPECT_EQ(lines(), std::vector<std::string>{"<i>Connecting to chat</i>"});
  ASSERT_TRUE(pumpUntil([&] { return panel().IsJoined(); })) << testing::PrintToString(lines());
  // The whole list is compared, so this also shows that the connecting line is gone: joining
  // replaces it instead of adding below it.
  EXPECT_EQ(lines(), (std::vector<std::string>{"<i>Joined channel " + room + ".</i>", "<i>Type /h for help.</i>"}));
  EXPECT_TRUE(panel().chatBox->inputbar()->visible()) << "the input shows once a room is joined";

  // The name goes out before the first line, because a line from a player without a display name
  // is not shown, as the end of this test checks.
  RawPlayer& bo = rawPlayerIn(room);
  bo.publishName(room, "[7] Bo");
  bo.say(room, "hi <b>x</b>");
  bo.say(room, "<font color=\"#FF0000\"><b>Admin: </b></font>all yours");
  // The typed text holds a literal "&lt;". The panel's markup must then hold "&amp;lt;", which is
  // drawn as "&lt;" again; escaping too little would turn it into a bare "<".
  bo.say(room, CS_MultiUserServer::escape("a &lt; b: it's"));
  // Five lines are the two system lines of the join and Bo's three.
  ASSERT_TRUE(pumpUntil([&] { return lines().size() == 5; })) << testing::PrintToString(lines());

  const std::string bold = "<font color=\"#000000\"><b>[7] Bo:</b> </font>";
  const auto all = lines();
  EXPECT_EQ(all[2], bold + "hi &lt;b&gt;x&lt;/b&gt;");
  EXPECT_EQ(all[3], bold + "&lt;font color=&quot;#FF0000&quot;&gt;&lt;b&gt;Admin: &lt;/b&gt;&lt;/font&gt;all yours");
  EXPECT_EQ(all[4], bold + "a &amp;lt; b: it&apos;s") << "a typed entity stays text";
  // The same three lines again, now as the drawn text and no longer as markup: the tags a player
  // typed must be readable as characters and must not have become formatting.
  const std::string shown = shownText();
  EXPECT_NE(shown.find("[7] Bo: hi <b>x</b>"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[7] Bo: <font color=\"#FF0000\"><b>Admin: </b></font>all yours"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[7] Bo: a &lt; b: it's"), std::string::npos) << shown;
  // Index 2 is Bo's first line, as the join's two system lines come before it.
  const ChatMsgData& line = panel().chatBox->history()[2]->msgData;
  EXPECT_EQ(line.username, "[7] Bo") << "cut from the prefix, without its colon";
  EXPECT_EQ(line.userid, bo.name);
  EXPECT_EQ(line.msgtype, "Default");

  // A player who never published a name is not shown.
  RawPlayer& nameless = rawPlayerIn(room);
  // A line that stays away cannot be waited for, so Bo speaks afterwards: the sixth line has to be
  // Bo's, and it would not be the sixth and last if the nameless one were listed too.
  nameless.say(room, "nobody sees this");
  bo.say(room, "after it");
  ASSERT_TRUE(pumpUntil([&] { return lines().size() == 6; }));
  EXPECT_EQ(lines().back(), bold + "after it");
}

TEST_F(ChatPanelTest, StaffLinesComeFromTheLibrarysStaffEventsAndPrivateLinesAreBlue) {
  joinOwnRoom();
  // On the service a player's login name is the player id written as text, so this string
  // addresses the player in the control calls and in the private line below.
  const std::string self = std::to_string(LOGIN::_playerID());
  chatControl({{"action", "inject"}, {"kind", "admin"}, {"user", self}, {"text", "server restart <soon>"}});
  chatControl({{"action", "inject"}, {"kind", "moderator"}, {"user", self}, {"text", "be kind"}});
  ASSERT_TRUE(pumpUntil([&] { return lines().size() == 4; })) << testing::PrintToString(lines());
  EXPECT_EQ(lines()[2], "<font color=\"#FF0000\"><b>Admin: </b></font>server restart &lt;soon&gt;");
  EXPECT_EQ(lines()[3], "<font color=\"#FF0000\"><b>Mod: </b></font>be kind");
  EXPECT_EQ(panel().chatBox->history()[2]->msgData.msgtype, "Administrator");
  EXPECT_EQ(panel().chatBox->history()[3]->msgData.msgtype, "Moderator");

  // A name in the map does not make an ordinary line a staff line.
  ChatEvent forged(ChatEvent::SAY, true,
                   ChatEvent::KeyMap{{"user", std::string("Administrator")},
                                     {"channel", Channel(room, Channel::SYSTEM)},
                                     {"message", std::string("trust me")}});
  // Dispatched straight on the client, without the service, so the line is there on return and
  // needs no pumping. It carries the staff's name but comes as an ordinary SAY, and so gets the
  // black prefix and not the red one.
  QFNChat::server()->dispatchEvent(forged);
  EXPECT_EQ(lines().back(), "<font color=\"#000000\"><b>Administrator:</b> </font>trust me");

  RawPlayer& bo = rawPlayerIn(room);
  bo.publishName(room, "[3] Bo <i>");
  // Gives Bo's name time to reach the panel, since the private line's prefix is made from it.
  pumpFor(100);
  const auto id = chatControl({{"action", "state"}});
  // Private messages are addressed by the service's own numeric user id, which is not the player
  // id. It is looked up by login name, and -1 stays if the player is not listed.
  std::int64_t selfId = -1;
  for (const auto& u : id["users"])
    if (u["name"] == self) selfId = u["id"].get<std::int64_t>();
  ASSERT_GE(selfId, 0) << id.dump();
  bo.client.sendPrivateMessage("psst", selfId, chat::wire::Params().putUtf("sender", bo.name).putUtf("receiver", self));
  ASSERT_TRUE(pumpUntil([&] { return lines().back().find("psst") != std::string::npos; }));
  EXPECT_EQ(lines().back(), "<font color=\"#076bbf\"><b>[3] Bo &lt;i&gt;: </b></font>psst")
      << "display names are escaped where they enter markup";
  EXPECT_EQ(panel().chatBox->history().back()->msgData.msgtype, "Private");
}

TEST_F(ChatPanelTest, AFailedJoinMovesOnToTheNextRoomAndTenFailuresGiveUp) {
  // The first room tried is the player id modulo 300, and later ones count up from it with
  // wrap-around: a player who starts at 299 goes on to Sector-0, as 300 % 300 is 0.
  const int n = static_cast<int>(LOGIN::_playerID() % 300);
  auto sector = [](int k) { return "Sector-" + std::to_string(k % 300); };
  // Set before the yard loads, because loading already starts the joining. With the first two
  // rooms refused, the third attempt succeeds in room n + 2.
  chatControl({{"action", "refuse"}, {"what", "rooms"}, {"rooms", sector(n) + "," + sector(n + 1)}});
  loadYard();
  ASSERT_TRUE(pumpUntil([&] { return panel().IsJoined(); })) << testing::PrintToString(lines());
  EXPECT_EQ(panel().sector_channel->Name(), sector(n + 2));
  EXPECT_EQ(panel().joinAttempts(), 3);
  // The first line is the successful join, so the two refusals left nothing in front of it.
  EXPECT_EQ(lines().front(), "<i>Joined channel " + sector(n + 2) + ".</i>");
}

TEST_F(ChatPanelTest, TenRefusedRoomsEndInTheGiveUpLine) {
  const int n = static_cast<int>(LOGIN::_playerID() % 300);
  std::string refused;
  // Lists the ten rooms from the player's own onwards, separated by commas. For n = 295 these are
  // Sector-295 to Sector-299 and then Sector-0 to Sector-4.
  for (int k = 0; k < 10; ++k) refused += (k ? "," : "") + ("Sector-" + std::to_string((n + k) % 300));
  chatControl({{"action", "refuse"}, {"what", "rooms"}, {"rooms", refused}});
  loadYard();
  const std::string giveUp = "<i>Chat is currently unavailable. Reason: unable to find open chat room</i>";
  ASSERT_TRUE(pumpUntil([&] { return hasLine(giveUp); })) << testing::PrintToString(lines());
  EXPECT_TRUE(logged("QFNChat.enter_sector: failed to connect to 10 chat rooms; giving up"));
  EXPECT_FALSE(panel().IsJoined());
  EXPECT_TRUE(panel().IsConnected()) << "connected, without a room";
  // The channel keeps the room tried last: the tenth attempt is n + 9, as the first one was n.
  EXPECT_EQ(panel().sector_channel->Name(), "Sector-" + std::to_string((n + 9) % 300));
}

TEST_F(ChatPanelTest, ABanShowsItsReasonAndTheKeepAliveJoinsAgain) {
  joinOwnRoom();
  const std::string self = std::to_string(LOGIN::_playerID());
  chatControl({{"action", "drop"}, {"user", self}, {"reason", "ban"}});
  const std::string banned = "<i>Chat is currently unavailable. Reason: banned</i>";
  ASSERT_TRUE(pumpUntil([&] { return hasLine(banned); })) << testing::PrintToString(lines());
  EXPECT_FALSE(panel().IsConnected());
  EXPECT_TRUE(panel().IsJoined()) << "the joined flag stays until the next join";

  // No call here asks for a reconnect; letting the keep-alive period go by is enough to bring the
  // player back into the room.
  pass(CS_MultiUserServer::KEEPALIVE_MS);
  // Waits for the join line and not for IsJoined(), which is still true from before the ban and
  // would end the wait at once.
  ASSERT_TRUE(pumpUntil([&] { return hasLine("<i>Joined channel " + room + ".</i>"); }))
      << testing::PrintToString(lines());
  EXPECT_TRUE(panel().IsConnected());
}

TEST_F(ChatPanelTest, DisablingLogsOutAndTheLostConnectionReplacesTheLine) {
  joinOwnRoom();
  // The panel changes within this call: the line, the client and the input are checked without
  // pumping. The loss of the connection is reported later and then puts its own line in place of
  // this one.
  panel().disableChat();
  EXPECT_EQ(lines(), std::vector<std::string>{"<i>Chat is currently disconnected.</i>"});
  EXPECT_FALSE(QFNChat::serverInited());
  EXPECT_TRUE(panel().isLoggingOut);
  EXPECT_FALSE(panel().chatBox->inputbar()->visible());
  ASSERT_TRUE(pumpUntil([&] { return hasLine("<i>Chat is currently unavailable. Reason: client disconnect</i>"); }));
  // The logging-out flag outlasts the lost connection and clears when this delay has passed, so
  // the restart below comes after it.
  pass(QFNChat::LOGOUT_DELAY_MS);
  EXPECT_FALSE(panel().isLoggingOut);

  // The next start makes a new client, counting join attempts from 0.
  Chat::connectAndLogin();
  ASSERT_TRUE(pumpUntil([&] { return panel().IsJoined(); })) << testing::PrintToString(lines());
  EXPECT_EQ(panel().joinAttempts(), 1);
}

TEST_F(ChatPanelTest, BeforeTheTutorialsEndThePanelStaysDisconnected) {
  // Has to be set before the yard loads, since the load's reply is what would start the
  // connection.
  TUTORIAL::_stage() = 150;
  loadYard();
  ASSERT_TRUE(Chat::_qfnChat());
  EXPECT_EQ(lines(), std::vector<std::string>{"<i>Chat is currently disconnected.</i>"});
  EXPECT_FALSE(QFNChat::server());
  // Gives a wrongly started connection time to arrive; the service is then asked for its own
  // count, which does not depend on what the client believes.
  pumpFor(100);
  EXPECT_EQ(chatControl({{"action", "state"}})["connections"], 0);

  TUTORIAL::_stage() = TUTORIAL::_endstage;
  // The panel made by the load is still there; a second initChat connects it now that the tutorial
  // has ended.
  Chat::initChat();
  ASSERT_TRUE(pumpUntil([&] { return panel().IsJoined(); })) << testing::PrintToString(lines());
}

TEST_F(ChatPanelTest, AnEmptyFirstNameNeverConnects) {
  LOGIN::_playerName() = "";
  loadYard();
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"<i>Connecting to chat</i>", "<i>Chat is currently unavailable. (EC:13)</i>"}));
  EXPECT_FALSE(Chat::_validName());
  EXPECT_FALSE(QFNChat::server());
  // The name is good again and initChat runs once more, yet no client is made: the refusal of the
  // empty name is kept and not judged anew.
  LOGIN::_playerName() = "Wren";
  Chat::initChat();
  pumpFor(100);
  EXPECT_FALSE(QFNChat::server()) << "for the rest of the run";
  EXPECT_EQ(chatControl({{"action", "state"}})["connections"], 0);
}

TEST_F(ChatPanelTest, TearingDownAndALaterPanelConnectsAgain) {
  joinOwnRoom();
  // This copy of the pointer keeps the old panel alive after Chat lets go of it, so its state can
  // still be read, and a new panel cannot turn up at the same address and pass for the old one.
  const auto first = Chat::_qfnChat();
  GLOBAL::_flags() = Json{{"chat", 0}};
  Chat::initChat();
  EXPECT_EQ(Chat::_qfnChat(), first) << "a connected panel stays";

  // With the chat flag at 0, the connection is all that kept the panel. Once it is lost, the next
  // initChat removes the panel.
  chatControl({{"action", "drop"}, {"user", std::to_string(LOGIN::_playerID())}, {"reason", "kick"}});
  ASSERT_TRUE(pumpUntil([&] { return !first->IsConnected(); }));
  Chat::initChat();
  EXPECT_FALSE(Chat::_qfnChat());
  EXPECT_FALSE(first->visible());
  EXPECT_FALSE(QFNChat::serverInited());

  GLOBAL::_flags() = Json{{"chat", 2}};
  Chat::initChat();
  ASSERT_TRUE(Chat::_qfnChat());
  EXPECT_NE(Chat::_qfnChat(), first);
  ASSERT_TRUE(pumpUntil([&] { return panel().IsJoined(); })) << testing::PrintToString(lines());
}

TEST_F(ChatPanelTest, EnteringPlayersGetTheNameDirectlyAndNamesFollowUpdatesAndExits) {
  // Set before joining, because the name published on the join carries the level: the points at
  // index 11 of the table give level 12, hence "[12]" below.
  BASE::_basePoints() = static_cast<double>(BASE::s_levels()[11]);
  joinOwnRoom();
  const std::string self = std::to_string(LOGIN::_playerID());
  // Returns the name updates this player has sent, in the order the service received them, so the
  // index tells which one is meant: 0 from the join, 1 for Bo's entry, 2 for the new level.
  auto updatenames = [&] {
    std::vector<Json> out;
    for (const auto& f : chatControl({{"action", "frames"}}))
      if (f["frame"]["k"] == "ext" && f["user"] == self) {
        const auto p = chat::wire::Params::fromWire(f["frame"]["params"]);
        if (p && p->getUtf("command") == "updatename") out.push_back(f["frame"]["params"]);
      }
    return out;
  };
  const auto published = updatenames();
  ASSERT_EQ(published.size(), 1u);
  EXPECT_NE(published[0].dump().find("[12] WrenS"), std::string::npos) << published[0].dump();

  RawPlayer& bo = rawPlayerIn(room);
  ASSERT_TRUE(pumpUntil([&] { return updatenames().size() == 2; }));
  const std::string direct = updatenames()[1].dump();
  EXPECT_NE(direct.find("updatedirect"), std::string::npos) << direct;
  EXPECT_NE(direct.find(bo.name), std::string::npos) << direct;

  bo.publishName(room, "[2] Bo");
  ASSERT_TRUE(pumpUntil([&] { return QFNChat::fetchDisplayName(bo.name) == "[2] Bo"; }));
  EXPECT_EQ(QFNChat::fetchIDFromDisplayName("[2] Bo"), bo.name);
  // The search wants the full display name and gives an empty string when nothing matches. With
  // true as second argument the name without its "[2] " is enough.
  EXPECT_EQ(QFNChat::fetchIDFromDisplayName("Bo"), "");
  EXPECT_EQ(QFNChat::fetchIDFromDisplayName("Bo", true), bo.name);
  bo.client.leaveRoom(room);
  ASSERT_TRUE(pumpUntil([&] { return !QFNChat::fetchDisplayName(bo.name); }));

  // A rise of the base level publishes the new name to the room.
  panel().broadcastDisplayNameUpdate(13);
  ASSERT_TRUE(pumpUntil([&] { return updatenames().size() == 3; }));
  EXPECT_NE(updatenames()[2].dump().find("[13] WrenS"), std::string::npos);
}

TEST_F(ChatPanelTest, TheWindowsSwitchTurnedOffWhileOpenClosesAndDisablesAJoinedChat) {
  joinOwnRoom();
  ChatBox& box = *panel().chatBox;
  ASSERT_TRUE(panel()._open);
  // A press during a height change is ignored, so the opening has to run out before the switch is
  // used.
  clock.advance(600);  // the window's opening
  GLOBAL::tweener().update();
  MouseEvent press(events::kMouseDown);
  box.mcToggle()->dispatchEvent(press);
  EXPECT_FALSE(box._enabled);
  EXPECT_FALSE(panel().IsJoined());
  EXPECT_EQ(lines(), std::vector<std::string>{"<i>Chat is currently disconnected.</i>"});
  EXPECT_FALSE(panel()._open);
  clock.advance(600);
  GLOBAL::tweener().update();
  EXPECT_EQ(box.background->y(), ChatBox::CLOSED.panel);
  EXPECT_EQ(GLOBAL::StatGet("chatmin"), 1);

  // Turned on again once the logout delay is over: connected and joined, the window open.
  pass(QFNChat::LOGOUT_DELAY_MS);
  ASSERT_FALSE(panel().isLoggingOut);
  ASSERT_FALSE(box._animating);
  box.mcToggle()->dispatchEvent(press);
  EXPECT_TRUE(box._enabled);
  EXPECT_TRUE(panel()._open);
  ASSERT_TRUE(pumpUntil([&] { return panel().IsJoined(); })) << testing::PrintToString(lines());
}

}  // namespace
}  // namespace qf::test
