#pragma once
// One building on the planner's canvas: a picture the size of its footprint, with the
// category's background, the type's icon, a hover frame, an invalid mark and level labels,
// tied to one template node. Its position is the footprint's top-left corner in grid units.
#include <cstdint>
#include <memory>
#include <string>

#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/components/PlannerItem.hpp"

namespace qf {

class PlannerDesignView;
namespace catalogue {
struct BuildingProps;
}

class BuildingItem : public PlannerItem {
 public:
  static constexpr const char* kArt = "BasePlannerPopup_DisplayItem_Building";
  // The picture's own square before it is sized to the footprint.
  static constexpr double kArtSize = 40;
  static constexpr int kHeavyTrap = 117;
  // The categories, in the words of the template nodes.
  static constexpr const char* TYPE_DEFENSIVE = PlannerNode::TYPE_DEFENSIVE;
  static constexpr const char* TYPE_BUILDING = PlannerNode::TYPE_BUILDING;
  static constexpr const char* TYPE_RESOURCE = PlannerNode::TYPE_RESOURCE;
  static constexpr const char* TYPE_DECORATION = PlannerNode::TYPE_DECORATION;
  static constexpr const char* TYPE_TRAP = PlannerNode::TYPE_TRAP;
  static constexpr const char* TYPE_WALL = PlannerNode::TYPE_WALL;
  static constexpr const char* TYPE_MISC = PlannerNode::TYPE_MISC;

  static std::shared_ptr<BuildingItem> create(std::shared_ptr<PlannerNode> node);
  explicit BuildingItem(std::shared_ptr<PlannerNode> node);

  const std::shared_ptr<PlannerNode> node;
  const catalogue::BuildingProps* props = nullptr;
  std::string category;
  double mcX = 0, mcY = 0;
  double mcSize = 0;

  // The attack type of the node's type in the main yard's table: 0 none, 1 ground, 2 air, 3 both.
  std::uint32_t rangeCategory() const;
  std::string defineCategory(int type);
  Point setPositionReference();
  void resetPositionReference();
  void toggleMoreInfo(bool show = false, bool showFortification = true);
  void toggleInvalid(bool on = false);
  double widthsize() const { return mcSize; }
  double scale() const { return scaleX(); }
  bool invalidShown() const;

  void onRollOver(Event& e) override;
  void onRollOut(Event& e) override;
  void onMouseUp(Event& e) override;

 private:
  void build();
  void showLabel(const char* path, bool show, int value);
  PlannerDesignView* canvas() const;
};

}  // namespace qf
