#pragma once
// The inventory list beside the canvas, as far as the main window needs it so far: it keeps
// the template's unplaced list (misc buildings are never taken in), shows one plain row per
// node and tells the window when a row is clicked. Its grouped headers and buttons come with
// the explorer itself.
#include <memory>
#include <string>

#include "baseplanner/PlannerTemplate.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class PlannerExplorer : public Sprite {
 public:
  static std::shared_ptr<PlannerExplorer> create(std::shared_ptr<PlannerNodeList> inventoryData);
  explicit PlannerExplorer(std::shared_ptr<PlannerNodeList> inventoryData) : inventoryData(std::move(inventoryData)) {}

  const std::shared_ptr<PlannerNodeList> inventoryData;

  void setup();
  void redraw();
  void clear();
  void addElement(const std::shared_ptr<PlannerNode>& node, bool relayout = true, bool append = true);
  void removeBuilding(const std::shared_ptr<PlannerNode>& node);
  void clearSelections(bool forget = false);
  // A click on the row of this node: sends "explorer_click" with it.
  void clickNode(const std::shared_ptr<PlannerNode>& node);

 private:
  void reposition();
};

}  // namespace qf
