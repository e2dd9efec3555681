#pragma once
// The one-second clock's driver, as far as the hub needs it so far.
namespace qf {

class Timekeeper {
 public:
  void start() { running_ = true; }
  bool running() const { return running_; }

 private:
  bool running_ = false;
};

}  // namespace qf
