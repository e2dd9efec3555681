#include "creatures.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace qf::art {

namespace {

constexpr int kBarWidth = 17, kBarHeight = 5, kBarStrips = 12;

// The sheets of the flying and burrowing kinds of the creature table.
constexpr const char* kFliers[] = {"monsters/14.v1.png", "monsters/zafreeti.v2.png", "monsters/vorg_anim.png",
                                   "monsters/balthazar.png"};
constexpr const char* kBurrowers[] = {"monsters/13.png", "monsters/valgos.png", "monsters/wormzer.png"};

bool listed(const std::string& key, std::span<const char* const> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

}  // namespace

CreatureShape creatureShape(const std::string& key) {
  if (listed(key, kFliers)) return CreatureShape::Flier;
  if (listed(key, kBurrowers)) return CreatureShape::Burrower;
  return CreatureShape::Walker;
}

void drawCreatureParts(const Painter& p, CreatureShape shape, double cx, double cy, double r, double facing, int step,
                       const Colour& body) {
  const double across = facing + kPi / 2;
  if (shape == CreatureShape::Flier) {
    // Two wings across the heading, beating from frame to frame.
    const double beat = 0.6 + 0.4 * std::sin(step * 1.7 + facing * 3);
    for (int side : {-1, 1}) {
      const double tipX = cx + side * std::cos(across) * r * 1.6, tipY = cy + side * std::sin(across) * r * 0.8 - r * beat;
      p.line(cx, cy, tipX, tipY, r * 0.45, body.scaled(0.7), 0.9);
      p.disc(tipX, tipY, r * 0.25, body.scaled(0.85), 0.9);
    }
  } else if (shape == CreatureShape::Burrower) {
    // A tail of shrinking segments behind the heading.
    for (int i = 1; i <= 3; ++i) {
      const double back = r * 0.7 * i, wiggle = std::sin(step + i) * r * 0.15;
      p.disc(cx - std::cos(facing) * back + std::cos(across) * wiggle,
             cy + r * 0.4 - std::sin(facing) * back * 0.5 + std::sin(across) * wiggle, r * (0.75 - 0.15 * i),
             body.scaled(0.8 - 0.08 * i));
    }
  }
}

std::vector<Picture> creaturePictures() {
  Picture bar = sizedPicture("monsters/healthbarsmall.png", kBarWidth, kBarHeight, Role::HealthBar);
  bar.geometry.rows = kBarStrips;
  return {bar};
}

void drawCreatureShadow(const Painter& p, const Picture& picture) {
  const Geometry& g = picture.geometry;
  cairo_t* cr = p.cr();
  const double cx = g.width / 2, cy = g.height / 2;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, g.height / g.width);
  cairo_pattern_t* soft = cairo_pattern_create_radial(0, 0, 0, 0, 0, g.width / 2);
  cairo_pattern_add_color_stop_rgba(soft, 0, 0, 0, 0, 0.55);
  cairo_pattern_add_color_stop_rgba(soft, 0.6, 0, 0, 0, 0.4);
  cairo_pattern_add_color_stop_rgba(soft, 1, 0, 0, 0, 0);
  cairo_arc(cr, 0, 0, g.width / 2, 0, 2 * 3.14159265358979);
  cairo_set_source(cr, soft);
  cairo_fill(cr);
  cairo_pattern_destroy(soft);
  cairo_restore(cr);
}

void drawHealthBar(const Painter& p, const Picture& /*picture*/) {
  cairo_t* cr = p.cr();
  for (int i = 0; i < kBarStrips; ++i) {
    const double y = i * kBarHeight;
    const double left = static_cast<double>(kBarStrips - 1 - i) / (kBarStrips - 1);
    cairo_rectangle(cr, 0, y, kBarWidth, kBarHeight);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.05);
    cairo_fill(cr);
    cairo_rectangle(cr, 1, y + 1, kBarWidth - 2, kBarHeight - 2);
    cairo_set_source_rgb(cr, 0.55, 0.08, 0.06);
    cairo_fill(cr);
    // Green while healthy, yellow towards half, the fill shrinking to the left.
    const Colour fill = Colour{0.95, 0.85, 0.1}.mixed(Colour{0.2, 0.85, 0.15}, std::clamp(left * 2 - 0.5, 0.0, 1.0));
    cairo_rectangle(cr, 1, y + 1, std::max(0.0, (kBarWidth - 2) * left), kBarHeight - 2);
    p.colour(fill);
    cairo_fill(cr);
  }
}

}  // namespace qf::art
