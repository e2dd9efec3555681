#pragma once
// The front-page window, as far as the popup queue needs it so far: the queue waits less
// before showing it than before other windows of its group.
#include "platform/display/sprite.hpp"

namespace qf {

class FrontPageGraphic : public Sprite {};

}  // namespace qf
