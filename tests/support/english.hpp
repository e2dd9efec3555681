#pragma once
// The game's own English texts for a test: the real language file, as the content server
// serves it. Only tests of language loading put a table of their own in its place.
#include <initializer_list>
#include <string>
#include <utility>

#include "shell/KEYS.hpp"
#include "support/asked_keys.hpp"

namespace qf::test {

inline void useEnglish() { KEYS::languageFileJson() = englishTexts(); }

// The English text of a key, its placeholders left as they are.
inline std::string english(const std::string& key) {
  const auto& texts = englishTexts();
  return texts.contains(key) ? texts[key].get<std::string>() : std::string();
}

// The English text of a key with its #name# placeholders put in by hand, as a player reads it.
inline std::string english(const std::string& key, std::initializer_list<std::pair<std::string, std::string>> fills) {
  std::string text = english(key);
  for (const auto& [name, value] : fills) {
    const std::string mark = "#" + name + "#";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

}  // namespace qf::test
