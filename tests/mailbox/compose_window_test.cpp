// The compose window and its recipient picker: when it can send, what a send carries, a
// refused send, the friends-only list, the shown names and the type-ahead.
#include <gtest/gtest.h>

#include "mail_fixture.hpp"
#include "mailbox/Message.hpp"
#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollSet.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Drives the compose window and its recipient picker as a player would, through dispatched mouse,
// click and key events, with the devserver answering the sends and the target requests. Each
// window opened here adds a blocker that its Close or a successful send has to lift, which is why
// several tests end by counting blockers. Contacts are shared between pickers: building one is
// enough for a picker opened later to list it. Periodic checks run when the test advances the
// clock and polls the timers, or calls Validate itself.
class ComposeWindowTest : public test::MailTest {
 protected:
  // A compose window on the window layer, as the inbox opens it.
  std::shared_ptr<Message> open(const std::string& mode = "all") {
    // The window is on the layer before init() runs, and the blocker goes beneath it first. A
    // caller has to close the window again or the blocker count stays up.
    auto m = Message::Create(mode);
    GLOBAL::BlockerAdd();
    GLOBAL::_layerWindows()->addChild(m);
    m->init();
    return m;
  }
  static Contact::Ptr contact(std::int64_t id, const std::string& first, const std::string& last = "",
                              const std::string& pic = "") {
    return std::make_shared<Contact>(std::to_string(id),
                                     Json{{"first_name", first}, {"last_name", last}, {"pic_square", pic}});
  }
  // Keys are dispatched on the stage rather than on a window, so whatever listens there gets them:
  // the window for Escape, an open picker for letters.
  static void key(int code) {
    KeyboardEvent e(events::kKeyDown);
    e.keyCode = code;
    GLOBAL::stage()->dispatchEvent(e);
  }
};

TEST_F(ComposeWindowTest, SendWaitsForARecipientASubjectAndTwoLettersOfText) {
  auto m = open();
  EXPECT_EQ(m->subject_txt->textColor(), Message::GRAY);
  // Each row leaves out one condition until the last two. Whitespace is stripped before the text
  // is counted: " a\n" leaves one letter and fails, while "a\tb" leaves two and passes. The word
  // Subject counts as no subject, even when it is set as the text.
  const struct {
    const char* name;
    bool recipient;
    const char* subject;
    const char* body;
    bool sendable;
  } cases[] = {
      {"blank form", false, "", "", false},
      {"no recipient", false, "Hi", "Hello", false},
      {"no subject", true, "", "Hello", false},
      {"blank subject", true, " \t\r\n", "Hello", false},
      {"the word Subject", true, "Subject", "Hello", false},
      {"one letter of text", true, "Hi", " a\n", false},
      {"two letters apart", true, "Hi", "a\tb", true},
      {"all there", true, "Hi", "Hello", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh window for each row, so no recipient or text is left over from the row before; the
    // first window stays open behind them.
    auto w = open();
    if (c.recipient) w->picker.setData(std::make_shared<FriendPickerItem>(contact(5, "Ann")));
    w->subject_txt->setText(c.subject);
    w->body_txt->setText(c.body);
    // The check runs on its own every 100 ms.
    clock->advance(100);
    GLOBAL::timers().poll();
    EXPECT_EQ(w->sendBtn->Enabled(), c.sendable);
    w->Close();
  }
  EXPECT_EQ(Message::getNotWS(" a\r\n\tb c "), "abc");
  // The first click on the blank subject readies it for typing.
  m->subject_txt->setText("typed too early");
  m->subject_txt->dispatchEvent(Event(events::kMouseDown));
  EXPECT_EQ(m->subject_txt->text(), "");
  EXPECT_EQ(m->subject_txt->textColor(), Message::BLACK);
  m->Close();
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u) << "each window lifted its blocker";
}

TEST_F(ComposeWindowTest, ARefusedSendSaysSoAndCanBeSentAgainAndASuccessCloses) {
  const auto bob = server.addPlayer("Bob");
  // The first two rows are refused by the reply and must leave the window open with a status text;
  // the last two go through and must close it. The plain message stands last because the form
  // checked after the loop is the latest one posted.
  const struct {
    const char* name;
    std::int64_t to;
    std::string type;
    bool sent;
    std::string status;
  } cases[] = {
      {"to oneself", me.id, "message", false, test::english("mail_messagefailed")},
      {"an invitation without a yard", bob.id, "migraterequest", false, test::english("mailbox_invitepending")},
      {"a truce request without a share handler", bob.id, "trucerequest", true, ""},
      {"a message", bob.id, "message", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = open();
    int completes = 0;
    // Starts as null, so is_object() below tells whether the success handler ran with a reply.
    Json success;
    m->onComplete = [&] { ++completes; };
    m->successHandler = [&](const Json& reply) { success = reply; };
    m->requestType = c.type;
    m->picker.preloadSelection(contact(c.to, "Pat"));
    m->subject_txt->setText("Hi");
    m->body_txt->setText("Hello there");
    // Validate is called directly instead of waiting for the 100 ms check, so the button is
    // enabled before the click.
    m->Validate();
    ASSERT_TRUE(m->sendBtn->Enabled());
    m->sendBtn->dispatchEvent(Event(events::kClick));
    EXPECT_FALSE(m->canSend()) << "one send at a time";
    ASSERT_TRUE(waitFor([&] { return !m->sending(); }));
    EXPECT_EQ(m->status_txt->text(), c.status);
    // A sent window has left its layer, while a refused one still has its parent. The local
    // pointer keeps the window alive for these checks either way.
    EXPECT_EQ(m->parent() == nullptr, c.sent);
    EXPECT_EQ(completes, c.sent ? 1 : 0);
    EXPECT_EQ(success.is_object(), c.sent);
    if (!c.sent) {
      EXPECT_TRUE(m->canSend()) << "the texts stay and it can go again";
      EXPECT_EQ(m->subject_txt->text(), "Hi");
      m->Close();
    }
  }
  // A new conversation goes out with thread id 0, and the ids travel as text.
  const Json sent = forms("player/sendmessage").back();
  EXPECT_EQ(sent, (Json{{"threadid", "0"}, {"targetid", std::to_string(bob.id)}, {"targetbaseid", "0"},
                        {"type", "message"}, {"subject", "Hi"}, {"message", "Hello there"}}));
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
}

TEST_F(ComposeWindowTest, EscapeClosesTheWindow) {
  auto m = open();
  // The key reaches the window by way of the stage, so the window has to be on it first.
  ASSERT_TRUE(m->stage());
  key(27);
  EXPECT_EQ(m->parent(), nullptr);
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
}

TEST_F(ComposeWindowTest, NamesTakeALastInitialOnlyPastTwoLettersAndPicturesPastFiveCharacters) {
  const struct {
    const char* last;
    const char* pic;
    const char* shown;
    bool picture;
  } cases[] = {
      {"", "", "ANN", false},
      {"Li", "http:", "ANN", false},
      {"lee", "http://x", "ANN L.", true},
      {"<b>Bo</b>", "", "ANN <.", false},
  };
  int id = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    const auto who = contact(++id, "ann", c.last, c.pic);
    FriendPicker picker;
    picker.setData(std::make_shared<FriendPickerItem>(who));
    EXPECT_EQ(picker.selectedName(), c.shown);
    EXPECT_EQ(picker.mc->child<TextField>("name_txt")->text(), c.shown) << "as plain text";
    // The list item and the picker build the shown name separately, so both are checked against
    // the same text.
    FriendPickerItem item(who);
    EXPECT_EQ(item.toString(), c.shown);
    EXPECT_EQ(item.mc->child<TextField>("name_txt")->text(), c.shown);
    EXPECT_EQ(item.mc->child<TextField>("userid_txt")->text(), test::english("label_userid", {{"v1", std::to_string(id)}}));
  }
}

TEST_F(ComposeWindowTest, ALetterScrollsToTheFirstNameItStartsUnlessTheListFits) {
  // The second letter serves as the id because it differs in each name: 111 for Bob, 110 for anna
  // and 101 for Bert. Two names with one id would not make two contacts to list.
  for (const char* n : {"Bob", "anna", "Bert"}) contact(static_cast<std::int64_t>(n[1]), n);
  auto m = open();
  m->picker.open();
  ASSERT_TRUE(m->picker.isOpen());
  std::vector<std::string> names;
  for (const auto& item : m->picker.pool) names.push_back(item->name_str);
  EXPECT_EQ(names, (std::vector<std::string>{"ANNA", "BERT", "BOB"}));
  // The position of an unscrolled list, used as the reference for the later windows too.
  const double top = m->picker.list()->y();
  key('B');
  EXPECT_EQ(m->picker.list()->y(), top) << "three fit: nowhere to go";
  m->picker.close();

  // Four fill the area exactly, and still stay at the top.
  contact(90, "Cyd");
  auto exact = open();
  exact->picker.open();
  ASSERT_EQ(exact->picker.pool.size(), 4u);
  // The mask's height is the visible area. Four items equal it exactly, which is the boundary
  // where there is still nothing to scroll.
  const double area = exact->picker.mc->child<DisplayObject>("mask_mc")->height();
  EXPECT_EQ(exact->picker.list()->height(), area);
  key('C');
  EXPECT_EQ(exact->picker.list()->y(), top);
  exact->picker.close();

  // With more than fit, B goes to BERT, the second item.
  for (const char* n : {"Dee", "Eve", "Fay", "Gus"}) contact(static_cast<std::int64_t>(n[0]) + 100, n);
  auto longer = open();
  longer->picker.open();
  ASSERT_EQ(longer->picker.pool.size(), 8u);
  // The distance the list can travel. BERT lies one item spacing down, so the scroll bar should
  // stand at that spacing divided by this range.
  const double range = longer->picker.list()->height() - area;
  key('B');
  // The bar rounds to its pixels.
  EXPECT_NEAR(longer->picker.scroller->fraction(), FriendPicker::kItemSpacing / range, 0.005);
  const double atBert = longer->picker.list()->y();
  EXPECT_LT(atBert, top);
  key('1');
  key('Z');
  EXPECT_EQ(longer->picker.list()->y(), atBert) << "no such names";
  // A pick closes the list and the letters go nowhere.
  longer->picker.pool[2]->dispatchEvent(Event(events::kMouseDown));
  EXPECT_FALSE(longer->picker.isOpen());
  EXPECT_EQ(longer->picker.selectedName(), "BOB");
}

TEST_F(ComposeWindowTest, TheFriendsOnlyListAsksWhileItHasNoneAndOffersFriendsOnTheSecondMap) {
  const auto ivo = server.addPlayer("Ivo");
  const auto hex = server.addPlayer("Hex");
  const auto stranger = server.addPlayer("Kit");
  auto m = open("map2friends");
  m->picker.open();
  // With no friends known, opening first asks the server, so the list opens when the reply arrives
  // and not within the call.
  ASSERT_TRUE(waitFor([&] { return m->picker.isOpen(); }));
  EXPECT_TRUE(m->picker.pool.empty()) << "no friends yet";
  EXPECT_EQ(Contact::unlisted().size(), 2u) << "Me and D.I.V.E.";
  m->picker.close();
  // Both become friends, but Ivo is put on version 2 and Hex on version 3, so Ivo alone may be
  // offered. Kit stays a stranger.
  for (const auto& f : {ivo, hex})
    server.control("hexworld", {{"friends", std::to_string(me.id) + "," + std::to_string(f.id)}});
  server.control("hexworld", {{"id", std::to_string(ivo.id)}, {"version", "2"}});
  server.control("hexworld", {{"id", std::to_string(hex.id)}, {"version", "3"}});
  m->picker.open();
  ASSERT_TRUE(waitFor([&] { return m->picker.isOpen(); }));
  ASSERT_EQ(m->picker.pool.size(), 1u);
  EXPECT_EQ(m->picker.pool[0]->data->userid, ivo.id);
  // Two openings with no friend known made two requests; an empty answer is not remembered as
  // final.
  EXPECT_EQ(forms("player/getmessagetargets").size(), 2u);
  // Known now: the next opening asks nothing.
  m->picker.close();
  m->picker.open();
  EXPECT_TRUE(m->picker.isOpen());
  EXPECT_EQ(forms("player/getmessagetargets").size(), 2u);
  EXPECT_TRUE(Contact::contactWithUserId(stranger.id)) << "every target is a contact";
  // A failed request leaves the list closed.
  FriendPicker::ClearContacts();
  // The contacts are cleared first, since with a friend still known the picker would open without
  // asking and the dropped request would not be met.
  server.inject("player/getmessagetargets", {.drop = true});
  FriendPicker failing("map2friends");
  failing.open();
  // There is no open state to wait for here, so the test lets the requests run out and then looks.
  ASSERT_TRUE(settle());
  EXPECT_FALSE(failing.isOpen());
}

}  // namespace
}  // namespace qf
