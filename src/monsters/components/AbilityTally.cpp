/*
 * Counts ability acts per creature id in a fixed table, searched from the front and filled in
 * order of first use.
 */
#include "monsters/components/AbilityTally.hpp"

#include <algorithm>

#include "monsters/MonsterBase.hpp"
#include "monsters/components/Component.hpp"

namespace qf {

namespace {

bool sameId(const std::array<char, AbilityTally::kIdLength>& stored, std::string_view kind) {
  const std::size_t n = std::min(kind.size(), stored.size());
  // A full-length id has no terminator, hence the size test. Stored "G4" does not match "G",
  // because a character follows the prefix.
  return kind.size() <= stored.size() && std::equal(kind.begin(), kind.begin() + static_cast<std::ptrdiff_t>(n),
                                                    stored.begin()) &&
         (n == stored.size() || stored[n] == '\0');
}

}  // namespace

void AbilityTally::note(std::string_view kind) {
  if (kind.empty() || kind.size() > kIdLength) return;
  for (std::size_t i = 0; i < used_; ++i)
    if (sameId(kinds_[i], kind)) {
      ++acts_[i];
      return;
    }
  // Once the table is full, new kinds are dropped while known ones keep counting.
  if (used_ == kKinds) return;
  std::copy(kind.begin(), kind.end(), kinds_[used_].begin());
  acts_[used_++] = 1;
}

int AbilityTally::of(std::string_view kind) const {
  for (std::size_t i = 0; i < used_; ++i)
    if (sameId(kinds_[i], kind)) return acts_[i];
  return 0;
}

void noteAbilityAct(Component& ability) {
  ++ability.acts;
  // Without an owner only the component's own count rises.
  if (ability.owner) AbilityTally::current().note(ability.owner->_creatureID);
}

}  // namespace qf
