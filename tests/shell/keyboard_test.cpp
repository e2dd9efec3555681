// The screenshot key sequence and the held arrow keys, fed through the stage's key events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hub_fixture.hpp"
#include "platform/display/event.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/display/stage.hpp"
#include "shell/KeyboardInputHandler.hpp"
#include "screenshot/screenshot_ui.hpp"
#include "ui/POPUPS.hpp"

namespace qf {
namespace {

using test::HubTest;

struct Press {
  int key;
  bool shift;
};

class KeyboardTest : public HubTest {
 protected:
  // The sequence test calls this again for each case, so it builds a new stage; adding the
  // listeners to the old one would feed each key to the handlers twice.
  void SetUp() override {
    HubTest::SetUp();
    stage = std::make_shared<Stage>();
    // A key down reaches both consumers, the screenshot sequence first and then the held arrows.
    // Key up matters only to the arrows.
    stage->on<KeyboardEvent>(events::kKeyDown, [](KeyboardEvent& e) {
      KeyboardInputHandler::instance().OnKeyDown(e);
      ArrowKeyState::KeyDown(e);
    });
    stage->on<KeyboardEvent>(events::kKeyUp, [](KeyboardEvent& e) { ArrowKeyState::KeyUp(e); });
    KeyboardInputHandler::screenshotSequence() = {keys::kUp, keys::kDown, keys::kLeft, keys::kRight};
  }
  // Each key goes down and up before the next one, so no arrow stays held. Overlapping keys need
  // down and up instead.
  void press(const std::vector<Press>& presses) {
    for (const Press& p : presses) {
      KeyMods mods;
      mods.shift = p.shift;
      stage->injectKey(events::kKeyDown, p.key, 0, mods);
      stage->injectKey(events::kKeyUp, p.key, 0, mods);
    }
  }
  void down(int key) { stage->injectKey(events::kKeyDown, key); }
  void up(int key) { stage->injectKey(events::kKeyUp, key); }

  std::shared_ptr<Stage> stage;
};

// The screenshot windows the sequence opened: the one on screen and those queued behind it.
int screenshotWindows() {
  // A second window waits behind the first, so two openings count as 1 on screen plus 1 queued.
  // With no window the cast gives null and adds 0.
  int n = std::dynamic_pointer_cast<screenshot_ui>(POPUPS::currentWindow()) ? 1 : 0;
  for (const DisplayObjectPtr& w : POPUPS::queuedWindows("now")) n += std::dynamic_pointer_cast<screenshot_ui>(w) != nullptr;
  return n;
}

constexpr int U = keys::kUp, D = keys::kDown, L = keys::kLeft, R = keys::kRight;

struct SequenceCase {
  const char* name;
  std::vector<Press> presses;
  int shows;
  // Index of the key expected next. It stays at 3 after the last key, which is why another R opens
  // a second window.
  int position;
};

TEST_F(KeyboardTest, TheShiftedArrowSequenceOpensTheScreenshotTool) {
  // A shifted key that does not match sets the position to 0 and is not tried as a new first key:
  // in U U D L R the second U resets, then D, L and R each miss at 0.
  const SequenceCase cases[] = {
      {"the whole sequence", {{U, true}, {D, true}, {L, true}, {R, true}}, 1, 3},
      {"keys without shift do not break it",
       {{U, true}, {D, true}, {L, true}, {keys::kSpace, false}, {R, true}},
       1,
       3},
      {"without shift nothing counts", {{U, false}, {D, false}, {L, false}, {R, false}}, 0, 0},
      {"the first key again starts over at 0", {{U, true}, {U, true}, {D, true}, {L, true}, {R, true}}, 0, 0},
      {"a wrong key resets", {{U, true}, {D, true}, {keys::kSpace, true}, {L, true}, {R, true}}, 0, 0},
      {"the fourth key again opens it again", {{U, true}, {D, true}, {L, true}, {R, true}, {R, true}}, 2, 3},
      {"another key after it resets",
       {{U, true}, {D, true}, {L, true}, {R, true}, {L, true}, {R, true}},
       1,
       0},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameContext::reset();
    SetUp();
    press(c.presses);
    EXPECT_EQ(screenshotWindows(), c.shows);
    EXPECT_EQ(KeyboardInputHandler::sequencePosition(), c.position);
  }
}

// Left and up read as 1, right and down as -1. Releasing the later key falls back to the one still
// held: L, then R, then R released gives 1, -1, 1.
TEST_F(KeyboardTest, BothKeysOfAnAxisHeldFollowTheOnePressedLast) {
  down(L);
  EXPECT_EQ(ArrowKeyState::xDir(), 1);
  down(R);
  EXPECT_EQ(ArrowKeyState::xDir(), -1);
  up(R);
  EXPECT_EQ(ArrowKeyState::xDir(), 1);
  up(L);
  EXPECT_EQ(ArrowKeyState::xDir(), 0);

  down(D);
  EXPECT_EQ(ArrowKeyState::yDir(), -1);
  down(U);
  EXPECT_EQ(ArrowKeyState::yDir(), 1);
  up(U);
  EXPECT_EQ(ArrowKeyState::yDir(), -1);
  EXPECT_TRUE(ArrowKeyState::ArrowKeyPressed());
}

TEST_F(KeyboardTest, ControlReleasesEveryArrowAndResetForgetsTheDirections) {
  down(L);
  down(U);
  down(keys::kSpace);
  up(keys::kSpace);
  EXPECT_TRUE(ArrowKeyState::ArrowKeyPressed());
  // This one key up clears L and U, which never sent their own, while the Space before it left
  // them held.
  up(keys::kControl);
  EXPECT_FALSE(ArrowKeyState::ArrowKeyPressed());
  EXPECT_EQ(ArrowKeyState::xDir(), 0);

  down(L);
  down(R);
  ArrowKeyState::Reset();
  EXPECT_FALSE(ArrowKeyState::ArrowKeyPressed());
  EXPECT_EQ(ArrowKeyState::xDir(), 0);
  EXPECT_EQ(ArrowKeyState::yDir(), 0);
}

}  // namespace
}  // namespace qf
