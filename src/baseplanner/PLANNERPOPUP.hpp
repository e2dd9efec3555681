#pragma once
// The classic yard planner: the whole yard from above, one square per building, to pick a
// building up and set it down elsewhere (a real move of the real building), with the towers'
// ranges, the outlines of the yard's present and next size and the yard expansion's button.
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class Button;
class plannerBuilding;

class PLANNERPOPUP : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "PLANNERPOPUP_CLIP";
  static constexpr double kZoomSteps[] = {0.3, 0.75, 1.2};
  static std::shared_ptr<PLANNERPOPUP> create();

  double _zoom = 0.3;
  const Rect _windowRect{35, 65, 565, 425};
  std::shared_ptr<Sprite> _buildings, _ranges;
  bool _toggleRanges = false;
  bool _dragging = false, _dragged = false;
  Point _dragOffset;
  int _guidePage = 1;

  void Setup();
  void Remove();
  void DragStart(Event* e = nullptr);
  void Drag(Event* e = nullptr);
  void DragStop(Event* e = nullptr);
  void Bounds();
  void ToggleZoom(Event* e);
  // The zoom after a press of the button with this label key.
  static double zoomAfter(double zoom, const std::string& labelKey);
  void ToggleRanges(Event* e = nullptr);
  void Help(Event* e = nullptr);
  void Hide(Event* e = nullptr);
  void Resize();

  // The pointer in the map's grid units.
  Point pointerOnMap() const;
  // The carried square, whose drop the window's clicks go to.
  void carry(plannerBuilding* square) { carried_ = square; }
  plannerBuilding* carried() const { return carried_; }
  void InfoShow(const std::string& html);
  void InfoHide();
  const std::vector<std::shared_ptr<plannerBuilding>>& squares() const { return squares_; }

  clips::LibraryClipPtr mcMap() const { return child<clips::LibraryClip>("mcMap"); }
  std::shared_ptr<Button> button(const char* name) const;
  void setup() override;

 private:
  void setupButtons();
  void setupOutlines();
  std::vector<std::shared_ptr<plannerBuilding>> squares_;
  plannerBuilding* carried_ = nullptr;
  ListenerId dragFrame_;
  bool built_ = false;
  bool continueWired_ = false;
};

}  // namespace qf
