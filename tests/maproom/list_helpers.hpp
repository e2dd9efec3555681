#pragma once
// What the neighbour list tests of both maps read: a header's sort mark.
#include "maproom/views/ListView.hpp"
#include "platform/core/value.hpp"

namespace qf::maptest {

// The frame of a header's sort mark: 1 none, 2 the normal order, 3 reversed.
inline int sorterFrame(const maproom::ListView& list, int column) {
  return std::dynamic_pointer_cast<Clip>(list.header(column)->getChildByName("sorter_mc"))->currentFrame();
}

}  // namespace qf::maptest
