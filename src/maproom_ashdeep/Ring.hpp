#pragma once
// The realm's minimap points out a base with the same ring burst as the surface map.
#include "maproom/views/Ring.hpp"

namespace qf::maproom_ashdeep {
using maproom::Ring;
}
