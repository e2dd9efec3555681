// The chat panel's sending side against the devserver's chat service: typed lines and
// commands, the world room's flood control on the fake clock, and the ignore list's round
// trip through the confirmation box.
#include "chat/chat_panel_fixture.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/display/stage.hpp"
#include "shell/MESSAGE.hpp"
#include "support/english.hpp"
#include "support/message_boxes.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// The helpers read back what the service recorded, through its control interface, so the tests
// judge what arrived there and not what the panel believes it sent.
class ChatInputTest : public ChatPanelTest {
 protected:
  // The texts of the public lines the service received from the player, to the room.
  std::vector<std::string> sent(const std::string& to) {
    std::vector<std::string> out;
    const std::string self = std::to_string(LOGIN::_playerID());
    // Every call fetches the recorded frames anew, so waiting on the size of the result works. The
    // sender's id is compared as text, and together with the room it keeps other players' lines
    // out.
    for (const auto& f : chatControl({{"action", "frames"}}))
      if (f["frame"]["k"] == "public" && f["user"] == self && f["frame"]["room"] == to)
        out.push_back(f["frame"]["text"].get<std::string>());
    return out;
  }
  // Returns a count and not a yes or no, because a test may need the same request to arrive twice.
  // Unlike sent(), it does not filter by sender. A parameter that is absent compares unequal, so
  // such a request is not counted.
  std::size_t extensionRequests(const std::string& command, const std::string& action) {
    std::size_t n = 0;
    for (const auto& f : chatControl({{"action", "frames"}}))
      if (f["frame"]["k"] == "ext")
        if (const auto p = chat::wire::Params::fromWire(f["frame"]["params"]))
          n += p->getUtf("command") == command && p->getUtf("action") == action;
    return n;
  }
  // Types into the window and presses Enter.
  void type(const std::string& text) {
    panel().chatBox->input()->setText(text);
    // The key goes straight to the input field, so no stage or focus is needed. The check below
    // holds for every typed line, also for commands that send nothing.
    KeyboardEvent enter(events::kKeyDown);
    enter.keyCode = keys::kEnter;
    panel().chatBox->input()->dispatchEvent(enter);
    EXPECT_EQ(panel().chatBox->inputText(), "") << "the input is emptied: " << text;
  }
  // Steps of the flood-control timers, with the network pumped between them.
  void stepFor(std::int64_t ms) {
    // The fake clock moves one tick at a time because each pass() polls the timers just once; a
    // single large advance would not give the timers their separate steps. A span that is no
    // multiple of the tick is rounded up to a whole tick.
    for (std::int64_t t = 0; t < ms; t += QFNChat::FLOOD_TICK_MS) {
      pass(QFNChat::FLOOD_TICK_MS);
      pumpFor(5);
    }
  }
};

TEST_F(ChatInputTest, TypedLinesAndCommands) {
  joinOwnRoom();
  // Of these five entries three reach the room: the run of spaces shrinks to one, "/x hi" sends
  // only "hi", and "/x" alone and "/H" send nothing. "plain" comes last, so once it has arrived
  // anything the two commands had sent would stand before it in the list.
  type("a   b");
  type("/x hi");
  type("/x");
  type("/H");
  type("plain");
  ASSERT_TRUE(pumpUntil([&] { return sent(room).size() == 3; }));
  EXPECT_EQ(sent(room), (std::vector<std::string>{"a b", "hi", "plain"}));

  type("/help");
  // Checked without pumping the network: the help text is the panel's own and appears at once.
  EXPECT_EQ(lines().back(), "<i><b>- Commands -</b>\nTo list ignored users: /list</i>");
  for (const char* word : {"/igd", "/l"}) type(word);
  // Both words must lead to the same request, hence the count of two.
  ASSERT_TRUE(pumpUntil([&] { return extensionRequests("ignore", "show") == 2; }));
  ASSERT_TRUE(pumpUntil([&] { return hasLine("<i>You are not ignoring any users.</i>"); }));

  type("/entersector   Sector-5");
  // The channel's name changes at once, while the joined line needs the server's answer and is
  // waited for. The one attempt counted is the join of the player's own room.
  EXPECT_EQ(panel().sector_channel->Name(), "Sector-5");
  EXPECT_EQ(panel().joinAttempts(), 1) << "not counted";
  ASSERT_TRUE(pumpUntil([&] { return hasLine("<i>Joined channel Sector-5.</i>"); })) << testing::PrintToString(lines());
  type("/entersector Sector-5");
  EXPECT_TRUE(lines().empty()) << "naming the current room only empties the window";
}

TEST_F(ChatInputTest, SendingWithoutAConnectionOrARoom) {
  joinOwnRoom();
  // Only the channel is taken away and the connection stays up, so the call below gets as far as
  // the check for a channel.
  panel().sector_channel.reset();
  panel().sector_chat("lost");
  EXPECT_TRUE(logged("QFNChat.onSay() false: 'Not in a sector channel.'"));
  chatControl({{"action", "drop"}, {"user", std::to_string(LOGIN::_playerID())}, {"reason", "kick"}});
  // The drop happens at the server; the panel learns of it only when its stream is polled.
  ASSERT_TRUE(pumpUntil([&] { return !panel().IsConnected(); }));
  for (auto send : {&QFNChat::sector_chat, &QFNChat::global_chat}) (panel().*send)("x");
  panel().private_chat("1", "x");
  for (const char* line : {"QFNChat.sector_chat(): not connected", "QFNChat.global_chat(): not connected",
                           "QFNChat.private_chat(): not connected"})
    EXPECT_TRUE(logged(line)) << line;
}

TEST_F(ChatInputTest, TheWorldRoomsFloodControl) {
  joinOwnRoom();
  panel().joinGlobal();
  ASSERT_TRUE(pumpUntil([&] { return hasLine("<i>Joined channel World.</i>"); }));
  QFNChat& chat = panel();
  // "one" goes out at once and widens the gap from 1000 to 1500 ms. "two" and "three" have to
  // wait, the repeated "two" is not queued again, and "four" finds two texts waiting and never
  // reaches the server, as the list of sent texts further down shows.
  chat.global_chat("one");
  chat.global_chat("two");
  chat.global_chat("two");
  EXPECT_EQ(chat.messageQueue, std::vector<std::string>{"two"}) << "an equal text waits once";
  chat.global_chat("three");
  chat.global_chat("four");
  EXPECT_EQ(lines().back(), "<i><font color=\"#FF0000\">Your comlink is overheating.</font></i>");
  EXPECT_TRUE(chat.overheat);
  ASSERT_TRUE(pumpUntil([&] { return sent("World").size() == 1; }));
  EXPECT_EQ(chat.delay, 1500);

  // The wait must be longer than the gap, not equal to it: at 1500 ms nothing leaves, at 1750 ms
  // "two" does. Each send adds 500 ms to the gap, so "three" stays at 2000 ms after that, leaves
  // at 2250 ms, and the gap ends at 2500.
  stepFor(1500);
  EXPECT_EQ(chat.messageQueue.size(), 2u) << "not at 1500 ms";
  stepFor(250);
  EXPECT_EQ(chat.messageQueue, std::vector<std::string>{"three"}) << "the second after more than 1500 ms";
  EXPECT_EQ(chat.delay, 2000);
  stepFor(2000);
  EXPECT_EQ(chat.messageQueue.size(), 1u) << "not at 2000 ms after the second";
  stepFor(250);
  EXPECT_TRUE(chat.messageQueue.empty());
  EXPECT_EQ(chat.delay, 2500);
  ASSERT_TRUE(pumpUntil([&] { return sent("World").size() == 3; }));
  EXPECT_EQ(sent("World"), (std::vector<std::string>{"one", "two", "three"}));

  // With the queue empty the gap shrinks by 500 in each span of 1250 ms: 2500, 2000, 1500. The
  // overheat flag stays set through these steps and falls only when the gap is back at 1000.
  for (std::int64_t expected : {2000, 1500}) {
    stepFor(1250);
    EXPECT_EQ(chat.delay, expected);
    EXPECT_TRUE(chat.overheat);
  }
  stepFor(1250);
  EXPECT_EQ(chat.delay, 1000);
  EXPECT_FALSE(chat.overheat);
  EXPECT_EQ(lines().back(), "<i><font color=\"#00FFFF\">Your comlink cools down.</font></i>");
  // 1000 is the floor; a longer silence does not take the gap below it.
  stepFor(3000);
  EXPECT_EQ(chat.delay, 1000) << "no further steps";

  // A single text and silence: the gap stays wide.
  chat.global_chat("alone");
  stepFor(5000);
  EXPECT_EQ(chat.delay, 1500);
  chat.global_chat("again");
  EXPECT_TRUE(chat.messageQueue.empty()) << "the send timer had stopped: out at once";
  // The gap left at 1500 by "alone" grows by the usual 500, although this text did not have to
  // wait.
  EXPECT_EQ(chat.delay, 2000);
}

TEST_F(ChatInputTest, IgnoringThroughTheBoxListingAndUnignoring) {
  test::useEnglish();
  KEYS::_setup() = true;
  joinOwnRoom();
  RawPlayer& bo = rawPlayerIn(room);
  // The name carries markup on purpose: the box must show it as typed, while chat lines, being
  // markup themselves, must hold it as &lt;b&gt;.
  bo.publishName(room, "[7] Bo <b>");
  bo.say(room, "first");
  ASSERT_TRUE(pumpUntil([&] { return lines().size() == 3; }));

  panel().ignoreUser(bo.name, "[7] Bo <b>");
  const auto boxes = messageBoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], test::english("chat_ignore") + " '[7] Bo <b>' (id: " + bo.name + ")\n\n" + test::english("chat_ignore_confirm")) << "the name shows as text";
  std::shared_ptr<MESSAGE> box;
  // The box is found by its type among the top layer's children; the count of one above means
  // there is no second box to confuse it with.
  for (const auto& c : GLOBAL::_layerTop()->children())
    if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) box = m;
  MouseEvent click(events::kClick);
  box->bAction()->dispatchEvent(click);
  const std::string ignored = "<i>'[7] Bo &lt;b&gt;' (id: " + bo.name + ") is now being ignored.</i>";
  // Confirming only sends the request. The notice and the ignored state follow from the server's
  // answer, so the network has to be pumped first.
  ASSERT_TRUE(pumpUntil([&] { return hasLine(ignored); })) << testing::PrintToString(lines());
  EXPECT_TRUE(panel().userIsIgnored(bo.name));

  bo.say(room, "unseen");
  // Nothing arrives to wait for, so the full time is pumped before the last line is looked at.
  pumpFor(150);
  EXPECT_EQ(lines().back(), ignored) << "the server no longer sends the ignored player's lines";

  type("/list");
  // The closing tag right after the id tells the list's row from the earlier notice, which has the
  // same id but goes on with "is now being ignored".
  ASSERT_TRUE(pumpUntil([&] { return lines().back().find("(id: " + bo.name + ")</i>") != std::string::npos; }));
  const ChatMsgData& entry = panel().chatBox->history().back()->msgData;
  EXPECT_EQ(entry.msg, "<i>'[7] Bo &lt;b&gt;' (id: " + bo.name + ")</i>");
  EXPECT_EQ(entry.msgtype, "IgnoreList");
  EXPECT_EQ(entry.userid, bo.name);
  const auto all = lines();
  // With one ignored player the list is a heading and one row, so the heading is the last line but
  // one.
  EXPECT_EQ(all[all.size() - 2], "<i><font color=\"#0000FF\"><b>List of ignored users:</b></font></i>");

  panel().unignoreUser(bo.name);
  ASSERT_TRUE(pumpUntil([&] { return !panel().userIsIgnored(bo.name); }));
  bo.say(room, "back again");
  ASSERT_TRUE(pumpUntil([&] { return lines().back().find("back again") != std::string::npos; }));
}

// The player rolls over another player's line, presses its ignore button, confirms, and lists
// the ignored: a name with an apostrophe reads as itself everywhere, and the server keeps it so.
TEST_F(ChatInputTest, ANameWithAnApostropheShowsAsItselfInTheIgnoreBoxAndTheList) {
  test::useEnglish();
  KEYS::_setup() = true;
  auto stage = std::make_shared<Stage>(760, 670);
  GLOBAL::stage() = stage;
  joinOwnRoom();
  stage->addChild(Chat::_qfnChat());
  stage->addChild(GLOBAL::_layerTop());
  panel().position();
  RawPlayer& bo = rawPlayerIn(room);
  bo.publishName(room, "[7] D'Arcy & Co");
  bo.say(room, "first");
  ASSERT_TRUE(pumpUntil([&] { return lines().size() == 3; }));
  // The tweener is updated by hand once the clock has moved, so the positions measured below are
  // those after 600 ms of motion.
  clock.advance(600);
  GLOBAL::tweener().update();

  // The middle of an object's bounds in stage coordinates, which is what the injected mouse events
  // take.
  const auto at = [&](const DisplayObject& o) {
    const Rect r = o.getBounds(stage.get());
    return Point{r.x + r.width / 2, r.y + r.height / 2};
  };
  const std::shared_ptr<ChatBoxMsg> line = panel().chatBox->history().back();
  // Makes sure the last line is the other player's before the mouse is aimed at it.
  ASSERT_EQ(line->msgData.userid, bo.name);
  Point p = at(*line);
  stage->injectMouseMove(p.x, p.y);
  ASSERT_TRUE(line->ignoreBtn->visible()) << "rolling over the line shows its ignore button";
  // The point is measured anew for the button, and only after the roll-over, which is what makes
  // the button visible.
  p = at(*line->ignoreBtn);
  stage->injectMouseMove(p.x, p.y);
  stage->injectMouseDown(p.x, p.y);
  stage->injectMouseUp(p.x, p.y);
  const auto boxes = messageBoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], test::english("chat_ignore") + " '[7] D'Arcy & Co' (id: " + bo.name + ")\n\n" + test::english("chat_ignore_confirm"));

  std::shared_ptr<MESSAGE> box;
  for (const auto& c : GLOBAL::_layerTop()->children())
    if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) box = m;
  ASSERT_TRUE(box);
  p = at(*box->bAction());
  stage->injectMouseMove(p.x, p.y);
  stage->injectClick(p.x, p.y);
  const std::string ignored = "'[7] D'Arcy & Co' (id: " + bo.name + ") is now being ignored.";
  // This looks at the text as shown, without markup, so the expected string has no tags, unlike
  // the lines the history stores.
  ASSERT_TRUE(pumpUntil([&] { return shownText().find(ignored) != std::string::npos; })) << shownText();
  // The server keeps the name as it was given.
  const auto shown = chatControl({{"action", "frames"}});
  // One extension request with the plain name is enough; requests without a display name compare
  // unequal and are passed over.
  bool sentPlain = false;
  for (const auto& f : shown)
    if (f["frame"]["k"] == "ext")
      if (const auto params = chat::wire::Params::fromWire(f["frame"]["params"]))
        sentPlain = sentPlain || params->getUtf("displayname") == std::optional<std::string>("[7] D'Arcy & Co");
  EXPECT_TRUE(sentPlain);

  type("/list");
  const std::string listed = "'[7] D'Arcy & Co' (id: " + bo.name + ")";
  ASSERT_TRUE(pumpUntil([&] { return lines().back().find("(id: " + bo.name + ")</i>") != std::string::npos; }));
  EXPECT_EQ(panel().chatBox->history().back()->txt->text(), listed);
  // An entity in the shown text would mean that the name had been escaped once more than it was
  // decoded.
  EXPECT_EQ(shownText().find("&apos;"), std::string::npos) << shownText();
  EXPECT_EQ(shownText().find("&amp;"), std::string::npos) << shownText();
}

TEST_F(ChatInputTest, AFullIgnoreListSaysSo) {
  chatControl({{"action", "set"}, {"ignorelimit", "1"}});
  joinOwnRoom();
  RawPlayer& bo = rawPlayerIn(room);
  RawPlayer& al = rawPlayerIn(room);
  // Calls the server object directly, past the confirmation box. The first ignore must be
  // confirmed before the second is sent, so that the limit of one is already used up.
  QFNChat::server()->ignore(bo.name, "Bo");
  ASSERT_TRUE(pumpUntil([&] { return panel().userIsIgnored(bo.name); }));
  QFNChat::server()->ignore(al.name, "Al");
  ASSERT_TRUE(pumpUntil([&] {
    return hasLine("<i>Ignore list full. You must remove someone from your list before adding another.</i>");
  })) << testing::PrintToString(lines());
  EXPECT_FALSE(panel().userIsIgnored(al.name));

  // Another reason shows nothing.
  const auto before = lines();
  // The event is dispatched locally, so its effect, if it had one, would show without pumping.
  ChatEvent other(ChatEvent::IGNOREERROR, false, ChatEvent::KeyMap{{"reason", std::string("busy")}});
  QFNChat::server()->dispatchEvent(other);
  EXPECT_EQ(lines(), before);
}

}  // namespace
}  // namespace qf::test
