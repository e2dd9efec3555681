#include "platform/clips/art_builders.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qf::clips {

using Json = nlohmann::ordered_json;

std::uint32_t parseColor(const Json& v) {
  if (v.is_number_unsigned() || v.is_number_integer())
    return static_cast<std::uint32_t>(v.get<std::int64_t>()) & 0xFFFFFF;
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    std::string digits = s.rfind("#", 0) == 0 ? s.substr(1) : s.rfind("0x", 0) == 0 ? s.substr(2) : "";
    if (digits.size() == 6 && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
      return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
  }
  throw std::invalid_argument("not a colour: " + v.dump());
}

std::uint32_t ArtRequest::color(const char* key, std::uint32_t fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : parseColor(*it);
}
double ArtRequest::number(const char* key, double fallback) const {
  auto it = params.find(key);
  return it == params.end() || !it->is_number() ? fallback : it->get<double>();
}
std::string ArtRequest::text(const char* key, const std::string& fallback) const {
  auto it = params.find(key);
  return it == params.end() || !it->is_string() ? fallback : it->get<std::string>();
}
bool ArtRequest::flag(const char* key, bool fallback) const {
  auto it = params.find(key);
  return it == params.end() || !it->is_boolean() ? fallback : it->get<bool>();
}

namespace {

// Our palette: warm parchment panels with walnut borders, amber and moss buttons.
constexpr std::uint32_t kParchment = 0xF8F1E1, kParchmentDark = 0xE9DCC0, kWalnut = 0x5A4028,
                        kWalnutLight = 0x8C6A45, kInk = 0x3A2E22;

std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
  auto ch = [&](int shift) {
    double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
    return static_cast<std::uint32_t>(std::lround(va + (vb - va) * t)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

void verticalGradient(Graphics& g, const Rect& r, std::uint32_t top, std::uint32_t bottom, double alpha = 1) {
  g.beginGradientFill(GradientType::Linear, {top, bottom}, {alpha, alpha}, {0, 255},
                      Matrix::gradientBox(r.width, r.height, M_PI / 2, r.x, r.y));
}

void drawRect(Graphics& g, const ArtRequest& q) {
  double lw = q.number("lineWidth", 0);
  if (lw > 0) g.lineStyle(lw, q.color("line", kInk), q.number("lineAlpha", 1));
  g.beginFill(q.color("fill", kParchment), q.number("alpha", 1));
  g.drawRect(q.rect.x, q.rect.y, q.rect.width, q.rect.height);
  g.endFill();
  g.lineStyle();
}

// A flat rounded panel, optionally shaded from top to bottom, with a border.
void drawPanel(Graphics& g, const ArtRequest& q) {
  const Rect& r = q.rect;
  double radius = q.number("radius", 12), bw = q.number("border", 2);
  std::uint32_t fill = q.color("fill", kParchment);
  std::uint32_t fill2 = q.color("fill2", fill);
  double alpha = q.number("alpha", 1);
  if (bw > 0) {
    g.beginFill(q.color("line", kWalnutLight), alpha);
    g.drawRoundRect(r.x, r.y, r.width, r.height, radius * 2);
    g.endFill();
  }
  Rect in{r.x + bw, r.y + bw, r.width - 2 * bw, r.height - 2 * bw};
  if (fill2 != fill)
    verticalGradient(g, in, fill, fill2, alpha);
  else
    g.beginFill(fill, alpha);
  g.drawRoundRect(in.x, in.y, in.width, in.height, std::max(0.0, radius - bw) * 2);
  g.endFill();
}

// A window frame: a walnut rim, a thin gilt line inside it and a parchment body, with a
// darker band for the title when "title" (its height) is set.
void drawWindowFrame(Graphics& g, const ArtRequest& q) {
  const Rect& r = q.rect;
  double rim = q.number("rim", 6), radius = q.number("radius", 14);
  std::uint32_t body = q.color("fill", kParchment);
  g.beginFill(q.color("line", kWalnut));
  g.drawRoundRect(r.x, r.y, r.width, r.height, radius * 2);
  g.endFill();
  g.beginFill(q.color("gilt", 0xC9A66B));
  g.drawRoundRect(r.x + rim - 2, r.y + rim - 2, r.width - 2 * rim + 4, r.height - 2 * rim + 4,
                  (radius - rim + 2) * 2);
  g.endFill();
  Rect in{r.x + rim, r.y + rim, r.width - 2 * rim, r.height - 2 * rim};
  verticalGradient(g, in, body, mix(body, kParchmentDark, 0.6));
  g.drawRoundRect(in.x, in.y, in.width, in.height, std::max(2.0, radius - rim) * 2);
  g.endFill();
  double title = q.number("title", 0);
  if (title > 0) {
    g.beginFill(q.color("titleFill", kParchmentDark));
    g.drawRect(in.x + 10, in.y + title - 2, in.width - 20, 2);
    g.endFill();
  }
}

struct FaceColours {
  std::uint32_t top, bottom, line;
};

// The tab face: its light tan labels (frames up, disabled and highlighted under the pointer)
// stand on dark wood, its dark labels (pointer over, highlighted) on pale wood and green.
FaceColours tabFaceColours(const std::string& state) {
  const auto shade = [](std::uint32_t base, std::uint32_t line) {
    return FaceColours{mix(base, 0xFFFFFF, 0.1), base, line};
  };
  if (state == "over") return {0xF0E0C0, 0xE2C9A0, 0x6B4A2B};
  if (state == "highlight") return {mix(0x8CC46F, 0xFFFFFF, 0.35), 0x8CC46F, 0x3F6B31};
  if (state == "highlightOver") return shade(0x2F5A26, 0x1C3A16);
  if (state == "disabled") return shade(0x4A4038, 0x2A241E);
  if (state == "down") return {0x2E1A0A, 0x40260F, 0x1E1208};
  return shade(0x40260F, 0x1E1208);
}

FaceColours faceColours(const std::string& palette, const std::string& state) {
  if (palette == "tab") return tabFaceColours(state);
  std::uint32_t base = palette == "moss"    ? 0x7DB36A
                       : palette == "slate" ? 0x3F78AD
                       : palette == "brown" ? 0x7A5232
                                            : 0xEFC056;
  std::uint32_t line = palette == "moss"    ? 0x3F6B31
                       : palette == "slate" ? 0x24486B
                       : palette == "brown" ? 0x3E2614
                                            : 0x8A6420;
  if (state == "disabled") return {0xD9D4CA, 0xC4BDB0, 0x9A9285};
  if (state == "highlight" || state == "highlightOver") {
    base = 0x8CC46F, line = 0x3F6B31;
    if (state == "highlightOver") base = mix(base, 0xFFFFFF, 0.25);
  }
  if (state == "over") base = mix(base, 0xFFFFFF, 0.25);
  if (state == "down") return {mix(base, 0x000000, 0.18), base, line};
  return {mix(base, 0xFFFFFF, 0.35), base, line};
}

// A rounded button face in one state ("up", "over", "down", "disabled", "highlight",
// "highlightOver"): a dark rim, a shaded body and a light rim on top.
void drawButtonFace(Graphics& g, const ArtRequest& q) {
  const Rect& r = q.rect;
  FaceColours c = faceColours(q.text("palette", "amber"), q.text("state", "up"));
  double radius = std::min(q.number("radius", 8), r.height / 2);
  bool down = q.text("state", "up") == "down";
  g.beginFill(c.line);
  g.drawRoundRect(r.x, r.y, r.width, r.height, radius * 2);
  g.endFill();
  Rect in{r.x + 1.5, r.y + (down ? 2.5 : 1.5), r.width - 3, r.height - (down ? 4 : 4.5)};
  verticalGradient(g, in, c.top, c.bottom);
  g.drawRoundRect(in.x, in.y, in.width, in.height, std::max(1.0, radius - 1.5) * 2);
  g.endFill();
  if (!down) {
    // A thin gloss along the top, so large faces do not wash out; faint on the dark tab face,
    // whose light label runs through it.
    g.beginFill(0xFFFFFF, q.text("palette", "amber") == "tab" ? 0.08 : 0.3);
    g.drawRoundRect(in.x + 3, in.y + 1, in.width - 6, std::clamp(in.height * 0.3, 1.0, 8.0), radius);
    g.endFill();
  }
}

// A progress bar: dark track and a fill of "value" (0..1) of its width.
void drawBar(Graphics& g, const ArtRequest& q) {
  const Rect& r = q.rect;
  double radius = std::min(q.number("radius", r.height / 2), r.height / 2);
  g.beginFill(q.color("track", 0x3B2F25));
  g.drawRoundRect(r.x, r.y, r.width, r.height, radius * 2);
  g.endFill();
  double v = std::clamp(q.number("value", 1), 0.0, 1.0);
  double w = (r.width - 2) * v;
  if (w > 0) {
    std::uint32_t fill = q.color("fill", 0x7DB36A);
    verticalGradient(g, {r.x + 1, r.y + 1, w, r.height - 2}, mix(fill, 0xFFFFFF, 0.3), fill);
    g.drawRoundRect(r.x + 1, r.y + 1, w, r.height - 2, std::max(0.0, radius - 1) * 2);
    g.endFill();
  }
}

// Stands for a picture not loaded yet: a pale box with a border and a cross.
void drawIcon(Graphics& g, const ArtRequest& q) {
  const Rect& r = q.rect;
  std::uint32_t line = q.color("line", 0xA89C86);
  g.lineStyle(1, line);
  g.beginFill(q.color("fill", 0xE8E1D1));
  g.drawRoundRect(r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1, 6);
  g.endFill();
  g.lineStyle(1, line, 0.6);
  g.moveTo(r.x + 4, r.y + 4);
  g.lineTo(r.right() - 4, r.bottom() - 4);
  g.moveTo(r.right() - 4, r.y + 4);
  g.lineTo(r.x + 4, r.bottom() - 4);
  g.lineStyle();
}

// A round badge with a symbol ("symbol": "cross", "question", "square", "tick", "arc"): the
// close, help and full-screen buttons of window frames, the check mark, the spinners.
void drawGlyph(Graphics& g, const ArtRequest& q) {
  const Rect& r = q.rect;
  const double cx = r.x + r.width / 2, cy = r.y + r.height / 2, rad = std::min(r.width, r.height) / 2;
  const std::string symbol = q.text("symbol", "cross");
  const std::uint32_t ink = q.color("ink", 0xF3E2C0);
  if (q.flag("disc", true)) {
    g.beginFill(q.color("line", kWalnut));
    g.drawCircle(cx, cy, rad);
    g.endFill();
    g.beginFill(q.color("fill", 0x7A2E1E));
    g.drawCircle(cx, cy, rad - 1.5);
    g.endFill();
  }
  const double s = rad * 0.42;
  g.lineStyle(std::max(1.5, rad * 0.22), ink);
  if (symbol == "cross") {
    g.moveTo(cx - s, cy - s);
    g.lineTo(cx + s, cy + s);
    g.moveTo(cx + s, cy - s);
    g.lineTo(cx - s, cy + s);
  } else if (symbol == "question") {
    g.moveTo(cx - s * 0.8, cy - s * 0.5);
    g.curveTo(cx - s * 0.8, cy - s * 1.3, cx, cy - s * 1.3);
    g.curveTo(cx + s * 0.9, cy - s * 1.3, cx + s * 0.8, cy - s * 0.4);
    g.curveTo(cx + s * 0.6, cy, cx, cy + s * 0.2);
    g.lineTo(cx, cy + s * 0.5);
    g.moveTo(cx, cy + s * 0.9);
    g.lineTo(cx, cy + s * 1.15);
  } else if (symbol == "square") {
    g.drawRect(cx - s, cy - s, 2 * s, 2 * s);
  } else if (symbol == "tick") {
    g.moveTo(cx - s, cy);
    g.lineTo(cx - s * 0.2, cy + s * 0.8);
    g.lineTo(cx + s * 1.1, cy - s);
  } else if (symbol == "arc") {
    // Three quarters of a ring with a heavy head, so a turn shows.
    const int steps = 18;
    for (int i = 0; i <= steps; ++i) {
      const double a = -M_PI / 2 + i * (1.5 * M_PI / steps);
      const double px = cx + std::cos(a) * rad * 0.75, py = cy + std::sin(a) * rad * 0.75;
      if (i == 0)
        g.moveTo(px, py);
      else
        g.lineTo(px, py);
    }
    g.lineStyle();
    g.beginFill(ink);
    g.drawCircle(cx - rad * 0.75, cy, rad * 0.2);
    g.endFill();
  }
  g.lineStyle();
}

// A window frame's corner piece: an L of two rails along the outer edges ("corner":
// "topLeft", "topRight", "bottomLeft", "bottomRight"), "thickness" wide, with a round stud
// where they meet; the inside stays clear so the window's body shows through.
void drawFrameCorner(Graphics& g, const ArtRequest& q) {
  const Rect& r = q.rect;
  const std::string corner = q.text("corner", "topLeft");
  const bool right = corner == "topRight" || corner == "bottomRight";
  const bool bottom = corner == "bottomLeft" || corner == "bottomRight";
  const double t = std::min({q.number("thickness", 18), r.width, r.height});
  const std::uint32_t line = q.color("line", kWalnut), fill = q.color("fill", kWalnutLight);
  const std::uint32_t fill2 = q.color("fill2", fill);
  const Rect across{r.x, bottom ? r.bottom() - t : r.y, r.width, t};
  const Rect down{right ? r.right() - t : r.x, r.y, t, r.height};
  for (const Rect& rail : {across, down}) {
    g.beginFill(line);
    g.drawRoundRect(rail.x, rail.y, rail.width, rail.height, 8);
    g.endFill();
    verticalGradient(g, rail, fill, fill2);
    g.drawRoundRect(rail.x + 2, rail.y + 2, rail.width - 4, rail.height - 4, 6);
    g.endFill();
  }
  const double cx = right ? r.right() - t / 2 : r.x + t / 2, cy = bottom ? r.bottom() - t / 2 : r.y + t / 2;
  g.beginFill(line);
  g.drawCircle(cx, cy, t * 0.75);
  g.endFill();
  g.beginFill(q.color("stud", 0xC9A45C));
  g.drawCircle(cx, cy, t * 0.55);
  g.endFill();
}

void drawDimmer(Graphics& g, const ArtRequest& q) {
  g.beginFill(q.color("fill", 0x000000), q.number("alpha", 0.5));
  g.drawRect(q.rect.x, q.rect.y, q.rect.width, q.rect.height);
  g.endFill();
}

// A speech bubble: a rounded box with a tail below its left part ("tail": "bottom", "top",
// "left", "right" or "none"; "tailAt" its share along that side).
void drawBubble(Graphics& g, const ArtRequest& q) {
  const Rect& r = q.rect;
  std::string tail = q.text("tail", "bottom");
  double t = std::clamp(q.number("tailAt", 0.25), 0.0, 1.0), size = q.number("tailSize", 12);
  double radius = q.number("radius", 10);
  std::uint32_t fill = q.color("fill", 0xFFFDF6), line = q.color("line", kWalnutLight);
  auto tri = [&](double inset, std::uint32_t colour) {
    g.beginFill(colour);
    if (tail == "bottom" || tail == "top") {
      double cx = r.x + radius + (r.width - 2 * radius) * t;
      double edge = tail == "bottom" ? r.bottom() - inset : r.y + inset;
      double tip = tail == "bottom" ? r.bottom() + size - inset * 2 : r.y - size + inset * 2;
      g.moveTo(cx - size * 0.7 + inset, edge);
      g.lineTo(cx + inset * 0.2, tip);
      g.lineTo(cx + size * 0.7 - inset, edge);
    } else if (tail == "left" || tail == "right") {
      double cy = r.y + radius + (r.height - 2 * radius) * t;
      double edge = tail == "right" ? r.right() - inset : r.x + inset;
      double tip = tail == "right" ? r.right() + size - inset * 2 : r.x - size + inset * 2;
      g.moveTo(edge, cy - size * 0.7 + inset);
      g.lineTo(tip, cy);
      g.lineTo(edge, cy + size * 0.7 - inset);
    }
    g.endFill();
  };
  tri(0, line);
  g.beginFill(line);
  g.drawRoundRect(r.x, r.y, r.width, r.height, radius * 2);
  g.endFill();
  g.beginFill(fill);
  g.drawRoundRect(r.x + 1.5, r.y + 1.5, r.width - 3, r.height - 3, (radius - 1.5) * 2);
  g.endFill();
  tri(1.5, fill);
}

void drawUnderline(Graphics& g, const ArtRequest& q) {
  double th = q.number("thickness", 1);
  g.beginFill(q.color("fill", kWalnutLight), q.number("alpha", 1));
  g.drawRect(q.rect.x, q.rect.bottom() - th, q.rect.width, th);
  g.endFill();
}

// A five-pointed star filling the box ("fill", "line"): the level stars of list rows.
void drawStar(Graphics& g, const ArtRequest& q) {
  const Rect& r = q.rect;
  const double cx = r.x + r.width / 2, cy = r.y + r.height / 2, outer = std::min(r.width, r.height) / 2;
  g.lineStyle(1, q.color("line", kWalnut));
  g.beginFill(q.color("fill", 0xF2C230));
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, rad = i % 2 ? outer * 0.45 : outer - 0.5;
    const double px = cx + std::cos(a) * rad, py = cy + std::sin(a) * rad;
    if (i == 0)
      g.moveTo(px, py);
    else
      g.lineTo(px, py);
  }
  g.lineTo(cx, cy - outer + 0.5);
  g.endFill();
  g.lineStyle();
}

// A thick arrow pointing down, its tip at the middle of the box's bottom edge.
void drawArrow(Graphics& g, const ArtRequest& q) {
  const Rect& r = q.rect;
  const double cx = r.x + r.width / 2, head = r.height * 0.45, shaft = r.width * 0.22;
  g.lineStyle(2, q.color("line", kWalnut));
  g.beginFill(q.color("fill", 0xF2C230));
  g.moveTo(cx - shaft, r.y);
  g.lineTo(cx + shaft, r.y);
  g.lineTo(cx + shaft, r.bottom() - head);
  g.lineTo(r.right() - 1, r.bottom() - head);
  g.lineTo(cx, r.bottom() - 1);
  g.lineTo(r.x + 1, r.bottom() - head);
  g.lineTo(cx - shaft, r.bottom() - head);
  g.lineTo(cx - shaft, r.y);
  g.endFill();
  g.lineStyle();
}

}  // namespace

ArtBuilders::ArtBuilders() : builders_(std::make_shared<Table>()) {
  add("rect", drawRect);
  add("panel", drawPanel);
  add("windowFrame", drawWindowFrame);
  add("buttonFace", drawButtonFace);
  add("bar", drawBar);
  add("icon", drawIcon);
  add("dimmer", drawDimmer);
  add("glyph", drawGlyph);
  add("frameCorner", drawFrameCorner);
  add("bubble", drawBubble);
  add("underline", drawUnderline);
  add("star", drawStar);
  add("arrow", drawArrow);
}

void ArtBuilders::add(std::string name, ArtBuilder builder) {
  if (builders_.use_count() > 1) builders_ = std::make_shared<Table>(*builders_);
  (*builders_)[std::move(name)] = std::move(builder);
}

std::vector<std::string> ArtBuilders::names() const {
  std::vector<std::string> out;
  for (auto& [n, b] : *builders_) out.push_back(n);
  return out;
}

void ArtBuilders::draw(const std::string& name, Graphics& g, const ArtRequest& request) const {
  auto it = builders_->find(name);
  if (it == builders_->end()) throw std::invalid_argument("unknown art builder '" + name + "'");
  it->second(g, request);
}

}  // namespace qf::clips
