#pragma once
// The player record, as far as the hub needs it so far.
namespace qf {

class Player {
 public:
  // True for the record of the player who attacks the loaded yard.
  bool isAttacking = false;
};

}  // namespace qf
