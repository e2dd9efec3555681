#include "creatures.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "draw.hpp"

namespace qf::art {

namespace {

constexpr int kBarWidth = 17, kBarHeight = 5, kBarStrips = 12;

// The sheets of the flying and burrowing kinds of the creature table.
constexpr const char* kFliers[] = {"monsters/14.v1.png", "monsters/zafreeti.v2.png", "monsters/vorg_anim.png",
                                   "monsters/balthazar.png"};
constexpr const char* kBurrowers[] = {"monsters/13.png", "monsters/valgos.png", "monsters/wormzer.png"};

constexpr int kPortraitSize = 100;
constexpr int kLargePortraitSize = 120;  // the portrait holder of the hatchery window
constexpr int kSmallPortraitSize = 40;   // the attack bar's flinger rows
constexpr int kPopupCardSize = 150;      // the unlock popup's picture
constexpr int kFeedCardSize = 90;        // the feed posts' pictures
constexpr const char* kBunkerPortrait = "bunker";
// The kinds whose portrait shows wings or a tail, by creature id.
constexpr const char* kFlyingKinds[] = {"C14", "C15", "C16", "C19", "IC7"};
constexpr const char* kBurrowingKinds[] = {"C13", "IC5"};
// The kinds the monster lab powers up, and the sizes its window shows them at.
constexpr const char* kLabKinds[] = {"C3", "C4", "C5", "C7", "C8", "C9", "C11", "C12", "C13", "C14"};
constexpr std::pair<const char*, int> kLabSizes[] = {{"-LAB-150.png", 150}, {"-LAB-75.jpg", 75}, {"-LAB-50.jpg", 50}};

bool listed(const std::string& key, std::span<const char* const> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// A squat stone mound with a dark arched door and two peering eyes in it.
void drawBunkerPortrait(const Painter& p, const Geometry& g) {
  const double cx = g.width / 2, base = g.height * 0.8, r = g.width * 0.36;
  p.disc(cx, base + 2, r * 1.05, {0, 0, 0}, 0.3);
  p.dome(cx, base, r, r * 1.15, {0.55, 0.5, 0.42});
  // Stone courses across the mound.
  for (int i = 1; i <= 2; ++i) {
    const double y = base - r * 0.38 * i, half = r * std::sqrt(std::max(0.0, 1 - 0.1 * i * i));
    p.line(cx - half * 0.9, y, cx + half * 0.9, y, 1.5, {0.38, 0.34, 0.28});
  }
  p.dome(cx, base, r * 0.42, r * 0.6, {0.12, 0.1, 0.08});
  for (int side : {-1, 1}) p.disc(cx + side * r * 0.13, base - r * 0.3, r * 0.06, {1, 0.85, 0.3});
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

std::vector<Picture> creaturePictures(const std::string& assetsDir) {
  Picture bar = sizedPicture("monsters/healthbarsmall.png", kBarWidth, kBarHeight, Role::HealthBar);
  bar.geometry.rows = kBarStrips;
  std::vector<Picture> out = {bar};
  std::vector<std::string> ids;
  for (int n = 1; n <= 19; ++n) ids.push_back("C" + std::to_string(n));
  for (int n = 1; n <= 8; ++n) ids.push_back("IC" + std::to_string(n));
  for (const std::string& id : ids) {
    Picture face = sizedPicture("monsters/" + id + "-medium.jpg", kPortraitSize, kPortraitSize, Role::CreaturePortrait);
    face.layer = id;
    out.push_back(std::move(face));
    // The hatchery's info panel shows the same card larger.
    Picture large = sizedPicture("monsters/" + id + "-portrait.jpg", kLargePortraitSize, kLargePortraitSize,
                                 Role::CreaturePortrait);
    large.layer = id;
    out.push_back(std::move(large));
    // The attack bar's flinger rows show the card small.
    Picture small = sizedPicture("monsters/" + id + "-small.png", kSmallPortraitSize, kSmallPortraitSize,
                                 Role::CreaturePortrait);
    small.layer = id;
    out.push_back(std::move(small));
    // The unlock popup's picture ("popups/" is the popups' folder).
    Picture popup = sizedPicture("popups/" + id + "-150.png", kPopupCardSize, kPopupCardSize, Role::CreaturePortrait);
    popup.layer = id;
    out.push_back(std::move(popup));
    // The feed post's picture by its rule: the kind's number after its letters.
    const bool realm = id.rfind("IC", 0) == 0;
    Picture feed = sizedPicture(realm ? "quests/monsterashdeep" + id.substr(2) + ".png" : "quests/monster" + id.substr(1) + ".v2.png",
                                kFeedCardSize, kFeedCardSize, Role::CreaturePortrait);
    feed.layer = id;
    out.push_back(std::move(feed));
  }
  // The feed pictures the creature table names for its kinds, where they differ from the rule.
  const std::filesystem::path table = std::filesystem::path(assetsDir) / "creatures" / "creatures.json";
  std::ifstream in(table);
  if (!in) throw std::runtime_error("cannot read " + table.string());
  const nlohmann::json creatures = nlohmann::json::parse(in);
  for (const auto& [id, row] : creatures.items()) {
    if (!row.contains("stream") || !row["stream"].is_array() || row["stream"].size() < 3) continue;
    const std::string key = row["stream"][2].get<std::string>();
    if (key.empty() || std::any_of(out.begin(), out.end(), [&](const Picture& p) { return p.key == key; })) continue;
    Picture feed = sizedPicture(key, kFeedCardSize, kFeedCardSize, Role::CreaturePortrait);
    feed.layer = id;
    out.push_back(std::move(feed));
  }
  for (const char* id : kLabKinds)
    for (const auto& [suffix, size] : kLabSizes) {
      Picture lab = sizedPicture(std::string("popups/") + id + suffix, size, size, Role::LabPortrait);
      lab.layer = id;
      out.push_back(std::move(lab));
    }
  // The monster bunker stands for its kinds in the windows that list it beside them.
  Picture bunker = sizedPicture("monsters/bunker-medium.jpg", kPortraitSize, kPortraitSize, Role::CreaturePortrait);
  bunker.layer = kBunkerPortrait;
  out.push_back(std::move(bunker));
  return out;
}

void drawCreaturePortrait(const Painter& p, const Picture& picture) {
  const Geometry& g = picture.geometry;
  const std::string& id = picture.layer;
  cairo_t* cr = p.cr();
  const bool realm = id.rfind("IC", 0) == 0;
  // The card: dusk for the realm's kinds, dark moss for the yard's.
  cairo_pattern_t* back = cairo_pattern_create_linear(0, 0, 0, g.height);
  const Colour top = realm ? Colour{0.32, 0.22, 0.36} : Colour{0.3, 0.4, 0.26};
  cairo_pattern_add_color_stop_rgb(back, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(back, 1, top.r * 0.45, top.g * 0.45, top.b * 0.45);
  roundedRect(cr, 1, 1, g.width - 2, g.height - 2, 10);
  cairo_set_source(cr, back);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(back);
  p.colour({0.75, 0.6, 0.35});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  if (id == kBunkerPortrait) {
    drawBunkerPortrait(p, g);
    return;
  }
  const std::uint32_t seed = hashOf(id);
  const Colour body{0.35 + 0.6 * jitter(seed, 1), 0.3 + 0.6 * jitter(seed, 2), 0.3 + 0.6 * jitter(seed, 3)};
  const CreatureShape shape = listed(id, kFlyingKinds)      ? CreatureShape::Flier
                              : listed(id, kBurrowingKinds) ? CreatureShape::Burrower
                                                            : CreatureShape::Walker;
  const double r = g.width * 0.27, cx = g.width / 2, cy = g.height * 0.5;
  p.disc(cx, g.height * 0.86, r * 1.1, {0, 0, 0}, 0.3);
  drawCreatureParts(p, shape, cx, cy, r, kPi / 2, 0, body);
  p.dome(cx, cy + r * 0.6, r * 1.15, r * 1.35, body);
  // Eyes on the viewer; how far apart and how big follows the id, so kinds look apart.
  const double apart = r * (0.28 + 0.2 * jitter(seed, 4)), eye = r * (0.2 + 0.12 * jitter(seed, 5));
  for (int side : {-1, 1}) {
    p.disc(cx + side * apart, cy - r * 0.1, eye, {1, 1, 1});
    p.disc(cx + side * apart, cy - r * 0.05, eye * 0.45, {0.05, 0.05, 0.05});
  }
  p.line(cx - r * 0.3, cy + r * 0.35, cx + r * 0.3, cy + r * 0.35, r * 0.1, body.scaled(0.45));
}

void drawLabPortrait(const Painter& p, const Picture& picture) {
  drawCreaturePortrait(p, picture);
  const Geometry& g = picture.geometry;
  cairo_t* cr = p.cr();
  const Colour glow{0.62, 0.4, 0.95};
  roundedRect(cr, 3, 3, g.width - 6, g.height - 6, 9);
  p.colour(glow, 0.9);
  cairo_set_line_width(cr, std::max(2.0, g.width / 30));
  cairo_stroke(cr);
  // The flask: a round violet bulb under a pale neck, a bubble rising in it.
  const double s = g.width * 0.3, x = g.width - s - g.width * 0.05, y = g.height - s - g.height * 0.05;
  p.line(x + s / 2, y + s * 0.08, x + s / 2, y + s * 0.42, s * 0.22, {0.86, 0.86, 0.92});
  p.disc(x + s / 2, y + s * 0.64, s * 0.36, glow.scaled(0.85));
  p.disc(x + s * 0.4, y + s * 0.58, s * 0.08, {1, 1, 1}, 0.85);
  p.disc(x + s * 0.58, y + s * 0.72, s * 0.05, {1, 1, 1}, 0.7);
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

void drawResurrectBall(const Painter& p, const Picture& picture) {
  const Geometry& g = picture.geometry;
  const double cx = g.width / 2, cy = g.height / 2, r = std::min(g.width, g.height) / 2;
  p.glow(cx, cy, r, {0.35, 1.0, 0.4}, 0.8);
  p.disc(cx, cy, r * 0.5, {0.55, 1.0, 0.55}, 0.9);
  p.disc(cx, cy, r * 0.25, {0.95, 1.0, 0.95});
  // Three short arcs crackling out from the core.
  for (int i = 0; i < 3; ++i) {
    const double a = 2 * kPi * i / 3 + 0.4;
    const double mx = cx + std::cos(a + 0.3) * r * 0.55, my = cy + std::sin(a + 0.3) * r * 0.55;
    p.line(cx + std::cos(a) * r * 0.25, cy + std::sin(a) * r * 0.25, mx, my, 1, {0.8, 1.0, 0.8}, 0.9);
    p.line(mx, my, cx + std::cos(a) * r * 0.85, cy + std::sin(a) * r * 0.85, 1, {0.8, 1.0, 0.8}, 0.7);
  }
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
