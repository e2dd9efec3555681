/*
 * Loads the table from the embedded files on the first call and hands the same object to later
 * callers.
 */
#include "monsters/creeps/rebalance/RebalancedCreatures.hpp"

namespace qf {

const CreatureTable& RebalancedCreatures::REBALANCED_CREATURES() {
  static const CreatureTable table = loadCreatureTable(embeddedRebalancedCreatureFiles());
  return table;
}

}  // namespace qf
