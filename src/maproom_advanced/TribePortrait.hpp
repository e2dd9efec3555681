#pragma once
// The 50-pixel portrait of a wild-monster tribe by its name; empty for a tribe without one.
#include <string>

namespace qf {

inline std::string tribePortrait(const std::string& tribe) {
  static const std::pair<const char*, const char*> kPictures[] = {
      {"Dreadnought", "dideriver"}, {"Dideriver", "dideriver"}, {"Zoda", "zoda"},
      {"Dizaradazuv", "dizaradazuv"}, {"Zeroviro", "zeroviro"}};
  for (const auto& [name, file] : kPictures)
    if (tribe == name) return std::string("monsters/tribe_") + file + "_50.v2.jpg";
  return "";
}

}  // namespace qf
