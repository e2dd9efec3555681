#pragma once
// Base of every building, as far as the hub needs it so far: type and level.
#include "shell/GameContext.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class BFOUNDATION {
 public:
  virtual ~BFOUNDATION() = default;

  int _type = 0;
  SecNum _lvl;

  struct Shared {
    int rasterRefreshes = 0;
  };
  static Shared& shared() { return GameContext::current().service<Shared>(); }
  // Refreshes the drawing data of every registered building.
  static void updateAllRasterData() { ++shared().rasterRefreshes; }
};

}  // namespace qf
