/*
 * Encodes a Cairo image surface as PNG in memory through libpng, turning one row at a time from
 * premultiplied words into straight RGBA bytes. A write callback appends libpng's output to the
 * returned string, and libpng's errors, which arrive as a jump, leave as std::runtime_error.
 */
#include "png_out.hpp"

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qf::art {

std::string encodePng(cairo_surface_t* surface) {
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) throw std::runtime_error("png: out of memory");
  // Built before setjmp, so a jump back from a libpng error bypasses neither its constructor nor
  // its destructor, and the throw frees it.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png: write failed");
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep bytes, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(bytes), n);
      },
      nullptr);
  png_set_compression_level(png, 3);
  // One fixed filter spares libpng weighing several for each row.
  png_set_filter(png, 0, PNG_FILTER_SUB);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    // Cairo keeps premultiplied native-endian ARGB words.
    const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = src[x];
      const std::uint32_t a = p >> 24;
      std::uint8_t* d = &row[static_cast<std::size_t>(x) * 4];
      // Undoes the premultiplication, rounded to nearest: colour 64 at alpha 128 gives (64 * 255 +
      // 64) / 128 = 128. Alpha 0 gives 0 instead of a division by zero.
      const auto un = [a](std::uint32_t c) { return static_cast<std::uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
      d[0] = un((p >> 16) & 0xFF);
      d[1] = un((p >> 8) & 0xFF);
      d[2] = un(p & 0xFF);
      d[3] = static_cast<std::uint8_t>(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace qf::art
