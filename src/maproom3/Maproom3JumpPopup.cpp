#include "maproom3/Maproom3JumpPopup.hpp"

#include "platform/text/text_field.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<Maproom3JumpPopup> Maproom3JumpPopup::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<Maproom3JumpPopup>(kArt);
  return lib.create<Maproom3JumpPopup>(kArt);
}

std::shared_ptr<TextField> Maproom3JumpPopup::tX() const { return child<TextField>("tX"); }
std::shared_ptr<TextField> Maproom3JumpPopup::tY() const { return child<TextField>("tY"); }
void Maproom3JumpPopup::setup() {}
void Maproom3JumpPopup::fill() {}
void Maproom3JumpPopup::Jump() {}
void Maproom3JumpPopup::Hide() {}

}  // namespace qf
