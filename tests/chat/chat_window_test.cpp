// The chat window without a server: its lines, stripes and ignore button, the name cut from
// a prefix, the heights table row by row, the switch, and presses during a change.
#include <gtest/gtest.h>

#include "chat/Chat.hpp"
#include "platform/core/clock.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"

#include <filesystem>
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGIN.hpp"
#include "ui/Button.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/bubblepopup.hpp"

namespace qf::test {
namespace {

// Builds a chat window on a bare stage with a clock moved by hand, and works it directly through
// push, toggleHide and dispatched mouse events. SetUp makes the panel known to Chat, initialises
// it and lets the opening animation end, so a test starts from a settled window. Height changes
// and scrolling advance only when the clock is moved and the tweener updated, in that order;
// finish() does both. The player has id 42 and is past the tutorial, which the ignore button and
// the switch depend on. GameContext is reset around each test, since the window shares global
// state.
class ChatWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::reset();
    // The empty deleter leaves ownership with the fixture: the clock is a member, and a shared
    // pointer that deleted it would free memory it does not own.
    GLOBAL::setClock(std::shared_ptr<Clock>(&clock, [](Clock*) {}));
    GLOBAL::stage() = std::make_shared<Stage>(760, 670);
    GLOBAL::setMode("build");
    LOGIN::_playerID() = 42;
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    panel = QFNChat::create(ChatBox::create(), "");
    Chat::_qfnChat() = panel;
    Chat::_chatInited() = true;
    panel->init();
    finish();
  }
  void TearDown() override { GameContext::reset(); }
  ChatBox& box() { return *panel->chatBox; }
  // Lets a height change run to its end.
  void finish() {
    clock.advance(600);
    GLOBAL::tweener().update();
  }
  // Builds a line as another player's would look. The prefix is passed twice, inside the full text
  // and by itself, because the window cuts the name from it; the user string serves as both id and
  // name.
  void pushFrom(const std::string& user, const std::string& text, const std::string& kind = "Default") {
    const std::string prefix = "<font color=\"#000000\"><b>[1] " + user + ":</b> </font>";
    box().push(prefix + text, prefix, user, kind);
  }

  FakeClock clock{1000};
  std::shared_ptr<QFNChat> panel;
};

TEST_F(ChatWindowTest, TheFortyFirstLineDropsTheOldestAndTheStripesRestart) {
  for (int i = 1; i <= 40; ++i) box().push("line " + std::to_string(i));
  EXPECT_EQ(box().history()[1]->bgFrame, 2);
  box().push("line 41");
  ASSERT_EQ(box().history().size(), 40u);
  EXPECT_EQ(box().history().front()->msgData.msg, "line 2");
  EXPECT_EQ(box().history().front()->bgFrame, 1) << "the stripes count from the oldest kept line";
  EXPECT_EQ(box().chats().size(), 40u);
  // The second line begins where the first ends, so the lines left over have moved up into the
  // place of the dropped one.
  EXPECT_EQ(box().history()[1]->y(), box().history()[0]->txt->height()) << "no gaps";
  // The list scrolls to its end: the newest line at the bottom of the visible area.
  clock.advance(700);
  GLOBAL::tweener().update();
  EXPECT_TRUE(box().scrollBar()->visible()) << "the lines are taller than the area";
  // The list moves up until its lower edge meets that of the visible area. A list 500 high in an
  // area 100 high would stand at y = -400, as -400 + 500 = 100.
  EXPECT_NEAR(box().messages()->y() + box().messages()->height(), box().mcMask()->height(), 2.0);
  // The last argument suspends the limit of 40 for this push, so nothing is dropped.
  box().push("kept", std::nullopt, std::nullopt, std::nullopt, true);
  EXPECT_EQ(box().history().size(), 41u) << "keep-all";
}

TEST_F(ChatWindowTest, TheIgnoreButtonOnOtherPlayersLinesOnly) {
  panel->_ignore_list = std::vector<std::string>{"7"};
  pushFrom("5", "other");
  pushFrom("42", "own");
  box().push("system");
  pushFrom("7", "ignored");
  box().push("<i>'Bo' (id: 7)</i>", "Bo", "7", "IgnoreList");
  box().push("<i>'Al' (id: 8)</i>", "Al", "8", "IgnoreList");
  const auto& lines = box().history();
  // Frame 1 offers to ignore, frame 2 to undo it. Ordinary lines have the button unless they are
  // the player's own, a system line or from someone already ignored. In the printed ignore list it
  // is the other way round: id 7, which is on the list, has it, and id 8, which is not, has none.
  struct Case {
    std::size_t line;
    bool shown;
    int frame;
  } const cases[] = {{0, true, 1}, {1, false, 1}, {2, false, 1}, {3, false, 1}, {4, true, 2}, {5, false, 1}};
  for (const Case& c : cases) {
    lines[c.line]->rollOver();
    EXPECT_EQ(lines[c.line]->ignoreBtn->visible(), c.shown) << lines[c.line]->msgData.msg;
    if (c.shown) EXPECT_EQ(lines[c.line]->ignoreBtnFrame, c.frame);
    lines[c.line]->rollOut();
    EXPECT_FALSE(lines[c.line]->ignoreBtn->visible());
  }
  // Frame 3 takes the place of the stripe; as the second line it would otherwise have frame 2.
  EXPECT_EQ(lines[1]->bgFrame, 3) << "the player's own line";

  // The bubble over the button, inside the line, and gone when the pointer leaves.
  MouseEvent over(events::kRollOver), out(events::kRollOut);
  for (const auto& [line, text] : {std::pair{lines[0], "Click to ignore user"}, std::pair{lines[4], "Click to unignore user"}}) {
    line->ignoreBtn->dispatchEvent(over);
    const auto bubble = std::dynamic_pointer_cast<bubblepopupRight>(ChatBox::popup());
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->parent(), line.get());
    EXPECT_EQ(bubble->child<TextField>("mcText")->text(), text);
    line->ignoreBtn->dispatchEvent(out);
    EXPECT_FALSE(ChatBox::popup());
    EXPECT_FALSE(bubble->parent());
  }
  EXPECT_TRUE(lines[1]->isOwnMessage);
}

TEST_F(ChatWindowTest, TheNameCutFromAPrefix) {
  // The colon is dropped where it stands right before the closing tag. In a private prefix a space
  // follows it, so "[3] Al:" keeps its colon. A staff prefix, which has no bracketed level, and a
  // text without markup both give an empty name.
  struct Case {
    std::string prefix, name;
  } const cases[] = {
      {"<font color=\"#000000\"><b>[7] Bo:</b> </font>", "[7] Bo"},
      {"<font color=\"#076bbf\"><b>[3] Al: </b></font>", "[3] Al:"},
      {"<font color=\"#FF0000\"><b>Admin: </b></font>", ""},
      {"[9] Jo", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ChatBox::usernameOf(c.prefix), c.name) << c.prefix;
  box().push("plain");
  EXPECT_FALSE(box().history().back()->msgData.username) << "no prefix, no name";
}

TEST_F(ChatWindowTest, TheHeightsTableRowByRow) {
  // An open window goes to the normal height if it was maximised, and to the maximised one if it
  // was not. A closed window opens by the arrow or by switching on, but stays closed on Apply, and
  // switching off closes it. The rows set _enabled to its value after the press, because
  // toggleHide is called here without the switch's own handler.
  struct Case {
    const char* name;
    bool openBefore, maximisedBefore, enabledAfter;
    ChatBox::Trigger trigger;
    double panelY;
    bool openAfter;
    int chatmin;  // -1: not set by the change
  };
  const Case cases[] = {
      {"apply, open", true, true, true, ChatBox::Trigger::Apply, ChatBox::OPEN.panel, true, -1},
      {"apply, closed", false, false, true, ChatBox::Trigger::Apply, ChatBox::CLOSED.panel, false, 1},
      {"arrow on maximised", true, true, true, ChatBox::Trigger::Arrow, ChatBox::OPEN.panel, true, -1},
      {"arrow on open", true, false, true, ChatBox::Trigger::Arrow, ChatBox::MAXIMISED.panel, true, 0},
      {"arrow on closed", false, false, true, ChatBox::Trigger::Arrow, ChatBox::OPEN.panel, true, 0},
      {"switch on, open", true, false, true, ChatBox::Trigger::Switch, ChatBox::MAXIMISED.panel, true, 0},
      {"switch off, maximised", true, true, false, ChatBox::Trigger::Switch, ChatBox::CLOSED.panel, false, 1},
      {"switch on, closed", false, false, true, ChatBox::Trigger::Switch, ChatBox::OPEN.panel, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->_open = c.openBefore;
    box()._maximized = c.maximisedBefore;
    box()._enabled = c.enabledAfter;
    // No row expects 7, so a 0 or 1 found afterwards was written by this change and is not left
    // from the row before.
    GLOBAL::StatSet("chatmin", 7, false);
    box().toggleHide(c.trigger);
    EXPECT_TRUE(box()._animating);
    finish();
    EXPECT_FALSE(box()._animating);
    EXPECT_EQ(box().background->y(), c.panelY);
    EXPECT_EQ(panel->_open, c.openAfter);
    if (c.chatmin >= 0) EXPECT_EQ(GLOBAL::StatGet("chatmin"), c.chatmin);
    EXPECT_EQ(box().inputbar()->alpha(), c.openAfter ? 1.0 : 0.0);
    // The rows name just the panel's position; the screen and mask heights that belong to it are
    // looked up here.
    const ChatBox::Heights& h = !c.openAfter ? ChatBox::CLOSED : c.panelY == ChatBox::MAXIMISED.panel ? ChatBox::MAXIMISED : ChatBox::OPEN;
    EXPECT_NEAR(box().mcScreen()->height(), h.screen, 0.5);
    EXPECT_NEAR(box().mcMask()->height(), h.visible, 0.5);
    EXPECT_EQ(box().arrowUp()->rotation(), c.panelY == ChatBox::MAXIMISED.panel ? 180 : 0);
    EXPECT_EQ(box().arrowUp()->alpha(), c.openAfter ? 1.0 : 0.0);
  }
}

TEST_F(ChatWindowTest, TheSwitchOffWhileClosedChangesNothingAndPressesDuringAChangeAreIgnored) {
  panel->_open = false;
  // Setting the flag alone moves nothing; this brings the window to its closed height before the
  // switch is tried.
  box().toggleHide();
  finish();
  box()._enabled = true;
  const double y = box().background->y();
  box().OnChatDisableClick(true);
  EXPECT_FALSE(box()._enabled);
  EXPECT_FALSE(box()._animating) << "nothing animates";
  EXPECT_EQ(box().background->y(), y);

  panel->_open = true;
  box()._maximized = false;
  box().toggleHide(ChatBox::Trigger::Arrow);
  // Stops part of the way through the change, with the animation still running, so that the next
  // two presses fall into it.
  clock.advance(200);
  GLOBAL::tweener().update();
  box().toggleHide(ChatBox::Trigger::Arrow);
  box().OnChatDisableClick(true);
  // The flag was already off, so a press that counted would have turned it on.
  EXPECT_FALSE(box()._enabled) << "the switch ignored too";
  finish();
  // A second arrow press that counted would have led from maximised back to the normal height.
  EXPECT_EQ(box().background->y(), ChatBox::MAXIMISED.panel) << "the second press changed nothing";

  TUTORIAL::_stage() = 100;
  box().OnChatDisableClick(true);
  EXPECT_FALSE(box()._enabled) << "before the tutorial's end a press does nothing";
}

TEST_F(ChatWindowTest, TheInputTakesAHundredCharactersAndAWindowThatCannotSendStaysSo) {
  EXPECT_EQ(box().input()->maxChars(), 100);
  box().EnableInput(true);
  EXPECT_TRUE(box().inputbar()->visible());
  box().input()->setText("typed");
  box().disableChatBoxForAB();
  // Hiding the input also empties it, so the text typed before is gone.
  EXPECT_FALSE(box().inputbar()->visible());
  EXPECT_EQ(box().inputText(), "");
  box().EnableInput(true);
  EXPECT_FALSE(box().inputbar()->visible()) << "for the rest of its life";
  // Written straight into the field, as the input bar is hidden. Sending would be expected to take
  // the text away, so text that stays shows that nothing was sent.
  box().input()->setText("still typed");
  MouseEvent press(events::kMouseDown);
  box().sendButton()->dispatchEvent(press);
  EXPECT_EQ(box().inputText(), "still typed") << "the send button does nothing";
  EXPECT_FALSE(box().sendButton()->Enabled());
}

// The open panel on a stage, as the player sees it, kept under the build's test-shots folder:
// system lines, another player's line, the player's own line and a private line.
TEST_F(ChatWindowTest, TheOpenPanelDrawn) {
  // Takes the place of the stage from SetUp. Its plain colour is what the pixel check below tells
  // the panel from.
  auto stage = std::make_shared<Stage>(760, 670);
  stage->setColor(0x5A7A3A);
  GLOBAL::stage() = stage;
  stage->addChild(panel);
  panel->position();
  box().push("<i>Joined channel Sector-34.</i>");
  box().push("<i>Type /h for help.</i>");
  pushFrom("5", "hello, anyone raiding tonight?");
  pushFrom("42", "not me, building walls");
  box().push("<font color=\"#076bbf\"><b>[3] Al: </b></font>psst, want a truce?",
             "<font color=\"#076bbf\"><b>[3] Al: </b></font>", "8", "Private");
  box().EnableInput(true);
  box().toggleHide();
  // The picture is taken after the height change has ended, so it shows the window at its final
  // height.
  finish();
  ASSERT_EQ(box().background->y(), ChatBox::OPEN.panel);
  HeadlessPresenter presenter(*stage, clock);
  presenter.present(stage->render());
  const BitmapData& frame = presenter.lastFrame();
  // The panel's frame stands above the bottom left; the yard's green shows right of it.
  EXPECT_NE(frame.getPixel32(100, 640 - 150), frame.getPixel32(700, 640 - 150));
  std::filesystem::create_directories(QF_SHOTS_DIR);
  EXPECT_TRUE(presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/chat_panel_open.png"));
}

// With more lines than the open panel shows, its scroll bar stands beside them, inside the
// panel's frame, as drawn on the stage: not above the panel over the yard.
TEST_F(ChatWindowTest, TheScrollBarStandsBesideTheLinesItScrolls) {
  GLOBAL::stage()->addChild(panel->chatBox);
  // Twelve lines are more than the visible area holds; without an overflow the bar would stay
  // hidden and there would be no position to check.
  for (int i = 1; i <= 12; ++i) box().push("line " + std::to_string(i));
  finish();
  const auto& bar = box().scrollBar();
  ASSERT_TRUE(bar->visible());
  const Stage* stage = GLOBAL::stage().get();
  // Both rectangles are measured in the stage's coordinates. The bar and the mask may have
  // different parents, so their own y values could not be compared directly.
  const Rect drawn = bar->getBounds(stage), lines = box().mcMask()->getBounds(stage);
  EXPECT_NEAR(drawn.y, lines.y, 4.0) << "the bar's top " << drawn.y << " by the lines' " << lines.y;
  EXPECT_LE(drawn.y + drawn.height, lines.y + lines.height + 4.0);
  GLOBAL::stage()->removeChild(panel->chatBox);
}

}  // namespace
}  // namespace qf::test
