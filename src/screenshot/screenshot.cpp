#include "screenshot/screenshot.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/fx/filters.hpp"
#include "platform/fx/noise.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/MAP.hpp"
#include "screenshot/screenshot_ui.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/POPUPS.hpp"

namespace qf {

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::int32_t kGrainSeed = 1;

// A rectangle's parts outside another: up to four bands.
int bandsOutside(const IntRect& a, const IntRect& b, IntRect out[4]) {
  const IntRect in = a.intersect(b);
  if (in.empty()) {
    out[0] = a;
    return 1;
  }
  const IntRect bands[4] = {{a.x, a.y, a.width, in.y - a.y},
                            {a.x, in.y + in.height, a.width, a.y + a.height - in.y - in.height},
                            {a.x, in.y, in.x - a.x, in.height},
                            {in.x + in.width, in.y, a.x + a.width - in.x - in.width, in.height}};
  int n = 0;
  for (const IntRect& r : bands)
    if (!r.empty()) out[n++] = r;
  return n;
}

// Whole-pixel rectangle holding r.
IntRect roundedOut(const Rect& r) {
  const double x0 = std::floor(std::clamp(r.x, -1e9, 1e9)), y0 = std::floor(std::clamp(r.y, -1e9, 1e9));
  const double x1 = std::ceil(std::clamp(r.right(), -1e9, 1e9)), y1 = std::ceil(std::clamp(r.bottom(), -1e9, 1e9));
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// A fresh opaque picture of the tool's size, or the given one cleared to black.
void blackPicture(BitmapDataPtr& p) {
  if (!p || p->width() != screenshot::kWidth || p->height() != screenshot::kHeight || p->transparent())
    p = std::make_shared<BitmapData>(screenshot::kWidth, screenshot::kHeight, false, kBlack);
  else
    p->fillRect(p->rect(), kBlack);
}

void applyMatrix(BitmapData& picture, const fx::colorMatrix::Matrix& m) {
  fx::applyFilter(picture, picture, picture.rect(), {0, 0}, fx::ColorMatrixFilter{m});
}

}  // namespace

const std::array<std::string, screenshot::kBorders>& screenshot::borderKeys() {
  static const std::array<std::string, kBorders> keys = {
      "screenshot/screenshot_border1.png", "screenshot/screenshot_border2.png", "screenshot/screenshot_border3.png"};
  return keys;
}

void screenshot::Show() {
  Take(kStartX, kStartY);
  POPUPS::Push(screenshot_ui::create());
}

// The canvas is painted only where the screen shows it; a capture moved away from the view
// asks the renderer for the rest first.
void screenshot::paintHiddenScene(int x, int y) {
  MAP* map = MAP::instance();
  const DisplayObjectContainerPtr& layer = GLOBAL::_layerMap();
  if (!map || !layer || !map->canvasContainer() || map->canvasContainer()->numChildren() == 0) return;
  const DisplayObjectPtr picture = map->canvasContainer()->getChildAt(0);
  Matrix toLayer = layer->concatenatedMatrix().inverted() * picture->concatenatedMatrix();
  Matrix toCapture = Matrix::translation(x, y) * toLayer;
  if (!toCapture.invert()) return;
  Renderer& renderer = map->renderer();
  if (!renderer.canvas()) return;
  const IntRect wanted =
      roundedOut(toCapture.transformRect({0, 0, double(kWidth), double(kHeight)})).intersect(renderer.canvas()->rect());
  IntRect bands[4];
  const int n = bandsOutside(wanted, renderer.paintRegion(), bands);
  if (n > 0 && !wanted.empty()) renderer.render(std::span<const IntRect>(bands, static_cast<std::size_t>(n)));
}

void screenshot::Take(int x, int y) {
  State& s = state();
  blackPicture(s.raw);
  s.taken = {double(x), double(y)};
  const DisplayObjectContainerPtr& layer = GLOBAL::_layerMap();
  if (!layer) return;
  paintHiddenScene(x, y);
  const IntRect clip = s.raw->rect();
  s.raw->draw(*layer, Matrix::translation(x, y), {}, BlendMode::Normal, &clip, true);
}

int screenshot::tiltSharpness(int tilt, int row) {
  if (tilt <= 0) return 255;
  const double span = 130 - std::min(tilt, 100);  // percent of the height
  const double top = (50 - span / 2) / 100 * kHeight, height = span / 100 * kHeight;
  // Where the row's centre falls along the gradient, 0..255; alphas 0, 1, 1, 0 at 0, 85,
  // 170, 255, none beyond.
  const double t = (row + 0.5 - top) / height * 255;
  double a = 0;
  if (t <= 0 || t >= 255)
    a = 0;
  else if (t < 85)
    a = t / 85;
  else if (t <= 170)
    a = 1;
  else
    a = (255 - t) / 85;
  return static_cast<int>(std::lround(a * 255));
}

// Three passes of a 3-pixel box each way make one 7-tap kernel, 1 3 6 7 6 3 1 (of 27), run
// here in whole numbers, rounded once, the edge pixels repeated beyond the picture.
void screenshot::blur(const BitmapData& source, BitmapData& target, std::vector<std::uint16_t>& across) {
  static constexpr int kTaps[7] = {1, 3, 6, 7, 6, 3, 1};
  const int w = source.width(), h = source.height();
  const std::size_t stride = static_cast<std::size_t>(w) * 3;
  across.resize(stride * h + (static_cast<std::size_t>(w) + 6) * 3);
  // One row's channels side by side with three repeated pixels at each end, then the row
  // across: the plain loops the compiler turns into vector code.
  std::uint16_t* padded = across.data() + stride * h;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* in = source.row(y);
    for (int x = -3; x < w + 3; ++x) {
      const std::uint32_t p = in[std::clamp(x, 0, w - 1)];
      std::uint16_t* q = padded + static_cast<std::size_t>(x + 3) * 3;
      q[0] = static_cast<std::uint16_t>(p >> 16 & 0xFF);
      q[1] = static_cast<std::uint16_t>(p >> 8 & 0xFF);
      q[2] = static_cast<std::uint16_t>(p & 0xFF);
    }
    std::uint16_t* out = across.data() + stride * y;
    std::fill(out, out + stride, std::uint16_t{0});
    for (int t = 0; t < 7; ++t) {
      const std::uint16_t* from = padded + static_cast<std::size_t>(t) * 3;
      const auto tap = static_cast<std::uint16_t>(kTaps[t]);
      for (std::size_t i = 0; i < stride; ++i) out[i] = static_cast<std::uint16_t>(out[i] + tap * from[i]);
    }
  }
  std::vector<std::uint32_t> sums(stride);
  for (int y = 0; y < h; ++y) {
    std::fill(sums.begin(), sums.end(), 364u);  // half the divisor: rounded to nearest
    for (int t = 0; t < 7; ++t) {
      const std::uint16_t* from = across.data() + stride * static_cast<std::size_t>(std::clamp(y + t - 3, 0, h - 1));
      const auto tap = static_cast<std::uint32_t>(kTaps[t]);
      std::uint32_t* sum = sums.data();
      for (std::size_t i = 0; i < stride; ++i) sum[i] += tap * from[i];
    }
    for (std::uint32_t& v : sums) v /= 729;
    std::uint32_t* out = target.row(y);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t* c = sums.data() + static_cast<std::size_t>(x) * 3;
      out[x] = 0xFF000000u | c[0] << 16 | c[1] << 8 | c[2];
    }
  }
  target.markChanged();
}

void screenshot::tiltShift(State& s, int tilt) {
  if (!s.spare || s.spare->width() != kWidth || s.spare->height() != kHeight || s.spare->transparent())
    s.spare = std::make_shared<BitmapData>(kWidth, kHeight, false, kBlack);
  blur(*s.processed, *s.spare, s.across);
  // The sharp picture over the blurred copy through the gradient's alpha, which is the same
  // along each row.
  for (int y = 0; y < kHeight; ++y) {
    const int a = tiltSharpness(tilt, y);
    if (a == 0) continue;
    const std::uint32_t* sharp = s.processed->row(y);
    std::uint32_t* out = s.spare->row(y);
    if (a == 255) {
      std::copy(sharp, sharp + kWidth, out);
      continue;
    }
    for (int x = 0; x < kWidth; ++x) {
      std::uint32_t mixed = 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int c = static_cast<int>(sharp[x] >> shift & 0xFF) * a + static_cast<int>(out[x] >> shift & 0xFF) * (255 - a);
        mixed |= static_cast<std::uint32_t>((c + 127) / 255) << shift;
      }
      out[x] = mixed;
    }
  }
  std::swap(s.processed, s.spare);
}

// The noise over the picture twice: multiplied at grain x 10 percent, then screened at
// grain x 5 percent, in whole numbers on the opaque pixels.
void screenshot::addGrain(State& s, int grain) {
  if (s.grain.width() != kWidth) {
    s.grain = BitmapData(kWidth, kHeight, false, kBlack);
    fx::noise(s.grain, kGrainSeed, 0, 255, fx::kRed | fx::kGreen | fx::kBlue, true);
  }
  // Opacities in 1/256ths.
  const int multiply = grain * 256 / 10, screen = grain * 256 / 20;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint32_t* noise = s.grain.row(y);
    std::uint32_t* out = s.processed->row(y);
    for (int x = 0; x < kWidth; ++x) {
      const int n = static_cast<int>(noise[x] & 0xFF);  // grey: one value for the three channels
      std::uint32_t mixed = 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>(out[x] >> shift & 0xFF);
        d += ((d * n + 127) / 255 - d) * multiply / 256;
        d += ((255 - (255 - d) * (255 - n) / 255) - d) * screen / 256;
        mixed |= static_cast<std::uint32_t>(d) << shift;
      }
      out[x] = mixed;
    }
  }
}

void screenshot::Process(int brightness, int contrast, int saturation, int tilt, int grain, int border) {
  State& s = state();
  if (!s.raw) blackPicture(s.raw);
  brightness = std::clamp(brightness, -100, 100);
  contrast = std::clamp(contrast, -100, 100);
  saturation = std::clamp(saturation, -100, 100);
  tilt = std::clamp(tilt, 0, 100);
  grain = std::clamp(grain, 0, 2);
  border = std::clamp(border, 0, kBorders);

  // The processed picture is a picture of its own: the preview may still show the last one.
  if (!s.processed || s.processed == s.raw || s.processed->width() != kWidth || s.processed->transparent())
    s.processed = std::make_shared<BitmapData>(kWidth, kHeight, false, kBlack);
  s.processed->copyPixels(*s.raw, s.raw->rect(), {0, 0});
  if (brightness != 0) applyMatrix(*s.processed, fx::colorMatrix::brightness(brightness));
  if (contrast != 0) applyMatrix(*s.processed, fx::colorMatrix::contrast(contrast));
  if (saturation != 0) applyMatrix(*s.processed, fx::colorMatrix::saturation(saturation));
  if (tilt != 0) tiltShift(s, tilt);
  if (grain > 0) addGrain(s, grain);
  if (border > 0) {
    if (const auto picture = ImageCache::cached(borderKeys()[static_cast<std::size_t>(border - 1)]))
      s.processed->copyPixels(*picture, {0, 0, kWidth, kHeight}, {0, 0}, nullptr, {}, true);
  }
  s.processed->markChanged();
}

}  // namespace qf
