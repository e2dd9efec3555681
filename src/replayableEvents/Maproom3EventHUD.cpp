#include "replayableEvents/Maproom3EventHUD.hpp"

#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"

namespace qf {

void Maproom3EventHUD::resize() {
  const MapRoom3WindowHUD* hud = MapRoom3::mapRoom3WindowHUD();
  const Sprite* bar = hud ? hud->leftMenuButtonsBar() : nullptr;
  if (!bar) return;
  setPosition(bar->x(), bar->y() - height());
}

}  // namespace qf
