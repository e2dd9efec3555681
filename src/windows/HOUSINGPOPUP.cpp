#include "windows/HOUSINGPOPUP.hpp"

#include "buildings/HOUSING.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

void HousingWindow::Setup() {
  tHoused_->setName("tHoused");
  addChild(tHoused_);
  Update();
}

void HousingWindow::Update() {
  HOUSING::HousingSpace();
  tHoused_->setHtmlText("<b>" + GLOBAL::FormatNumber(static_cast<double>(HOUSING::_housingUsed().Get())) + " / " +
                        GLOBAL::FormatNumber(static_cast<double>(HOUSING::_housingCapacity().Get())) + "</b>");
}

}  // namespace qf
