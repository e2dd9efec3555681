#pragma once
// The scrolling view of the descent window: the 700 by 1842 picture of the descent with its
// board and fog inside a window as wide as the picture, dragged or eased vertically, and the
// realm's mini map in its corner. One instance per opening.
#include <memory>

#include "maproom/views/MapView.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"

namespace qf {

class DescentLayer;

class DescentView : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "DescentView_CLIP";
  static constexpr const char* kMapArt = "map_descent_bg";
  static constexpr const char* kShroudArt = "MapViewDescent_Fog_Shroud";
  static constexpr const char* kPicture = "ui/descent_maproom2.jpg";
  static constexpr int kPicturePriority = 1;
  static constexpr Point _MAPSIZE{700, 1842};
  static constexpr Point kShroudStart{-225, 0};
  static constexpr double kShroudTargetX = -50;
  static constexpr double throwDrag = 0.28;
  static constexpr double kScrollSeconds = 0.5;
  static constexpr double kAboveMarker = 30;
  static constexpr Point kMiniMapAt{620, 8};
  static constexpr Point kMiniSelector{700, 560};
  static constexpr int kTutorialStage = 130;

  static std::shared_ptr<DescentView> getInstance();
  static std::shared_ptr<DescentView> existing();

  void Setup(const std::shared_ptr<DescentLayer>& board);
  // Shown by the window: eases to the target, else to the player's marker.
  void onAdd();
  void scrollTo(double fx, double fy, bool free = false);
  // Eases to a marker (none: the top), the mini map following.
  void scrollToMarker(const std::shared_ptr<DisplayObject>& marker);
  void Clear();

  // The shell's place as fractions of its travel; 0 along a side with no travel.
  double fractionX(double shellX) const;
  double fractionY(double shellY) const;
  Rect V;  // the visible area (mask_mc)
  SpritePtr shell;
  std::shared_ptr<clips::LibraryClip> map_mc, shroud;
  std::shared_ptr<maproom::MiniMap> miniMap;
  std::shared_ptr<DescentLayer> players;
  bool gotFirstData = false;
  bool dragging() const { return drag_.running(); }

 private:
  void firstData();
  void pressMap();
  void dragStep();
  void followOnMiniMap();
  Point clampToRange(Point p) const;
  std::shared_ptr<DisplayObject> startMarker() const;

  ShapePtr mask_;
  maproom::FrameDrag drag_;
  Point grab_;
  ListenerId complete_, down_, press_;
  fx::TweenScope tweens_;
};

}  // namespace qf
