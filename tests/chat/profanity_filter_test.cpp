// The profanity filter: what it stars and what it leaves, and, on many generated short lines,
// the same results as ECMAScript matching of the same entries (std::regex, backtracking).
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "chat/ProfanityFilter.hpp"
#include "platform/text/utf8.hpp"

namespace qf::test {
namespace {

// Checks ProfanityFilter::filterMessage in three ways: against a table of fixed results, against a
// plain std::regex run over the same entries, and for length and white space on a line of over 16
// KB. The regex run uses the patterns from ProfanityFilter::filters(), so it tests how they are
// matched and not whether the list is right; the table and the entry test cover the list. The
// generated lines come from a fixed seed, so a failure can be repeated.
TEST(ProfanityFilterTest, WhatItStarsAndWhatItLeaves) {
  // Two cases turn on the order of matching. In "an ending is the stem's", the stem takes the
  // following s as its ending, which leaves "hit", and no entry matches that. In "a starred stem
  // leaves a word edge", the stem takes "ed" and becomes stars; a star is not a word character, so
  // the whole-word entry that runs later finds its edge and stars the rest.
  struct Case {
    const char* name;
    std::string in, out;
  } const cases[] = {
      {"nothing to star", "hello there, friend", "hello there, friend"},
      {"empty", "", ""},
      {"upper case", "FUCK you", "**** you"},
      {"mixed case whole word", "ShIt happens", "**** happens"},
      {"look-alike digits", "B1TCH and 5h17", "***** and ****"},
      {"the at sign", "@sshole", "*******"},
      {"separators between the letters", "f.u_c-k", "*******"},
      {"spaces between the letters stay", "f u c k off", "* * * * off"},
      {"inner repeats belong to the match", "fuuuuck", "*******"},
      {"a repeated last letter does not", "fuckkk", "****kk"},
      {"an ending after the stem", "fucked fucks fuckz fucker", "****** ***** ***** ******"},
      {"the ing ending", "fucking", "*******"},
      {"es ending", "bitches", "*******"},
      {"punctuation after a stem, spaces stay", "fuck!!! you", "******* you"},
      {"an ending across a space", "fuck ing", "**** ***"},
      {"a stem inside a word", "unfuckingbelievable", "un*******believable"},
      {"whole words not inside words", "classic shitake assess", "classic shitake assess"},
      {"a starred stem leaves a word edge", "fuckedshit", "**********"},
      {"an ending is the stem's, not the next word's", "fuckshit", "*****hit"},
      {"optional s", "dicks and a dick", "***** and a ****"},
      {"optional s or 5", "tit5 boobs", "**** *****"},
      {"optional es", "asses jackass", "***** *******"},
      {"optional g", "wankin wanking", "****** *******"},
      {"optional d, r or s", "douche douched", "****** *******"},
      {"two words, one or more spaces", "jerk   off", "****   ***"},
      {"a hyphenated entry", "cock-sucker", "***********"},
      {"y or i", "tranny tranni", "****** ******"},
      {"entities stay as text", "a &lt; b", "a &lt; b"},
      {"non-ASCII separators, one star each", "f\u00B7u\u00B7c\u00B7k", "*******"},
      {"non-ASCII white space stays", "f\u00A0u\u00A0c\u00A0k", "*\u00A0*\u00A0*\u00A0*"},
      {"no folding beyond ASCII", "\u017Fhit \u212Aike", "\u017Fhit \u212Aike"},
      {"tabs and line breaks stay", "f\tu\nck", "*\t*\n**"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProfanityFilter::filterMessage(c.in), c.out) << c.name;
}

TEST(ProfanityFilterTest, EntriesAreTheEightStemsAndFiftyWordsInOrder) {
  // Order is part of the contract, since a later entry sees the stars left by an earlier one.
  const auto& entries = ProfanityFilter::filters();
  ASSERT_EQ(entries.size(), 58u);
  EXPECT_EQ(entries[0], ProfanityFilter::stemPattern("fuck"));
  // Indexes 0 to 7 are the stems, which match inside words; 8 to 57 have to open with a word edge.
  for (std::size_t i = 8; i < entries.size(); ++i)
    EXPECT_EQ(entries[i].substr(0, 2), "\\b") << "whole-word entry " << i;
  // A word edge that has to be a word edge.
  EXPECT_EQ(ProfanityFilter::filterMessage("_shit"), "_shit") << "the underscore is a word character";
}

// ECMAScript matching of the same entries, entry by entry, on the result of the one before.
std::string starWithStdRegex(const std::string& text) {
  // Static, so the 58 patterns are compiled once and not again for each of the 1500 lines.
  static const std::vector<std::regex> entries = [] {
    std::vector<std::regex> out;
    for (const std::string& pattern : ProfanityFilter::filters())
      out.emplace_back(pattern, std::regex::ECMAScript | std::regex::icase);
    return out;
  }();
  std::string current = text;
  for (const std::regex& re : entries) {
    std::string out;
    std::size_t copied = 0;
    // The iterator points into current, so the result is gathered in out and current is replaced
    // after the loop. For a four-letter match at 2 in an eight-letter text, this copies 0 to 2,
    // adds four stars, sets copied to 6, and the last append brings the tail.
    for (auto it = std::sregex_iterator(current.begin(), current.end(), re); it != std::sregex_iterator(); ++it) {
      const auto begin = static_cast<std::size_t>(it->position(0));
      out.append(current, copied, begin - copied);
      // Works byte by byte, so a two-byte character would become two stars where the filter writes
      // one. The comparison therefore holds for ASCII lines, which is what generatedLines makes.
      for (char ch : it->str(0)) out += std::isspace(static_cast<unsigned char>(ch)) ? ch : '*';
      copied = begin + static_cast<std::size_t>(it->length(0));
    }
    out.append(current, copied, std::string::npos);
    current = std::move(out);
  }
  return current;
}

// Short lines built from the entries' own words, look-alikes, repeats and separators.
std::vector<std::string> generatedLines(int count) {
  const std::vector<std::string> pieces = {
      "fuck", "bitch", "asshole", "whore", "cunt", "motherfuck", "faggot", "pussy", "shit", "ass", "dick", "tit",
      "jerk", "off", "cock-sucker", "wankin", "douche", "es", "s", "ed", "er", "ing", "z", "5", "k", "u", "a",
      "hello", "class", "the", "_", "@", "1", "3", "0", "7",
  };
  const std::string separators = " ._-!*,'";
  const std::string lookalike[][2] = {{"a", "4"}, {"a", "@"}, {"i", "1"}, {"o", "0"}, {"s", "5"}, {"t", "7"},
                                      {"e", "3"}, {"g", "9"}, {"l", "1"}};
  std::mt19937 random(20261230);
  // A plain remainder on mt19937, whose output the standard fixes, gives the same lines on any
  // library; the results of std::uniform_int_distribution may differ between them.
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::vector<std::string> lines;
  while (static_cast<int>(lines.size()) < count) {
    std::string line;
    const std::size_t parts = 1 + pick(5);
    for (std::size_t p = 0; p < parts; ++p) {
      std::string piece = pieces[pick(pieces.size())];
      for (char& ch : piece) {
        if (pick(6) == 0) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The rows are tried in turn, so an "a" becomes "4" one time in five and, if it did not,
        // "@" one time in five. Once replaced, it matches no further row.
        for (const auto& [letter, alike] : lookalike)
          if (std::tolower(static_cast<unsigned char>(ch)) == letter[0] && pick(5) == 0) ch = alike[0];
      }
      std::string spread;
      for (char ch : piece) {
        spread += ch;
        if (pick(4) == 0) spread += std::string(1 + pick(2), ch);  // a repeat
        if (pick(5) == 0) spread += separators[pick(separators.size())];
      }
      line += spread;
      // One piece in three gets no separator, so endings such as "ing" can land directly on a
      // stem.
      if (pick(3) != 0) line += separators[pick(separators.size())];
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(ProfanityFilterTest, MatchesAsECMAScriptBacktrackingDoesOnGeneratedLines) {
  int changed = 0;
  for (const std::string& line : generatedLines(1500)) {
    const std::string ours = ProfanityFilter::filterMessage(line);
    ASSERT_EQ(ours, starWithStdRegex(line)) << "line: '" << line << "'";
    changed += ours != line;
    // Equal lengths also keep the index into ours within range in the loop below.
    ASSERT_EQ(ours.size(), line.size());
    for (std::size_t i = 0; i < line.size(); ++i)
      if (std::isspace(static_cast<unsigned char>(line[i])) || std::isspace(static_cast<unsigned char>(ours[i])))
        ASSERT_EQ(ours[i], line[i]) << "white space moves nowhere: '" << line << "'";
  }
  // Without this, lines that matched nothing would let the comparison pass while testing nothing.
  EXPECT_GT(changed, 300) << "the lines reach the entries";
}

TEST(ProfanityFilterTest, ALongHostileLineKeepsItsLengthAndWhiteSpace) {
  // The letters of a stem with repeats and separators between them, over and over, offer a matcher
  // very many partial matches.
  std::string line;
  while (line.size() < 16 * 1024) line += "f . . u u u . . c c _ _ k k 5 5 . ";
  line += "\u00B7\u00A0end";
  const std::string out = ProfanityFilter::filterMessage(line);
  // Compared by code point, because the two-byte middle dot may turn into a one-byte star and
  // shorten the string.
  const std::u32string in32 = text::decodeUtf8(line), out32 = text::decodeUtf8(out);
  ASSERT_EQ(out32.size(), in32.size());
  for (std::size_t i = 0; i < in32.size(); ++i) {
    // The plain space and the no-break space are the white space this line contains.
    const bool white = in32[i] == U' ' || in32[i] == 0xA0;
    EXPECT_EQ(out32[i] == in32[i] || out32[i] == U'*', true) << i;
    if (white) EXPECT_EQ(out32[i], in32[i]) << i;
  }
  EXPECT_EQ(out.substr(out.size() - 3), "end");
}

}  // namespace
}  // namespace qf::test
