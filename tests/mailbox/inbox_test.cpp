// The mailbox window and its inbox against the devserver: opening, paging, sorting, the
// refresh every 15 game seconds, composing from the inbox, opening at a thread, and the rows.
#include <gtest/gtest.h>

#include "mail_fixture.hpp"
#include "mailbox/Inbox.hpp"
#include "mailbox/MAILBOX.hpp"
#include "mailbox/Message.hpp"
#include "mailbox/Thread.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollSet.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Follows the mailbox from opening to closing against the devserver, with both clocks under the
// test's control. Threads are written at chosen server times, the mailbox is opened and waited
// for, and the shown rows are compared with what was sent. Game time decides when a list is asked
// for again and how old a row appears, while the server's clock stamps the messages, so a test
// that checks ages or order has to set both. The open mailbox and the current thread are static
// state, and the number of blockers shows which windows are still up.
constexpr std::int64_t kNow = 1'700'000'000;

// The helpers keep the asynchronous parts in one place: opening waits for the first list, and a
// refresh waits for its request and the reply. Tests then check rows without waits of their own.
class InboxTest : public test::MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    GLOBAL::t() = kNow;  // a multiple of 10 but not of 15... checked where it matters
    // The server starts 100 seconds behind game time, so messages stamped with it lie in the past
    // for the rows.
    server.setClock(kNow - 100);
    bob = server.addPlayer("Bob");
  }
  // Opens the mailbox and waits for its first list.
  std::shared_ptr<Inbox> openMailbox() {
    MAILBOX::Show();
    // An EXPECT is used because an ASSERT can't stand in a function that returns a value. If the
    // window closed while waiting, the result is null, so callers assert on it before using it.
    EXPECT_TRUE(waitFor([] { return MAILBOX::_mc() && MAILBOX::_mc()->inbox && MAILBOX::_mc()->inbox->listed(); }));
    return MAILBOX::_mc() ? MAILBOX::_mc()->inbox : nullptr;
  }
  // A thread from Bob at a server time.
  Json fromBob(const std::string& subject, std::int64_t at) {
    // The server's clock stays at this time afterwards; a later send that needs another time has
    // to set it again. The reply carries the id of the new thread.
    server.setClock(at);
    return write(bob, me.id, subject);
  }
  static std::vector<std::string> subjects(const Inbox& inbox) {
    std::vector<std::string> out;
    for (const auto& r : inbox.shownRows()) out.push_back(r->data->subject);
    return out;
  }
  static std::string text(const InboxMessage& row, const char* name) {
    return row.mc->child<TextField>(name)->text();
  }
  // Moves game time on to the next refresh and lets its list come back.
  void refresh() {
    // Goes to the next multiple of the interval, and a whole interval on when already at one, so
    // time moves in each call. From kNow, whose remainder by 15 is 5, this adds 10.
    GLOBAL::t() += MailBox::kRefreshSeconds - GLOBAL::t() % MailBox::kRefreshSeconds;
    // Counted before the tick, so that exactly one more request can be told from those made
    // earlier. The settling afterwards lets the reply reach the rows.
    const std::size_t asked = forms("player/getmessagethreads").size();
    MAILBOX::Tick();
    ASSERT_TRUE(waitFor([&] { return forms("player/getmessagethreads").size() == asked + 1; }));
    ASSERT_TRUE(settle());
  }
  test::DevServer::Player bob;
};

TEST_F(InboxTest, TimeTextsTakeTheLargestUnitAndItsPlural) {
  // The rows sit on both sides of the unit limits. 3599 seconds are still 59 minutes, and 3600
  // make an hour. Thirty days give 4 weeks, rounded down, while 31 days make the first month and
  // 93 the third. A count of 0 takes the plural, and 1 alone takes the singular.
  const struct {
    std::int64_t ago;
    std::int32_t count;
    const char* key;
  } cases[] = {
      {0, 0, "mail_time_seconds"},         {1, 1, "mail_time_second"},         {59, 59, "mail_time_seconds"},
      {60, 1, "mail_time_minute"},         {3599, 59, "mail_time_minutes"},    {3600, 1, "mail_time_hour"},
      {86400, 1, "mail_time_day"},         {6 * 86400, 6, "mail_time_days"},   {7 * 86400, 1, "mail_time_week"},
      {30 * 86400, 4, "mail_time_weeks"},  {31 * 86400, 1, "mail_time_month"}, {93 * 86400, 3, "mail_time_months"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InboxMessage::timeDistance(static_cast<std::int32_t>(c.ago)), std::make_pair(c.count, std::string(c.key)))
        << c.ago;
    // Age is measured from game time, which SetUp put at kNow, so a time of kNow - ago gives back
    // the same count.
    EXPECT_EQ(InboxMessage::getTimeDistanceString(static_cast<double>(kNow - c.ago)),
              test::english("mail_time_ago", {{"v1", std::to_string(c.count)}, {"v2", test::english(c.key)}}));
  }
}

TEST_F(InboxTest, AnEmptyListShowsOnlyItsButtonWhichComposes) {
  const auto inbox = openMailbox();
  ASSERT_TRUE(inbox);
  EXPECT_EQ(inbox->parent(), MAILBOX::_mc().get());
  EXPECT_EQ(MAILBOX::_mc()->parent(), GLOBAL::_layerWindows().get());
  // One blocker belongs to the mailbox; composing adds a second, and closing each window takes its
  // own away.
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u);
  EXPECT_TRUE(inbox->mc->child<DisplayObject>("noMessages_btn")->visible());
  // With no threads there is nothing to sort or page through, so the headers and the page buttons
  // stay hidden along with the strip.
  for (const char* hidden : {"fromBtn", "subjectBtn", "dateBtn", "unreadBtn", "bPrevious", "bNext"})
    EXPECT_FALSE(inbox->mc->child<DisplayObject>(hidden)->visible()) << hidden;
  EXPECT_FALSE(inbox->strip->visible());
  inbox->mc->child<Button>("noMessages_btn")->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(inbox->composer);
  EXPECT_EQ(inbox->composer->parent(), GLOBAL::_layerWindows().get());
  EXPECT_EQ(GLOBAL::_blockerList().size(), 2u);
  inbox->composer->Close();
  MAILBOX::Hide();
  EXPECT_FALSE(MAILBOX::_mc());
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
  MAILBOX::Hide();  // nothing open: nothing happens
}

TEST_F(InboxTest, SixThreadsFillAPageAndASeventhMakesTwo) {
  // The send times rise by one second each, which gives the threads a definite order when sorted
  // by date.
  for (int i = 0; i < 6; ++i) fromBob("Thread " + std::to_string(i), kNow - 600 + i);
  auto inbox = openMailbox();
  ASSERT_TRUE(inbox);
  ASSERT_EQ(inbox->shownRows().size(), 6u);
  EXPECT_FALSE(inbox->mc->child<DisplayObject>("bNext")->visible());
  // The page limit is the index of the last page, not a count: 0 for six rows and 1 for seven.
  EXPECT_EQ(inbox->pageLimit, 0u);
  // Rows are placed by index from zero, so the sixth is five row heights down.
  EXPECT_EQ(inbox->shownRows()[5]->y(), 5 * Inbox::kRowHeight);
  MAILBOX::Hide();

  fromBob("Thread 6", kNow - 500);
  // The mailbox is opened anew, so the seventh thread comes with the first list and no refresh is
  // needed.
  inbox = openMailbox();
  ASSERT_EQ(inbox->shownRows().size(), 7u);
  EXPECT_TRUE(inbox->mc->child<DisplayObject>("bNext")->visible());
  EXPECT_EQ(inbox->pageLimit, 1u);
  const double page = inbox->mc->child<DisplayObject>("mask_mc")->width();
  // Newest come first, so the new thread heads page one and the row pushed to the second page is
  // the oldest, Thread 0. Pages lie side by side: the row moves right by one page width and starts
  // again at the top.
  const auto& last = inbox->shownRows()[6];
  EXPECT_EQ(last->x(), page) << "the seventh starts the second page";
  EXPECT_EQ(last->y(), 0);
  EXPECT_FALSE(inbox->mc->child<Button>("bPrevious")->Enabled());
  EXPECT_TRUE(inbox->mc->child<Button>("bNext")->Enabled());
  inbox->mc->child<Button>("bNext")->dispatchEvent(Event(events::kMouseDown));
  EXPECT_EQ(inbox->currentPage, 1u);
  EXPECT_TRUE(inbox->mc->child<Button>("bPrevious")->Enabled());
  EXPECT_FALSE(inbox->mc->child<Button>("bNext")->Enabled());
  // The event is dispatched straight at the disabled button, so the page number itself has to stop
  // at the limit.
  inbox->mc->child<Button>("bNext")->dispatchEvent(Event(events::kMouseDown));
  EXPECT_EQ(inbox->currentPage, 1u) << "no page past the last";
  // The strip slides there over 0.3 s.
  clock->advance(300);
  GLOBAL::tweener().update();
  const double maskX = inbox->mc->child<DisplayObject>("mask_mc")->x();
  // The strip moves left by one page width while the mask stays, which brings the second page into
  // view.
  EXPECT_EQ(inbox->strip->x(), maskX - page);
}

TEST_F(InboxTest, TheHeadersSortAndTheDateHeaderTurnsTheOrderAround) {
  fromBob("banana", kNow - 300);
  fromBob("Apple", kNow - 200);
  fromBob("cherry", kNow - 100);
  auto inbox = openMailbox();
  ASSERT_TRUE(inbox);
  using Order = std::vector<std::string>;
  EXPECT_EQ(subjects(*inbox), (Order{"cherry", "Apple", "banana"})) << "newest first";
  // Headers and page buttons answer to the mouse going down, unlike the compose buttons, which
  // take a click.
  const auto down = [&](const char* header) {
    inbox->mc->child<DisplayObject>(header)->dispatchEvent(Event(events::kMouseDown));
  };
  // The arrow's frame shows the sort state: 1 when the list is not sorted by this header, 2 for
  // its first order and 3 for the reverse.
  const auto arrow = [&](const char* header) {
    return inbox->mc->child<clips::LibraryClip>(header)->child<Clip>("sorter_mc")->currentFrame();
  };
  // The list is already sorted by date, so the first press reverses it and the second restores
  // newest first.
  down("dateBtn");
  EXPECT_EQ(subjects(*inbox), (Order{"banana", "Apple", "cherry"}));
  EXPECT_EQ(arrow("dateBtn"), 3);
  down("dateBtn");
  EXPECT_EQ(subjects(*inbox), (Order{"cherry", "Apple", "banana"}));
  EXPECT_EQ(arrow("dateBtn"), 2);
  down("subjectBtn");
  EXPECT_EQ(subjects(*inbox), (Order{"Apple", "banana", "cherry"})) << "A to Z, blind to case";
  EXPECT_EQ(arrow("subjectBtn"), 2);
  EXPECT_EQ(arrow("dateBtn"), 1);
  // The header clip has frames apart from its arrow: 2 marks the header in use and 1 the others.
  EXPECT_EQ(inbox->mc->child<clips::LibraryClip>("dateBtn")->currentFrame(), 1);
  EXPECT_EQ(inbox->mc->child<clips::LibraryClip>("subjectBtn")->currentFrame(), 2);
}

TEST_F(InboxTest, ANewThreadArrivesAtTheNextRefreshAndTurnsTheSortBackToDate) {
  fromBob("banana", kNow - 300);
  fromBob("apple", kNow - 200);
  auto inbox = openMailbox();
  ASSERT_TRUE(inbox);
  // Moves the sort away from the date, so that its return after the refresh can be seen.
  inbox->mc->child<DisplayObject>("subjectBtn")->dispatchEvent(Event(events::kMouseDown));
  ASSERT_EQ(subjects(*inbox), (std::vector<std::string>{"apple", "banana"}));
  fromBob("zebra", kNow - 50);
  // Off the 15-second beat nothing is asked.
  GLOBAL::t() = kNow + 1 + (15 - (kNow + 1) % 15) % 15 + 1;
  const std::size_t asked = forms("player/getmessagethreads").size();
  MAILBOX::Tick();
  ASSERT_TRUE(settle());
  EXPECT_EQ(forms("player/getmessagethreads").size(), asked);
  refresh();
  // Beyond adding the row, the arrival puts the list back in date order; under the subject sort
  // zebra would have come last.
  EXPECT_EQ(subjects(*inbox), (std::vector<std::string>{"zebra", "apple", "banana"}));
  EXPECT_EQ(inbox->currentSort, "sendtime");
  // A refresh without news keeps the rows and redraws a changed one.
  inbox->mc->child<DisplayObject>("subjectBtn")->dispatchEvent(Event(events::kMouseDown));
  // The pointer to the row is kept across the refresh, so the later text checks also prove that
  // the same row was redrawn and not replaced.
  const auto rowOfApple = inbox->shownRows()[0];
  server.setClock(kNow);
  // Bob answers in the existing thread, so the list gets a changed thread but no new one. The
  // error of 0 confirms that the server accepted it before the refresh is run.
  ASSERT_EQ(as(bob, "player/sendmessage",
               {{"threadid", rowOfApple->data->threadid == 0 ? "0" : value::numberToText(rowOfApple->data->threadid)},
                {"targetid", std::to_string(me.id)}, {"targetbaseid", "0"}, {"type", "message"}, {"subject", "apple"},
                {"message", "More apples"}})["error"],
            0);
  refresh();
  EXPECT_EQ(inbox->shownRows().size(), 3u);
  EXPECT_EQ(inbox->currentSort, "subject") << "no thread arrived";
  // The opening message is not counted as a reply, so two messages show 1.
  EXPECT_EQ(text(*rowOfApple, "replies_txt"), test::english("mail_numreplies", {{"v1", "1"}}));
  EXPECT_EQ(text(*rowOfApple, "sent_txt"), test::english("mail_time_ago", {{"v1", std::to_string(GLOBAL::Timestamp() - kNow)}, {"v2", test::english("mail_time_seconds")}}));
}

TEST_F(InboxTest, AComposedMessageTopsTheListAtOnceAndMergesAtTheRefresh) {
  fromBob("Older", kNow - 300);
  auto inbox = openMailbox();
  ASSERT_TRUE(inbox);
  inbox->mc->child<Button>("newBtn")->dispatchEvent(Event(events::kClick));
  // A copy of the pointer, which keeps the window valid for the checks after the send has closed
  // it.
  const auto compose = inbox->composer;
  ASSERT_TRUE(compose);
  // Bob is a contact now: the mailbox's targets.
  compose->picker.open();
  // Bob is already known, so the picker opens within the call, without a request to wait for.
  ASSERT_TRUE(compose->picker.isOpen());
  ASSERT_EQ(compose->picker.pool.size(), 1u);
  compose->picker.pool[0]->dispatchEvent(Event(events::kMouseDown));
  // The first press clears the placeholder and readies the field; text set before it would be
  // wiped by a later press.
  compose->subject_txt->dispatchEvent(Event(events::kMouseDown));
  compose->subject_txt->setText("Mine");
  compose->body_txt->setText("A word");
  compose->Validate();
  // The stamp has to be later than that of the older thread, or the refresh would sort Mine
  // beneath it.
  server.setClock(kNow);
  compose->sendBtn->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(waitFor([&] { return compose->parent() == nullptr; }));
  EXPECT_EQ(forms("player/sendmessage").back(),
            (Json{{"threadid", "0"}, {"targetid", std::to_string(bob.id)}, {"targetbaseid", "0"}, {"type", "message"},
                  {"subject", "Mine"}, {"message", "A word"}}));
  // No refresh has run yet: the row is made from the sent message itself, on the client.
  ASSERT_EQ(subjects(*inbox), (std::vector<std::string>{"Mine", "Older"}));
  const auto mine = inbox->shownRows()[0];
  EXPECT_EQ(mine->data->userid, static_cast<double>(me.id));
  // In a thread the player started, the row names the other side, while the id line keeps the
  // starter's.
  EXPECT_EQ(text(*mine, "sender_txt"), "Bob") << "the receiver's name";
  EXPECT_EQ(text(*mine, "userid_txt"), test::english("label_userid", {{"v1", std::to_string(me.id)}})) << "the starter's id";
  EXPECT_EQ(text(*mine, "replies_txt"), test::english("mail_numreplies", {{"v1", "0"}}));
  refresh();
  EXPECT_EQ(subjects(*inbox), (std::vector<std::string>{"Mine", "Older"})) << "merged by thread id";
  // Read through the row taken before the refresh: the server's record was merged into its data
  // and no second row was added.
  EXPECT_EQ(mine->data->messagecount, 1);
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u) << "only the mailbox's";
}

TEST_F(InboxTest, OpeningAtAThreadOpensItOnceTheListArrivesAndAnUnknownOneJustShowsTheList) {
  const Json known = fromBob("Sign thread", kNow - 300);
  // An id that matches no thread in the list. The wait is for the list, since no thread window
  // will come.
  MAILBOX::ShowWithThreadId(987654);
  ASSERT_TRUE(waitFor([] { return MAILBOX::_mc() && MAILBOX::_mc()->inbox && MAILBOX::_mc()->inbox->listed(); }));
  // The pending id is put back to -1 once the list has been searched, so a later opening does not
  // try it again.
  EXPECT_EQ(MAILBOX::_threadidToOpen(), -1);
  EXPECT_FALSE(MailBox::currentThread());
  EXPECT_EQ(MAILBOX::_mc()->inbox->shownRows().size(), 1u);
  MAILBOX::Hide();

  MAILBOX::ShowWithThreadId(known["threadid"].get<std::int64_t>());
  ASSERT_TRUE(waitFor([] { return MailBox::currentThread() != nullptr; }));
  EXPECT_EQ(MailBox::currentThread()->thread->subject, "Sign thread");
  EXPECT_EQ(MailBox::currentThread()->parent(), GLOBAL::_layerWindows().get());
  EXPECT_EQ(GLOBAL::_blockerList().size(), 2u);
  // Going back to the inbox closes the thread window and lifts its blocker, and the mailbox
  // beneath keeps its own.
  MailBox::ShowInbox();
  EXPECT_FALSE(MailBox::currentThread());
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u);
  MailBox::Hide();
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
}

TEST_F(InboxTest, AFailedTargetsRequestClosesTheMailbox) {
  // The drop is set before opening, because the targets are asked for as the mailbox opens.
  server.inject("player/getmessagetargets", {.drop = true});
  MAILBOX::Show();
  // openMailbox can't be used, as it waits for a list that will not come. The window is there at
  // once and goes when the request fails.
  ASSERT_TRUE(MAILBOX::_mc());
  ASSERT_TRUE(waitFor([] { return !MAILBOX::_mc(); }));
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
}

TEST_F(InboxTest, RowsShowWhoWroteWithTheirInitialAndTruceStateAndOthersTextsAsWritten) {
  const auto mallory = server.addPlayer("<i>Mal</i>");
  server.control("player", {{"id", std::to_string(mallory.id)}, {"last_name", "Ox"}});
  // Two minutes and one minute before game time: this gives the "2 minutes" text below and puts
  // the truce request first as the newer thread.
  server.setClock(kNow - 120);
  write(mallory, me.id, "<b>Free</b> & <font color=\"#FF0000\">gold</font>");
  server.setClock(kNow - 60);
  as(bob, "player/sendmessage",
     {{"threadid", "0"}, {"targetid", std::to_string(me.id)}, {"targetbaseid", "0"}, {"type", "trucerequest"},
      {"subject", "Truce?"}, {"message", "Peace for now"}});
  auto inbox = openMailbox();
  ASSERT_TRUE(inbox);
  ASSERT_EQ(inbox->shownRows().size(), 2u);
  const auto& truce = *inbox->shownRows()[0];
  const auto& loud = *inbox->shownRows()[1];
  EXPECT_EQ(truce.mc->child<Clip>("bg_mc")->currentLabel(), "blue");
  EXPECT_EQ(text(truce, "subjectType_txt"), test::english("inbox_trucerequested"));
  EXPECT_EQ(loud.mc->child<Clip>("bg_mc")->currentLabel(), "white");
  // The row shows the sender's markup letter by letter; it is neither interpreted nor removed.
  EXPECT_EQ(text(loud, "subject_txt"), "<b>Free</b> & <font color=\"#FF0000\">gold</font>");
  EXPECT_EQ(text(loud, "sender_txt"), "<i>Mal</i> O.") << "a two-letter last name gives its initial here";
  EXPECT_EQ(text(loud, "sent_txt"), test::english("mail_time_ago", {{"v1", "2"}, {"v2", test::english("mail_time_minutes")}}));
  EXPECT_TRUE(loud.mc->child<DisplayObject>("dot_mc")->visible());
  EXPECT_EQ(loud.unread, 1);
  // An answered truce turns the row green.
  truce.data->Setup(Json{{"threadid", truce.data->threadid}, {"userid", bob.id}, {"trucestate", "accepted"}});
  // The row redraws on Changed, so data set up anew is followed by this call before the background
  // and the dot are checked.
  truce.data->Changed();
  EXPECT_EQ(truce.mc->child<Clip>("bg_mc")->currentLabel(), "green");
  EXPECT_FALSE(truce.mc->child<DisplayObject>("dot_mc")->visible());
  // A thread reported here leaves the list at once.
  truce.data->flagged = true;
  // Setting the flag is a plain assignment; this call is what tells the inbox to drop the row.
  truce.data->Changed();
  EXPECT_EQ(inbox->shownRows().size(), 1u);
}


TEST_F(InboxTest, ASystemThreadShowsTheGamesOwnNameAndPicture) {
  // No mailbox is opened in this test, so the built-in contacts that supply the name have to be
  // added by hand.
  Contact::addBuiltIns();
  const auto row = std::make_shared<InboxMessage>();
  // User id 0 marks the game as the writer. The requested truce is there on purpose: it would turn
  // an ordinary row blue, and the admin look has to win over it.
  row->Setup(ThreadData::make(Json{{"threadid", 5}, {"userid", 0}, {"targetid", me.id}, {"subject", "Welcome"},
                                   {"trucestate", "requested"}, {"messagecount", 1}, {"updatetime", kNow}}));
  EXPECT_TRUE(row->isAdmin);
  EXPECT_EQ(row->mc->child<Clip>("bg_mc")->currentLabel(), "admin") << "not the truce's blue";
  EXPECT_EQ(text(*row, "sender_txt"), "D.I.V.E.");
  // The picture is not made by Setup but on this call. It is built-in art, so it can be checked at
  // once, without a wait.
  row->shouldLoadImage();
  ASSERT_TRUE(row->image);
  EXPECT_EQ(std::dynamic_pointer_cast<clips::LibraryClip>(row->image)->artName(), "system_message");
  EXPECT_EQ(row->image->width(), InboxMessage::kPictureSide);
}

TEST_F(InboxTest, ShotOfTheInboxWithPortraitsAndTheComposeWindowWithItsPicker) {
  const auto ann = server.addPlayer("Ann");
  server.control("player", {{"id", std::to_string(ann.id)}, {"last_name", "Lee"}});
  // The friendship joins the player and Ann, while Bob stays a plain contact.
  server.control("hexworld", {{"friends", std::to_string(me.id) + "," + std::to_string(ann.id)}});
  fromBob("Swap some twigs?", kNow - 4000);
  // Ann's request is 25 hours old and Bob's message a little over one hour, so Bob's row comes
  // first and the two show different units.
  server.setClock(kNow - 90000);
  as(ann, "player/sendmessage",
     {{"threadid", "0"}, {"targetid", std::to_string(me.id)}, {"targetbaseid", "0"}, {"type", "trucerequest"},
      {"subject", "Truce for a week"}, {"message", "Let us stop raiding"}});
  auto inbox = openMailbox();
  ASSERT_TRUE(inbox);
  ASSERT_EQ(inbox->shownRows().size(), 2u);
  // The other players' portraits come from the picture service's addresses.
  ASSERT_TRUE(waitFor([&] {
    return std::all_of(inbox->shownRows().begin(), inbox->shownRows().end(), [](const auto& r) { return r->image; });
  }));
  EXPECT_EQ(inbox->shownRows()[0]->image->width(), InboxMessage::kPictureSide);
  // findChild gives null for a missing child, which is the expected result here: the portrait has
  // replaced the placeholder.
  EXPECT_FALSE(inbox->shownRows()[0]->mc->findChild<DisplayObject>("placeholder"));
  keepShot("mailbox_inbox.png");
  inbox->mc->child<Button>("newBtn")->dispatchEvent(Event(events::kClick));
  const auto compose = inbox->composer;
  compose->picker.open();
  ASSERT_TRUE(compose->picker.isOpen());
  // A child count above five is taken as the sign that an item's picture has been added.
  ASSERT_TRUE(waitFor([&] {
    return std::all_of(compose->picker.pool.begin(), compose->picker.pool.end(),
                       [](const auto& i) { return i->mc->numChildren() > 5; });
  }));
  keepShot("mailbox_compose_picker.png");
  compose->picker.pool[0]->dispatchEvent(Event(events::kMouseDown));
  // The picked contact's portrait is loaded for the picker itself, so it needs a wait of its own
  // before the last shot.
  ASSERT_TRUE(waitFor([&] { return compose->picker.picture() != nullptr; }));
  compose->subject_txt->dispatchEvent(Event(events::kMouseDown));
  compose->subject_txt->setText("About that truce");
  compose->body_txt->setText("A week sounds fair to me.");
  // Called directly so that the send button is drawn in its enabled state, without waiting for the
  // periodic check.
  compose->Validate();
  keepShot("mailbox_compose.png");
}

}  // namespace
}  // namespace qf
