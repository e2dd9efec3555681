#pragma once
// Data files compiled into the binary (see qf_embed_text in src/CMakeLists.txt).
#include <span>
#include <string_view>

namespace qf {

struct EmbeddedText {
  std::string_view name;  // file name, no directory
  std::string_view text;
};

}  // namespace qf

namespace qf::catalogue {

// assets/catalogue/*.json: the type list and the family files.
std::span<const qf::EmbeddedText> embeddedCatalogueFiles();
// assets/art/art_data.json.
std::span<const qf::EmbeddedText> embeddedArtFiles();

}  // namespace qf::catalogue
