#pragma once
// The game's own English texts for a test: the real language file, as the content server
// serves it. Only tests of language loading put a table of their own in its place.
#include "shell/KEYS.hpp"
#include "support/asked_keys.hpp"

namespace qf::test {

inline void useEnglish() { KEYS::languageFileJson() = englishTexts(); }

// The English text of a key, its placeholders left as they are.
inline std::string english(const std::string& key) {
  const auto& texts = englishTexts();
  return texts.contains(key) ? texts[key].get<std::string>() : std::string();
}

}  // namespace qf::test
