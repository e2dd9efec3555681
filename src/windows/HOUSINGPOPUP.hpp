#pragma once
// The housing windows, as far as housing needs them so far: the used and total room, kept
// fresh by Update.
#include <memory>

#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

class HousingWindow : public Sprite {
 public:
  // Puts the text in (once the window is owned) and fills it.
  void Setup();
  // Recounts and shows "used / capacity".
  void Update();
  const std::shared_ptr<TextField>& housedText() const { return tHoused_; }

 private:
  std::shared_ptr<TextField> tHoused_ = std::make_shared<TextField>();
};

// The ordinary housing window.
class HOUSINGPOPUP : public HousingWindow {};
// The third-generation map's housing window.
class HousingPersistentPopup : public HousingWindow {};

}  // namespace qf
