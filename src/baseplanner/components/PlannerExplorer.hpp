#pragma once
// The planner's side bar: the working template's unplaced buildings grouped by category under
// headers that expand and collapse, one button per display name with the group's count. A
// click hands one building of the group to the canvas; once it is placed the next one of the
// group follows the pointer, so the player places one after another.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "baseplanner/PlannerTemplate.hpp"
#include "baseplanner/components/PlannerItem.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class PlannerExplorerButton : public PlannerItem {
 public:
  static constexpr const char* kArt = "BasePlannerPopup_ExplorerItem_Type";
  static std::shared_ptr<PlannerExplorerButton> create(const std::shared_ptr<PlannerNode>& node);

  std::vector<std::shared_ptr<PlannerNode>> _nodeList;
  bool _clicked = false;

  const std::string& displayName() const;
  std::size_t numBuildings() const { return _nodeList.size(); }
  bool shown() const { return alpha() > 0; }
  void increment(const std::shared_ptr<PlannerNode>& node);
  std::shared_ptr<PlannerNode> decrement(bool pickNext = true);
  bool isNew() const { return _nodeList.size() < 2; }
  void cleanSelection(const std::string& name);
  void toggleSelection(int value = -1);
  void clear();

  void onClick(Event& e) override;
  void onRollOver(Event& e) override;
  void onRollOut(Event& e) override;

 private:
  void showCount();
  std::string name_;
};

class PlannerExplorerHeader : public PlannerItem {
 public:
  static constexpr const char* kArt = "BasePlannerPopup_ExplorerItem_Category";
  static std::shared_ptr<PlannerExplorerHeader> create(const std::string& category);

  std::string _category;
  bool _collapsed = false;
  std::vector<std::shared_ptr<PlannerExplorerButton>> _elementList;

  std::shared_ptr<PlannerExplorerButton> addElement(const std::shared_ptr<PlannerNode>& node);
  void removeNode(const std::shared_ptr<PlannerNode>& node);
  double rePosition();
  void deselectChildren(const std::string& name);
  void clear();
  void toggle();

  void onClick(Event& e) override;
  void onRollOver(Event& e) override;
  void onRollOut(Event& e) override;

 private:
  void showArrow();
};

class PlannerExplorer : public Sprite {
 public:
  static constexpr const char* EXPLORER_ITEM_CLICK = "explorer_item_click";
  static constexpr const char* EXPLORER_ITEM_OVER = "explorer_item_over";
  static constexpr const char* EXPLORER_ITEM_OUT = "explorer_item_out";
  static constexpr const char* EXPLORER_CHANGE = "explorer_change";
  // The categories with a header, in their order; any other text counts as the first.
  static constexpr std::array<const char*, 6> kCategories = {"defensive", "building", "resource",
                                                             "trap",      "wall",     "decoration"};
  static constexpr std::size_t kMiscIndex = 6;

  static std::shared_ptr<PlannerExplorer> create(std::shared_ptr<PlannerNodeList> inventoryData);
  explicit PlannerExplorer(std::shared_ptr<PlannerNodeList> inventoryData);

  const std::shared_ptr<PlannerNodeList> _inventoryData;
  std::array<std::shared_ptr<PlannerExplorerHeader>, 6> _headers;
  std::string _lastClickedItem;

  void setup();
  void redraw();
  void clear();
  void addElement(const std::shared_ptr<PlannerNode>& node, bool relayout = true, bool append = true);
  void removeBuilding(const std::shared_ptr<PlannerNode>& node);
  void clearSelections(bool forget = false);
  void reposition();
  // The index of a category among the headers, misc and only misc past them.
  static std::size_t categoryIndex(const std::string& category);

 private:
  void build();
  void sortInventory();
  void listenTo(const std::shared_ptr<PlannerExplorerButton>& button);
  std::shared_ptr<Sprite> canvas_ = std::make_shared<Sprite>(), headersLayer_ = std::make_shared<Sprite>();
  ListenerId clicks_;
};

}  // namespace qf
