#pragma once
// A building kept by the worker queue and the workers past the call that handed it over.
// Buildings live until the yard is emptied (BASE::Cleanup raises the yard epoch), so a
// reference taken in an earlier yard reads as none instead of dangling.
#include <cstdint>

#include "yard/BASE.hpp"

namespace qf {

class YardBuildingRef {
 public:
  YardBuildingRef() = default;
  YardBuildingRef(BFOUNDATION* building)  // NOLINT: taken from a plain pointer on purpose
      : building_(building), epoch_(BASE::state().yardEpoch) {}
  BFOUNDATION* get() const { return building_ && epoch_ == BASE::state().yardEpoch ? building_ : nullptr; }
  BFOUNDATION* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool is(const BFOUNDATION* building) const { return building && get() == building; }

 private:
  BFOUNDATION* building_ = nullptr;
  std::uint64_t epoch_ = 0;
};

}  // namespace qf
