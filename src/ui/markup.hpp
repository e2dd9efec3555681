#pragma once
// Small pieces of the text markup the windows and bubbles show.
#include <string>

namespace qf {

inline std::string boldMarkup(const std::string& markup) { return "<b>" + markup + "</b>"; }

// A cost the player cannot pay, in a red that reads on the windows' light skin.
inline constexpr const char* kShortOfColour = "CC0000";

}  // namespace qf
