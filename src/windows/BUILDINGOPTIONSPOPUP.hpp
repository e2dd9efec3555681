#pragma once
// The building options window, as far as its opener needs it so far: a clip made for a mode
// ("info", "upgrade", "fortify", "more"; "build" with a building type from the build menu).
#include <string>
#include <utility>

#include "platform/display/sprite.hpp"

namespace qf {

class BUILDINGOPTIONSPOPUP : public Sprite {
 public:
  explicit BUILDINGOPTIONSPOPUP(std::string mode, int buildingType = 0)
      : mode_(std::move(mode)), buildingType_(buildingType) {}
  const std::string& mode() const { return mode_; }
  int buildingType() const { return buildingType_; }

 private:
  std::string mode_;
  int buildingType_;
};

}  // namespace qf
