#pragma once
// The options panel of a realm marker: the surface map's panel on the realm's art, whose
// background is sized to the buttons kept by a fixed table.
#include <memory>

#include "maproom/views/MapBasePopup.hpp"

namespace qf::maproom_ashdeep {

class MapBasePopup : public maproom::MapBasePopup {
 public:
  static constexpr const char* kArt = "MapBasePopup_CLIP";
  static std::shared_ptr<MapBasePopup> create();

  void setup() override;
  // 2 buttons: height 98 at y 19; 3: 131 at 35; any other count: 163 at 51.
  void setHeightForButtons(int count) override;
};

}  // namespace qf::maproom_ashdeep
