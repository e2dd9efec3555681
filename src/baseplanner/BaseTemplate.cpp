/*
 * Converts a yard template and its nodes to and from JSON. The template walks the members and
 * leaves the fields of each one to BaseTemplateNode, whose reads fall back to 0 instead of
 * failing.
 */
#include "baseplanner/BaseTemplate.hpp"

#include <algorithm>

namespace qf {

namespace {

double nodeMember(const value::Json& data, const char* key) {
  if (!data.is_object()) return 0;
  auto it = data.find(key);
  return it != data.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

value::Json BaseTemplateNode::exportData() {
  return value::Json{{"x", x}, {"y", y}, {"id", id}, {"type", type}};
}

void BaseTemplateNode::importData(const value::Json& data) {
  x = value::toInt32(nodeMember(data, "x"));
  y = value::toInt32(nodeMember(data, "y"));
  id = value::toUint32(nodeMember(data, "id"));
  type = value::toUint32(nodeMember(data, "type"));
}

value::Json BaseTemplate::exportData() {
  value::Json out = value::Json::object();
  for (std::size_t i = 0; i < nodes.size(); ++i) out[std::to_string(i)] = nodes[i].exportData();
  return out;
}

// Appends to the nodes already there, so a second import into the same template adds to the first;
// readSlotList() imports into a new template for each record.
void BaseTemplate::importData(const value::Json& data) {
  // Any other kind of value leaves the template as it was.
  if (!data.is_object() && !data.is_array()) return;
  for (const value::Json& member : data) {
    if (member.is_number()) continue;
    BaseTemplateNode node;
    node.importData(member);
    nodes.push_back(node);
  }
}

std::string BaseTemplate::toString() const { return name + "(" + std::to_string(slot) + ")"; }

bool BaseTemplate::getNodeFromBuildingID(std::uint32_t buildingId) const {
  return std::any_of(nodes.begin(), nodes.end(), [&](const BaseTemplateNode& n) { return n.id == buildingId; });
}

}  // namespace qf
