#pragma once
// PNG bytes of a Cairo image surface: straight alpha, fast compression (the build writes
// many pictures), the same bytes for the same pixels.
#include <cairo.h>

#include <string>

namespace qf::art {

std::string encodePng(cairo_surface_t* surface);

}  // namespace qf::art
