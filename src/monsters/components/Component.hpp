#pragma once
// A part of a monster, ticked with it and found again by identity, class or name:
// abilities, status effects, the loot, damage and attack-delay properties, a projectile's
// parts. Components are shared objects: the owner's lists hold them, and one that removes
// itself in its tick stays alive until that tick returns.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/kept_blocks.hpp"
#include "shell/interfaces/IAttackable.hpp"
#include "shell/interfaces/ITickable.hpp"

namespace qf {

class MonsterBase;

class Component : public ITickable, public std::enable_shared_from_this<Component> {
  // A monster's own properties (held by unique_ptr) made mid-battle take kept room.
  QF_KEPT_BLOCKS_NEW

 public:
  Component() = default;
  ~Component() override = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  MonsterBase* owner = nullptr;
  std::string name;
  std::uint32_t priority = 0;
  // Times an ability has done its work (a blast, a blink, a venom, a split, a raising):
  // what a battle shows of each kind's ability.
  std::int32_t acts = 0;

  // Files the component with its owner ("register"; an empty name takes defaultName()).
  virtual void registerWith(MonsterBase* newOwner, const std::string& newName = "");
  virtual void unregister();
  virtual void onUnregister() {}
  virtual void onRegister() {}
  void tick(std::int32_t n = 1) override { (void)n; }
  // Releases what the component drew (the name is the game's own).
  virtual void destoy() {}
  virtual std::shared_ptr<Component> clone() const;
  // The fixed text a component registered without a name is filed under.
  virtual std::string defaultName() const;
};

using ComponentPtr = std::shared_ptr<Component>;

// Takes part in a blow: gets the target, the damage and the projectile, answers the damage
// to go on with.
class IAttackingComponent {
 public:
  virtual ~IAttackingComponent() = default;
  virtual double onAttack(IAttackable* target, double damage, ITargetable* projectile = nullptr) = 0;
};

// Takes part in its monster's health change: answers the change to go on with.
class IDefendingComponent {
 public:
  virtual ~IDefendingComponent() = default;
  virtual double onDefend(IAttackable* defender, double amount, ITargetable* source = nullptr) = 0;
};

class IComponentOwner {
 public:
  virtual ~IComponentOwner() = default;
  virtual void addComponent(const ComponentPtr& component, const std::string& name = "",
                            std::uint32_t priority = 0) = 0;
  virtual void removeComponent(Component* component) = 0;
  virtual Component* getComponent(const Component* component) const = 0;
  virtual Component* getComponentByName(const std::string& name) const = 0;
};

}  // namespace qf
