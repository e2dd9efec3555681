#pragma once
// The drop ring that follows the mouse over the attacked yard: the flinger bucket, the
// catapult bombs and the siege weapons arm it in turn.
#include <vector>

namespace qf {

class BFOUNDATION;

class DROPZONE {
 public:
  static constexpr int GROUND = 1;
  static constexpr int BUILDINGS = 2;
  static constexpr int MONSTERS = 3;
  static constexpr int SIEGEWEAPON_GROUND = 4;
  static constexpr int SIEGEWEAPON_BUILDINGS = 5;
  static constexpr int SIEGEWEAPON_GROUND_SPECIAL = 6;
  static constexpr int SIEGEWEAPON_GROUND_SPECIAL_RADIUS = 30;

  explicit DROPZONE(int size = 32, int kind = GROUND) { Update(size, kind); }
  void Update(int size, int kind) {
    _size = size;
    _dropTarget = kind;
  }

  int _size = 32;
  int _dropTarget = GROUND;
  std::vector<BFOUNDATION*> _targetedBuildings;
};

}  // namespace qf
