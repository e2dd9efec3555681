#pragma once
// Marks the core building of a yard (town hall, outpost core, stronghold core...).

namespace qf {

class ICoreBuilding {
 public:
  virtual ~ICoreBuilding() = default;
};

}  // namespace qf
