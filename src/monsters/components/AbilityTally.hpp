#pragma once
// What the abilities of each kind did in the yard's battle, by creature id: a blast, a blink,
// a venom, glaives, a vanishing, a split, a raising. Read by the battle tests, which see every
// act, those of a monster dying in the same step too. A fixed table, so noting an act takes
// no heap during the battle's steps.
#include <array>
#include <cstddef>
#include <string_view>

#include "shell/GameContext.hpp"

namespace qf {

class Component;

class AbilityTally {
 public:
  static constexpr std::size_t kKinds = 64;
  static constexpr std::size_t kIdLength = 8;
  static AbilityTally& current() { return GameContext::current().service<AbilityTally>(); }

  void note(std::string_view kind);
  int of(std::string_view kind) const;

 private:
  std::array<std::array<char, kIdLength>, kKinds> kinds_{};
  std::array<int, kKinds> acts_{};
  std::size_t used_ = 0;
};

// One act of the component's ability: its own count and its owner's kind's.
void noteAbilityAct(Component& ability);

}  // namespace qf
