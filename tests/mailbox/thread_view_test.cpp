// The thread view against the devserver with two players: opening and the unread count,
// bubbles that only append, replying, truce answers, reporting, and invitations on the
// third-generation map.
#include <gtest/gtest.h>

#include "mail_fixture.hpp"
#include "mailbox/Inbox.hpp"
#include "mailbox/MAILBOX.hpp"
#include "mailbox/Thread.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "support/english.hpp"
#include "support/message_boxes.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Letters from the other side are posted straight to the server with `write` and `as`, then opened
// in the client. Checks look at both ends: the view's own state, and what the server was sent or
// now returns.
class ThreadViewTest : public test::MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    bob = server.addPlayer("Bob");
  }
  // The mailbox open at the thread, its conversation built.
  std::shared_ptr<Thread> openAt(const Json& sent, std::size_t bubbles = 1) {
    // The wait is for exactly `bubbles` bubbles, so a conversation of another length fails here.
    // These are EXPECTs because gtest's ASSERTs need a void function. After a failed open the
    // result may therefore be null, which is why callers assert on it before using it.
    MAILBOX::ShowWithThreadId(sent["threadid"].get<std::int64_t>());
    EXPECT_TRUE(waitFor([&] { return MailBox::currentThread() && MailBox::currentThread()->members.size() == bubbles; }));
    EXPECT_TRUE(settle());
    return MailBox::currentThread();
  }
  static std::shared_ptr<Button> button(const Thread& t, const char* name) { return t.mc->child<Button>(name); }
  static TextField& field(const Thread& t) { return *t.mc->child<TextField>("msg_txt"); }
  // Thread id "0" starts a new thread; the reply carries the real id, which `openAt` reads.
  Json truceFrom(const test::DevServer::Player& who) {
    return as(who, "player/sendmessage",
              {{"threadid", "0"}, {"targetid", std::to_string(me.id)}, {"targetbaseid", "0"}, {"type", "trucerequest"},
               {"subject", "Truce?"}, {"message", "Peace for now"}});
  }
  test::DevServer::Player bob;
};

TEST_F(ThreadViewTest, OpeningAnUnreadThreadLowersTheCountOnceAndAReloadAddsNoBubble) {
  // The subject is 31 characters long, one over what the view shows whole: the first 30 stay and
  // "..." follows. The 30-letter subject at the end of the test comes through uncut.
  const Json sent = write(bob, me.id, "A subject of thirty-one letters", "First words");
  // Starting from 3 tells one decrease from two: a second load that counted again would leave 1.
  GLOBAL::_unreadMessages() = 3;
  const auto view = openAt(sent);
  ASSERT_TRUE(view);
  EXPECT_EQ(GLOBAL::_unreadMessages(), 2) << "although the conversation loaded twice";
  EXPECT_EQ(view->mc->child<TextField>("subject_txt")->text(), "A subject of thirty-one letter...");
  EXPECT_EQ(view->members[0]->side, "right") << "the other player's";
  EXPECT_TRUE(field(*view).visible());
  EXPECT_FALSE(button(*view, "acceptBtn")->visible());
  // Loads the same conversation into the same view again. The one message already has its bubble,
  // so the count must stay at 1.
  view->thread->loadThread();
  ASSERT_TRUE(settle());
  EXPECT_EQ(view->members.size(), 1u);
  EXPECT_EQ(view->mc->findChild<DisplayObject>("reportBtn") != nullptr, true);
  const Json thirty = write(bob, me.id, std::string(30, 's'));
  // Both threads have a single bubble. Were the first still current, the wait in `openAt` would be
  // met at once and could hand back the old view.
  MailBox::ShowInbox();
  MAILBOX::Hide();
  EXPECT_EQ(openAt(thirty)->mc->child<TextField>("subject_txt")->text(), std::string(30, 's'));
}

TEST_F(ThreadViewTest, ShotOfAConversation) {
  const Json sent = write(bob, me.id, "Twigs for trade", "My stores are full of twigs. Could you spare some pebbles?");
  // `targetid` is `me` even in my own message: it names the target the thread was started with,
  // not the receiver of this message. Bob's answer below carries the same id.
  as(me, "player/sendmessage",
     {{"threadid", sent["threadid"].dump()}, {"targetid", std::to_string(me.id)}, {"targetbaseid", "0"},
      {"type", "message"}, {"subject", "Twigs for trade"}, {"message", "Gladly, two hundred pebbles for your twigs."}});
  as(bob, "player/sendmessage",
     {{"threadid", sent["threadid"].dump()}, {"targetid", std::to_string(me.id)}, {"targetbaseid", "0"},
      {"type", "message"}, {"subject", "Twigs for trade"}, {"message", "Deal. Sending them now."}});
  const auto view = openAt(sent, 3);
  ASSERT_TRUE(view);
  // The portrait arrives after the bubble is built, so the shot waits until the first bubble,
  // Bob's, has more than five children.
  ASSERT_TRUE(waitFor([&] { return view->members[0]->mc->numChildren() > 5; })) << "Bob's portrait";
  keepShot("mailbox_thread.png");
}

TEST_F(ThreadViewTest, AReplyNamesTheThreadsTargetAndReachesTheOtherPlayer) {
  const Json sent = write(bob, me.id, "Hello", "First words");
  const auto view = openAt(sent);
  ASSERT_TRUE(view);
  // Spaces around the text must not make up for missing letters.
  field(*view).setText(" x ");
  EXPECT_FALSE(view->Validate()) << "one letter";
  field(*view).setText("Back to you");
  ASSERT_TRUE(view->Validate());
  button(*view, "sendBtn")->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(waitFor([&] { return view->members.size() == 2; }));
  // `back()` is the latest send. The reply repeats the thread's subject and, though it goes to
  // Bob, names `me`, the thread's target.
  EXPECT_EQ(forms("player/sendmessage").back(),
            (Json{{"threadid", sent["threadid"].dump()}, {"targetid", std::to_string(me.id)}, {"targetbaseid", "0"},
                  {"type", "message"}, {"subject", "Hello"}, {"message", "Back to you"}}));
  EXPECT_EQ(view->members[1]->side, "left");
  // The new bubble must start below the bottom edge of the first, not just below its top.
  EXPECT_GT(view->members[1]->y(), view->members[0]->y() + view->members[0]->getVisibleHeight());
  EXPECT_TRUE(view->spammy);
  EXPECT_FALSE(field(*view).visible()) << "no two in a row";
  // Read back as Bob, which shows that the server stored the reply and the view did not merely
  // draw it.
  const Json bobs = as(bob, "player/getmessagethread", {{"threadid", sent["threadid"].dump()}})["thread"];
  ASSERT_EQ(bobs.size(), 2u);
  EXPECT_EQ(bobs[1]["message"], "Back to you");
}

TEST_F(ThreadViewTest, ARefusedReplyKeepsItsText) {
  const auto view = openAt(write(bob, me.id, "Hello"));
  ASSERT_TRUE(view);
  // The next send is answered with an error. The message count and the bubbles must then stay as
  // they were, since both stand for what the server took.
  server.inject("player/sendmessage", {.body = R"({"error": "Busy"})"});
  field(*view).setText("Try this");
  view->reply();
  ASSERT_TRUE(settle());
  EXPECT_EQ(field(*view).text(), "Try this");
  EXPECT_EQ(view->thread->messagecount, 1);
  EXPECT_EQ(view->members.size(), 1u);
  EXPECT_TRUE(view->Validate()) << "it can go again";
}

TEST_F(ThreadViewTest, ATruceRequestIsAnsweredByItsTargetOnly) {
  const auto view = openAt(truceFrom(bob));
  ASSERT_TRUE(view);
  EXPECT_TRUE(button(*view, "acceptBtn")->visible());
  EXPECT_TRUE(button(*view, "denyBtn")->visible());
  EXPECT_FALSE(button(*view, "viewBtn")->visible());
  // Taken before the answer, because the truce popup may either wait in the queue or already be on
  // show; the check below accepts both.
  const int queued = POPUPS::QueueCount();
  // The text field is left empty, so the default acceptance text is sent. In the refusal further
  // down, the typed "Not now" goes instead.
  button(*view, "acceptBtn")->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(waitFor([] { return !MailBox::currentThread(); }));
  EXPECT_EQ(forms("player/sendmessage").back()["message"], test::english("mail_defaulttruceaccept"));
  // Unlike a plain reply, a truce answer is addressed to the asker.
  EXPECT_EQ(forms("player/sendmessage").back()["targetid"], std::to_string(bob.id));
  // The mailbox has let go of the thread by now; `view` still holds it, so its state can be read.
  EXPECT_EQ(view->thread->trucestate, std::optional<std::string>("accepted"));
  EXPECT_TRUE(POPUPS::QueueCount() > queued || POPUPS::currentWindow()) << "the truce popup";
  EXPECT_EQ(as(bob, "player/getmessagethreads", {})["threads"][0]["trucestate"], "accepted");
  MAILBOX::Hide();

  const auto kit = server.addPlayer("Kit");
  const auto declined = openAt(truceFrom(kit));
  field(*declined).setText("Not now");
  button(*declined, "denyBtn")->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(waitFor([] { return !MailBox::currentThread(); }));
  EXPECT_EQ(declined->thread->trucestate, std::optional<std::string>("rejected"));
  EXPECT_EQ(forms("player/sendmessage").back()["message"], "Not now");
  MAILBOX::Hide();

  // The asker's own view offers nothing.
  const Json mine = as(me, "player/sendmessage",
                       {{"threadid", "0"}, {"targetid", std::to_string(kit.id)}, {"targetbaseid", "0"},
                        {"type", "trucerequest"}, {"subject", "Mine"}, {"message", "Peace?"}});
  // Without an accepted request there would be no thread id to open.
  ASSERT_EQ(mine["error"], 0) << mine.dump();
  const auto own = openAt(mine);
  EXPECT_FALSE(button(*own, "acceptBtn")->visible());
  EXPECT_FALSE(button(*own, "denyBtn")->visible());
}

TEST_F(ThreadViewTest, AReportHidesTheThreadAndTheServerKeepsIt) {
  const Json sent = write(bob, me.id, "Spam");
  const auto view = openAt(sent);
  ASSERT_TRUE(view);
  // This only opens the popup; the report goes out with the popup's own send button.
  view->report();
  ASSERT_TRUE(view->reportPopup);
  view->reportPopup->child<Button>("sendBtn")->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(waitFor([] { return !MailBox::currentThread(); }));
  EXPECT_TRUE(view->thread->flagged);
  // The flagged thread leaves the inbox rows, yet the server still lists it, now with a report id
  // above 0.
  EXPECT_TRUE(MAILBOX::_mc()->inbox->shownRows().empty());
  EXPECT_GT(as(me, "player/getmessagethreads", {})["threads"][0]["reportid"].get<int>(), 0);
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u) << "only the mailbox's";
}

TEST_F(ThreadViewTest, OnTheThirdMapAnInvitationIsNeitherAcceptedNorDeclined) {
  MapRoomManager::instance().init(true, "");
  MapRoomManager::instance().setMapRoomVersion(3);
  const Json sent = write(bob, me.id, "Move next to me");
  Contact::addBuiltIns();
  // The invitation's fields are set by hand, but the thread id is a real one, so the conversation
  // still loads from the server and gives one bubble.
  auto t = ThreadData::make(Json{{"threadid", sent["threadid"]}, {"userid", bob.id}, {"targetid", me.id},
                                 {"subject", "Move next to me"}, {"migratestate", "requested"}, {"baseid", 77},
                                 {"coords", {3, 4}}, {"worldid", 1}});
  auto view = std::make_shared<Thread>();
  view->Setup(t);
  // The view sits directly in the window layer, not in the mailbox, so `openAt` is not used and
  // the parent check below tells whether it has closed.
  GLOBAL::_layerWindows()->addChild(view);
  ASSERT_TRUE(waitFor([&] { return view->members.size() == 1; }));
  ASSERT_TRUE(button(*view, "viewBtn")->visible());
  // Declining must neither post anything nor close the view; accepting brings up only the message
  // that the invitation is not valid on this map.
  button(*view, "denyBtn")->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(test::postedForms(server, "/base/rejectmigratetofriend").empty());
  EXPECT_EQ(view->parent(), GLOBAL::_layerWindows().get());
  button(*view, "acceptBtn")->dispatchEvent(Event(events::kClick));
  EXPECT_EQ(test::messageBoxTexts().back(), test::english("msg_invalid_mr2_invitation_in_mr3"));
}

}  // namespace
}  // namespace qf
