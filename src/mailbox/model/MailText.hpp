#pragma once
// Text rules the mail windows share: sorting names and subjects without regard to case, and
// showing another player's text in bold without reading it as markup.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/text/html_text.hpp"

namespace qf::mail {

inline std::string caseFolded(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Markup for the text as written, in bold when asked.
inline std::string plainMarkup(const std::string& text, bool bold = true) {
  const std::string safe = escapeHtml(text);
  return bold ? "<b>" + safe + "</b>" : safe;
}

}  // namespace qf::mail
