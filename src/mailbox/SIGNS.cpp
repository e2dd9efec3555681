#include "mailbox/SIGNS.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"
#include "yard/UPDATES.hpp"

namespace qf {

void SIGNS::CreateForBuilding(BFOUNDATION& sign) {
  State& s = state();
  if (!s.windowOpen) {
    s.windowOpen = true;
    ++s.created;
  }
  if (GLOBAL::mode() == "build") return;
  catalogue::CostLevel cost;
  if (sign._buildingProps && sign._buildingProps->costs && !sign._buildingProps->costs->empty())
    cost = sign._buildingProps->costs->front();
  value::Json record =
      value::Json::array({"BE", BASE::_baseID(), cost.r1, cost.r2, cost.r3, cost.r4, cost.r5.value_or(0)});
  UPDATES::Create(record);
}

}  // namespace qf
