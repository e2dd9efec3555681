#pragma once
// A private X server for tests of the windowed path: starts Xvfb on a display it picks
// itself and stops it when done. display() is empty when Xvfb is not installed.
#include <string>

#include <sys/types.h>

namespace qf::test {

class Xvfb {
 public:
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::string& display() const { return display_; }

 private:
  void start();
  pid_t pid_ = -1;
  std::string display_;
};

// A window manager (openbox) on that display, for what only a desktop does to a window:
// maximizing it, and giving it back its size after full screen. running() is false when
// openbox is not installed. It takes over the windows already shown when it starts.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace qf::test
