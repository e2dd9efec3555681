#include "placeholder_png.hpp"

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qf::dev {

namespace {

std::uint32_t fnv1a(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

void append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), n);
}

}  // namespace

std::string placeholderPng(const std::string& path, int width, int height) {
  std::uint32_t h = fnv1a(path);
  const png_byte fill[4] = {png_byte(h >> 16), png_byte(h >> 8), png_byte(h), 255};
  const png_byte edge[4] = {png_byte(fill[0] / 2), png_byte(fill[1] / 2), png_byte(fill[2] / 2), 255};

  std::vector<png_byte> pixels(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      const png_byte* c = border ? edge : fill;
      std::copy(c, c + 4, &pixels[(static_cast<std::size_t>(y) * width + x) * 4]);
    }
  }

  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) throw std::runtime_error("png: out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png: write failed");
  }
  png_set_write_fn(png, &out, append, nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, &pixels[static_cast<std::size_t>(y) * width * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace qf::dev
