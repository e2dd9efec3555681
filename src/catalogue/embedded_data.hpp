#pragma once
// Data files compiled into the binary (see qf_embed_text in cmake/QfHelpers.cmake).
#include "platform/core/embedded_text.hpp"

namespace qf::catalogue {

// assets/catalogue/*.json: the type list and the family files.
std::span<const qf::EmbeddedText> embeddedCatalogueFiles();
// assets/art/art_data.json.
std::span<const qf::EmbeddedText> embeddedArtFiles();

}  // namespace qf::catalogue
