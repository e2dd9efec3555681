#pragma once
// Small pieces of the text markup the windows and bubbles show.
#include <string>

namespace qf {

inline std::string boldMarkup(const std::string& markup) { return "<b>" + markup + "</b>"; }

}  // namespace qf
