#pragma once
// The offer to pay for attacking a cell out of the player's attack range, as far as the
// visitor panel needs it so far: the window for the popup queue, the payment once chosen and
// the "loadAttack" notification. Stand-in until the third-generation map is built.
#include <memory>

#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class MapRoom3Cell;

class Maproom3AttackCostPopup : public EventDispatcher {
 public:
  static constexpr const char* k_LOAD_ATTACK = "loadAttack";
  explicit Maproom3AttackCostPopup(const MapRoom3Cell&) {}
  // The window that goes through the popup queue.
  std::shared_ptr<Sprite> graphic = std::make_shared<Sprite>();
  // {radud: n} or {resources: [r1, r2, r3, r4]} once the player paid.
  value::Json addtionalLoadParameters;
  // The player paid: keeps the payment and says so.
  void pay(const value::Json& payment) {
    addtionalLoadParameters = payment;
    Event e(k_LOAD_ATTACK);
    dispatchEvent(e);
  }
};

}  // namespace qf
