#pragma once
// A building reached past the call that handed it over: the hub's building slots, worker
// jobs, pointer handlers, effects. It reads as none once the building has been cleared (it
// left the yard) or freed, so a late caller finds nothing instead of a dangling pointer.
#include <cstddef>
#include <memory>

namespace qf {

class BFOUNDATION;

class BuildingHandle {
 public:
  BuildingHandle() = default;
  BuildingHandle(std::nullptr_t) {}         // NOLINT: reads like a pointer slot
  BuildingHandle(BFOUNDATION* building);    // NOLINT: taken from a plain pointer on purpose
  BFOUNDATION* get() const {
    std::shared_ptr<BFOUNDATION*> live = token_.lock();
    return live ? *live : nullptr;
  }
  BFOUNDATION* operator->() const { return get(); }
  operator BFOUNDATION*() const { return get(); }  // NOLINT: the slots read like pointers
  bool is(const BFOUNDATION* building) const { return building && get() == building; }

 private:
  std::weak_ptr<BFOUNDATION*> token_;
};

}  // namespace qf
