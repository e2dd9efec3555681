#pragma once
// The planner's drawing area: the template's placed buildings on a flat map of the yard seen
// from above, in grid units with the origin at the yard centre. The player pans and zooms
// the map, carries buildings to new places, stores them with the store tool and places
// buildings from the inventory; every drop is validated. It changes only the placed list and
// the nodes' positions and reports every change through events on itself.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "baseplanner/PlannerTemplate.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class BuildingItem;
class Checkbox;
class DashedLine;

class PlannerDesignView : public Sprite {
 public:
  static constexpr double zoomMin = 0.25, zoomMax = 2, zoomStep = 0.25;
  static constexpr double SIDEBAR_WIDTH = 140, BOTTOMBAR_HEIGHT = 50;
  static constexpr double SCROLL_ACTIVATION_PIXEL_THRESHOLD = 20;
  static constexpr double MOUSE_POSITION_SNAP_THRESHHOLD = 5;
  static constexpr double MAX_YARD_WIDTH = 3240, MAX_YARD_HEIGHT = 2600;
  static constexpr std::array<Point, 7> YARD_EXPANSIONS{{{1000, 800},
                                                         {1100, 880},
                                                         {1220, 980},
                                                         {1340, 1080},
                                                         {1480, 1180},
                                                         {1620, 1300},
                                                         {1780, 1420}}};
  static constexpr std::uint32_t GRASSCOLOR = 0x669933;
  static constexpr std::uint32_t BOUNDS_LINE_COLOR = 0xFFFFFF, BOUNDS_DASHEDLINE_COLOR = 0xEEEEEE;
  static constexpr double BOUNDS_LINE_WEIGHT = 2;
  static constexpr int CHECKBOX_GROUND = 0, CHECKBOX_AIR = 1, CHECKBOX_TRAP = 2;
  static constexpr const char* TOOL_SELECTMOVE = "selectmove";
  static constexpr const char* TOOL_STORE = "storebuilding";
  static constexpr bool ADD_INVENTORY_PAINTMODE = true;
  static constexpr bool SHOULD_SHOW_MOREINFO = true, SHOULD_SHOW_FORTIFICATION = false;
  static constexpr const char* BUILDING_CLICK = "building_clicked";
  static constexpr const char* BUILDING_OVER = "building_over";
  static constexpr const char* BUILDING_OUT = "building_out";
  static constexpr const char* STATE_CHANGE = "design_statechange";

  // The zoom, one for the whole program run.
  static double& zoomValue();

  static std::shared_ptr<PlannerDesignView> create(std::shared_ptr<PlannerNodeList> displayData);
  explicit PlannerDesignView(std::shared_ptr<PlannerNodeList> displayData);
  ~PlannerDesignView() override;

  const std::shared_ptr<PlannerNodeList> displayData;
  std::vector<std::shared_ptr<BuildingItem>> displayInventory;
  std::string currentTool = TOOL_SELECTMOVE;
  std::uint32_t rangeCheckboxesFlags = 0;
  std::shared_ptr<BuildingItem> _selectMoveTarget;
  bool _selectMoveDragging = false;
  bool _selectMoveInventoryBuilding = false;
  bool _isAddingBuilding = false;
  Point _selectMoveDragPoint;
  bool _dragged = false;
  Point _dragOffset;

  void setup();
  void redraw(const PlannerNodeList* nodes = nullptr);
  void recenter();
  void setZoom(double value);
  void setTool(const std::string& tool);
  void removeSelection();
  void addInventoryItem(const std::shared_ptr<PlannerNode>& node);
  void spliceDisplayData(const std::shared_ptr<PlannerNode>& node);
  void toggleView(const Checkbox& box);
  // Flips a switch by a box's name and ticked state.
  void toggleView(const std::string& name, bool checked);
  void redrawRanges();
  void remove();

  // Validity of the item's present place: no pixel of overlap, then inside its rectangle.
  bool validateBuilding(const BuildingItem& item) const;
  // The yard rectangle of the owned enlargements.
  static Point yardSize();
  void sortBuildingOrder(const std::shared_ptr<BuildingItem>& item, const std::string& where);

  const std::shared_ptr<Sprite>& canvas() const { return canvas_; }
  const std::shared_ptr<Sprite>& buildingsLayer() const { return buildings_; }
  const std::shared_ptr<Shape>& rangeShape() const { return rangeShape_; }
  const std::shared_ptr<DashedLine>& nextYardOutline() const { return nextOutline_; }
  std::shared_ptr<BuildingItem> itemOf(const PlannerNode& node) const;

 private:
  void clearLayers();
  void emptyLayers();
  void drawGround();
  std::shared_ptr<BuildingItem> makeItem(const std::shared_ptr<PlannerNode>& node);
  void onBuildingClick(const std::shared_ptr<PlannerNode>& node);
  void dragBuilding(const std::shared_ptr<BuildingItem>& item, bool fromInventory = false);
  void startDragBuilding(const std::shared_ptr<BuildingItem>& item);
  void stopDragBuilding(const std::shared_ptr<BuildingItem>& item);
  void storeBuilding(const std::shared_ptr<BuildingItem>& item);
  void takeOff(const std::shared_ptr<BuildingItem>& item);
  void followPointer(bool on);
  void carryTo(Point pointer);
  void endCarryListening();
  // The pan.
  void armPan(Point pointer);
  void pan(Point pointer);
  void endPan();
  Point clamp(Point wanted);
  void placeCanvas(Point p);
  Point pointerInView() const;
  void sendNode(const char* type, const std::shared_ptr<PlannerNode>& node);
  void send(const char* type);

  std::shared_ptr<Sprite> canvas_, ground_, buildings_, ranges_;
  std::shared_ptr<Shape> rangeShape_;
  std::shared_ptr<DashedLine> nextOutline_;
  ListenerId pressListener_, moveListener_;
  std::vector<ListenerId> rootListeners_;
  std::shared_ptr<EventDispatcher> root_;
  Point pressAt_;
  bool panArmed_ = false, panStarted_ = false;
};

}  // namespace qf
