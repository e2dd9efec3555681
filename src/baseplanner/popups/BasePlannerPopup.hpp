#pragma once
// The template planner's main window, as far as the controller needs it so far: the working
// copy it edits, its save state, whether Apply may run, and the three requests it sends
// ("saveTemplate", "loadTemplate", "applyTemplate"). Its canvas, explorer and buttons come
// with the window itself.
#include <memory>

#include "baseplanner/PlannerTemplate.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class BasePlannerPopup : public Sprite {
 public:
  explicit BasePlannerPopup(std::shared_ptr<PlannerTemplate> working) : template_(std::move(working)) {}

  bool hasBeenSaved() const { return hasBeenSaved_; }
  void hasBeenSaved(bool saved) { hasBeenSaved_ = saved; }
  // Apply may run exactly when every unplaced building is a decoration or misc.
  void changedPlannerData();
  bool applicable() const { return applicable_; }
  void redraw() {}
  void removeSelection() {}
  void Remove() {}
  // The window's requests, as its buttons send them.
  void requestSave();
  void requestLoad();
  // Sends "applyTemplate" when the template may be applied.
  void requestApply();
  const std::shared_ptr<PlannerTemplate>& plannerTemplate() const { return template_; }

 private:
  std::shared_ptr<PlannerTemplate> template_;
  bool hasBeenSaved_ = false;
  bool applicable_ = true;
};

}  // namespace qf
