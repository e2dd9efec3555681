// The mail records and the server's mail store: contacts and their two registries, threads
// refreshed from the list, a conversation loaded, and what the server accepts and refuses.
#include <gtest/gtest.h>

#include "mail_fixture.hpp"
#include "mailbox/model/Contact.hpp"
#include "mailbox/model/MailRequests.hpp"
#include "mailbox/model/ThreadData.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Each case gets its own devserver with the player me logged in. Requests made through
// MailRequests and ThreadData answer later, so a case waits for them with waitFor or settle. The
// fixture's as() and write() post directly and hand back the decoded reply at once, which lets one
// case play the other side of a thread.
class MailModelTest : public test::MailTest {};

// The field must equal 1 in one of three JSON types. It is no test for a non-zero or non-empty
// value: 2 and the text "yes" both count as no friend.
TEST_F(MailModelTest, AFriendIsOneAsNumberOrTextOrTrue) {
  const struct {
    const char* name;
    Json record;
    bool isFriend;
  } cases[] = {
      {"number 1", {{"friend", 1}}, true},   {"text 1", {{"friend", "1"}}, true}, {"true", {{"friend", true}}, true},
      {"number 0", {{"friend", 0}}, false},  {"missing", Json::object(), false}, {"number 2", {{"friend", 2}}, false},
      {"text yes", {{"friend", "yes"}}, false},
  };
  // Raised before each use, so the seven cases take the ids 101 to 107 and no two contacts share
  // one.
  int id = 100;
  for (const auto& c : cases) {
    // The table is const, so the name is added to a copy. The "missing" case thus becomes a record
    // with a name and no friend field.
    Json record = c.record;
    record["first_name"] = "Ann";
    EXPECT_EQ(Contact(std::to_string(++id), record).friend_, c.isFriend) << c.name;
  }
}

// Constructing a Contact also registers it by id. Lookups search the listed contacts, and the
// unlisted built-ins only when the second argument is true.
TEST_F(MailModelTest, AListedIdIsKeptOnceAndTheBuiltInsAreFoundOnlyWithTheFlag) {
  Contact first("5", Json{{"first_name", "Ann"}, {"last_name", "Lee"}, {"pic_square", "http://p/5"}});
  // A second record for id 5 neither adds an entry nor replaces the first one. The new object
  // keeps its own data but is not what a lookup returns.
  Contact again("5", Json{{"first_name", "Other"}});
  ASSERT_EQ(Contact::contacts().size(), 1u);
  EXPECT_EQ(again.firstname, "Other") << "the caller still holds its own";
  EXPECT_EQ(Contact::contactWithUserId(5)->firstname, "Ann");
  // The translated text takes last name, first name and id, in that order.
  EXPECT_EQ(Contact::contactWithUserId(5)->toString(), test::english("contact_tostring", {{"v1", "Lee"}, {"v2", "Ann"}, {"v3", "5"}}));

  // Every opening makes the two built-ins again; they are registered once.
  for (int opening = 0; opening < 3; ++opening) Contact::addBuiltIns();
  // Three openings leave two entries, one under the viewer's own id and one under id 0.
  EXPECT_EQ(Contact::unlisted().size(), 2u);
  EXPECT_EQ(Contact::contacts().size(), 1u);
  // Both built-ins are registered by now, yet without the flag a lookup gives null for them. Code
  // that passes no flag must expect that.
  EXPECT_EQ(Contact::contactWithUserId(me.id), nullptr);
  EXPECT_EQ(Contact::contactWithUserId(0), nullptr);
  ASSERT_TRUE(Contact::contactWithUserId(me.id, true));
  EXPECT_EQ(Contact::contactWithUserId(me.id, true)->firstname, "Me");
  // The portrait is the one the fixture put into LOGIN::_playerPic(), so that must be set before
  // addBuiltIns() runs.
  EXPECT_EQ(Contact::contactWithUserId(me.id, true)->pic, "http://pictures.example/me");
  ASSERT_TRUE(Contact::contactWithUserId(0, true));
  EXPECT_EQ(Contact::contactWithUserId(0, true)->firstname, "D.I.V.E.");
  EXPECT_EQ(Contact::contactWithUserId(0, true)->picClass, "system_message");
  // A listed contact of the same id comes first.
  Contact listedMe(std::to_string(me.id), Json{{"first_name", "Mara"}});
  // Two contacts now answer to me.id, "Mara" in the list and "Me" among the built-ins, and the
  // flag does not put the built-in first.
  EXPECT_EQ(Contact::contactWithUserId(me.id, true)->firstname, "Mara");
}

// Setup runs again on a thread that already holds data. What a record lacks is kept for the
// states, the coordinates and the world and base ids, while the flag and the loaded conversation
// are dropped.
TEST_F(MailModelTest, ARefreshKeepsTheStatesItLacksAndClearsFlagAndConversation) {
  // Starts with each field filled, so that a value lost in a later refresh shows.
  auto t = ThreadData::make(Json{{"threadid", 7},
                                 {"userid", 3},
                                 {"targetid", 4},
                                 {"updatetime", 500},
                                 {"unread", 1},
                                 {"reportid", 2},
                                 {"subject", "Hi"},
                                 {"messagecount", 3},
                                 {"trucestate", "requested"},
                                 {"migratestate", "requested"},
                                 {"coords", {10, 12}},
                                 {"worldid", 2},
                                 {"baseid", 90}});
  EXPECT_TRUE(t->unread);
  EXPECT_TRUE(t->reported);
  ASSERT_TRUE(t->coords);
  EXPECT_EQ(t->coords->x, 10);
  // Flag and conversation are set by hand, because the list record carries neither and the first
  // refresh needs something to clear.
  t->flagged = true;
  t->convo.push_back(Json{{"message", "x"}});
  // The rows run in order on the same thread, so a row also expects what earlier rows left. The
  // "revoked" of the second row is still expected in the third, whose record names no state.
  const struct {
    const char* name;
    Json record;
    std::optional<std::string> truce, migrate;
    // A pair with one number is ignored, so {5} leaves x at 10. A full pair without a migratestate
    // is ignored too: {1, 1} changes nothing. With a state beside it, {3, 4} moves x to 3.
    double coordX;
    // A world or base id of 0 does not overwrite a known one, so 2 and 90 last through all four
    // rows. The 9 in the third row is dropped because its record has no migratestate.
    int world, base;
  } steps[] = {
      {"no states", {{"threadid", 7}, {"unread", 0}}, "requested", "requested", 10, 2, 90},
      {"one coordinate, zero ids",
       {{"threadid", 7}, {"migratestate", "revoked"}, {"coords", {5}}, {"worldid", 0}, {"baseid", 0}},
       "requested", "revoked", 10, 2, 90},
      {"coordinates without a state", {{"threadid", 7}, {"coords", {1, 1}}, {"worldid", 9}}, "requested", "revoked", 10,
       2, 90},
      {"answered", {{"threadid", 7}, {"trucestate", "accepted"}, {"migratestate", "requested"}, {"coords", {3, 4}}},
       "accepted", "requested", 3, 2, 90},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    t->Setup(s.record);
    EXPECT_FALSE(t->flagged);
    EXPECT_TRUE(t->convo.empty());
    // The first record clears it with 0. The later ones do not name it, and it stays false.
    EXPECT_FALSE(t->unread);
    EXPECT_EQ(t->trucestate, s.truce);
    EXPECT_EQ(t->migratestate, s.migrate);
    EXPECT_EQ(t->coords->x, s.coordX);
    EXPECT_EQ(t->worldID, s.world);
    EXPECT_EQ(t->baseID, s.base);
  }
}

// The form is an ordered list of pairs, so the test fixes the sequence as well as the presence of
// the fields.
TEST_F(MailModelTest, ASendCarriesItsFieldsInOrder) {
  const struct {
    const char* name;
    // The values stand for thread, target, type, subject, message and yard. A message of nullopt
    // leaves the field out altogether. The yard is added last, and only for a "migraterequest"
    // with a yard other than 0: the sign row gives 77 and still sends no baseid.
    MailRequests::Send send;
    std::vector<std::string> fields;
  } cases[] = {
      {"message", {0, 5, "message", "Hi", "Body", 0}, {"threadid", "targetid", "targetbaseid", "type", "subject", "message"}},
      {"invitation", {0, 5, "migraterequest", "Move", "Come", 77},
       {"threadid", "targetid", "targetbaseid", "type", "subject", "message", "baseid"}},
      {"invitation without a yard", {0, 5, "migraterequest", "Move", "Come", 0},
       {"threadid", "targetid", "targetbaseid", "type", "subject", "message"}},
      {"sign", {0, 5, "subject", "Nice yard", std::nullopt, 77}, {"threadid", "targetid", "targetbaseid", "type", "subject"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    // Only the names are gathered. Comparing the two lists whole catches a missing, an extra and a
    // misplaced field alike.
    for (const auto& [name, v] : MailRequests::sendFields(c.send)) names.push_back(name);
    EXPECT_EQ(names, c.fields) << c.name;
  }
}

// Follows one thread from both sides: Bob writes, the viewer answers, lists and loads it, then Bob
// reads the answer.
TEST_F(MailModelTest, AWrittenThreadIsListedUnreadAndItsConversationLoadsForItsParticipants) {
  const auto bob = server.addPlayer("Bob");
  // The subject holds markup on purpose; it must come back from the list character for character.
  const Json sent = write(bob, me.id, "Hello <b>Mara</b>", "First words");
  ASSERT_EQ(sent["error"], 0) << sent.dump();
  // The id is put into later forms with dump(), which gives bare digits for a number but would add
  // quotes to a text.
  ASSERT_TRUE(sent["threadid"].is_number_integer());
  // The target here is the sender's own id. That is accepted inside an existing thread, while a
  // new thread to oneself is refused.
  ASSERT_EQ(as(me, "player/sendmessage",
               {{"threadid", sent["threadid"].dump()}, {"targetid", std::to_string(me.id)}, {"targetbaseid", "0"},
                {"type", "message"}, {"subject", "Hello"}, {"message", "Back to you"}})["error"],
            0)
      << "a participant replies naming the thread's target";

  // A fresh Json is null, so null serves as the sign that the callback has not run yet.
  Json threads;
  MailRequests::getMessageThreads([&](const Json& r) { threads = r["threads"]; });
  ASSERT_TRUE(waitFor([&] { return !threads.is_null(); }));
  ASSERT_EQ(threads.size(), 1u);
  auto thread = ThreadData::make(threads[0]);
  EXPECT_EQ(thread->userid, static_cast<double>(bob.id));
  EXPECT_EQ(thread->targetid, static_cast<double>(me.id));
  EXPECT_EQ(thread->subject, "Hello <b>Mara</b>");
  EXPECT_EQ(thread->messagecount, 2);
  EXPECT_FALSE(thread->unread) << "the last message is the viewer's own";
  // Unread is worked out for each viewer. The same thread is read for me, who wrote last, and
  // unread for Bob, who has not opened the answer.
  EXPECT_EQ(as(bob, "player/getmessagethreads", {})["threads"][0]["unread"], 1);

  int completes = 0;
  // The listener is added before loadThread() so that the event cannot be missed.
  thread->addEventListener(events::kComplete, [&](Event&) { ++completes; });
  thread->loadThread();
  ASSERT_TRUE(waitFor([&] { return completes == 1; }));
  // The conversation is in the order of writing: Bob's first words at index 0, the viewer's answer
  // at index 1.
  ASSERT_EQ(thread->convo.size(), 2u);
  EXPECT_EQ(thread->convo[0]["message"], "First words");
  EXPECT_EQ(thread->convo[1]["userid"], me.id);

  // Reading it takes it off the receiver's unread count.
  as(bob, "player/getmessagethread", {{"threadid", sent["threadid"].dump()}});
  EXPECT_EQ(as(bob, "player/getmessagethreads", {})["threads"][0]["unread"], 0);

  // A third player neither reads it nor writes into it.
  const auto kit = server.addPlayer("Kit");
  // A refusal still comes with HTTP status 200, which as() expects. What marks it is a text in
  // "error", where success has the number 0.
  EXPECT_TRUE(as(kit, "player/getmessagethread", {{"threadid", sent["threadid"].dump()}})["error"].is_string());
  EXPECT_TRUE(as(kit, "player/getmessagethreads", {})["threads"].empty());
}

// Two results look alike unless the event is watched: an empty conversation completes, a refused
// one does not.
TEST_F(MailModelTest, ARefusedOrEmptyConversationLeavesOrEmptiesTheThreadAsItShould) {
  const auto bob = server.addPlayer("Bob");
  // Messages without text (a sign's record) are not part of a conversation.
  const Json sign = as(bob, "player/sendmessage",
                       {{"threadid", "0"}, {"targetid", std::to_string(me.id)}, {"targetbaseid", "0"},
                        {"type", "subject"}, {"subject", "Nice yard"}});
  ASSERT_EQ(sign["error"], 0) << sign.dump();
  // The thread id alone is enough for loadThread().
  auto thread = ThreadData::make(Json{{"threadid", sign["threadid"]}});
  int completes = 0;
  thread->addEventListener(events::kComplete, [&](Event&) { ++completes; });
  thread->loadThread();
  // Completion is announced even though there is no message to show, so a listener is not left
  // waiting.
  ASSERT_TRUE(waitFor([&] { return completes == 1; }));
  EXPECT_TRUE(thread->convo.empty());

  // A thread the viewer is no part of: no conversation and no event.
  const auto kit = server.addPlayer("Kit");
  const Json other = write(bob, kit.id, "Private");
  auto foreign = ThreadData::make(Json{{"threadid", other["threadid"]}});
  // This entry shows that a refused load neither empties nor replaces the conversation already
  // held.
  foreign->convo.push_back(Json{{"message", "kept"}});
  // Adds to the same counter as the first thread, so a total still at 1 proves that this one
  // stayed silent.
  foreign->addEventListener(events::kComplete, [&](Event&) { ++completes; });
  foreign->loadThread();
  // There is no event to wait for. The check must come after the reply has been handled, or it
  // would pass merely for being early.
  ASSERT_TRUE(settle());
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(foreign->convo.size(), 1u);
}

// Sends a row of forms the server must turn down, then shows that none left a trace, and last what
// the starter and the receiver of a thread may do.
TEST_F(MailModelTest, TheServerRefusesForgedAndOutOfPlaceMail) {
  const auto bob = server.addPlayer("Bob");
  const auto kit = server.addPlayer("Kit");
  // A thread the viewer has no part in, used below as the target of writing, editing and
  // reporting.
  const Json theirs = write(bob, kit.id, "Between us");
  const std::string thread = theirs["threadid"].dump();
  // Builds an acceptable message to Bob and applies the given changes, so each
  // "player/sendmessage" row differs from a good form in one field.
  const auto base = [&](net::Pairs changes) {
    net::Pairs form{{"threadid", "0"}, {"targetid", std::to_string(bob.id)}, {"targetbaseid", "0"}, {"type", "message"},
                    {"subject", "Hi"}, {"message", "Hello"}};
    // First pass: a field the form already has is overwritten in place, so {"type", "notice"}
    // replaces "message" and adds no second type.
    for (const auto& [k, v] : changes)
      for (auto& f : form)
        if (f.first == k) f.second = v;
    // Second pass: a name the form lacks is appended. The forged "userid" further down takes this
    // way and becomes a seventh field.
    for (const auto& [k, v] : changes)
      if (std::none_of(form.begin(), form.end(), [&](const auto& f) { return f.first == k; })) form.emplace_back(k, v);
    return form;
  };
  // Blanks at the ends do not help a message along: " a " is three characters long and is still
  // refused as one letter.
  const struct {
    const char* name;
    std::string route;
    net::Pairs form;
  } refused[] = {
      {"unknown kind", "player/sendmessage", base({{"type", "notice"}})},
      {"unknown receiver", "player/sendmessage", base({{"targetid", "999999"}})},
      {"oneself", "player/sendmessage", base({{"targetid", std::to_string(me.id)}})},
      {"into another's thread", "player/sendmessage", base({{"threadid", thread}})},
      {"unknown thread", "player/sendmessage", base({{"threadid", "123456"}})},
      {"blank subject", "player/sendmessage", base({{"subject", "  "}})},
      {"long subject", "player/sendmessage", base({{"subject", std::string(201, 's')}})},
      {"one letter", "player/sendmessage", base({{"message", " a "}})},
      {"long message", "player/sendmessage", base({{"message", std::string(2001, 'm')}})},
      {"another yard", "player/sendmessage", base({{"targetbaseid", "5"}})},
      {"editing another's subject", "player/editthread", {{"threadid", thread}, {"subject", "Mine now"}}},
      {"reporting another's thread", "player/reportmessagethread", {{"threadid", thread}, {"reason", "block"}}},
  };
  for (const auto& r : refused) {
    const Json reply = as(me, r.route, r.form);
    EXPECT_TRUE(reply["error"].is_string()) << r.name << " " << reply.dump();
  }
  // Neither the ten refused messages nor the two other requests may have stored a thread for the
  // viewer.
  EXPECT_TRUE(storedThreads(me.id).empty());
  EXPECT_EQ(storedThreads(kit.id)[0]["subject"], "Between us");

  // The sender and the time are the server's: a forged sender field changes nothing.
  const Json mine = as(me, "player/sendmessage", base({{"userid", std::to_string(kit.id)}}));
  // Apart from the extra userid this is the unchanged base form. Its success shows that the rows
  // above failed because of their changes.
  ASSERT_EQ(mine["error"], 0) << mine.dump();
  // Bob already has the thread with Kit, so the new one is taken from the end of his list.
  const Json stored = storedThreads(bob.id).back();
  EXPECT_EQ(stored["userid"], me.id);
  EXPECT_EQ(stored["messages"][0]["userid"], me.id);
  // The starter edits and either side reports (once) with the one reason.
  const std::string id = mine["threadid"].dump();
  // Bob takes part in this thread as well, but being its target does not let him change the
  // subject.
  EXPECT_EQ(as(me, "player/editthread", {{"threadid", id}, {"subject", "New"}})["error"], 0);
  EXPECT_TRUE(as(bob, "player/editthread", {{"threadid", id}, {"subject", "Bob's"}})["error"].is_string());
  EXPECT_TRUE(as(bob, "player/reportmessagethread", {{"threadid", id}, {"reason", "spam"}})["error"].is_string());
  EXPECT_EQ(as(bob, "player/reportmessagethread", {{"threadid", id}, {"reason", "block"}})["error"], 0);
  // Bob's list holds two threads, so the right one is found by id. If it were absent, this would
  // stay null and the assertion after the loop would fail.
  Json reported;
  const Json listed = as(bob, "player/getmessagethreads", {});
  for (const Json& t : listed["threads"])
    if (t["threadid"] == mine["threadid"]) reported = t;
  ASSERT_TRUE(reported.is_object());
  EXPECT_EQ(reported["subject"], "New");
  EXPECT_GT(reported["reportid"].get<int>(), 0);
  // Bob's report does not show in the starter's own list, which has only this thread, so index 0
  // is enough.
  EXPECT_EQ(as(me, "player/getmessagethreads", {})["threads"][0]["reportid"], 0) << "reports are per viewer";
}

// The type of a message sets the state of its thread: "trucerequest" opens it as requested and
// "truceaccept" turns it to accepted.
TEST_F(MailModelTest, ATruceRequestThreadStartsRequestedAndItsAnswerShowsOnIt) {
  const auto bob = server.addPlayer("Bob");
  const Json asked = as(bob, "player/sendmessage",
                        {{"threadid", "0"}, {"targetid", std::to_string(me.id)}, {"targetbaseid", "0"},
                         {"type", "trucerequest"}, {"subject", "Truce?"}, {"message", "Peace for now"}});
  ASSERT_EQ(asked["error"], 0) << asked.dump();
  Json listed = as(me, "player/getmessagethreads", {})["threads"][0];
  EXPECT_EQ(listed["trucestate"], "requested");
  // A truce thread has no migratestate at all, not an empty one.
  EXPECT_FALSE(listed.contains("migratestate"));
  // The answer names the other player as target, where the plain reply in an earlier case named
  // the thread's own target. The server takes both.
  const Json answer = as(me, "player/sendmessage",
                         {{"threadid", asked["threadid"].dump()}, {"targetid", std::to_string(bob.id)},
                          {"targetbaseid", "0"}, {"type", "truceaccept"}, {"subject", "Truce?"}, {"message", "Agreed"}});
  ASSERT_EQ(answer["error"], 0) << answer.dump();
  listed = as(bob, "player/getmessagethreads", {})["threads"][0];
  EXPECT_EQ(listed["trucestate"], "accepted");
  EXPECT_EQ(listed["messagecount"], 2);
  // The answer is the newest message and not Bob's, so the thread he started is unread for him.
  EXPECT_EQ(listed["unread"], 1);
}

TEST_F(MailModelTest, TargetsAreEveryOtherPlayerWithTheirPortraitAndFriendship) {
  const auto bob = server.addPlayer("Bob");
  const auto kit = server.addPlayer("Kit");
  // Makes me and Bob friends by their ids, joined with a comma. Kit is left out and serves as the
  // counterexample.
  server.control("hexworld", {{"friends", std::to_string(me.id) + "," + std::to_string(bob.id)}});
  Json targets;
  MailRequests::getMessageTargets([&](const Json& r) { targets = r["targets"]; });
  ASSERT_TRUE(waitFor([&] { return !targets.is_null(); }));
  // The server knows three players and the viewer is not a target of their own, which leaves two.
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_FALSE(targets.contains(std::to_string(me.id)));
  // The targets are an object keyed by the player's id as text, not an array.
  EXPECT_EQ(targets[std::to_string(bob.id)]["friend"], 1);
  EXPECT_EQ(targets[std::to_string(kit.id)]["friend"], 0);
  EXPECT_EQ(targets[std::to_string(kit.id)]["first_name"], "Kit");
  EXPECT_EQ(targets[std::to_string(kit.id)]["pic_square"],
            server.baseUrl() + "social/" + std::to_string(kit.id) + "/picture");
}

TEST_F(MailModelTest, ThePlaySeedIsAFriendWhoHasWrittenOnce) {
  // One control call makes both the friend and the thread. The checks then go through the ordinary
  // routes, as the game would see them.
  const Json seeded = server.control("mailfriend", {{"token", me.token}, {"name", "Wren"}, {"last_name", "Fairweather"},
                                                    {"subject", "Twigs for trade"}, {"message", "Spare some pebbles?"}});
  const Json threads = as(me, "player/getmessagethreads", {})["threads"];
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads[0]["userid"], seeded["userid"]);
  EXPECT_EQ(threads[0]["unread"], 1);
  // The reply's userid is a number, and dump() turns it into the text key the targets are stored
  // under.
  const Json wren = as(me, "player/getmessagetargets", {})["targets"][seeded["userid"].dump()];
  EXPECT_EQ(wren["friend"], 1);
  EXPECT_EQ(wren["last_name"], "Fairweather");
}

// The count comes along with replies that are not about mail, so it can change without the list
// being fetched.
TEST_F(MailModelTest, LoadAndPageRepliesCountTheUnreadThreads) {
  const auto bob = server.addPlayer("Bob");
  write(bob, me.id, "One");
  const Json second = write(bob, me.id, "Two");
  EXPECT_EQ(as(me, "base/updatesaved", {})["unreadmessages"], 2);
  // Only the second thread is opened; the first stays unread, so the count falls from 2 to 1 and
  // not to 0.
  as(me, "player/getmessagethread", {{"threadid", second["threadid"].dump()}});
  EXPECT_EQ(as(me, "base/updatesaved", {})["unreadmessages"], 1);
}

}  // namespace
}  // namespace qf
