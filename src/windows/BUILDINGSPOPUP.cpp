#include "windows/BUILDINGSPOPUP.hpp"

#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {

void BUILDINGSPOPUP::ShowInfo(int type) {
  HideInfo();
  BUILDINGS::_buildingID() = type;
  GLOBAL::BlockerAdd();
  info_ = BUILDINGOPTIONSPOPUP::create("build", type);
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(info_);
  POPUPSETTINGS::AlignToCenter(*info_);
}

void BUILDINGSPOPUP::HideInfo() {
  if (!info_) return;
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  info_->removeFromParent();
  info_ = nullptr;
}

}  // namespace qf
