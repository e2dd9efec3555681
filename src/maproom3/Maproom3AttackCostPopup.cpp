#include "maproom3/Maproom3AttackCostPopup.hpp"

#include "maproom3/MapRoom3Cell.hpp"
#include "platform/clips/library_clip.hpp"
#include "shell/MESSAGE.hpp"

namespace qf {

Maproom3AttackCostPopup::Maproom3AttackCostPopup(const MapRoom3Cell& cell) : m_cell(&cell) {
  graphic = std::make_shared<Sprite>();
}

Maproom3AttackCostPopup::~Maproom3AttackCostPopup() = default;

void Maproom3AttackCostPopup::pay(const value::Json& payment) {
  addtionalLoadParameters = payment;
  Event e(k_LOAD_ATTACK);
  dispatchEvent(e);
}

void Maproom3AttackCostPopup::onRadudClicked() {}
void Maproom3AttackCostPopup::onResourcesClicked() {}
void Maproom3AttackCostPopup::onTopOffClicked() {}
void Maproom3AttackCostPopup::fill() {}
void Maproom3AttackCostPopup::wire() {}

}  // namespace qf
