/*
 * Empties the arena, raising the epoch first so pools used by destructors forget old pointers.
 */
#include "platform/core/ObjectPool.hpp"

namespace qf {

void ObjectArena::clear() {
  ++epoch_;
  while (!owned_.empty()) {
    const Owned last = owned_.back();
    owned_.pop_back();
    last.destroy(last.object);
  }
}

}  // namespace qf
