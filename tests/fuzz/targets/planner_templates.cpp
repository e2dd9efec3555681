// The yard planner's templates as the server hands them back, the first byte choosing the
// road: 0: "gettemplates" with the 2 usual slots, 1: the same with the 10 slots of the reward,
// 2: the answer to "savetemplate" of the yard's own layout. A list read has one template per
// slot, each at its index. Each template is loaded into a working copy of the recorded yard:
// every building of the yard stands once in it, placed or unplaced; what the copy would save
// reads back as itself, loads again to the same places, and applying it keeps every building
// of the yard.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/BasePlannerService.hpp"
#include "baseplanner/BaseTemplate.hpp"
#include "baseplanner/PlannerTemplate.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "shell/JSON.hpp"
#include "yard/BASE.hpp"

namespace {

using Placed = std::multiset<std::tuple<std::int32_t, std::int32_t, std::uint32_t, std::uint32_t>>;

Placed placedOf(const qf::BaseTemplate& t) {
  Placed out;
  for (const qf::BaseTemplateNode& n : t.nodes) out.emplace(n.x, n.y, n.id, n.type);
  return out;
}

// Loads the template into a working copy and checks what the copy holds.
qf::BaseTemplate loadChecked(const qf::BaseTemplate& t) {
  using namespace qf;
  const PlannerTemplate copy(t);
  std::multiset<const BFOUNDATION*> held;
  for (const auto* list : {copy.displayData.get(), copy.inventoryData.get()})
    for (const auto& n : *list) {
      if (!n || !std::isfinite(n->x) || !std::isfinite(n->y)) std::abort();
      if (!n->stored()) held.insert(n->building());
    }
  const std::vector<BFOUNDATION*> yard = BASE::getYardPlannerBuildings();
  if (held.size() != yard.size()) std::abort();  // a building hidden or shown twice
  for (const BFOUNDATION* b : yard)
    if (held.count(b) != 1) std::abort();
  return copy.exportData();
}

}  // namespace

QF_FUZZ_TARGET(planner_templates) {
  using namespace qf;
  const std::size_t which = fuzz::pick(data, size, 3);
  fuzz::Game game;
  game.openYardWithBuildings();
  BasePlanner::slots() = which == 1 ? BasePlanner::maxNumberOfSlots : BasePlanner::DEFAULT_NUMBER_OF_SLOTS;
  game.server().serve(which == 2 ? "qf/yardplanner/savetemplate" : "qf/yardplanner/gettemplates", fuzz::text(data, size));

  auto service = std::make_shared<BasePlannerService>();
  std::optional<std::vector<BaseTemplate>> list;
  service->addEventListener(BasePlannerServiceEvent::LOADED_TEMPLATES_LIST, [&](Event& e) {
    if (auto* loaded = e.as<BasePlannerServiceEvent>()) list = loaded->templatesList();
  });
  if (which == 2) {
    BaseTemplate own = PlannerTemplate(BASE::getTemplate()).exportData();
    service->saveTemplate(own, 0);
  } else {
    service->loadTemplates();
  }
  game.settle();
  if (!list) return 0;
  if (list->size() != BasePlanner::slots()) std::abort();
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].slot != i) std::abort();  // a template in another slot's place

  const std::size_t buildings = BASE::getYardPlannerBuildings().size();
  for (const BaseTemplate& t : *list) {
    BaseTemplate saved = loadChecked(t);
    // What would be saved reads back as itself and loads to the same places.
    BaseTemplate read;
    read.importData(JSON::decode(JSON::encode(saved.exportData())));
    if (placedOf(read) != placedOf(saved)) std::abort();
    if (placedOf(loadChecked(read)) != placedOf(saved)) std::abort();
  }
  BaseTemplate applied = loadChecked(list->front());
  BASE::applyTemplate(applied);
  game.settle();
  if (BASE::getYardPlannerBuildings().size() != buildings) std::abort();  // applying lost a building
  for (const BFOUNDATION* b : BASE::getYardPlannerBuildings())
    if (!std::isfinite(b->x) || !std::isfinite(b->y)) std::abort();
  loadChecked(BASE::getTemplate());
  return 0;
}
