#pragma once
// The offer to pay for attacking a hex-map yard out of reach of every cell the player owns:
// in Radud, or in resources. It owns its window, which the caller queues, and says
// "loadAttack" once a payment is chosen; the payment then travels with the yard load as
// `attackcost`. Nothing is charged here but the resources paid, which the player's own
// counts lose at once.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class MapRoom3Cell;
class MESSAGE;

namespace clips {
class LibraryClip;
}

class Maproom3AttackCostPopup : public EventDispatcher {
 public:
  static constexpr const char* k_LOAD_ATTACK = "loadAttack";
  static constexpr const char* kArt = "attackCostPopup";

  // Prices the attack on the cell against the resources held when the yard was loaded and
  // fills the window.
  explicit Maproom3AttackCostPopup(const MapRoom3Cell& cell);
  ~Maproom3AttackCostPopup() override;

  // The window that goes through the popup queue.
  std::shared_ptr<Sprite> graphic;
  // {radud: n} or {resources: [r1, r2, r3, r4]} once the player paid.
  value::Json addtionalLoadParameters;

  // The Radud panel's button, the resource panel's button and the shortage message's button.
  void onRadudClicked();
  void onResourcesClicked();
  void onTopOffClicked();
  // Keeps the payment and says "loadAttack".
  void pay(const value::Json& payment);

  const std::array<std::int64_t, 4>& cost() const { return m_cost; }
  double radudCost() const { return m_radudCost; }
  std::uint32_t totalNeededResources() const { return m_totalNeededResources; }
  // The shortage message on show, or none.
  const std::shared_ptr<MESSAGE>& shortageMessage() const { return m_shortage; }

 private:
  void fill();
  void wire();

  const MapRoom3Cell* m_cell = nullptr;
  std::shared_ptr<clips::LibraryClip> m_graphic;
  std::array<std::int64_t, 4> m_cost{};
  double m_radudCost = 0;
  std::uint32_t m_totalNeededResources = 0;
  std::shared_ptr<MESSAGE> m_shortage;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace qf
