// Stand-in for the siege window until its own code arrives: an empty window, so opening and
// closing run their whole road.
#include "buildings/SiegeBuilding.hpp"

namespace qf {

DisplayObjectPtr makeSiegeWindow(const std::string&, const std::optional<std::string>&) {
  return std::make_shared<Sprite>();
}

}  // namespace qf
