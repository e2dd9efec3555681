/*
 * Turns key events into two results: a key sequence typed with Shift held, which shows the
 * screenshot tool, and held-arrow flags, read back as one sign per axis. Both states are fetched
 * from the current GameContext at each call, so the static methods share them without globals.
 * Key-down and key-up events write the flags, while xDir, yDir and ArrowKeyPressed only read them.
 */
#include "shell/KeyboardInputHandler.hpp"

#include "platform/display/event.hpp"
#include "platform/display/keycodes.hpp"
#include "shell/GameContext.hpp"
#include "screenshot/screenshot.hpp"

namespace qf {

namespace {

struct KeyboardState {
  std::array<int, 4> sequence = {keys::kUp, keys::kDown, keys::kLeft, keys::kRight};
  int position = 0;
};

struct ArrowKeys {
  bool left = false, right = false, up = false, down = false;
  // Sign of the arrow pressed last on each axis. KeyUp leaves it alone, since it counts only while
  // both keys are held: Left, then Right gives xDir -1, and releasing Right gives 1 again.
  int lastX = 0, lastY = 0;
};

KeyboardState& keyboard() { return GameContext::current().service<KeyboardState>(); }
ArrowKeys& arrows() { return GameContext::current().service<ArrowKeys>(); }

// Both keys of an axis held: the one pressed last wins; one alone gives its own sign.
int direction(bool positive, bool negative, int last) {
  if (positive && negative) return last;
  if (positive) return 1;
  if (negative) return -1;
  return 0;
}

}  // namespace

KeyboardInputHandler& KeyboardInputHandler::instance() {
  return GameContext::current().service<KeyboardInputHandler>(
      [] { return std::make_unique<KeyboardInputHandler>(SingletonLock<KeyboardInputHandler>{}); });
}

std::array<int, 4>& KeyboardInputHandler::screenshotSequence() { return keyboard().sequence; }
int& KeyboardInputHandler::sequencePosition() { return keyboard().position; }

void KeyboardInputHandler::OnKeyDown(const KeyboardEvent& event) { OnKeyDown(event.keyCode, event.shiftKey); }

void KeyboardInputHandler::OnKeyDown(int keyCode, bool shift) {
  // Keys without Shift leave the position as it is, so they do not break a sequence in progress.
  if (!shift) return;
  int& position = sequencePosition();
  const std::array<int, 4>& sequence = screenshotSequence();
  if (keyCode != sequence[static_cast<std::size_t>(position)]) {
    position = 0;
    return;
  }
  // Positions 0 to 2 advance; a match at 3 is the fourth key and goes on to Show.
  if (position < 3) {
    ++position;
    return;
  }
  screenshot::Show();
}

void ArrowKeyState::Reset() { arrows() = ArrowKeys{}; }

void ArrowKeyState::KeyDown(int keyCode) {
  ArrowKeys& a = arrows();
  switch (keyCode) {
    case keys::kLeft:
      a.left = true;
      a.lastX = 1;
      break;
    case keys::kRight:
      a.right = true;
      a.lastX = -1;
      break;
    case keys::kUp:
      a.up = true;
      a.lastY = 1;
      break;
    case keys::kDown:
      a.down = true;
      a.lastY = -1;
      break;
    default:
      break;
  }
}

void ArrowKeyState::KeyUp(int keyCode) {
  ArrowKeys& a = arrows();
  switch (keyCode) {
    case keys::kLeft:
      a.left = false;
      break;
    case keys::kRight:
      a.right = false;
      break;
    case keys::kUp:
      a.up = false;
      break;
    case keys::kDown:
      a.down = false;
      break;
    // Releasing Control drops all four flags; an arrow still down counts again at its next
    // key-down.
    case keys::kControl:
      a.left = a.right = a.up = a.down = false;
      break;
    default:
      break;
  }
}

bool ArrowKeyState::ArrowKeyPressed() {
  const ArrowKeys& a = arrows();
  return a.left || a.right || a.up || a.down;
}

int ArrowKeyState::xDir() {
  const ArrowKeys& a = arrows();
  return direction(a.left, a.right, a.lastX);
}

int ArrowKeyState::yDir() {
  const ArrowKeys& a = arrows();
  return direction(a.up, a.down, a.lastY);
}

void ArrowKeyState::KeyDown(const KeyboardEvent& event) { KeyDown(event.keyCode); }
void ArrowKeyState::KeyUp(const KeyboardEvent& event) { KeyUp(event.keyCode); }

}  // namespace qf
