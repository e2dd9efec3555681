/*
 * Covers the towers in range with jars and ends the weapon once their health is used up.
 * onActivation stores the towers as handles and starts a timer; its endTest reads activeDurability
 * and deactivates the weapon at 0 or below, and onDeactivation removes the jars and stops the
 * timer.
 */
#include "siege/weapons/Jars.hpp"

#include "buildings/BTOWER.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/KEYS.hpp"
#include "siege/SiegeWeapons.hpp"
#include "yard/BASE.hpp"

namespace qf {

Jars::Jars() : SiegeWeapon(ID, kDropTarget) {}
Jars::~Jars() = default;

std::string Jars::logMessage() const {
  return KEYS::Get("attack_log_siegeplural", value::Json{{"v1", level()}, {"v2", name}});
}

std::vector<BTOWER*> Jars::targets() const {
  std::vector<BTOWER*> out;
  // Handles whose tower is gone are skipped, so the result can be shorter than targets_.
  for (const BuildingHandle& h : targets_)
    if (auto* t = dynamic_cast<BTOWER*>(h.get())) out.push_back(t);
  return out;
}

void Jars::onActivation(double x, double y) {
  SPRITES::SetupSprite(JAR_GRAPHIC);
  std::vector<BFOUNDATION*> overlap;
  BASE::GetBuildingOverlap(x, y, range(), overlap);
  targets_.clear();
  for (BFOUNDATION* b : overlap)
    if (auto* tower = dynamic_cast<BTOWER*>(b)) targets_.emplace_back(tower);
  const int full = durability();
  for (BTOWER* tower : targets()) tower->ApplyJar(full);
  activeTimer_ = std::make_unique<SiegeStepTimer>(0, [this] { endTest(); }, nullptr);
  activeTimer_->start();
}

void Jars::endTest() {
  if (SiegeWeapons::activeWeapon() && activeDurability() <= 0) SiegeWeapons::deactivateWeapon();
}

double Jars::activeDurability() const {
  double sum = 0;
  for (BTOWER* tower : targets()) {
    if (tower->isJard())
      sum += static_cast<double>(tower->_jarHealth->Get());
    else if (tower->jarFalling())
      sum += tower->jarDurability();
  }
  const double full = durability();
  // Divides by every tower first hit, so a vanished one counts as 0. With a full value of 1000,
  // jars at 500 and 1000 give 1500 / 2000 * 1000 = 750.
  return sum / (static_cast<double>(targets_.size()) * full) * full;
}

void Jars::onDeactivation() {
  for (BTOWER* tower : targets()) tower->KillJar();
  if (activeTimer_) activeTimer_->stop();
}

}  // namespace qf
