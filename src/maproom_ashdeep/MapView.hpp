#pragma once
// The realm map's scrolling view and the minimap both the realm's and the descent's views
// share. They behave as the surface map's view and mini map; the realm's board is 1600 by
// 1200 under its own picture, its drag is never held back, and the minimap picks its art
// when it is made (the realm's once the descent is passed, else the descent's, whose fog
// stands lower the deeper the descent has gone) and on the descent's art shows only the
// descent bases still ahead.
#include <array>
#include <memory>

#include "maproom/views/MapView.hpp"

namespace qf::maproom_ashdeep {

using maproom::BoardMarker;

class MiniMap : public maproom::MiniMap {
 public:
  static constexpr const char* kAshdeepArt = "MiniMapAshdeep_CLIP";
  static constexpr const char* kDescentArt = "MiniMapDescent_CLIP";
  // Where the fog stands by descent level: index level − 1, held to the table, so every
  // level from 7 on stands at the last.
  static constexpr std::array<double, 7> fowCoordMap{25, 35, 45, 60, 106, 148, 190};
  static constexpr int kFirstDescentBase = 201;  // ids at or below are no descent base

  // The live minimap, or a new one with its art chosen now.
  static std::shared_ptr<MiniMap> getInstance();
  static std::shared_ptr<MiniMap> existing();
  static double fogAt(int descentLevel);

  void setup() override;
  void Setup() override;
  void Clear() override;
  // The fog clip, when the art has one.
  const std::shared_ptr<DisplayObject>& fog() const { return fog_; }

 protected:
  bool acceptsMouse() const override { return true; }
  bool showsTribeDot(const BoardMarker& marker) const override;

 private:
  std::shared_ptr<DisplayObject> fog_;
  ShapePtr fogMask_;
};

class MapView : public maproom::MapView {
 public:
  static constexpr const char* kArt = "MapView_CLIP";
  static constexpr const char* kMapArt = "map_bg_ashdeep";
  static constexpr const char* kPicture = "ui/ashdeep_maproom1.jpg";
  static constexpr double kWidth = 1600, kHeight = 1200;

  // The live view, or a new one (which becomes the live one).
  static std::shared_ptr<MapView> getInstance();
  static std::shared_ptr<MapView> existing();

  MapView();
  // Shown by the window: eases to the own yard.
  void onAdd() override;
  void Clear() override;

 protected:
  std::shared_ptr<maproom::MiniMap> takeMiniMap() const override;
  Point scrollTarget(const std::shared_ptr<BoardMarker>& marker) const override;
};

}  // namespace qf::maproom_ashdeep
