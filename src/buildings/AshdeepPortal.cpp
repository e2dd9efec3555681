// The realm portal's class-level lookups.
#include "buildings/BuildingClasses.hpp"
#include "catalogue/building_props.hpp"
#include "shell/GameContext.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {

BFOUNDATION* ASHDEEPPORTAL::building() {
  for (ASHDEEPPORTAL* portal : InstanceManager::getInstancesByClass<ASHDEEPPORTAL>())
    if (portal) return portal;
  return nullptr;
}

bool ASHDEEPPORTAL::isAboveMaxLevel() {
  const BFOUNDATION* portal = building();
  if (!portal || !portal->_buildingProps) return false;
  return portal->_lvl.Get() >= portal->_buildingProps->levelCount();
}

ASHDEEPPORTAL::Calls& ASHDEEPPORTAL::calls() { return GameContext::current().service<Calls>(); }

}  // namespace qf
