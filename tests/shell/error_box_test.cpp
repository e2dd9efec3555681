// The error box: which windows each kind shows, their texts (outside text escaped), the
// halt, the Reload button, the standalone client's Restart, the slide and the resize; and
// the three diagnostic lines it posts.
#include <gtest/gtest.h>

#include <set>

#include "boxes_fixture.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/text/text_field.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/LOGGER.hpp"
#include "shell_net_fixture.hpp"
#include "ui/frame.hpp"

namespace qf {
namespace {

using value::Json;

// Puts a recording bridge in place of the page and a counter in place of the restart hook, so a
// test can tell which of the two a button press reached without a real page or a real restart.
class ErrorBoxTest : public test::BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    page = std::make_shared<RecordingPageBridge>();
    GLOBAL::setPageBridge(page);
    ERRORMESSAGE::restartHook() = [this] { ++restarts; };
  }
  // Needs at least one ErrorMessage call before it: back() on an empty list is undefined.
  static std::shared_ptr<ERRORMESSAGE> lastBox() { return ERRORMESSAGE::state().shown.back().box; }
  // Gives null both when the root has no child of this name and when that child is not a
  // LibraryClip. The lookup goes by name, so a test that raises several errors removes the older
  // window first or asks the box for its own.
  static std::shared_ptr<clips::LibraryClip> oopsOnRoot() {
    const auto& root = GLOBAL::_ROOT();
    return std::dynamic_pointer_cast<clips::LibraryClip>(root->getChildByName(ERRORMESSAGE::kOopsArt));
  }
  static bool orangeOnTop() { return GLOBAL::_layerTop()->getChildByName(ERRORMESSAGE::kArt) != nullptr; }
  std::shared_ptr<RecordingPageBridge> page;
  int restarts = 0;
};

// Runs the three kinds in one test on the same stage, so each pass has to undo what the one before
// it left behind.
TEST_F(ErrorBoxTest, EachKindShowsItsWindowsAndHalts) {
  struct Case {
    int kind;
    bool oops, orange;
  };
  for (const Case& c :
       {Case{GLOBAL::ERROR_OOPS_ONLY, true, false}, Case{GLOBAL::ERROR_OOPS_AND_ORANGE_BOX, true, true},
        Case{GLOBAL::ERROR_ORANGE_BOX_ONLY, false, true}}) {
    SCOPED_TRACE(c.kind);
    // Halt is cleared and full screen applied again for each kind; otherwise the later cases would
    // pass on the state the first one left.
    GLOBAL::_halt() = false;
    stage->applyDisplayState(DisplayState::FullScreen);
    GLOBAL::ErrorMessage("BASE.Page HTTP", c.kind);
    EXPECT_TRUE(GLOBAL::_halt());
    EXPECT_EQ(stage->requestedDisplayState(), DisplayState::Normal);
    auto oops = oopsOnRoot();
    EXPECT_EQ(oops != nullptr, c.oops);
    EXPECT_EQ(orangeOnTop(), c.orange);
    auto box = lastBox();
    // Only the clip shown last slides in from 50 pixels to the left.
    EXPECT_EQ(box->_mc(), c.oops ? DisplayObjectPtr(oops) : DisplayObjectPtr(box));
    // _mc() is the sliding clip: the oops window where there is one, else the orange box itself.
    // It starts at -50 and must stand at 0 once the animations have finished.
    EXPECT_DOUBLE_EQ(box->_mc()->x(), -50);
    if (c.oops && c.orange) {
      // With both windows up, the orange box is already in its place at x 0 while the oops window
      // still waits at -50.
      EXPECT_DOUBLE_EQ(box->x(), 0);
    }
    finishAnimations();
    EXPECT_DOUBLE_EQ(box->_mc()->x(), 0);
    if (oops) {
      // Above all five layers.
      EXPECT_EQ(GLOBAL::_ROOT()->getChildIndex(oops.get()), GLOBAL::_ROOT()->numChildren() - 1);
      // Both windows are taken off so that the lookups by name in the next case cannot find them.
      oops->removeFromParent();
    }
    box->removeFromParent();
  }
}

TEST_F(ErrorBoxTest, OopsWindowReadsTheLanguageAndReloadsThePage) {
  useEnglish();
  GLOBAL::ErrorMessage("BASE.Save HTTP");
  auto oops = oopsOnRoot();
  ASSERT_NE(oops, nullptr);
  EXPECT_FALSE(orangeOnTop());
  EXPECT_EQ(oops->child<TextField>("tA")->text(), test::english("pop_oops_title"));
  EXPECT_TRUE(oops->child<TextField>("tA")->getTextFormat(0, 1).bold.value_or(false));
  EXPECT_EQ(oops->child<TextField>("tB")->text(), "BASE.Save HTTP");  // no such key: shown as it came
  auto action = oops->child<clips::ButtonClip>("bAction");
  EXPECT_EQ(action->label(), "Reload");
  // No close holder on the frame: the player cannot dismiss the halt and is left with the action
  // button.
  EXPECT_EQ(oops->child<frame>("mcFrame")->closeHolder(), nullptr);
  EXPECT_EQ(oops->findChild<DisplayObject>(ERRORMESSAGE::kRestartButton), nullptr);

  finishAnimations();
  // The blocker: a 2800 square about the screen centre.
  Rect b = lastBox()->_blocker()->getBounds(GLOBAL::_ROOT().get());
  // The screen centre is (380, 335) and half of 2800 is 1400, so the square starts at (-1020,
  // -1065) and reaches well past every edge of the stage.
  EXPECT_EQ(b, (Rect{380 - 1400, 335 - 1400, 2800, 2800}));
  // On a hosted client the press becomes one callFunc with "reloadPage", and the restart counter
  // has to stay at 0.
  click(*action);
  EXPECT_EQ(page->callsTo("callFunc").size(), 1u);
  EXPECT_EQ(page->calls().back().args, Json::array({"reloadPage"}));
  EXPECT_EQ(restarts, 0);

  // A message that is a key of the file shows its text.
  GLOBAL::ErrorMessage("err_loading_base");
  // Read through the box and not through oopsOnRoot(), because the first oops window is still on
  // the root under the same name.
  EXPECT_EQ(lastBox()->oopsWindow()->child<TextField>("tB")->text(), test::english("err_loading_base"));
}

// useEnglish() is not called here, so there is no title to look up. The window then keeps the
// texts drawn in its art, and the message passed in does not appear in it.
TEST_F(ErrorBoxTest, WithoutTheLanguageTheDrawnTextsStay) {
  GLOBAL::ErrorMessage("BASE.Load HTTP");
  auto oops = oopsOnRoot();
  EXPECT_EQ(oops->child<TextField>("tA")->text(), "Something went wrong");
  EXPECT_EQ(oops->child<TextField>("tB")->text(), "The game has stopped. Reload the page to carry on.");
}

// Text from the server must not be read as markup. The tags have to come back as plain characters,
// and the background has to grow with the field.
TEST_F(ErrorBoxTest, OrangeBoxShowsServerTextLiterallyAndFitsIt) {
  const std::string fromServer = "<font color='#00FF00'>Banned</font> & <b>gone";
  GLOBAL::ErrorMessage(fromServer, GLOBAL::ERROR_ORANGE_BOX_ONLY);
  auto box = lastBox();
  auto text = box->child<TextField>("tMessage");
  EXPECT_EQ(text->text(), fromServer);
  // Had the font tag been parsed, the first character would be 0x00FF00. An unset colour passes as
  // well, since an empty optional differs from any value.
  EXPECT_FALSE(text->getTextFormat(0, 1).color == std::optional<std::uint32_t>(0x00FF00));
  EXPECT_DOUBLE_EQ(box->child<clips::LibraryClip>("bg")->artHeight(), text->height() + 20);
  EXPECT_EQ(oopsOnRoot(), nullptr);

  // An empty message still gets a visible placeholder, so the box is never blank.
  GLOBAL::ErrorMessage("", GLOBAL::ERROR_ORANGE_BOX_ONLY);
  EXPECT_EQ(lastBox()->child<TextField>("tMessage")->text(), "No message???");

  // A server text that is a language key is still not looked up in the oops window.
  useEnglish();
  // The tags stay literal in the oops window too, even with the English texts loaded.
  GLOBAL::ErrorMessage("<i>x</i>", GLOBAL::ERROR_OOPS_AND_ORANGE_BOX);
  EXPECT_EQ(lastBox()->oopsWindow()->child<TextField>("tB")->text(), "<i>x</i>");
}

// _local() is the switch: the same action button now reads "Restart" and runs the hook, and
// nothing may reach the page bridge.
TEST_F(ErrorBoxTest, StandaloneClientOffersRestartWhereThePageWouldReload) {
  GLOBAL::_local() = true;
  GLOBAL::ErrorMessage("BASE.Save HTTP");
  auto action = oopsOnRoot()->child<clips::ButtonClip>("bAction");
  EXPECT_EQ(action->label(), "Restart");
  finishAnimations();
  click(*action);
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(page->calls().empty());
  oopsOnRoot()->removeFromParent();

  // The orange box alone has nothing else to press.
  GLOBAL::ErrorMessage("Your session ended on another device.", GLOBAL::ERROR_ORANGE_BOX_ONLY);
  auto box = lastBox();
  auto restart = box->child<clips::ButtonClip>(ERRORMESSAGE::kRestartButton);
  EXPECT_EQ(restart->label(), "Restart");
  Rect r = restart->getBounds(box.get()), bg = box->child<clips::LibraryClip>("bg")->getBounds(box.get());
  // The button has to start at least 10 pixels below the top of the message and end inside the
  // background, so the background must have grown to hold it.
  EXPECT_GE(r.y, box->child<TextField>("tMessage")->getBounds(box.get()).y + 10);
  EXPECT_LE(r.y + r.height, bg.y + bg.height);
  finishAnimations();
  const BitmapData& frame = shoot("error_orange_restart");
  // Checked on the rendered frame, because a label can hold the right text and still draw nothing.
  EXPECT_GT(ink(frame, onStage(*restart->child<TextField>("tLabel")), 90), 30);
  click(*restart);
  // The counter runs on from the click on the oops window, so this second press makes it 2.
  EXPECT_EQ(restarts, 2);
}

// Counterpart of the standalone case: _local() is not set here, and the same kind of box must come
// without the Restart button.
TEST_F(ErrorBoxTest, HostedClientsOrangeBoxHasNoControl) {
  GLOBAL::ErrorMessage("gone", GLOBAL::ERROR_ORANGE_BOX_ONLY);
  EXPECT_EQ(lastBox()->findChild<DisplayObject>(ERRORMESSAGE::kRestartButton), nullptr);
}

TEST_F(ErrorBoxTest, BothWindowsDrawTheirTexts) {
  useEnglish();
  GLOBAL::ErrorMessage("BASE.LoadBase impossible fling", GLOBAL::ERROR_OOPS_AND_ORANGE_BOX);
  finishAnimations();
  const BitmapData& frame = shoot("error_oops_and_orange");
  auto oops = oopsOnRoot();
  for (const char* part : {"tA", "tB"})
    EXPECT_GT(ink(frame, onStage(*oops->child<TextField>(part))), 60) << part;
  EXPECT_GT(ink(frame, onStage(*oops->child<clips::ButtonClip>("bAction")->child<TextField>("tLabel")), 90),
            30);
  // The oops blocker dims the whole stage, the orange box included.
  EXPECT_LT(luminance(frame.getPixel32(5, 660)), luminance(0xFF000000 | kBackground));
}

// The layer is resized by hand after the stage. The blocker then has to match the new screen
// rectangle exactly and no longer be the 2800 square it was when the box opened.
TEST_F(ErrorBoxTest, ResizeMovesTheBoxAndItsBlockerOverTheNewScreen) {
  GLOBAL::ErrorMessage("x", GLOBAL::ERROR_OOPS_AND_ORANGE_BOX);
  finishAnimations();
  stage->resize(1000, 800);
  GLOBAL::ResizeLayer(GLOBAL::_layerTop());
  const Rect& screen = GLOBAL::_SCREEN();
  auto box = lastBox();
  EXPECT_DOUBLE_EQ(box->x(), screen.x);
  EXPECT_DOUBLE_EQ(box->y(), screen.y);
  EXPECT_EQ(box->_blocker()->getBounds(GLOBAL::_ROOT().get()), screen);
}

// The three lines go to the diagnostic log; "OOPS" only once however many errors follow.
// The server outlives the context's connections to it.
struct ErrorBoxLog : test::ShellFixture {
  test::DevServer server;
  void SetUp() override {
    ShellFixture::SetUp();
    useServer(server);
  }
};

// The first error shows both windows and posts three lines; the second shows the orange box alone
// and adds just its own "HALT:" line, which makes four in all.
TEST_F(ErrorBoxLog, PostsItsHaltLinesOncePerRun) {
  GLOBAL::ErrorMessage("BASE.Save HTTP", GLOBAL::ERROR_OOPS_AND_ORANGE_BOX);
  GLOBAL::ErrorMessage("BASE.Page HTTP", GLOBAL::ERROR_ORANGE_BOX_ONLY);
  // The lines travel as requests, so the server's log is complete only after these have drained.
  ASSERT_TRUE(drain());
  // Requests may arrive in any order; each line is told by its start.
  std::multiset<std::string> lines;
  for (const auto& form : debugLines(server)) {
    std::string v = form["value"];
    // Cuts the prefix that ends in "] ". The tail from " [mode" on is dropped further down, which
    // leaves for example "HALT: BASE.Save HTTP".
    std::string line = v.substr(v.find("] ") + 2);
    EXPECT_EQ(form["key"], "err");
    // The stack differs from build to build, so it is replaced by a fixed text. rfind with
    // position 0 is a test for the start of the line.
    if (line.rfind("HALT BASE.Save HTTP | ", 0) == 0) line = "HALT BASE.Save HTTP | (stack)";
    lines.insert(line.substr(0, line.find(" [mode")));
  }
  // A multiset keeps duplicates, so a second "OOPS" would fail here where a plain set would hide
  // it.
  EXPECT_EQ(lines, (std::multiset<std::string>{"HALT: BASE.Save HTTP", "HALT BASE.Save HTTP | (stack)",
                                               "OOPS", "HALT: BASE.Page HTTP"}));
}

}  // namespace
}  // namespace qf
