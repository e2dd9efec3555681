#include "maproom_ashdeep/MapBasePopup.hpp"

#include "maproom/views/BaseMarkers.hpp"

namespace qf::maproom_ashdeep {

namespace {
struct Fit {
  double height, y;
};
// The background about its middle: its top stays put while it grows with the buttons kept.
Fit fitFor(int count) {
  if (count == 2) return {98, 19};
  if (count == 3) return {131, 35};
  return {163, 51};
}
}  // namespace

std::shared_ptr<MapBasePopup> MapBasePopup::create() { return maproom::markerFromArt<MapBasePopup>(kArt); }

void MapBasePopup::setup() { takeParts("title_txt", "bg_mc"); }

void MapBasePopup::setHeightForButtons(int count) {
  const Fit fit = fitFor(count);
  auto bg = child<DisplayObject>("bg_mc");
  bg->setHeight(fit.height);
  bg->setY(fit.y);
}

}  // namespace qf::maproom_ashdeep
