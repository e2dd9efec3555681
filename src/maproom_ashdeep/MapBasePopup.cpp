#include "maproom_ashdeep/MapBasePopup.hpp"

#include "platform/text/text_field.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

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

std::shared_ptr<MapBasePopup> MapBasePopup::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<MapBasePopup>(kArt);
  return lib.create<MapBasePopup>(kArt);
}

void MapBasePopup::setup() {
  attackBtn = child<Button>("attackBtn");
  helpBtn = child<Button>("helpBtn");
  truceBtn = child<Button>("truceBtn");
  msgBtn = child<Button>("msgBtn");
  title = child<TextField>("title_txt");
  fullHeight_ = child<DisplayObject>("bg_mc")->height();
}

void MapBasePopup::setHeightForButtons(int count) {
  const Fit fit = fitFor(count);
  auto bg = child<DisplayObject>("bg_mc");
  bg->setHeight(fit.height);
  bg->setY(fit.y);
}

}  // namespace qf::maproom_ashdeep
