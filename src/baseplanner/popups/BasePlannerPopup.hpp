#pragma once
// The template planner's main window: the canvas on the working copy's placed list, the
// explorer on its unplaced list, and around them the tools, the zoom control, the range
// boxes, Save, Load, Apply and Clear, a tooltip and the full-screen button. It keeps the two
// views and the buttons in step, decides whether the template may be applied, tracks whether
// the layout is saved, asks before discarding or clearing, and passes save, load and apply
// on to the controller ("saveTemplate", "loadTemplate", "applyTemplate").
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "baseplanner/PlannerTemplate.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"
#include "shell/interfaces/IResizable.hpp"
#include "ui/frame.hpp"

namespace qf {

class BasePlannerTransferConfirmation;
class Button;
class Checkbox;
class PlannerDesignView;
class PlannerExplorer;
class PlannerNode;
class ScrollSetV;

class BasePlannerPopup : public Sprite, public FramedWindow, public IResizable {
 public:
  static constexpr const char* EXPLORER_BUILDING_CLICK = "explorer_click";
  static constexpr const char* EXPLORER_UPDATE = "explorer_update";
  static constexpr const char* DESIGN_CLEAR_EXPLORER = "design_explorer_clear";
  static constexpr const char* DESIGN_BUILDING_STORE = "design_building_store";
  static constexpr const char* DESIGN_BUILDING_PLACE = "design_building_place";
  static constexpr const char* DESIGN_BUILDING_INVALID = "design_building_invalid";
  static constexpr const char* DESIGN_TOOL_UPDATE = "design_tool_update";
  static constexpr const char* PLANNER_HINT = "planner_hint";
  static constexpr const char* PLANNER_HINT_HIDE = "planner_hide";

  static constexpr double _PLANNER_SIDEBAR_WIDTH = 190, _PLANNER_BOTTOMBAR_SPACING = 60;
  static constexpr double kMarginTop = 10, kMarginBottom = 5, kMarginLeft = 10, kMarginRight = 10;
  static constexpr double kHeaderMargin = 32, kSpacing = 10, kBottomBarFromRight = 520;
  static constexpr double kToolsFromLeft = 50, kZoomFromLeft = 25, kTooltipAboveBottom = 40;
  static constexpr double kScreenInset = 30;
  // The zoom thumb's height in the zoom control at the smallest and at the largest zoom.
  static constexpr double kThumbAtMin = 107, kThumbAtMax = 42;
  static constexpr double kTooltipStartWidth = 140, kTooltipStep = 2, kTooltipLineHeight = 20, kTooltipPad = 20;

  static std::shared_ptr<BasePlannerPopup> create(std::shared_ptr<PlannerTemplate> working);
  explicit BasePlannerPopup(std::shared_ptr<PlannerTemplate> working);
  ~BasePlannerPopup() override;

  std::shared_ptr<PlannerDesignView> designView;
  std::shared_ptr<PlannerExplorer> buildingExplorer;
  std::shared_ptr<Button> _bSave, _bLoad, _bApply, _bClear;
  std::array<std::shared_ptr<Checkbox>, 4> checkboxes;
  clips::LibraryClipPtr toolTipMenu;

  bool hasBeenSaved() const { return _hasBeenSaved; }
  void hasBeenSaved(bool saved);
  // Grows with every change that makes the layout unsaved: a save's late reply marks the
  // layout saved only when nothing changed since the save was sent.
  std::uint64_t edits() const { return _edits; }
  // Apply may run exactly when every unplaced building is a decoration or misc.
  void changedPlannerData();
  bool applicable() const { return _isTemplateApplicable; }
  void redraw();
  void removeSelection();
  void Hide(Event* event);
  void Remove();
  void Resize() override;

  // The buttons' clicks.
  void requestSave();
  void requestLoad();
  // Sends "applyTemplate" when the template may be applied, else says why not.
  void requestApply();
  void requestClear();
  void zoomIn();
  void zoomOut();
  void selectTool(const std::string& tool);
  void expand();

  // FramedWindow: the frame's close control.
  bool offersHide() const override { return true; }
  void Hide() override { Hide(nullptr); }

  void showToolTip(const std::string& text);
  void hideToolTip();
  void refreshToolFrames();

  const std::shared_ptr<PlannerTemplate>& plannerTemplate() const { return template_; }
  const std::shared_ptr<BasePlannerTransferConfirmation>& discardPrompt() const { return discardPrompt_; }
  const std::shared_ptr<BasePlannerTransferConfirmation>& clearPrompt() const { return clearPrompt_; }
  clips::LibraryClipPtr tool(const char* name) const;
  clips::LibraryClipPtr zoomThumb() const;
  const std::shared_ptr<frame>& windowFrame() const { return frame_; }
  // Where the zoom thumb stands for a zoom.
  static double thumbY(double zoom);

 private:
  void configPopupTemplate(double width, double height);
  void makeControls();
  void wireButtons();
  void wireTools();
  void wireZoom();
  void wireCheckboxes();
  void listenToViews();
  void placeZoomThumb();
  void clear();
  void remeasureScroll();
  void waitForStore();
  std::shared_ptr<BasePlannerTransferConfirmation> prompt(const char* cancelKey);
  void closePrompt(std::shared_ptr<BasePlannerTransferConfirmation>& which);
  template <class F>
  void onClick(const DisplayObjectPtr& target, F fn);

  std::shared_ptr<PlannerTemplate> template_;
  bool _hasBeenSaved = false;
  std::uint64_t _edits = 0;
  bool _isTemplateApplicable = true;
  bool built_ = false;
  std::shared_ptr<frame> frame_;
  clips::LibraryClipPtr guide_, sideBar_, sideBarHeader_, canvasArea_, bottomBar_, toolsBar_, zoomBar_, fullScreen_;
  std::shared_ptr<ScrollSetV> scroll_;
  std::shared_ptr<BasePlannerTransferConfirmation> discardPrompt_, clearPrompt_;
  ListenerId storeWait_;
};

}  // namespace qf
