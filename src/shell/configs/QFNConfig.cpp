/*
 * Creates the configuration on first request in a slot belonging to the current GameContext; the
 * slot owns it through a base pointer, whose virtual destructor allows either class.
 */
#include "shell/configs/QFNConfig.hpp"

#include <memory>

#include "shell/GameContext.hpp"

namespace qf {

struct QFNConfig::Slot {
  std::unique_ptr<QFNConfig> object;
};

QFNConfig& QFNConfig::instance() {
  auto& slot = GameContext::current().service<Slot>();
  if (!slot.object) slot.object = std::make_unique<QFNConfig>(enforcerInstance());
  return *slot.object;
}

QFNConfig& QFNDevConfig::instance() {
  auto& slot = GameContext::current().service<Slot>();
  if (!slot.object) slot.object = std::make_unique<QFNDevConfig>(enforcerInstance());
  return *slot.object;
}

}  // namespace qf
