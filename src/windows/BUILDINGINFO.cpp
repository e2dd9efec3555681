#include "windows/BUILDINGINFO.hpp"

#include "ai/MONSTERBAITER.hpp"
#include "buildings/ACADEMY.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "buildings/MONSTERBUNKER.hpp"
#include "buildings/SiegeBuilding.hpp"
#include "buildings/BuildingHandle.hpp"
#include "yard/BASE.hpp"

namespace qf {

std::vector<BUILDINGINFO::ContextButton> BUILDINGINFO::contextButtons(const BFOUNDATION& building) {
  std::vector<ContextButton> buttons;
  // A built siege lab or factory opens the siege window on its tab.
  if (building._constructed && !building.isBuilding()) {
    if (building._type == SiegeLab::ID) buttons.push_back({SiegeLab::SIEGE_BUTTON, [] { SiegeLab::Show(); }});
    if (building._type == SiegeFactory::ID)
      buttons.push_back({SiegeFactory::SIEGE_BUTTON, [] { SiegeFactory::Show(); }});
    if (building._type == 8)
      buttons.push_back({BASE::isAshdeepMainYardOrOutpost() ? "btn_openstrongbox" : "btn_openlocker",
                         [] { CREATURELOCKER::Show(); }});
    BuildingHandle handle(const_cast<BFOUNDATION*>(&building));
    if (building._type == ACADEMY::ID)
      buttons.push_back({"btn_openacademy", [handle] {
                           if (BFOUNDATION* b = handle.get()) ACADEMY::Show(b);
                         }});
    if (building._type == 116)
      buttons.push_back({"btn_openlab", [] {
                           if (MONSTERLAB* lab = MONSTERLAB::lab()) lab->Show();
                         }});
    if (building._type == MONSTERBAITER::TYPE) buttons.push_back({"btn_openbaiter", [] { MONSTERBAITER::Show(); }});
    if (building._type == static_cast<int>(MONSTERBUNKER::TYPE))
      buttons.push_back({"btn_openbunker", [] { MONSTERBUNKER::Show(); }});
  }
  return buttons;
}

}  // namespace qf
