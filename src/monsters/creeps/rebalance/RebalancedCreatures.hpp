#pragma once
// The rebalanced creature table: a complete second version of the creature table, with its
// own kinds (Pokeyv2 and the others) and without heal columns. Only the creature locker reads
// it, when its switch chooses it; the file is assets/creatures/rebalanced/creatures.json,
// written with the live one by tools/creatures/derive_creatures.py.
#include <span>

#include "buildings/CreatureTable.hpp"
#include "platform/core/embedded_text.hpp"

namespace qf {

class RebalancedCreatures {
 public:
  RebalancedCreatures() = delete;
  // Read once from the data compiled into the binary; never changed.
  static const CreatureTable& REBALANCED_CREATURES();
};

// assets/creatures/rebalanced/*.json as compiled into the binary (src/CMakeLists.txt).
std::span<const EmbeddedText> embeddedRebalancedCreatureFiles();

}  // namespace qf
