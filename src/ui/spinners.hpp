#pragma once
// Spinners inside windows and buttons, turning about their own origin every displayed frame.
#include "platform/clips/library_clip.hpp"

namespace qf {

class Spinner : public clips::LibraryClip {
 public:
  Spinner(double degreesPerFrame, bool onlyWhileVisible)
      : degrees_(degreesPerFrame), onlyWhileVisible_(onlyWhileVisible) {}
  void setup() override;
  // One displayed frame's turn.
  void turn();

 private:
  double degrees_;
  bool onlyWhileVisible_, hooked_ = false;
};

// Always, 12 degrees counter-clockwise.
class loading_52 : public Spinner {
 public:
  loading_52() : Spinner(-12, false) {}
};
// Only while visible, 4 degrees clockwise: a hidden one resumes where it stopped.
class button_spinner_235 : public Spinner {
 public:
  button_spinner_235() : Spinner(4, true) {}
};
// Always, 4 degrees clockwise.
class button_spinner : public Spinner {
 public:
  button_spinner() : Spinner(4, false) {}
};

}  // namespace qf
