/*
 * Turns uneven timer events into game seconds. Each event adds the real time since the previous
 * one to a store, and a store above tickFrequency pays one second through setValue, which runs
 * GLOBAL::Tick. The instance pointer lives in the game context.
 */
#include "shell/Timekeeper.hpp"

#include <limits>

#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

namespace {
struct TimekeeperSlot {
  Timekeeper* instance = nullptr;
};
}  // namespace

Timekeeper::Timekeeper()
    : time(std::numeric_limits<double>::quiet_NaN()), regulatorCache(GLOBAL::clock().nowMs()) {
  TimekeeperSlot& slot = GameContext::current().service<TimekeeperSlot>();
  if (slot.instance) {
    LOGGER::Log("err", "Timekeeper dupe");
    return;
  }
  slot.instance = this;
  regulator = GLOBAL::timers().create(kRegulatorMs, 0, [this] { onRegulator(); });
  regulator.start();
}

Timekeeper::~Timekeeper() {
  regulator.destroy();
  // The context may already be gone at teardown, and a duplicate must leave the slot to the
  // instance that holds it.
  if (GameContext* context = GameContext::live()) {
    if (TimekeeperSlot* slot = context->find<TimekeeperSlot>(); slot && slot->instance == this)
      slot->instance = nullptr;
  }
}

Timekeeper* Timekeeper::_instance() { return GameContext::current().service<TimekeeperSlot>().instance; }

void Timekeeper::setValue(double value) {
  if (value == time) return;  // NaN never equals itself: every payout ticks
  time = value;
  GLOBAL::Tick();
}

void Timekeeper::setRealTimeValue() { time = static_cast<double>(GLOBAL::clock().nowMs()); }

void Timekeeper::destroy() { regulator.destroy(); }

void Timekeeper::onRegulator() {
  const std::int64_t now = GLOBAL::clock().nowMs();
  regulatorAcc += now - regulatorCache;
  regulatorCache = now;
  // Strictly more: with a frequency of 1000, a store of 1000 pays nothing, while 1050 pays one
  // second and keeps 50 ms.
  if (regulatorAcc > tickFrequency) {
    // Paid before the second runs, so a second that throws is not paid again.
    regulatorAcc -= tickFrequency;
    if (isTicking) setValue(time + tickDuration);
  }
}

}  // namespace qf
