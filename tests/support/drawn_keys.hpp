#pragma once
// Drawn texts that are language keys: a player who reads "ui_worker_hireicon" where "Hire"
// belongs sees a text the game forgot to look up, or one the English file lacks.
//
// drawnKeys(root) walks the shown part of a display tree (hidden branches and empty fields
// are not drawn) and names every text field whose text, or a word of it, is a key of the
// English file or a key the game asks for.
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/text/text_field.hpp"
#include "support/asked_keys.hpp"

namespace qf::test {

struct DrawnKey {
  std::string key;
  std::string text;  // the whole drawn text
  std::string path;  // names from the root down, "." between
};

// Every key of the English file and every key the game asks for.
inline const std::set<std::string>& knownKeys() {
  static const std::set<std::string> keys = [] {
    std::set<std::string> k = askedKeys().all();
    const auto& english = englishTexts();
    for (auto it = english.begin(); it != english.end(); ++it) k.insert(it.key());
    return k;
  }();
  return keys;
}

// The key a drawn text is, or one of its words is; "" when none. Words are runs of letters,
// digits, '_', '#' and '%', the characters keys are made of.
inline std::string keyIn(const std::string& text) {
  const std::set<std::string>& keys = knownKeys();
  const auto trimmed = [](const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
  };
  const std::string whole = trimmed(text);
  if (!whole.empty() && keys.count(whole)) return whole;
  std::string word;
  const auto keyChar = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '#' || c == '%'; };
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && keyChar(static_cast<unsigned char>(text[i]))) {
      word += text[i];
      continue;
    }
    if (!word.empty() && keys.count(word)) return word;
    word.clear();
  }
  return "";
}

inline void collectDrawnKeys(const DisplayObject& o, const std::string& path, std::vector<DrawnKey>& out) {
  if (!o.visible()) return;
  const std::string here = path.empty() ? o.name() : path + "." + o.name();
  if (const auto* field = dynamic_cast<const TextField*>(&o)) {
    const std::string text = field->text();
    if (const std::string key = keyIn(text); !key.empty()) out.push_back({key, text, here});
  }
  if (const auto* box = dynamic_cast<const DisplayObjectContainer*>(&o))
    for (const auto& child : box->children())
      if (child) collectDrawnKeys(*child, here, out);
}

inline std::vector<DrawnKey> drawnKeys(const DisplayObject& root) {
  std::vector<DrawnKey> out;
  collectDrawnKeys(root, "", out);
  return out;
}

}  // namespace qf::test
