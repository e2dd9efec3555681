/*
 * Finds a kit's embedded layout by its file name, with empty text when none matches.
 */
#include "kits/KitLayouts.hpp"

#include <string>

namespace qf::kits {

std::string_view layoutText(int kit) {
  const std::string name = "kit" + std::to_string(kit) + ".json";
  for (const EmbeddedText& file : embeddedKitFiles())
    if (file.name == name) return file.text;
  return {};
}

}  // namespace qf::kits
