/*
 * Stores premultiplied pixels and converts to and from straight alpha at the pixel accessors.
 * Every pixel access goes through use(), which stamps the use clock and brings dropped pixels
 * back; writes also go through changed(), which forgets the remake and the cached runs. That order
 * matters, because the remake is needed to restore dropped pixels before it is forgotten. Writes
 * here also record the touched rectangle in changes_, and drawingRuns() caches runs only for
 * bitmaps that stay unchanged between draws.
 */
#include "platform/display/bitmap_data.hpp"

#include <algorithm>

#include "platform/display/pixel_runs.hpp"

namespace qf {

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillArgb)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
  // An opaque bitmap cannot hold a clear fill: the default 0 becomes solid black.
  if (!transparent_) fillArgb |= 0xFF000000u;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, premultiply(fillArgb));
}

namespace {
// Starts at 1 so that a stamp of 0 can mean never used.
std::uint64_t g_useClock = 1;
}  // namespace

std::uint64_t BitmapData::useClock() { return g_useClock; }
void BitmapData::advanceUseClock() { ++g_useClock; }

// use() runs on the source before its pixels are copied, so a dropped source is restored first.
// remake_ is not copied, which is why the copy cannot drop its pixels.
BitmapData::BitmapData(const BitmapData& other)
    : width_(other.width_),
      height_(other.height_),
      transparent_(other.transparent_),
      disposed_(other.disposed_),
      pixels_((other.use(), other.pixels_)),
      runsState_(other.runsState_),
      runs_(other.runs_),
      changes_(other.changes_) {}

BitmapData& BitmapData::operator=(const BitmapData& other) {
  // Builds a full copy and moves it in; the move also replaces this bitmap's old remake with none.
  if (this != &other) *this = BitmapData(other);
  return *this;
}

bool BitmapData::dropPixels() {
  // Without a remake the pixels could not come back, so they are kept.
  if (!remake_ || dropped_ || disposed_) return false;
  // The runs describe the same pixels when they come back, so they stay.
  decltype(pixels_)().swap(pixels_);
  dropped_ = true;
  return true;
}

// Called from use() on const bitmaps, hence the const_cast. The size is checked before the swap
// because indexing relies on width_ * height_ pixels being there.
void BitmapData::remakePixels() const {
  dropped_ = false;
  auto& pixels = const_cast<decltype(pixels_)&>(pixels_);
  std::shared_ptr<BitmapData> again = remake_ ? remake_() : nullptr;
  if (again && again->width_ == width_ && again->height_ == height_ && !again->dropped_) {
    pixels.swap(again->pixels_);
    return;
  }
  // Bytes that decoded once decode again; should they not, the picture shows clear.
  pixels.assign(static_cast<std::size_t>(width_) * height_, 0u);
}

std::uint32_t BitmapData::premultiply(std::uint32_t c) {
  std::uint32_t a = c >> 24;
  if (a == 255) return c;
  if (a == 0) return 0;
  // Adding 127 rounds to nearest: channel 100 at alpha 128 gives 12927 / 255 = 50, and
  // unpremultiply returns (12750 + 64) / 128 = 100. At low alpha the way back is coarser: at alpha
  // 1, channel 100 becomes 0.
  auto mul = [a](std::uint32_t ch) { return (ch * a + 127) / 255; };
  return (a << 24) | (mul((c >> 16) & 0xFF) << 16) | (mul((c >> 8) & 0xFF) << 8) | mul(c & 0xFF);
}

std::uint32_t BitmapData::unpremultiply(std::uint32_t c) {
  std::uint32_t a = c >> 24;
  if (a == 255) return c;
  if (a == 0) return 0;
  // The cap matters when a stored channel is larger than its alpha, which would otherwise spill
  // into the next channel.
  auto div = [a](std::uint32_t ch) { return std::min<std::uint32_t>(255, (ch * 255 + a / 2) / a); };
  return (a << 24) | (div((c >> 16) & 0xFF) << 16) | (div((c >> 8) & 0xFF) << 8) | div(c & 0xFF);
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  use();
  return unpremultiply(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!transparent_) argb |= 0xFF000000u;
  // use() must come before changed(): the other way round, dropped pixels would find no remake and
  // come back clear.
  use();
  changed();
  pixels_[static_cast<std::size_t>(y) * width_ + x] = premultiply(argb);
  changes_.mark({x, y, 1, 1});
}

std::uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0x00FFFFFFu; }

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint32_t a = getPixel32(x, y) & 0xFF000000u;
  if (!transparent_) a = 0xFF000000u;
  setPixel32(x, y, a | (rgb & 0x00FFFFFFu));
}

IntRect BitmapData::getColorBoundsRect(std::uint32_t mask, std::uint32_t colour, bool findColor) const {
  // Bits of colour outside the mask could never match a masked pixel, so they are cleared first.
  colour &= mask;
  int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* r = row(y);
    for (int x = 0; x < width_; ++x) {
      // Opaque pixels need no unpremultiplying, and the overlap test's bitmaps are opaque.
      const std::uint32_t p = r[x] >> 24 == 0xFF ? r[x] : unpremultiply(r[x]);
      if (((p & mask) == colour) != findColor) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  // x1 still at -1 means no pixel qualified.
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void BitmapData::fillRect(const IntRect& r, std::uint32_t argb) {
  IntRect c = r.intersect(rect());
  if (c.empty()) return;
  if (!transparent_) argb |= 0xFF000000u;
  std::uint32_t p = premultiply(argb);
  // The writable row() handles use and change on each row, so an empty rectangle, which returns
  // earlier, leaves remake and runs alone.
  for (int y = c.y; y < c.y + c.height; ++y) std::fill_n(row(y) + c.x, c.width, p);
  changes_.mark(c);
}

void BitmapData::dropRuns() {
  runsState_ = RunsState::Changed;
  runs_.reset();
}

// Each call counts as a draw: the first after a change only notes it, the second builds the runs,
// and later ones reuse them. NotWorth lasts until the next change, so the runs are not counted
// again on every draw.
std::shared_ptr<const PixelRuns> BitmapData::drawingRuns() const {
  switch (runsState_) {
    case RunsState::Changed:
      runsState_ = RunsState::DrawnOnce;
      return nullptr;
    case RunsState::DrawnOnce: {
      auto runs = std::make_shared<const PixelRuns>(*this);
      // Runs of a vector or two on average cost more than blending straight through.
      if (runs->count() * 12 > static_cast<std::size_t>(width_) * height_) {
        runsState_ = RunsState::NotWorth;
        return nullptr;
      }
      runs_ = std::move(runs);
      runsState_ = RunsState::Built;
      return runs_;
    }
    case RunsState::Built:
      return runs_;
    case RunsState::NotWorth:
      break;
  }
  return nullptr;
}

// The old pixels are all overwritten, so dropped ones are not remade first. dropped_ must still be
// cleared, or the next use() would try to remake them.
void BitmapData::reuseAs(int width, int height) {
  changed();
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  transparent_ = true;
  disposed_ = false;
  remake_ = nullptr;
  dropped_ = false;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
}

// Leaves a 0 by 0 bitmap, so pixel reads give 0 and pixel writes and fills do nothing. reuseAs()
// can bring it back into use.
void BitmapData::dispose() {
  changed();
  disposed_ = true;
  changes_.markAll();
  width_ = height_ = 0;
  remake_ = nullptr;
  dropped_ = false;
  pixels_.clear();
  pixels_.shrink_to_fit();
}

}  // namespace qf
