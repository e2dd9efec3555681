#pragma once
// The third-generation map tutorial, as far as the yard save needs it so far.
#include "shell/GameContext.hpp"

namespace qf {

class MapRoom3Tutorial {
 public:
  static MapRoom3Tutorial& instance() { return GameContext::current().service<MapRoom3Tutorial>(); }
  int tutorialId = 0;
};

}  // namespace qf
