// The chat server client against the devserver's chat service: the login, rooms, lines,
// display names and the ignore list, as the service receives and answers them.
#include "chat/chat_fixture.hpp"

namespace qf::test {
namespace {

using Json = qf::json::Json;

// Runs the chat client on its own against the service and checks both ends of the traffic: the
// events the client raises and the frames the service took in. A client is opened, waits for
// CONNECT, logs in with an AS_Login and then joins and speaks; recorders keep its events, counted
// by login order, so events(0) belongs to the first client and events(1) to the second. Answers
// from the service need pumping, while checks right after a call cover what the client reports by
// itself. Where nothing should happen, several tests send a marker line afterwards and wait for
// that.
TEST_F(ChatServiceTest, LoginFrameCarriesTheTypedNumberAndPassword) {
  std::string name;
  ChatPlayer player;
  CS_MultiUserServer& chat = loggedIn(&name, &player);
  EXPECT_TRUE(chat.loggedIn());
  const auto logins = framesOfKind("login");
  ASSERT_EQ(logins.size(), 1u);
  const Json& f = logins[0];
  EXPECT_EQ(f["user"], name);
  EXPECT_EQ(f["zone"], "Quillfen");
  // A long travels as text beside its type tag, so the number is compared as the string "1234567".
  EXPECT_EQ(f["params"]["hnumber"], (Json{{"t", "long"}, {"v", "1234567"}}));
  EXPECT_EQ(f["params"]["pass"]["t"], "utf");
  // The digest is worked out again from the player's salt, name, number and modulus. It matches
  // only when the number sent in the frame is also the one that went into the digest.
  EXPECT_EQ(f["params"]["pass"]["v"], AS_Login::digest(player.secret().salt, name, 1234567, kChatModulus));
  // The password stands in the frame twice, as the login's own field and among its parameters, and
  // the two must agree.
  EXPECT_EQ(f["pass"], f["params"]["pass"]["v"]);
  // The service's own rooms are the room map from the login on.
  EXPECT_EQ(chat.roomNames(), std::vector<std::string>{"World"});
}

TEST_F(ChatServiceTest, WrongDigestOrUnknownPlayerGetsLoginError) {
  const ChatPlayer rook = chatPlayer(server, "Rook");
  // A player that never loaded its yard has no key: the salt alone logs it in no more.
  const std::string unloaded = std::to_string(server.addPlayer("Ash").id);
  // The rows spoil a login in different places: the salt, the modulus, the player's name, or the
  // key that follows the salt in the secret. The name in "what" is printed with a failed check, to
  // tell the rows apart.
  struct Case {
    const char* what;
    std::string name;
    ChatSecret secret;
  } cases[] = {
      {"another salt", rook.name, ChatSecret{"00000000000000000000000000000000" + rook.key, kChatModulus}},
      {"another modulus", rook.name, ChatSecret{rook.secret().salt, kChatModulus + 1}},
      {"no such player", "999999", rook.secret()},
      {"the salt alone", rook.name, ChatSecret{kChatSalt, kChatModulus}},
      {"another player's key", unloaded, rook.secret()},
      {"the salt alone, never loaded", unloaded, ChatSecret{kChatSalt, kChatModulus}},
  };
  for (const Case& c : cases) {
    // A new connection for each row, so that an earlier refusal cannot affect the next; its
    // recorder is the one added last.
    CS_MultiUserServer& chat = open();
    ChatRecorder& rec = *recorders.back();
    ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::CONNECT) > 0; })) << c.what;
    AS_Login auth(UserRecord("Rook R.", c.name), c.secret, [] { return 0.25; });
    // This step succeeds even with a wrong secret, as it does not ask the service. The refusal
    // comes only in answer to the login below.
    ASSERT_TRUE(auth.authenticate());
    chat.login(auth);
    // LOGIN is raised for a refusal as well, so its arrival says nothing yet about success; that
    // is read from the event.
    ASSERT_TRUE(pumpUntil([&] { return rec.count(ChatEvent::LOGIN) > 0; })) << c.what;
    const ChatEvent e = rec.last(ChatEvent::LOGIN);
    EXPECT_FALSE(e.Success()) << c.what;
    EXPECT_EQ(textOf(e, "reason"), "login error") << c.what;
    EXPECT_FALSE(chat.loggedIn()) << c.what;
  }
}

TEST_F(ChatServiceTest, SayEscapesAndDropsEmptyLines) {
  CS_MultiUserServer& chat = loggedIn();
  joinRoom(chat, 0, "Sector-1");
  const Channel room("Sector-1", Channel::SYSTEM);
  // Markup characters, colon and apostrophe go out as entities, and an ampersand is escaped even
  // where it begins an entity: a typed "&amp;" becomes "&amp;amp;". Line breaks vanish without
  // leaving a space, so "two\nlines\r" is sent as "twolines". Outer spaces are kept, but a line of
  // nothing but white space is not sent.
  struct Case {
    std::string typed;
    std::optional<std::string> sent;  // none: nothing goes out
  } cases[] = {
      {"a&<b>:'c", "a&amp;&lt;b&gt;&#58;&#39;c"},
      {"&amp; &#58;", "&amp;amp; &amp;#58;"},
      {"two\nlines\r", "twolines"},
      {" padded ", " padded "},
      {"   ", std::nullopt},
      {"\n", std::nullopt},
      {" \r\n\t", std::nullopt},
  };
  int sentinel = 0;
  for (const Case& c : cases) {
    // Earlier rows leave their events in the recorder, so the row counts only what comes after
    // this point.
    const std::size_t before = events().count(ChatEvent::SAY);
    chat.say(room, c.typed);
    // A line after it shows what, if anything, went before.
    const std::string mark = "mark" + std::to_string(++sentinel);
    chat.say(room, mark);
    // Lines of one connection arrive in order: once the mark is back, the line before it has
    // either arrived or was never sent. The marks are numbered, so the mark of an earlier row
    // cannot end this wait.
    ASSERT_TRUE(pumpUntil([&] { return !events().of(ChatEvent::SAY).empty() && textOf(events().last(ChatEvent::SAY), "message") == mark; }))
        << c.typed;
    const auto says = events().of(ChatEvent::SAY);
    const std::size_t arrived = says.size() - before;
    if (!c.sent) {
      EXPECT_EQ(arrived, 1u) << "nothing but the mark for \"" << c.typed << "\"";
      continue;
    }
    ASSERT_EQ(arrived, 2u) << c.typed;
    // The last event is the mark, so the line under test is the one before it.
    const ChatEvent& e = says[says.size() - 2];
    EXPECT_TRUE(e.Success());
    EXPECT_EQ(textOf(e, "message"), *c.sent);
    EXPECT_EQ(channelOf(e), room);
  }
  // The events alone could not tell a line the client held back from one the service dropped. The
  // frames can: no empty text may have reached the service.
  std::vector<std::string> onWire;
  for (const auto& f : framesOfKind("public")) onWire.push_back(f["text"]);
  EXPECT_EQ(onWire.front(), "a&amp;&lt;b&gt;&#58;&#39;c");
  EXPECT_EQ(std::count(onWire.begin(), onWire.end(), ""), 0);
}

TEST_F(ChatServiceTest, JoinCreatesOnlyWhenAskedAndFollowsItsOwnRoom) {
  std::string name;
  CS_MultiUserServer& chat = loggedIn(&name);
  CS_MultiUserServer& other = loggedIn();

  // An unknown room without create: nothing sent, no event.
  chat.join(Channel("Sector-7", Channel::SYSTEM), nullptr, false);
  // Time for an event or frame to show up, if the call had caused one after all.
  pumpFor(150);
  EXPECT_EQ(events(0).count(ChatEvent::JOIN), 0u);
  EXPECT_TRUE(framesOfKind("join").empty());
  EXPECT_TRUE(framesOfKind("ext").empty());

  // Another's new room only extends the map: the join channel is still Sector-7.
  other.join(Channel("Sector-8", Channel::SYSTEM));
  ASSERT_TRUE(pumpUntil([&] { return events(1).count(ChatEvent::JOIN) > 0; }));
  // The new room must be in the map before its effect can be judged. The pause after this wait
  // then leaves room for a wrong join to be answered.
  ASSERT_TRUE(pumpUntil([&] {
    auto names = chat.roomNames();
    return std::find(names.begin(), names.end(), "Sector-8") != names.end();
  }));
  pumpFor(100);
  EXPECT_EQ(events(0).count(ChatEvent::JOIN), 0u);

  // With create: "create_room", then the join once the service names that room.
  chat.join(Channel("Sector-9", Channel::SYSTEM));
  ASSERT_TRUE(pumpUntil([&] { return events(0).count(ChatEvent::JOIN) > 0; }));
  const ChatEvent joined = events(0).last(ChatEvent::JOIN);
  EXPECT_TRUE(joined.Success());
  EXPECT_EQ(channelOf(joined), Channel("Sector-9", Channel::SYSTEM));
  // Collects this player's extension and join frames in the order received. The filter by name is
  // needed because the other client has created and joined a room too.
  std::vector<std::string> mine;
  for (const auto& f : frames())
    if (f["user"] == name && (f["frame"]["k"] == "ext" || f["frame"]["k"] == "join"))
      mine.push_back(f["frame"]["k"] == "join" ? "join " + f["frame"]["room"].get<std::string>()
                                              : f["frame"]["params"]["command"]["v"].get<std::string>());
  EXPECT_EQ(mine, (std::vector<std::string>{"create_room", "join Sector-9"}));
  const auto ext = framesOfKind("ext");
  EXPECT_EQ(ext.front()["cmd"], "quillfen");
}

TEST_F(ChatServiceTest, RefusedRoomGivesJoinErrorAndLeaveNeedsAKnownRoom) {
  CS_MultiUserServer& chat = loggedIn();
  // World exists on the service from the start, so the failure below comes from the refusal and
  // not from a missing room.
  chatControl({{"action", "refuse"}, {"what", "rooms"}, {"rooms", "World"}});
  chat.join(Channel("World", Channel::SYSTEM));
  ASSERT_TRUE(pumpUntil([&] { return events().count(ChatEvent::JOIN) > 0; }));
  const ChatEvent refused = events().last(ChatEvent::JOIN);
  EXPECT_FALSE(refused.Success());
  EXPECT_EQ(textOf(refused, "reason"), "error joining room");
  EXPECT_EQ(channelOf(refused).Name(), "World");

  chat.leave(Channel("Nowhere", Channel::SYSTEM));
  // Checked without pumping, which is enough here: a leave that is accepted raises its event
  // within the call, as the check for Sector-2 shows.
  EXPECT_EQ(events().count(ChatEvent::LEAVE), 0u);
  joinRoom(chat, 0, "Sector-2");
  chat.leave(Channel("Sector-2", Channel::SYSTEM));
  ASSERT_EQ(events().count(ChatEvent::LEAVE), 1u);
  EXPECT_TRUE(events().last(ChatEvent::LEAVE).Success());
  EXPECT_EQ(channelOf(events().last(ChatEvent::LEAVE)).Name(), "Sector-2");
  // The LEAVE event does not wait for the service, so the frame may arrive there later and has to
  // be waited for.
  ASSERT_TRUE(pumpUntil([&] { return !framesOfKind("leave").empty(); }));
}

TEST_F(ChatServiceTest, PrivateLinesCarryTheServersSenderAndUnknownUsersFail) {
  std::string alice, bob;
  CS_MultiUserServer& a = loggedIn(&alice);
  CS_MultiUserServer& b = loggedIn(&bob);
  joinRoom(a, 0, "Sector-3");
  joinRoom(b, 1, "Sector-3");
  // The first client has to see Bob enter before it writes to him: a private line to a user it
  // does not know fails, as the one to 424242 does.
  ASSERT_TRUE(pumpUntil([&] { return events(0).count(ChatEvent::USER_ENTER) > 0; }));
  EXPECT_EQ(std::any_cast<chat::User>(events(0).last(ChatEvent::USER_ENTER).Get("user")).name, bob);

  a.say(Channel("424242", Channel::PRIVATE), "hello");
  // The failure is raised inside say() itself, so it can be read at once.
  const ChatEvent missing = events(0).last(ChatEvent::SAY);
  EXPECT_FALSE(missing.Success());
  EXPECT_EQ(textOf(missing, "error"), "no user found: '424242'");

  a.say(Channel(bob, Channel::PRIVATE), "psst");
  ASSERT_TRUE(pumpUntil([&] { return events(1).count(ChatEvent::SAY) > 0; }));
  const ChatEvent got = events(1).last(ChatEvent::SAY);
  EXPECT_TRUE(got.Success());
  EXPECT_EQ(textOf(got, "user"), alice);
  // The channel of a private line names its receiver, also on the receiver's side; who wrote it is
  // found under "user".
  EXPECT_EQ(channelOf(got), Channel(bob, Channel::PRIVATE));
  EXPECT_EQ(textOf(got, "message"), "psst");
  const auto sent = framesOfKind("private");
  // One frame for two calls: the line to the unknown user never went out.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["params"]["sender"]["v"], alice);
  EXPECT_EQ(sent[0]["params"]["receiver"]["v"], bob);
  // The sender hears its own line too, on the receiver's channel.
  ASSERT_TRUE(pumpUntil([&] { return events(0).count(ChatEvent::SAY) > 1; }));
  EXPECT_EQ(channelOf(events(0).last(ChatEvent::SAY)), Channel(bob, Channel::PRIVATE));

  // Public lines reach every member, the sender included.
  b.say(Channel("Sector-3", Channel::SYSTEM), "all");
  ASSERT_TRUE(pumpUntil([&] { return textOf(events(0).last(ChatEvent::SAY), "message") == "all"; }));
  ASSERT_TRUE(pumpUntil([&] { return textOf(events(1).last(ChatEvent::SAY), "message") == "all"; }));
  EXPECT_EQ(textOf(events(0).last(ChatEvent::SAY), "user"), bob);
}

TEST_F(ChatServiceTest, StaffAndDiagnosticLines) {
  std::string name;
  CS_MultiUserServer& chat = loggedIn(&name);
  // Staff lines arrive as private ones on the player's own channel, under a fixed staff name. A
  // diagnostic comes on World instead and counts as a failure, which is how a listener can tell it
  // from speech.
  struct Case {
    const char* kind;
    const char* user;
    bool success;
    Channel channel;
  } cases[] = {
      {"admin", "Administrator", true, Channel(name, Channel::PRIVATE)},
      {"moderator", "Moderator", true, Channel(name, Channel::PRIVATE)},
      {"diag", "Logger", false, Channel("World", Channel::SYSTEM)},
  };
  for (const Case& c : cases) {
    // The text differs from kind to kind, so the wait below cannot be met by the line of the row
    // before.
    const std::string line = std::string("a ") + c.kind + " line";
    chatControl({{"action", "inject"}, {"kind", c.kind}, {"user", name}, {"text", line}});
    ASSERT_TRUE(pumpUntil([&] { return textOf(events().last(ChatEvent::SAY), "message") == line; })) << c.kind;
    const ChatEvent e = events().last(ChatEvent::SAY);
    EXPECT_EQ(e.Success(), c.success) << c.kind;
    EXPECT_EQ(textOf(e, "user"), c.user) << c.kind;
    EXPECT_EQ(channelOf(e), c.channel) << c.kind;
  }
  // A player's own administrator line is refused, and the refusal is a diagnostic.
  chat.adminMessage("everyone listen");
  ASSERT_TRUE(pumpUntil([&] { return textOf(events().last(ChatEvent::SAY), "message") == "administrator messages are not allowed"; }));
}

TEST_F(ChatServiceTest, DisplayNamesOnlyForTheSendersOwnId) {
  std::string alice, bob;
  CS_MultiUserServer& a = loggedIn(&alice);
  CS_MultiUserServer& b = loggedIn(&bob);
  joinRoom(a, 0, "Sector-5");
  // The joiner hears the staff's names.
  ASSERT_TRUE(pumpUntil([&] { return events(0).count(ChatEvent::UPDATE_NAME) >= 2; }));
  // Nobody else is in the room yet, so the first two names heard are the staff's, in this order.
  EXPECT_EQ(textOf(events(0).of(ChatEvent::UPDATE_NAME)[0], "userid"), "Administrator");
  EXPECT_EQ(textOf(events(0).of(ChatEvent::UPDATE_NAME)[1], "userid"), "Moderator");
  joinRoom(b, 1, "Sector-5");
  const Channel room("Sector-5", Channel::SYSTEM);

  a.updateDisplayName(room, alice, "[7] Alice A.");
  ASSERT_TRUE(pumpUntil([&] { return textOf(events(1).last(ChatEvent::UPDATE_NAME), "displayname") == "[7] Alice A."; }));
  EXPECT_TRUE(events(1).last(ChatEvent::UPDATE_NAME).Success());
  EXPECT_EQ(textOf(events(1).last(ChatEvent::UPDATE_NAME), "userid"), alice);

  // Naming another player is refused, and the refusal is passed on as the server's.
  a.updateDisplayName(room, bob, "[1] Forged");
  ASSERT_TRUE(pumpUntil([&] { return textOf(events(0).last(ChatEvent::UPDATE_NAME), "displayname") == "[1] Forged"; }));
  // A refused update still raises the event with the name that was asked for. A listener has to
  // look at Success() before it takes the name over.
  EXPECT_FALSE(events(0).last(ChatEvent::UPDATE_NAME).Success());
  EXPECT_NE(textOf(events(1).last(ChatEvent::UPDATE_NAME), "displayname"), "[1] Forged");

  // Direct: only the recipient hears it.
  const std::size_t aliceHeard = events(0).count(ChatEvent::UPDATE_NAME);
  b.updateDisplayNameDirect(room, alice, bob, "[3] Bob B.");
  ASSERT_TRUE(pumpUntil([&] { return textOf(events(0).last(ChatEvent::UPDATE_NAME), "displayname") == "[3] Bob B."; }));
  EXPECT_EQ(events(0).count(ChatEvent::UPDATE_NAME), aliceHeard + 1);

  // An action the client does not know: no event, an error line.
  const std::size_t before = events(0).count(ChatEvent::UPDATE_NAME);
  chatControl({{"action", "inject"}, {"kind", "ext"}, {"user", alice},
               {"params", R"({"command":{"t":"utf","v":"updatename"},"action":{"t":"utf","v":"rename"}})"}});
  // Sent after the unknown action and to the same player: once this line is shown, the action
  // before it has been handled, and the unchanged count means that it raised nothing.
  chatControl({{"action", "inject"}, {"kind", "admin"}, {"user", alice}, {"text", "after"}});
  ASSERT_TRUE(pumpUntil([&] { return textOf(events(0).last(ChatEvent::SAY), "message") == "after"; }));
  EXPECT_EQ(events(0).count(ChatEvent::UPDATE_NAME), before);
  EXPECT_TRUE(logged("updateName() - unknown action: rename"));
}

TEST_F(ChatServiceTest, IgnoreListUpToItsLimit) {
  CS_MultiUserServer& chat = loggedIn();
  // A limit of two lets the third entry below run into it.
  chatControl({{"action", "set"}, {"ignorelimit", "2"}});
  // The steps run in order on one list and build on each other: 111 and 222 fill it, 333 is turned
  // away, and removing 111 leaves 222. A step without an action is the one expected to fail.
  struct Step {
    std::function<void()> call;
    const char* type;
    const char* action;
    std::vector<std::string> list;  // targets, in the list's order
  } steps[] = {
      {[&] { chat.ignore("111", "[2] Ann A."); }, ChatEvent::IGNORE, "add", {"111"}},
      {[&] { chat.ignore("222", "[4] Ben B."); }, ChatEvent::IGNORE, "add", {"111", "222"}},
      {[&] { chat.ignore("333", "[9] Cy C."); }, ChatEvent::IGNOREERROR, nullptr, {}},
      {[&] { chat.getIgnore(); }, ChatEvent::IGNORE, "list", {"111", "222"}},
      {[&] { chat.unignore("111"); }, ChatEvent::IGNORE, "remove", {"222"}},
      {[&] { chat.showIgnore(); }, ChatEvent::IGNORE, "show", {"222"}},
  };
  for (const Step& s : steps) {
    // Counts events of all types, so that a step answered with the wrong type ends the wait and
    // fails on the type instead of timing out.
    const std::size_t before = events().events.size();
    s.call();
    ASSERT_TRUE(pumpUntil([&] { return events().events.size() > before; })) << s.type;
    const ChatEvent e = events().events.back();
    ASSERT_EQ(e.type(), s.type);
    if (!s.action) {
      EXPECT_FALSE(e.Success());
      EXPECT_EQ(textOf(e, "reason"), "ignorelistfull");
      EXPECT_EQ(textOf(e, "command"), "ignoreerror");
      continue;
    }
    EXPECT_TRUE(e.Success()) << s.action;
    EXPECT_EQ(textOf(e, "action"), s.action);
    const auto& list = std::any_cast<const value::Json&>(e.Get("ignore_list"));
    std::vector<std::string> targets;
    // Entries come in two forms, a bare id or an object with the id under "target"; "show" uses
    // the object, as its display name is read below.
    for (const auto& entry : list) targets.push_back(entry.is_object() ? entry["target"] : entry);
    EXPECT_EQ(targets, s.list) << s.action;
    if (std::string(s.action) == "show") {
      // The name given when 222 was ignored comes back here, so it is stored along with the id.
      EXPECT_EQ(list[0]["displayname"], "[4] Ben B.");
    }
    if (std::string(s.action) == "add") {
      EXPECT_TRUE(e.text("displayname").has_value());
    }
  }
}

TEST_F(ChatServiceTest, RoomResponsesBeforeTheFirstLoginAreIgnored) {
  const ChatPlayer player = chatPlayer(server, "Early");
  CS_MultiUserServer& chat = open();
  ASSERT_TRUE(pumpUntil([&] { return events().count(ChatEvent::CONNECT) > 0; }));
  const auto sessions = chatControl({{"action", "state"}})["sessions"];
  ASSERT_EQ(sessions.size(), 1u);
  // Before the login there is no user name to address, so the injected messages go to the session
  // by its id.
  const std::string session = std::to_string(sessions[0]["id"].get<std::int64_t>());
  chat.join(Channel("Sector-4", Channel::SYSTEM));  // sent nowhere yet: not logged in
  // The same news in its two spellings: as the command "room_add", and as the command "room" with
  // the action "add". Either could set off the waiting join to Sector-4 if it were taken in.
  for (const char* params : {R"({"command":{"t":"utf","v":"room_add"},"response":{"t":"utf","v":"Sector-4"}})",
                             R"({"command":{"t":"utf","v":"room"},"action":{"t":"utf","v":"add"},"response":{"t":"utf","v":"Sector-4"}})"})
    chatControl({{"action", "inject"}, {"kind", "ext"}, {"session", session}, {"params", params}});
  chatControl({{"action", "inject"}, {"kind", "admin"}, {"session", session}, {"text", "marker"}});
  // The marker was injected last, so both room messages have been dealt with when it shows.
  ASSERT_TRUE(pumpUntil([&] {
    const auto says = events().of(ChatEvent::SAY);
    return std::any_of(says.begin(), says.end(), [](const ChatEvent& e) { return textOf(e, "message") == "marker"; });
  }));
  EXPECT_TRUE(chat.roomNames().empty());
  EXPECT_EQ(events().count(ChatEvent::JOIN), 0u);

  AS_Login auth = loginFor(player);
  ASSERT_TRUE(auth.authenticate());
  chat.login(auth);
  ASSERT_TRUE(pumpUntil([&] { return events().count(ChatEvent::LOGIN) > 0; }));
  // The map starts from the service's rooms alone. Sector-4 has not been remembered, and the join
  // asked for before the login is not made up for either.
  EXPECT_EQ(chat.roomNames(), std::vector<std::string>{"World"});
  EXPECT_TRUE(framesOfKind("join").empty());
}

TEST_F(ChatServiceTest, ListAndMembersAnswerAtOnceWithEmptyLists) {
  CS_MultiUserServer& chat = loggedIn();
  chat.list();
  chat.members(Channel("World", Channel::SYSTEM));
  // Both answers are raised within the calls, without the service, so there is nothing to pump.
  // They are empty although World is in the room map after a login.
  ASSERT_EQ(events().count(ChatEvent::LIST), 1u);
  ASSERT_EQ(events().count(ChatEvent::MEMBERS), 1u);
  EXPECT_TRUE(std::any_cast<std::vector<chat::Room>>(events().last(ChatEvent::LIST).Get("list")).empty());
  EXPECT_TRUE(std::any_cast<std::vector<chat::User>>(events().last(ChatEvent::MEMBERS).Get("members")).empty());
}

}  // namespace
}  // namespace qf::test
