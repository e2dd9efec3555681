/*
 * Files a component with an owner and takes it off again, calling onRegister once owner and name
 * are assigned and onUnregister before they are cleared.
 */
#include "monsters/components/Component.hpp"

#include <typeinfo>

namespace qf {

void Component::registerWith(MonsterBase* newOwner, const std::string& newName) {
  if (newName.empty())
    name = defaultName();
  else
    name = newName;  // copied straight in, without a temporary
  owner = newOwner;
  onRegister();
}

void Component::unregister() {
  if (!owner) return;
  // Runs first because overrides still use owner and name.
  onUnregister();
  owner = nullptr;
  name.clear();
}

std::shared_ptr<Component> Component::clone() const {
  auto copy = std::make_shared<Component>();
  copy->name = name;
  copy->priority = priority;
  copy->owner = owner;
  return copy;
}

std::string Component::defaultName() const { return std::string("[object ") + typeid(*this).name() + "]"; }

}  // namespace qf
