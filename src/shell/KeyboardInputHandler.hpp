#pragma once
// Key input of the game's stage. KeyboardInputHandler receives every key-down (the yard view
// registers OnKeyDown) and watches for a hidden sequence of four arrow keys pressed with
// Shift held, which opens the screenshot tool. ArrowKeyState keeps which arrow keys are
// held and turns them into scroll directions for the third-generation map window.
#include <array>

#include "shell/configs/SingletonLock.hpp"

namespace qf {

class KeyboardEvent;

class KeyboardInputHandler {
 public:
  explicit KeyboardInputHandler(SingletonLock<KeyboardInputHandler>) {}
  static KeyboardInputHandler& instance();

  void OnKeyDown(const KeyboardEvent& event);
  void OnKeyDown(int keyCode, bool shift);

  // The four keys of the screenshot sequence, in order (a setting).
  static std::array<int, 4>& screenshotSequence();
  // How far the sequence has been typed: 0 to 3, shared by the class.
  static int& sequencePosition();
};

class ArrowKeyState {
 public:
  ArrowKeyState() = delete;

  static void Reset();
  static void KeyDown(const KeyboardEvent& event);
  static void KeyDown(int keyCode);
  static void KeyUp(const KeyboardEvent& event);
  static void KeyUp(int keyCode);

  // Any of the four arrow keys is held.
  static bool ArrowKeyPressed();
  // 1, 0 or -1: the direction a scrolled canvas moves (left and up give 1).
  static int xDir();
  static int yDir();
};

}  // namespace qf
