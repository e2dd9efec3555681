#pragma once
// A one-line text that must show whole in a box of fixed width (a name plate, a badge): its
// font is made smaller, a point at a time, until the line fits or the floor is reached.
#include <algorithm>

#include "platform/text/text_field.hpp"

namespace qf {

inline void fitOnOneLine(TextField& field, double smallestSize) {
  for (int step = 0; step < 24 && field.maxScrollH() > 0.5; ++step) {
    const TextFormat current = field.getTextFormat(0, static_cast<int>(field.length()));
    const double size = current.size.value_or(12);
    if (size <= smallestSize) return;
    TextFormat smaller;
    smaller.size = std::max(smallestSize, size - 1);
    field.setTextFormat(smaller);
  }
}

}  // namespace qf
