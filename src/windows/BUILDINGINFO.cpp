#include "windows/BUILDINGINFO.hpp"

#include "buildings/MONSTERBUNKER.hpp"
#include "buildings/SiegeBuilding.hpp"

namespace qf {

std::vector<BUILDINGINFO::ContextButton> BUILDINGINFO::contextButtons(const BFOUNDATION& building) {
  std::vector<ContextButton> buttons;
  // A built siege lab or factory opens the siege window on its tab.
  if (building._constructed && !building.isBuilding()) {
    if (building._type == SiegeLab::ID) buttons.push_back({SiegeLab::SIEGE_BUTTON, [] { SiegeLab::Show(); }});
    if (building._type == SiegeFactory::ID)
      buttons.push_back({SiegeFactory::SIEGE_BUTTON, [] { SiegeFactory::Show(); }});
    if (building._type == static_cast<int>(MONSTERBUNKER::TYPE))
      buttons.push_back({"btn_openbunker", [] { MONSTERBUNKER::Show(); }});
  }
  return buttons;
}

}  // namespace qf
