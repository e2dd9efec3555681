#pragma once
// One building's square in the classic planner: picked up by a click, carried in steps of 5
// grid units with the building itself, set down by the next click, which the building checks.
#include <memory>

#include "buildings/BuildingHandle.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class BFOUNDATION;
class PLANNERPOPUP;

class plannerBuilding : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "plannerBuilding_CLIP";
  static constexpr int kWallBlock = 17;
  static std::shared_ptr<plannerBuilding> create(BFOUNDATION& building, PLANNERPOPUP& window,
                                                 const std::shared_ptr<Sprite>& rangeLayer);

  BuildingHandle _building;
  bool _dragging = false;
  Point _dragPoint;
  int _clickAge = 0;
  std::shared_ptr<Shape> _rangeCircle;

  void Click(Event* e = nullptr);
  void ClickB(Event* e = nullptr);
  void Drag(Event* e = nullptr);
  void InfoShow(Event* e = nullptr);
  void InfoHide(Event* e = nullptr);
  void ShadowAdd();
  void ShadowRemove();
  void Remove();

  clips::LibraryClipPtr mcSquare() const { return child<clips::LibraryClip>("mcSquare"); }
  // The square frame of a building: its type, a wall block's 200 + its level.
  static int squareFrame(int type, int level);
  // The info tag's text of the building.
  std::string infoText() const;
  bool movable() const { return static_cast<bool>(clickListener_); }

 private:
  void listenForClicks();
  void endCarry();
  void placeRange();
  void placeAtBuilding();
  PLANNERPOPUP* window_ = nullptr;
  Point size_;
  ListenerId clickListener_, frameListener_, overListener_, outListener_;
};

}  // namespace qf
