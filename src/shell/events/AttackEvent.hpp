#pragma once
// The end of an attack, dispatched by the attack on the game-wide dispatcher once the
// result is settled.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "shell/events/GameEvent.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

// The loot of an attack, "r1" to "r4", each the amount taken.
using AttackLoot = std::map<std::string, SecNum>;

class AttackEvent : public GameEvent {
 public:
  static constexpr std::string_view ATTACK_OVER = "attackOver";

  // attackType is the wild-monster base id of the attacked yard.
  AttackEvent(std::string_view type, bool wasBaseDestroyed, std::int32_t attackType, AttackLoot loot)
      : GameEvent(type),
        wasBaseDestroyed_(wasBaseDestroyed),
        attackType_(attackType),
        loot_(std::move(loot)) {}

  bool wasBaseDestroyed() const { return wasBaseDestroyed_; }
  std::int32_t attackType() const { return attackType_; }
  const AttackLoot& loot() const { return loot_; }

 private:
  const bool wasBaseDestroyed_;
  const std::int32_t attackType_;
  const AttackLoot loot_;
};

}  // namespace qf
