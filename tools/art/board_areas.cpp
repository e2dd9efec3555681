/*
 * Turns a clip's child list into areas and carries them through one string. boardAreas fills a
 * vector from the JSON, encodeAreas flattens it and decodeAreas rebuilds it, so those last two
 * must agree on field order and separators.
 */
#include "board_areas.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace qf::art {

std::vector<BoardArea> boardAreas(const std::string& clipFile, const std::string& clip,
                                  const std::function<int(const std::string&)>& kindOf) {
  std::ifstream in(clipFile);
  if (!in) throw std::runtime_error("cannot read " + clipFile);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
  const nlohmann::json& children = doc.at("clips").at(clip).at("children");
  std::vector<BoardArea> areas;
  // Starts at 1 to skip the ground; a clip with one child or none gives an empty list.
  for (std::size_t i = 1; i < children.size(); ++i) {
    const nlohmann::json& c = children[i];
    areas.push_back({kindOf(c.value("name", std::string())), c.value("x", 0.0), c.value("y", 0.0),
                     c.value("width", 0.0), c.value("height", 0.0)});
  }
  return areas;
}

std::string encodeAreas(const std::vector<BoardArea>& areas) {
  std::ostringstream out;
  for (const BoardArea& a : areas)
    out << a.kind << ' ' << a.x << ' ' << a.y << ' ' << a.w << ' ' << a.h << ';';
  return out.str();
}

std::vector<BoardArea> decodeAreas(const std::string& text) {
  std::vector<BoardArea> areas;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ';')) {
    std::istringstream one(item);
    BoardArea a;
    // An item lacking any of its five numbers is dropped whole, while later items are still read.
    if (one >> a.kind >> a.x >> a.y >> a.w >> a.h) areas.push_back(a);
  }
  return areas;
}

}  // namespace qf::art
