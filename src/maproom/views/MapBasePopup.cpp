/*
 * Binds an options panel to its art, fits its background to the buttons in use and slides it into
 * place. Resizing works from the height taken at setup, which must run first.
 */
#include "maproom/views/MapBasePopup.hpp"

#include "maproom/views/BaseMarkers.hpp"

#include "platform/fx/ease.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/Button.hpp"

namespace qf::maproom {

namespace {
constexpr double kButtonPitch = 26;
}

std::shared_ptr<MapBasePopup> MapBasePopup::create() { return markerFromArt<MapBasePopup>(kArt); }

void MapBasePopup::setup() { takeParts("tTitle", "mcBG"); }

void MapBasePopup::takeParts(const char* titleName, const char* backgroundName) {
  attackBtn = child<Button>("attackBtn");
  helpBtn = child<Button>("helpBtn");
  truceBtn = child<Button>("truceBtn");
  msgBtn = child<Button>("msgBtn");
  title = child<TextField>(titleName);
  fullHeight_ = child<DisplayObject>(backgroundName)->height();
}

void MapBasePopup::setHeightForButtons(int count) {
  // Two buttons take 2 * 26 = 52 off the full height; working from that height keeps repeated
  // calls from adding up.
  const int kept = count == 2 || count == 3 ? count : 4;
  auto bg = child<DisplayObject>("mcBG");
  bg->setHeight(fullHeight_ - kButtonPitch * (4 - kept));
}

void MapBasePopup::Show() {
  auto self = std::static_pointer_cast<MapBasePopup>(shared_from_this());
  // Read before the shift, so the slide ends where the caller put the panel.
  const double place = x();
  setX(place - kSlideFrom);
  fx::TweenOptions o;
  o.ease = fx::ease::elasticOut();
  o.scope = &tweens_;
  GLOBAL::tweener().to(self, kSlideSeconds, {fx::prop(self, "x", &DisplayObject::x, &DisplayObject::setX, place)}, o);
}

}  // namespace qf::maproom
