#pragma once
// Catalogues built from the real type list and a small family file of the test's own.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.hpp"

namespace qf::test {

inline std::string_view builtInTypeList() {
  for (const qf::EmbeddedText& f : qf::catalogue::embeddedCatalogueFiles())
    if (f.name == "types.json") return f.text;
  return {};
}

// The type list plus the given family files (name, text).
inline std::unique_ptr<qf::catalogue::Catalogue> catalogueWith(
    std::vector<std::pair<std::string, std::string>> families) {
  std::vector<qf::EmbeddedText> files{{"types.json", builtInTypeList()}};
  for (const auto& [name, text] : families) files.push_back({name, text});
  return std::make_unique<qf::catalogue::Catalogue>(files);
}

inline std::unique_ptr<qf::catalogue::Catalogue> catalogueWith(const std::string& family) {
  return catalogueWith({{"fixture.json", family}});
}

}  // namespace qf::test
