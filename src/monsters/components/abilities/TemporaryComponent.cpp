/*
 * Ties the wrapped component's stay on the owner to this one's own: registering adds it,
 * unregistering removes it, and the tick ends both.
 */
#include "monsters/components/abilities/TemporaryComponent.hpp"

#include "monsters/MonsterBase.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

// The end time is fixed here, not at registration: built at timestamp 1000 with 30 seconds, it
// ends at 1030 whenever it was added.
TemporaryComponent::TemporaryComponent(ComponentPtr wrapped, double durationInSeconds)
    : m_temporaryComponent(std::move(wrapped)),
      m_durationInSeconds(durationInSeconds),
      m_timeToRemove(static_cast<double>(GLOBAL::Timestamp()) + durationInSeconds) {
  if (durationInSeconds <= 1) {
    // The argument has been moved from by now, so the name is read through the member.
    const std::string form = m_temporaryComponent ? m_temporaryComponent->defaultName() : "null";
    Console::warning("You tried to add a component(" + form +
                     ") that will be instatly removed... why would you do that?");
  }
}

void TemporaryComponent::onRegister() {
  if (m_temporaryComponent) owner->addComponent(m_temporaryComponent);
}

void TemporaryComponent::onUnregister() {
  if (m_temporaryComponent) owner->removeComponent(m_temporaryComponent.get());
}

void TemporaryComponent::tick(std::int32_t) {
  // Removal comes last because it may release the final reference to this object.
  if (owner && static_cast<double>(GLOBAL::Timestamp()) >= m_timeToRemove) owner->removeComponent(this);
}

}  // namespace qf
