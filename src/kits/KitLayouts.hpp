#pragma once
// The starter kits' layouts (assets/kits/kit<n>.json) as compiled into the binary: one JSON
// text per kit, in the keys of a building's save record.
#include <span>
#include <string_view>

#include "platform/core/embedded_text.hpp"

namespace qf::kits {

std::span<const EmbeddedText> embeddedKitFiles();

// The layout text of kit 1 to 3; empty for any other number.
std::string_view layoutText(int kit);

}  // namespace qf::kits
