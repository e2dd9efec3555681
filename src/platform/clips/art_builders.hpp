#pragma once
// Procedural art that clip layouts refer to by name: flat rounded panels, window frames,
// button faces, bars, dimmers, bubbles and picture placeholders, drawn as vectors into a
// Graphics inside a given rectangle. The game may register more.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/display/graphics.hpp"

namespace qf::clips {

// What a builder gets: the rectangle to fill (local coordinates) and the layout's
// parameters for it (colours as "#RRGGBB" or numbers).
struct ArtRequest {
  Rect rect;
  const nlohmann::ordered_json& params;

  std::uint32_t color(const char* key, std::uint32_t fallback) const;
  double number(const char* key, double fallback) const;
  std::string text(const char* key, const std::string& fallback) const;
  bool flag(const char* key, bool fallback) const;
};

using ArtBuilder = std::function<void(Graphics&, const ArtRequest&)>;

class ArtBuilders {
 public:
  // The standard set: "rect", "panel", "windowFrame", "buttonFace", "bar", "icon",
  // "dimmer", "bubble", "underline", "glyph",
  // "frameCorner".
  ArtBuilders();
  void add(std::string name, ArtBuilder builder);
  bool has(const std::string& name) const { return builders_->count(name) != 0; }
  std::vector<std::string> names() const;
  // Throws std::invalid_argument for an unknown name.
  void draw(const std::string& name, Graphics& g, const ArtRequest& request) const;

 private:
  using Table = std::map<std::string, ArtBuilder>;
  // Copies share the table (every drawn clip keeps one for its redraws); add copies it first
  // when it is shared.
  std::shared_ptr<Table> builders_;
};

// "#RRGGBB", "0xRRGGBB" or a number; throws std::invalid_argument on other text.
std::uint32_t parseColor(const nlohmann::ordered_json& v);

}  // namespace qf::clips
