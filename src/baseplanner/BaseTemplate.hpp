#pragma once
// A yard template: where each building of a yard stands, in the yard's grid units with the
// origin at its centre. Its JSON form is one object with one member per node ("0", "1", ...),
// each {x, y, id, type}; the name and slot travel beside it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/interfaces/IExportable.hpp"

namespace qf {

// A node whose id is this takes a building of its type out of the yard's storage.
inline constexpr std::uint32_t k_PLANNER_DECORATION_ID = 1000000;

class BaseTemplateNode : public IExportable {
 public:
  BaseTemplateNode(std::int32_t x = 0, std::int32_t y = 0, std::uint32_t id = 0, std::uint32_t type = 0)
      : x(x), y(y), id(id), type(type) {}
  BaseTemplateNode(const BaseTemplateNode&) = default;
  BaseTemplateNode& operator=(const BaseTemplateNode&) = default;

  std::int32_t x = 0, y = 0;
  std::uint32_t id = 0, type = 0;

  value::Json exportData() override;
  // A missing or non-number member reads as 0.
  void importData(const value::Json& data) override;
  bool operator==(const BaseTemplateNode& o) const { return x == o.x && y == o.y && id == o.id && type == o.type; }
};

class BaseTemplate : public IExportable {
 public:
  explicit BaseTemplate(std::string name = "", std::vector<BaseTemplateNode> nodes = {})
      : name(std::move(name)), nodes(std::move(nodes)) {}

  std::string name;
  std::vector<BaseTemplateNode> nodes;
  std::uint32_t slot = 0;

  void addNode(const BaseTemplateNode& node) { nodes.push_back(node); }
  value::Json exportData() override;
  // Every member value that is not a number becomes one node, appended in the object's own
  // member order; the member names are not read.
  void importData(const value::Json& data) override;
  std::string toString() const;
  bool getNodeFromBuildingID(std::uint32_t buildingId) const;
};

}  // namespace qf
