#pragma once
// Wraps a component for a number of game seconds: adds it with itself and removes itself,
// and so the wrapped one, on the first step the game clock reaches the end.
#include "monsters/components/Component.hpp"

namespace qf {

class TemporaryComponent : public Component {
 public:
  TemporaryComponent(ComponentPtr wrapped, double durationInSeconds);

  void onRegister() override;
  void onUnregister() override;
  void tick(std::int32_t n = 1) override;

  ComponentPtr m_temporaryComponent;
  double m_durationInSeconds;
  double m_timeToRemove;
};

}  // namespace qf
