#pragma once
// The named events through which the planner's parts talk; none bubbles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "baseplanner/BaseTemplate.hpp"
#include "platform/display/event.hpp"

namespace qf {

class PlannerNode;

// A new slot list from the template service.
class BasePlannerServiceEvent : public Event {
 public:
  static constexpr const char* LOADED_TEMPLATES_LIST = "loadedTemplateList";
  BasePlannerServiceEvent(std::string type, std::vector<BaseTemplate> list)
      : Event(std::move(type)), templatesList_(std::move(list)) {}
  const std::vector<BaseTemplate>& templatesList() const { return templatesList_; }

 private:
  std::vector<BaseTemplate> templatesList_;
};

// A request of the main window to the controller.
class BasePlannerEvent : public Event {
 public:
  static constexpr const char* LOAD = "loadTemplate";
  static constexpr const char* SAVE = "saveTemplate";
  static constexpr const char* APPLY = "applyTemplate";
  explicit BasePlannerEvent(std::string type, bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable) {}
};

// A choice made in a slot popup: the slot, and for a save the name typed in its row.
class BasePlannerTransferEvent : public Event {
 public:
  static constexpr const char* LOAD = "loadTemplate";
  static constexpr const char* SAVE = "saveTemplate";
  BasePlannerTransferEvent(std::string type, std::uint32_t slot, std::string name = "")
      : Event(std::move(type)), slot_(slot), name_(std::move(name)) {}
  std::uint32_t slot() const { return slot_; }
  const std::string& name() const { return name_; }

 private:
  std::uint32_t slot_;
  std::string name_;
};

// One building moving between the planner's views.
class BasePlannerNodeEvent : public Event {
 public:
  BasePlannerNodeEvent(std::string type, std::shared_ptr<PlannerNode> node)
      : Event(std::move(type)), node_(std::move(node)) {}
  const std::shared_ptr<PlannerNode>& node() const { return node_; }

 private:
  std::shared_ptr<PlannerNode> node_;
};

}  // namespace qf
