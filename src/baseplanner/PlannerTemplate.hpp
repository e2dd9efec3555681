#pragma once
// The planner's working copy of a template: the placed buildings (the canvas's list) and the
// unplaced ones (the explorer's). Both lists live as long as the copy and are handed out
// as they are, so export always sees the canvas and the explorer as they stand.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "baseplanner/BaseTemplate.hpp"
#include "baseplanner/PlannerNode.hpp"

namespace qf {

using PlannerNodeList = std::vector<std::shared_ptr<PlannerNode>>;

class PlannerTemplate {
 public:
  static constexpr std::uint32_t _DECORATION_ID = k_PLANNER_DECORATION_ID;

  PlannerTemplate() = default;
  explicit PlannerTemplate(const BaseTemplate& t) { importData(t); }

  std::uint32_t slot = 0;
  std::string name;
  const std::shared_ptr<PlannerNodeList> inventoryData = std::make_shared<PlannerNodeList>();
  const std::shared_ptr<PlannerNodeList> displayData = std::make_shared<PlannerNodeList>();

  // Lays the template over the yard as it stands now.
  void importData(const BaseTemplate& t);
  BaseTemplate exportData() const;
};

}  // namespace qf
