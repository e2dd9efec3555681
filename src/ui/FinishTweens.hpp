#pragma once
// Ends a display part's tweens at once, as if their time had run out, whether they were made
// with the part's own type or as a display object (the two may sit at different addresses).
#include <memory>

#include "platform/display/display_object.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

template <class T>
void finishTweensNow(const std::shared_ptr<T>& part) {
  if (!part) return;
  GLOBAL::tweener().finishTweensOf(part.get());
  GLOBAL::tweener().finishTweensOf(static_cast<const DisplayObject*>(part.get()));
}

}  // namespace qf
