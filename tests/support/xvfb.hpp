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

}  // namespace qf::test
