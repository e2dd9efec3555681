#pragma once
// A container holding one layer of a building's art, emptied in one call.
#include <memory>

#include "platform/display/sprite.hpp"

namespace qf {

class BuildingAssetContainer : public Sprite {
 public:
  BuildingAssetContainer() { Clear(); }
  // Removes every child.
  void Clear() {
    while (numChildren() > 0) removeChildAt(0);
  }
};

using BuildingAssetContainerPtr = std::shared_ptr<BuildingAssetContainer>;

}  // namespace qf
