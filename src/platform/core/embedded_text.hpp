#pragma once
// A data file compiled into the binary (see qf_embed_text in cmake/QfHelpers.cmake).
#include <span>
#include <string_view>

namespace qf {

struct EmbeddedText {
  std::string_view name;  // file name, no directory
  std::string_view text;
};

}  // namespace qf
