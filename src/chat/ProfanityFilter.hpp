#pragma once
// Stars out swear words and slurs in chat lines before they are shown (display only: what
// the player sends goes out as typed). The entries are our own regular-expression data
// (assets/chat/profanity.json), built once and matched in linear time, so no line, however
// long or hostile, can make the matching backtrack.
#include <string>
#include <vector>

namespace qf {

class ProfanityFilter {
 public:
  ProfanityFilter() = delete;
  // The text with every match of every entry starred, entries in order, each on the result of
  // the one before; white space in a match stays, every other character becomes "*".
  static std::string filterMessage(const std::string& text);
  // ECMAScript's white space and line terminators, which a starred match keeps.
  static bool isWhiteSpace(char32_t c);
  // The entries' pattern texts, in order: the stems first, then the whole words.
  static const std::vector<std::string>& filters();
  // The pattern text of one stem: letter units with their look-alikes, separator runs, the
  // shared endings.
  static std::string stemPattern(const std::string& stem);
};

}  // namespace qf
