// The sign window of a visitor against the devserver: one window at a time with the owner as
// its fixed recipient, the price charged to the visitor's home, sending and editing the sign's
// thread, refusals, closing unsent, full screen, and which of a sign's records the server
// takes from whom.
#include <gtest/gtest.h>

#include "buildings/BuildingClasses.hpp"
#include "mail_fixture.hpp"
#include "mailbox/SIGNPOPUP.hpp"
#include "mailbox/SIGNS.hpp"
#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "yard/UPDATES.hpp"

namespace qf {
namespace {

using Json = value::Json;
// Stands in each of the four price places of a "BE" record. The server compares it with its
// catalogue, so it must equal the catalogue's price for a sign.
constexpr std::int64_t kPrice = 100000;
// The sign made in SetUp. Other cases place theirs under 8, 9 and 40 so as not to collide with it.
constexpr std::uint32_t kSignId = 7;

// Puts the viewer into Olga's yard with one sign standing, both in the client and on the server.
// Cases drive the window through SIGNS and then look at three places: the fields of the sign, the
// forms the client posted, and what the server kept. Bob is a second visitor with threads of his
// own.
class SignWindowTest : public test::MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    LOGIN::_playerName() = "Mara";
    GLOBAL::SetBuildingProps();
    GLOBAL::_friendCount() = 1;
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    UPDATES::Setup();
    owner = server.addPlayer("Olga");
    bob = server.addPlayer("Bob");
    // Must come before the "BP" post at the end of SetUp, which the server files under the yard
    // this player loaded last.
    visit(me, owner);
    // The mode decides about the price: opening a new sign's window charges it in "view" and not
    // in "build".
    GLOBAL::setMode("view");
    BASE::_userID() = static_cast<std::int32_t>(owner.id);
    BASE::_ownerName() = "Olga";
    BASE::_ownerPic() = "http://pictures.example/olga";
    BASE::_loadedBaseID() = 0;
    // Client and server must know the sign under the same id. If the server had not seen it
    // placed, it would refuse the sign's text, as the last case shows for id 40.
    sign = &restore(Json{{"t", 52}, {"id", kSignId}, {"X", 0}, {"Y", 0}});
    // The server saw the visitor put it up, so the visitor may give it its text.
    ASSERT_EQ(postUpdate(me, Json::array({900, "BP", 52, Json{{"id", kSignId}, {"X", 0}, {"Y", 0}}}))["error"], 0);
  }
  // The window goes first, while the stage and layers it sits on are still there.
  void TearDown() override {
    SIGNS::Hide();
    MailTest::TearDown();
  }
  // Makes a building from a saved record, its class chosen by the type in "t". It is handed to the
  // yard and registered before Setup fills it, and the returned reference does not own it.
  static BFOUNDATION& restore(const Json& record) {
    BFOUNDATION& b = BASE::adopt(createBuilding(record.at("t").get<int>()));
    InstanceManager::addInstance(b);
    b.Setup(record);
    return b;
  }
  // The yard the server takes a player's records for is the one the player loaded last.
  Json load(const test::DevServer::Player& who, std::int64_t userid, const std::string& type) {
    // A userid of 0 is sent as an empty text, which loads the player's own yard.
    const test::RawReply r = test::rawHttp(server.port(), "POST", "/base/load",
                               net::encodeForm({{"userid", userid ? std::to_string(userid) : ""}, {"baseid", "0"},
                                                {"type", type}}),
                               {{"Authorization", "Bearer " + who.token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return JSON::decode(r.body);
  }
  void visit(const test::DevServer::Player& who, const test::DevServer::Player& host) { load(who, host.id, "view"); }
  // A timed record posted as another client would.
  Json postUpdate(const test::DevServer::Player& who, const Json& record, const std::string& baseid = "0") {
    // The form wants a list in "data", written as JSON text, so the single record is wrapped in an
    // array and dumped.
    const test::RawReply r = test::rawHttp(server.port(), "POST", "/base/saveupdate",
                               net::encodeForm({{"baseid", baseid}, {"data", Json::array({record}).dump()},
                                                {"lastupdate", "0"}, {"help", "false"}}),
                               {{"Authorization", "Bearer " + who.token},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return JSON::decode(r.body);
  }
  // The records the client posted, each with the form's base id and last update id.
  struct Posted {
    Json record;
    std::string baseid, lastupdate;
  };
  // Reads the forms the server received, so records posted with postUpdate() appear here beside
  // the client's own. Index 1 of a record is its code, since the time comes first.
  std::vector<Posted> posted(const std::string& code) {
    std::vector<Posted> out;
    for (const Json& f : postedForms(server, "/base/saveupdate"))
      for (const Json& r : JSON::decode(f["data"].get<std::string>()))
        if (r[1] == code) out.push_back({r, f["baseid"], f["lastupdate"]});
    return out;
  }
  // The timed records the server keeps for the owner's yard or the player's home, by code.
  std::vector<Json> kept(const test::DevServer::Player& who, const std::string& code) {
    std::vector<Json> out;
    // This is a real load and moves the player to their own yard on the server. Records they post
    // afterwards count for that yard, so call it once the posting is done.
    const Json reply = load(who, 0, "build");
    for (const Json& e : reply["updates"])
      for (const Json& r : JSON::decode(e["data"].get<std::string>()))
        if (r[1] == code) out.push_back(r);
    return out;
  }
  // Opens a thread to the owner as the window would, with a subject and no message. It goes over
  // the same route, so it adds one to the "player/sendmessage" forms a case counts.
  Json signThread(const test::DevServer::Player& from, const std::string& subject) {
    return as(from, "player/sendmessage",
              {{"threadid", "0"}, {"targetid", std::to_string(owner.id)}, {"targetbaseid", "0"}, {"type", "subject"},
               {"subject", subject}});
  }
  // Null when no window is open, which the cases use to wait for its closing.
  static std::shared_ptr<SIGNPOPUP> window() { return SIGNS::_mc(); }
  // The window checks its text on a timer. Until the clock has moved one interval and the timers
  // are polled, the button still shows the result for the previous text.
  void validate() {
    clock->advance(SIGNPOPUP::kValidateMs);
    GLOBAL::timers().poll();
  }
  // Types the text and presses the send button once the window found it sendable.
  void send(const std::string& text) {
    window()->subject_txt->setText(text);
    validate();
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(window()->sendBtn->Enabled());
    window()->sendBtn->dispatchEvent(Event(events::kClick));
  }
  // The expected "BT" record without its time: sign id, thread, text, then the sender's id, name
  // and portrait. The sender is the viewer in each use.
  Json signRecord(std::int64_t thread, const std::string& subject) const {
    return Json::array({"BT", kSignId, thread, subject, me.id, "Mara", "http://pictures.example/me"});
  }
  // Drops the leading time, which depends on when the record was made, so the rest can be compared
  // whole. The caller's record is untouched because the parameter is a copy.
  static Json withoutTime(Json record) {
    record.erase(record.begin());
    return record;
  }

  test::DevServer::Player owner, bob;
  BFOUNDATION* sign = nullptr;
};

// The window is shared but the price is not: each placed sign owes its own, even if the window for
// it never opens.
TEST_F(SignWindowTest, PlacingOpensOneWindowForTheOwnerAndChargesEverySignToTheVisitorsHome) {
  SIGNS::CreateForBuilding(*sign);
  ASSERT_TRUE(window());
  EXPECT_EQ(window()->_mode, "create");
  EXPECT_EQ(window()->_sign, sign);
  EXPECT_EQ(window()->_senderid, me.id);
  EXPECT_EQ(window()->sendBtn->label(), test::english("btn_send"));
  EXPECT_EQ(window()->parent(), GLOBAL::_layerWindows().get());
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u);
  // The recipient is the yard's owner and cannot be changed.
  EXPECT_TRUE(window()->picker.fixedRecipient());
  ASSERT_TRUE(window()->picker.getCurrentData());
  EXPECT_EQ(window()->picker.getCurrentData()->userid, owner.id);
  EXPECT_EQ(window()->picker.getCurrentData()->firstname, "Olga");
  EXPECT_TRUE(Contact::contactWithUserId(owner.id)) << "the owner joins the mail contacts";

  // A second sign while the window is open: no second window, but a second price.
  const std::shared_ptr<SIGNPOPUP> first = window();
  BFOUNDATION& second = restore(Json{{"t", 52}, {"id", 8}, {"X", 60}, {"Y", 0}});
  SIGNS::CreateForBuilding(second);
  EXPECT_EQ(window(), first);
  // Still one click after two calls, so only the opening that made a window was heard.
  EXPECT_EQ(SOUNDS::state().concurrent["click1"], 1);
  // Waits for both prices; settling afterwards gives a surplus one time to arrive before the
  // records are compared.
  ASSERT_TRUE(waitFor([&] { return posted("BE").size() == 2; }));
  ASSERT_TRUE(settle());
  for (const Posted& p : posted("BE")) {
    EXPECT_EQ(withoutTime(p.record), Json::array({"BE", 0, kPrice, kPrice, kPrice, kPrice, 0}));
    EXPECT_EQ(p.baseid, "0") << "not the visited yard";
    EXPECT_EQ(p.lastupdate, "-1");
  }

  // The owner builds signs into nobody's yard: in build mode no price is posted.
  SIGNS::Hide();
  GLOBAL::setMode("build");
  SIGNS::CreateForBuilding(*sign);
  EXPECT_TRUE(window());
  ASSERT_TRUE(settle());
  // The count is still that of the two signs placed while visiting.
  EXPECT_EQ(posted("BE").size(), 2u);
  EXPECT_TRUE(kept(owner, "BE").empty()) << "nothing charged to the visited yard";
  EXPECT_EQ(kept(me, "BE").size(), 2u) << "both due in the visitor's home";
}

// Compares nothing. It draws the window with a typed text and the error showing and keeps the
// picture to be looked at.
TEST_F(SignWindowTest, ShotOfTheSignWindow) {
  SIGNS::CreateForBuilding(*sign);
  window()->subject_txt->setText("Lovely yard, mind the walls!");
  window()->displayError();
  keepShot("sign_window.png");
}

// Blank means spaces, tabs and line ends alike. The word is matched by case, so "Subject" is
// refused and "subject" passes, and " x " passes with its blanks.
TEST_F(SignWindowTest, SendWaitsForATextThatIsNeitherBlankNorTheWordSubject) {
  SIGNS::CreateForBuilding(*sign);
  const struct {
    const char* text;
    bool sendable;
  } cases[] = {{"", false}, {" \t\r\n", false}, {"Subject", false}, {"subject", true}, {" x ", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    window()->subject_txt->setText(c.text);
    validate();
    EXPECT_EQ(window()->sendBtn->Enabled(), c.sendable);
  }
  // One request at a time: the button waits for the reply.
  window()->sendBtn->dispatchEvent(Event(events::kClick));
  // The text is still sendable here, so it is the pending request alone that keeps the button off.
  validate();
  EXPECT_FALSE(window()->sendBtn->Enabled());
  // The event is dispatched straight at the disabled button. The window itself must ignore it,
  // which the single form counted at the end proves.
  window()->sendBtn->dispatchEvent(Event(events::kClick));
  ASSERT_TRUE(waitFor([] { return !window(); }));
  EXPECT_EQ(forms("player/sendmessage").size(), 1u);
}

// The order matters: the thread is made first, because its id from the reply goes into the sign
// and into the "BT" record posted for the sign.
TEST_F(SignWindowTest, SendingMakesTheOwnersThreadThenGivesTheSignItsText) {
  SIGNS::CreateForBuilding(*sign);
  send("Lovely yard");
  ASSERT_TRUE(waitFor([] { return !window(); }));
  EXPECT_EQ(forms("player/sendmessage").back(),
            (Json{{"threadid", "0"}, {"targetid", std::to_string(owner.id)}, {"targetbaseid", "0"}, {"type", "subject"},
                  {"subject", "Lovely yard"}}));
  const Json threads = storedThreads(owner.id);
  ASSERT_EQ(threads.size(), 1u);
  const std::int64_t thread = threads[0]["threadid"];
  EXPECT_EQ(threads[0]["subject"], "Lovely yard");
  // The id comes from the server's reply and must match the one stored for the owner.
  EXPECT_EQ(sign->_threadid, thread);
  EXPECT_EQ(sign->_subject, "Lovely yard");
  EXPECT_EQ(sign->_senderid, me.id);
  EXPECT_EQ(sign->_senderName, "Mara");
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
  EXPECT_EQ(SOUNDS::state().concurrent["close"], 1);

  ASSERT_TRUE(waitFor([&] { return !posted("BT").empty(); }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(withoutTime(posted("BT")[0].record), signRecord(thread, "Lovely yard"));
  // Read through the owner's own load, so this shows what the owner will get and not merely what
  // the visitor posted.
  const std::vector<Json> due = kept(owner, "BT");
  ASSERT_EQ(due.size(), 1u) << "taken into the owner's yard";
  EXPECT_EQ(withoutTime(due[0]), signRecord(thread, "Lovely yard"));
}

// Both ways to fail end alike. The first answers with an error text, the second drops the
// connection without an answer.
TEST_F(SignWindowTest, ARefusedOrFailedSendKeepsTheWindowOpenWithMessageFailed) {
  const struct {
    const char* name;
    test::DevServer::Fault fault;
  } cases[] = {{"refused", {.body = R"({"error":"No such player"})"}}, {"no reply", {.drop = true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fault is set before the click so that it meets the window's own request.
    server.inject("player/sendmessage", c.fault);
    SIGNS::CreateForBuilding(*sign);
    send(c.name);
    // Success is seen by the window closing, but here it stays, so the end of the request is what
    // to wait for.
    ASSERT_TRUE(waitFor([] { return !window()->sending(); }));
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->status_txt->text(), SIGNPOPUP::kFailed);
    validate();
    EXPECT_TRUE(window()->sendBtn->Enabled()) << "it can go again";
    // After a failure the sign is half filled: it has the new text, but no thread and no sender,
    // since those wait for an accepted reply.
    EXPECT_EQ(sign->_subject, c.name) << "taken at the click";
    EXPECT_EQ(sign->_threadid, 0);
    EXPECT_EQ(sign->_senderid, 0);
    // Hide() stores nothing, unlike the close button, so no "BT" record may turn up at the end.
    SIGNS::Hide();
  }
  ASSERT_TRUE(settle());
  EXPECT_TRUE(posted("BT").empty());
}

// Editing changes the subject of the existing thread and never opens a second one.
TEST_F(SignWindowTest, TheSenderEditsTheSignsThreadAndAnAnswerWithoutAThreadKeepsIt) {
  const std::int64_t thread = signThread(me, "Old")["threadid"];
  // Setting the sign's text this way posts a "BT" record by itself. Waiting for it here makes the
  // edit's record the second, at index 1.
  sign->SetGiftingProps(thread, "Old", me.id, "Mara", "http://pictures.example/me");
  ASSERT_TRUE(waitFor([&] { return posted("BT").size() == 1; }));
  // Counts from here, so the check does not depend on sounds played earlier.
  const int clicks = SOUNDS::state().concurrent["click1"];
  SIGNS::EditForBuilding(*sign);
  ASSERT_TRUE(window());
  EXPECT_EQ(SOUNDS::state().concurrent["click1"], clicks) << "no sound";
  EXPECT_EQ(window()->_mode, "edit");
  EXPECT_EQ(window()->subject_txt->text(), "Old");
  EXPECT_EQ(window()->sendBtn->label(), test::english("btn_save"));
  send("New");
  ASSERT_TRUE(waitFor([] { return !window(); }));
  // An edit names only the thread and the new subject; it has no target and no type.
  EXPECT_EQ(forms("player/editthread").back(), (Json{{"threadid", std::to_string(thread)}, {"subject", "New"}}));
  EXPECT_EQ(storedThreads(owner.id)[0]["subject"], "New");
  EXPECT_EQ(forms("player/sendmessage").size(), 1u) << "only the test's own";
  EXPECT_EQ(sign->_threadid, thread);
  ASSERT_TRUE(waitFor([&] { return posted("BT").size() == 2; }));
  EXPECT_EQ(withoutTime(posted("BT")[1].record), signRecord(thread, "New"));

  // The faked reply reports success but holds no threadid. The sign must keep the id it had and
  // still take the new text.
  server.inject("player/editthread", {.body = R"({"error":0})"});
  SIGNS::EditForBuilding(*sign);
  send("Newer");
  ASSERT_TRUE(waitFor([] { return !window(); }));
  EXPECT_EQ(sign->_threadid, thread);
  EXPECT_EQ(sign->_subject, "Newer");
}

// The close button does more than Hide(): it gives the sign the typed text and posts it to the
// yard, without any mail request.
TEST_F(SignWindowTest, ClosingStoresTheTypedTextOrNoMessageAndMailsNothing) {
  const std::int64_t thread = signThread(me, "Old")["threadid"];
  // Only a wholly empty text is replaced by kNoMessage; two blanks are stored as typed. The edit
  // row shows that the thread id survives although the thread's own subject is not changed.
  const struct {
    const char* name;
    bool edit;
    const char* typed;
    const char* stored;
    std::int64_t thread;
  } cases[] = {
      {"a new sign left empty", false, "", SIGNPOPUP::kNoMessage, 0},
      {"a new sign of blanks", false, "  ", "  ", 0},
      {"an edit not saved", true, "Changed", "Changed", thread},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.edit) {
      // The fields are written directly, because SetGiftingProps would post a "BT" record of its
      // own and upset the count.
      sign->_threadid = thread;
      sign->_senderid = me.id;
      sign->_subject = "Old";
      SIGNS::EditForBuilding(*sign);
    } else {
      SIGNS::CreateForBuilding(*sign);
    }
    // Records pile up over the rows, so each row looks for exactly one more than it found.
    const std::size_t before = posted("BT").size();
    window()->subject_txt->setText(c.typed);
    // The close button acts on mouse down, while the send button acts on a click.
    window()->closeBtn->dispatchEvent(Event(events::kMouseDown));
    EXPECT_FALSE(window());
    EXPECT_EQ(sign->_subject, c.stored);
    EXPECT_EQ(sign->_threadid, c.thread);
    // The viewer becomes the sender even though nothing was sent, unlike after a failed send,
    // where it stays 0.
    EXPECT_EQ(sign->_senderid, me.id);
    ASSERT_TRUE(waitFor([&] { return posted("BT").size() == before + 1; }));
    EXPECT_EQ(withoutTime(posted("BT").back().record), signRecord(c.thread, c.stored));
  }
  ASSERT_TRUE(settle());
  EXPECT_EQ(forms("player/sendmessage").size(), 1u) << "only the test's own";
  EXPECT_TRUE(forms("player/editthread").empty());
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
}

// A view of another sign and the text window can be open together. Closing the view takes both
// away, and the half-written text is lost.
TEST_F(SignWindowTest, ClosingASignViewClosesTheWindowTooWithoutStoringItsText) {
  SIGNS::CreateForBuilding(*sign);
  window()->subject_txt->setText("typed");
  BFOUNDATION& other = restore(Json{{"t", 52}, {"id", 9}, {"X", 60}, {"Y", 0}});
  other._subject = "Hello";
  SIGNS::ViewForBuilding(other);
  ASSERT_TRUE(SIGNS::_view());
  SIGNS::_view()->child<clips::ButtonClip>("closeBtn")->dispatchEvent(Event(events::kMouseDown));
  EXPECT_FALSE(SIGNS::_view());
  EXPECT_FALSE(window());
  // The text "typed" did not reach the sign, where the window's own close button would have stored
  // it.
  EXPECT_EQ(sign->_subject, "");
  ASSERT_TRUE(settle());
  EXPECT_TRUE(posted("BT").empty());
}

TEST_F(SignWindowTest, InFullScreenTheWarningCoversTheWindowUntilFullScreenEnds) {
  SIGNS::CreateForBuilding(*sign);
  // Kept in a variable so that the clip can still be asked after the window is gone.
  const clips::LibraryClipPtr warning = window()->fsWarning;
  EXPECT_FALSE(warning->visible());
  stage->applyDisplayState(DisplayState::FullScreen);
  EXPECT_TRUE(warning->visible());
  EXPECT_EQ(warning->child<TextField>("tBody")->text(), test::english("fswarning"));
  // Children are drawn in index order, so the last one covers the rest.
  EXPECT_EQ(window()->mc->getChildIndex(warning.get()), window()->mc->numChildren() - 1) << "on top";
  stage->applyDisplayState(DisplayState::Normal);
  EXPECT_FALSE(warning->visible());
  // A window gone no longer watches.
  SIGNS::Hide();
  // A listener left behind by the closed window would make the warning visible again here.
  stage->applyDisplayState(DisplayState::FullScreen);
  EXPECT_FALSE(warning->visible());
}

// Posts hand-made records to find which ones the server accepts. A sign may name no thread or the
// visitor's own thread to this owner, and its sender must be the one who posts it.
TEST_F(SignWindowTest, TheServerTakesASignsRecordsOnlyFromItsVisitorAndAtTheCataloguePrice) {
  const std::int64_t mine = signThread(me, "Mine")["threadid"];
  const std::int64_t bobs = signThread(bob, "Bob's")["threadid"];
  // The viewer's own thread, but addressed to Bob. It separates the rule about the receiver from
  // the rule about the sender.
  const std::int64_t toBob = as(me, "player/sendmessage",
                                {{"threadid", "0"}, {"targetid", std::to_string(bob.id)}, {"targetbaseid", "0"},
                                 {"type", "subject"}, {"subject", "Hi Bob"}})["threadid"];
  auto text = [&](std::int64_t thread, std::int64_t sender) {
    return Json::array({900, "BT", kSignId, thread, "Hi", sender, "Mara", ""});
  };
  auto price = [](std::int64_t each) { return Json::array({900, "BE", 0, each, each, each, each, 0}); };
  auto placed = [](int type, int id) { return Json::array({900, "BP", type, Json{{"id", id}, {"X", 40}, {"Y", 40}}}); };
  // The rows share one server and their order counts. The text for id 40 is refused while no such
  // sign exists, then the sign is placed, and placing it again fails because the id is taken.
  const struct {
    const char* name;
    Json record;
    std::string baseid = "0";
    bool taken;
  } cases[] = {
      {"the price of a sign", price(kPrice), "0", true},
      {"a price below the catalogue's", price(1), "0", false},
      {"a price charged to a yard by id", price(kPrice), "5", false},
      {"a sign without a thread", text(0, me.id), "0", true},
      {"a sign on the visitor's own thread", text(mine, me.id), "0", true},
      {"a sign in another sender's name", text(0, bob.id), "0", false},
      {"a sign on another player's thread", text(bobs, me.id), "0", false},
      {"a sign on a thread to someone else", text(toBob, me.id), "0", false},
      {"a text for a building the visitor put up no sign as", Json::array({900, "BT", 3, 0, "Hi", me.id, "Mara", ""}),
       "0", false},
      {"a text for a sign not put up yet", Json::array({900, "BT", 40, 0, "Hi", me.id, "Mara", ""}), "0",
       false},
      {"a sign placed", placed(52, 40), "0", true},
      {"a sign placed under a used id", placed(52, 40), "0", false},
      {"a tower placed", placed(20, 41), "0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json reply = postUpdate(me, c.record, c.baseid);
    // An accepted record answers with the number 0; any other value makes the comparison false.
    EXPECT_EQ(reply["error"] == 0, c.taken) << reply.dump();
  }
  // In the owner's own yard neither record is taken.
  load(owner, 0, "build");
  // The very price that was taken from the visitor is turned down here, since the owner has their
  // own yard loaded.
  EXPECT_NE(postUpdate(owner, price(kPrice))["error"], 0);
  EXPECT_NE(postUpdate(owner, Json::array({900, "BT", 3, 0, "Hi", owner.id, "Olga", ""}))["error"], 0);

  const Json ownerYard = load(owner, 0, "build");
  EXPECT_EQ(ownerYard["buildingdata"]["40"]["t"], 52) << "the placed sign stands in the owner's yard";
  // The buildings are keyed by id as text. The refused tower would have stood under "41".
  EXPECT_FALSE(ownerYard["buildingdata"].contains("41"));
  // Two texts were accepted: the one without a thread and the one on the visitor's own thread.
  EXPECT_EQ(kept(owner, "BT").size(), 2u);
  EXPECT_TRUE(kept(owner, "BP").empty()) << "already among the buildings";
  EXPECT_TRUE(kept(owner, "BE").empty());
  // Of the three prices in the table only the first was taken, and it lies in the visitor's home.
  EXPECT_EQ(kept(me, "BE").size(), 1u);
}

}  // namespace
}  // namespace qf
