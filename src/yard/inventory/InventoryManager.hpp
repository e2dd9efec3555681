#pragma once
// The yard's stored buildings: owned but not placed (decorations taken off the yard, the
// event totem, buildings granted or bought into storage). Counters "b" + type and, for the
// levelled totem, the kept level "bl" + type, in BASE::_buildingsStored.
#include "yard/BaseTypes.hpp"

namespace qf {

class BFOUNDATION;

class InventoryManager {
 public:
  InventoryManager() = delete;

  // The most buildings of one kind storage holds. Far above what a yard can own (its 800
  // by 800 ground takes a few thousand of the smallest decorations), and small enough that
  // a loop over a count from a reply or a record never stalls a frame.
  static constexpr std::int64_t k_MAX_STORED_BUILDINGS = 10'000;

  static void buildingStorageAdd(int type, int level = 0);
  // Takes one out: the level it comes out at (1 without a kept level), 0 when none was stored.
  static int buildingStorageRemove(int type);
  static int buildingStorageCount(int type);
  // The building a yard-template node stands for: a stored one taken out and set up at the
  // node (its id written into the node), else the yard's building of the node's id; none
  // when neither exists.
  static BFOUNDATION* getBuildingFromNode(BaseTemplateNode& node);
  // Undoes getBuildingFromNode for a stored building that found no free place: it leaves the
  // yard (already off the grid) and the storage holds it again, and the node names a stored
  // building once more.
  static void returnToStorage(BFOUNDATION& made, BaseTemplateNode& node);
};

}  // namespace qf
