#include "placeholder_png.hpp"

#include <png.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace qf::dev {

namespace {

// The 32-bit FNV-1a hash, spelled out because std::hash promises no fixed values between builds,
// and a path must keep its colour. Reading bytes as unsigned gives the same result whether or not
// plain char is signed.
std::uint32_t fnv1a(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// The write callback for libpng: the io pointer is the std::string that Canvas::png registered,
// and each chunk is added at its end.
void append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), n);
}

// Four bytes in the order r, g, b, a. Canvas::png hands rows of these straight to libpng as 8-bit
// RGBA, so adding a field or changing the order breaks the pictures.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

Rgba scaled(Rgba c, double f) {
  auto ch = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// A row-major pixel buffer that starts opaque black. Rectangles are half-open, with x1 and y1 just
// outside, and drawing beyond the edges is clipped.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
  int width() const { return w_; }
  int height() const { return h_; }
  void set(int x, int y, Rgba c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = c;
  }
  void fill(int x0, int y0, int x1, int y1, Rgba c) {
    // Clipping the bounds first keeps the direct indexing below inside the buffer, without a test
    // for each pixel.
    for (int y = std::max(y0, 0); y < std::min(y1, h_); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w_); ++x) px_[static_cast<std::size_t>(y) * w_ + x] = c;
  }
  void outline(int x0, int y0, int x1, int y1, Rgba c) {
    for (int x = x0; x < x1; ++x) set(x, y0, c), set(x, y1 - 1, c);
    for (int y = y0; y < y1; ++y) set(x0, y, c), set(x1 - 1, y, c);
  }
  std::string png() const;

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

std::string Canvas::png() const {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) throw std::runtime_error("png: out of memory");
  png_infop info = png_create_info_struct(png);
  // libpng reports a later write error by jumping back to this setjmp, so cleanup and the throw
  // sit here, and the writing calls need no checks of their own. It has to be armed before the
  // first of them.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png: write failed");
  }
  png_set_write_fn(png, &out, append, nullptr);
  png_set_IHDR(png, info, w_, h_, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h_; ++y) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(&px_[static_cast<std::size_t>(y) * w_]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A 3 by 5 font: five rows of three pixels, top row first, '#' set. Letters are upper case
// only; the zero is round so that it differs from the O.
const std::array<const char*, 5>& glyphRows(char c) {
  using Rows = std::array<const char*, 5>;
  // Built on the first call and kept for the program's life, so the returned references stay
  // valid.
  static const std::map<char, Rows> font = {
      {'0', {".#.", "#.#", "#.#", "#.#", ".#."}},
      {'1', {".#.", "##.", ".#.", ".#.", "###"}},
      {'2', {"###", "..#", "###", "#..", "###"}},
      {'3', {"###", "..#", "###", "..#", "###"}},
      {'4', {"#.#", "#.#", "###", "..#", "..#"}},
      {'5', {"###", "#..", "##.", "..#", "##."}},
      {'6', {"###", "#..", "###", "#.#", "###"}},
      {'7', {"###", "..#", "..#", "..#", "..#"}},
      {'8', {"###", "#.#", "###", "#.#", "###"}},
      {'9', {"###", "#.#", "###", "..#", "###"}},
      {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
      {'B', {"##.", "#.#", "##.", "#.#", "##."}},
      {'C', {"###", "#..", "#..", "#..", "###"}},
      {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
      {'E', {"###", "#..", "###", "#..", "###"}},
      {'F', {"###", "#..", "###", "#..", "#.."}},
      {'G', {"###", "#..", "#.#", "#.#", "###"}},
      {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
      {'I', {"###", ".#.", ".#.", ".#.", "###"}},
      {'J', {"..#", "..#", "..#", "#.#", "###"}},
      {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
      {'L', {"#..", "#..", "#..", "#..", "###"}},
      {'M', {"#.#", "###", "###", "#.#", "#.#"}},
      {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
      {'O', {"###", "#.#", "#.#", "#.#", "###"}},
      {'P', {"###", "#.#", "###", "#..", "#.."}},
      {'Q', {"###", "#.#", "#.#", "###", "..#"}},
      {'R', {"###", "#.#", "##.", "#.#", "#.#"}},
      {'S', {"###", "#..", "###", "..#", "###"}},
      {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
      {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
      {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
      {'W', {"#.#", "#.#", "#.#", "###", "###"}},
      {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
      {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
      {'Z', {"###", "..#", ".#.", "#..", "###"}},
      {'.', {"...", "...", "...", "...", "#.."}},
      {'_', {"...", "...", "...", "...", "###"}},
      {'-', {"...", "...", "###", "...", "..."}},
      {'/', {"..#", "..#", ".#.", "#..", "#.."}},
      {',', {"...", "...", "...", "#..", "#.."}},
      {' ', {"...", "...", "...", "...", "..."}},
  };
  // Drawn for a character the font lacks, so that it still takes up a visible cell in the label.
  static const Rows unknown = {"###", "#.#", ".#.", "#.#", "###"};
  // toupper is undefined for negative values, hence the cast to unsigned char first.
  auto it = font.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return it == font.end() ? unknown : it->second;
}

// Writes text from (x, y) in 4-pixel steps on a dark backing so it reads on any colour;
// stops at maxX. Returns the width used.
int text(Canvas& c, int x, int y, const std::string& s, int maxX) {
  const Rgba ink{255, 255, 255, 255}, back{0, 0, 0, 255};
  int used = 0;
  for (char ch : s) {
    // A glyph is drawn only if its whole 4-pixel cell fits. From x 2 with maxX 31, as for the name
    // on a 32-pixel picture, seven characters fit and the width used is 28.
    if (x + used + 4 > maxX) break;
    const auto& g = glyphRows(ch);
    // The backing reaches one pixel around the glyph. On its left that is the previous cell's
    // empty column, so it doesn't cover the ink already drawn.
    c.fill(x + used - 1, y - 1, x + used + 4, y + 6, back);
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 3; ++col)
        if (g[r][col] == '#') c.set(x + used + col, y + r, ink);
    used += 4;
  }
  return used;
}

std::string fileName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Frame edges of a fractional grid fall on the pixel below them, as the client cuts them.
int edge(double size, int i) { return static_cast<int>(std::floor(size * i)); }

std::string draw(const std::string& path, const ArtGeometry& g) {
  // Rounding up leaves room for a fractional last frame, and the lower bound of 1 keeps the canvas
  // from being empty when a size is zero or negative.
  const int w = std::max(1, static_cast<int>(std::ceil(g.width * g.columns)));
  const int h = std::max(1, static_cast<int>(std::ceil(g.height * g.rows)));
  Canvas c(w, h);
  const std::uint32_t hash = fnv1a(path);
  const Rgba base{std::uint8_t(hash >> 16), std::uint8_t(hash >> 8), std::uint8_t(hash), 255};
  const bool grid = g.columns * g.rows > 1;
  for (int row = 0; row < g.rows; ++row) {
    for (int col = 0; col < g.columns; ++col) {
      // Neighbouring frames share an edge, so rounding leaves neither gap nor overlap: a width of
      // 10.5 gives edges 0, 10, 21 and 31, so frames 10, 11 and 10 wide.
      const int x0 = edge(g.width, col), x1 = edge(g.width, col + 1);
      const int y0 = edge(g.height, row), y1 = edge(g.height, row + 1);
      c.fill(x0, y0, x1, y1, (row + col) % 2 ? scaled(base, 0.8) : base);
      c.outline(x0, y0, x1, y1, scaled(base, 0.45));
      // Two pixels in and seven up from the bottom puts the label's backing just inside the
      // outline, which stays visible.
      if (grid) text(c, x0 + 2, y1 - 7, std::to_string(col) + "," + std::to_string(row), x1 - 1);
      if (g.hasAnchor) {
        // The anchor offset is negated to get a place inside the frame: an anchorX of -12.5 marks
        // the pixel 12 to the right of x0.
        const int ax = x0 + static_cast<int>(std::floor(-g.anchorX));
        const int ay = y0 + static_cast<int>(std::floor(-g.anchorY));
        const Rgba mark{255, 0, 255, 255};
        for (int d = -2; d <= 2; ++d) {
          // Both arms are clipped to their own frame, so a cross near the border doesn't spill
          // into the neighbour, and an anchor outside can leave no mark.
          if (ax + d >= x0 && ax + d < x1 && ay >= y0 && ay < y1) c.set(ax + d, ay, mark);
          if (ay + d >= y0 && ay + d < y1 && ax >= x0 && ax < x1) c.set(ax, ay + d, mark);
        }
      }
    }
  }
  // Drawn last so that no frame's fill or cross covers the name; it is cut at the first frame's
  // right side.
  text(c, 2, 2, fileName(path), edge(g.width, 1) - 1);
  return c.png();
}

// Throws rather than returning a default; the catch in loadArtTable then drops the whole entry.
double number(const nlohmann::json& v) {
  if (!v.is_number()) throw std::invalid_argument("not a number");
  double d = v.get<double>();
  if (!std::isfinite(d)) throw std::invalid_argument("not finite");
  return d;
}

int count(const nlohmann::json& o, const char* field, int fallback) {
  if (!o.contains(field)) return fallback;
  const auto& v = o[field];
  // The integer test comes first, so a fraction and even 2.0 are refused. The throw drops the
  // entry, while an absent field just takes the fallback.
  if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 4096) throw std::invalid_argument(field);
  return v.get<int>();
}

}  // namespace

ArtTable loadArtTable(const std::string& file) {
  ArtTable table;
  std::ifstream in(file, std::ios::binary);
  if (!in) return table;
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions turned off, bad JSON gives a discarded value, which fails the object test
  // below and leaves the table empty.
  const nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_object()) return table;
  for (const auto& [key, o] : doc["pictures"].items()) {
    try {
      if (!o.is_object() || !o.contains("size") || !o["size"].is_array() || o["size"].size() != 2) continue;
      ArtGeometry g;
      g.width = number(o["size"][0]);
      g.height = number(o["size"][1]);
      if (g.width < 1 || g.height < 1 || g.width > 4096 || g.height > 4096) continue;
      // The anchor is optional: a wrong shape leaves the picture without one, but a pair holding
      // something other than numbers throws and drops the entry.
      if (o.contains("anchor") && o["anchor"].is_array() && o["anchor"].size() == 2) {
        g.anchorX = number(o["anchor"][0]);
        g.anchorY = number(o["anchor"][1]);
        g.hasAnchor = true;
      }
      // "columns" wins over "frames", yet the inner count is evaluated first, so a bad "frames"
      // drops the entry even when "columns" is given.
      g.columns = count(o, "columns", count(o, "frames", 1));
      g.rows = count(o, "rows", 1);
      table[key] = g;
    } catch (const std::exception&) {
      // skipped
    }
  }
  return table;
}

const ArtTable& artTableFor(const std::string& assetsDir) {
  static std::mutex mutex;
  static std::map<std::string, ArtTable> tables;
  // Held during the load too, so callers arriving together wait for one read instead of each doing
  // their own. An empty result is kept as well: a table file that appears later is not picked up.
  // The reference outlives the lock because map entries don't move and none is erased.
  std::lock_guard lock(mutex);
  auto it = tables.find(assetsDir);
  if (it == tables.end())
    it = tables.emplace(assetsDir, loadArtTable(assetsDir + "/art/art_data.json")).first;
  return it->second;
}

std::string placeholderPng(const std::string& path, int width, int height) {
  ArtGeometry g;
  g.width = width;
  g.height = height;
  return draw(path, g);
}

std::string placeholderPng(const std::string& path, const ArtTable& art) {
  auto it = art.find(path);
  // The path has to equal the table key exactly; the default geometry has one frame and no anchor.
  return draw(path, it == art.end() ? ArtGeometry{} : it->second);
}

}  // namespace qf::dev
