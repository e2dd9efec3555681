#pragma once
// The window announcing a planned wild-monster raid. Stand-in until the window is built: an
// empty sprite that keeps the raid kind it was made with.
#include <memory>

#include "platform/display/sprite.hpp"

namespace qf {

class AIATTACKPOPUP : public Sprite {
 public:
  static std::shared_ptr<AIATTACKPOPUP> create(int type) {
    auto popup = std::make_shared<AIATTACKPOPUP>();
    popup->_type = type;
    return popup;
  }
  int _type = 3;
};

}  // namespace qf
