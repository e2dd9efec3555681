#pragma once
// The one-second clock's driver: a 50 ms timer gathers the real time that has passed and,
// each time more than a second has gathered, pays one game second out to GLOBAL::Tick.
// At most one second is paid per timer event, so after a stall the gathered seconds follow
// one per event. Seconds gathered while not ticking are dropped.
#include <cstdint>

#include "platform/core/timers.hpp"

namespace qf {

class Timekeeper {
 public:
  static constexpr std::int64_t kRegulatorMs = 50;

  // The first one made in a game starts the timer and becomes the instance; any later one
  // only logs "Timekeeper dupe".
  Timekeeper();
  ~Timekeeper();
  Timekeeper(const Timekeeper&) = delete;
  Timekeeper& operator=(const Timekeeper&) = delete;

  static Timekeeper* _instance();

  void startTicking() { isTicking = true; }
  void stopTicking() { isTicking = false; }
  // The hub's names for the same switch.
  void start() { startTicking(); }
  bool running() const { return isTicking; }

  // Stores a value that differs from the stored one and runs a game second.
  void setValue(double value);
  double getValue() const { return time; }
  void setRealTimeValue();
  void setRealTimeTick() {
    tickDuration = 1000;
    tickFrequency = 1000;
  }
  double getTickDuration() const { return tickDuration; }
  void setTickDuration(double value) { tickDuration = value; }
  std::int64_t getTickFrequency() const { return tickFrequency; }
  void setTickFrequency(std::int64_t value) { tickFrequency = value; }
  // Detaches the timer.
  void destroy();

  double time;  // not a number until set: every payout differs from it
  bool isTicking = false;
  std::int64_t tickFrequency = 1000;  // real milliseconds per game second
  double tickDuration = 1000;         // added to time per game second
  TimerHandle regulator;
  std::int64_t regulatorAcc = 0;  // gathered, not yet paid out
  std::int64_t regulatorCache;    // the clock at the previous timer event

 private:
  void onRegulator();
};

}  // namespace qf
