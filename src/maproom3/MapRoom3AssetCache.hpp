#pragma once
// The fixed picture set of the third-generation map; only the first Load loads.
#include "shell/GameContext.hpp"

namespace qf {

class MapRoom3AssetCache {
 public:
  static MapRoom3AssetCache& instance() { return GameContext::current().service<MapRoom3AssetCache>(); }
  void Load() {
    if (loaded_) return;
    loaded_ = true;
    ++loads;
  }
  int loads = 0;

 private:
  bool loaded_ = false;
};

}  // namespace qf
