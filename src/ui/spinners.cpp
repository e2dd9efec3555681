/*
 * Turns a clip by a fixed angle on enter-frame events.
 */
#include "ui/spinners.hpp"

#include "platform/display/event.hpp"

namespace qf {

void Spinner::setup() {
  // A second listener would double the speed.
  if (hooked_) return;
  hooked_ = true;
  addEventListener(events::kEnterFrame, [this](Event&) { turn(); });
}

void Spinner::turn() {
  if (onlyWhileVisible_ && !visible()) return;
  setRotation(rotation() + degrees_);
}

}  // namespace qf
