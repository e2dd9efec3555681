#pragma once
// Whether a drawn text shows whole: a line that runs past its box loses its ends (a centred
// "View hatchery" reads "iew hatcher"), a line below the box is not drawn, and a wrapping
// field breaks its lines between words only.
#include <cctype>
#include <string>
#include <vector>

#include "platform/text/text_field.hpp"
#include "support/screen_player.hpp"

namespace qf::test {

// What cuts the field's text, or "" when it shows whole.
inline std::string cutOf(const TextField& t) {
  if (t.maxScrollH() > 0.5)
    return "runs " + std::to_string(static_cast<int>(t.maxScrollH() + 0.5)) + " px past its box";
  if (t.maxScrollV() > 1) return "has lines below its box";
  if (!t.wordWrap()) return "";
  // Each line's end in the whole text: a line the layout broke must end at a space or a dash,
  // or stand before a space or a line break of the text itself.
  const std::string all = t.text();
  std::size_t at = 0;
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  for (int i = 0; i + 1 < t.numLines(); ++i) {
    const std::string line = t.getLineText(i);
    const std::size_t found = all.find(line, at);
    if (line.empty() || found == std::string::npos) continue;
    at = found + line.size();
    const bool between = blank(line.back()) || line.back() == '-' || at >= all.size() || blank(all[at]);
    if (!between) return "breaks a word at \"" + line + "|" + t.getLineText(i + 1) + "\"";
  }
  return "";
}

// "path: text (what cuts it)" for every text drawn inside `within` (anywhere when none) that
// does not show whole.
inline std::vector<std::string> cutTexts(const ScreenPlayer& screen, const DisplayObject* within = nullptr) {
  std::vector<std::string> out;
  for (const auto& t : screen.drawnTexts()) {
    if (within) {
      const DisplayObject* up = t.get();
      while (up && up != within) up = up->parent();
      if (!up) continue;
    }
    if (const std::string cut = cutOf(*t); !cut.empty())
      out.push_back(ScreenPlayer::describe(t.get()) + ": \"" + t->text() + "\" " + cut);
  }
  return out;
}

}  // namespace qf::test
