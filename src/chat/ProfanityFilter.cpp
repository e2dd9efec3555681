#include "chat/ProfanityFilter.hpp"

#include <re2/re2.h>

#include <memory>

#include "chat/embedded_profanity.hpp"
#include "platform/core/json.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

namespace {

using Json = qf::json::Json;

const Json& table() {
  static const Json data = [] {
    for (const EmbeddedText& file : embeddedProfanityFiles())
      if (file.name == "profanity.json") return qf::json::decode(std::string(file.text));
    return Json::object();
  }();
  return data;
}

std::string textAt(const Json& object, const char* key) {
  return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : std::string();
}

// The characters that stand for a letter: its look-alikes (in an ending, the ending's own
// where it has some), or the letter alone.
std::string charactersFor(char letter, bool ending) {
  const std::string key(1, letter);
  const Json& data = table();
  if (ending && data.contains("endingLookalikes"))
    if (std::string set = textAt(data["endingLookalikes"], key.c_str()); !set.empty()) return set;
  std::string set = data.contains("lookalikes") ? textAt(data["lookalikes"], key.c_str()) : std::string();
  return set.empty() ? key : set;
}

// One of the letters: a character standing for it, then a separator run, as few times as
// the rest allows.
std::string unit(const std::string& letters, bool ending = false) {
  std::string chars;
  for (char c : letters)
    for (char member : charactersFor(c, ending)) {
      if (member == '\\' || member == ']' || member == '^' || member == '-') chars += '\\';
      chars += member;
    }
  return "(?:[" + chars + "]" + textAt(table(), "separator") + ")+?";
}

std::string endings() {
  const std::string sep = textAt(table(), "separator");
  std::string alternatives;
  const Json& list = table().contains("stemEndings") ? table()["stemEndings"] : Json::array();
  for (const Json& ending : list) {
    if (!ending.is_array()) continue;
    std::string form;
    for (std::size_t i = 0; i < ending.size(); ++i) {
      form += unit(ending[i].get<std::string>(), true);
      // A run between the letters of an ending; the three-letter one has one after its last
      // letter too.
      if (ending.size() > 2 || i + 1 < ending.size()) form += sep;
    }
    alternatives += (alternatives.empty() ? "" : "|") + form;
  }
  return "(?:" + alternatives + ")?" + sep;
}

bool isWhiteSpace(char32_t c) { return ProfanityFilter::isWhiteSpace(c); }

}  // namespace

bool ProfanityFilter::isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

namespace {

// One UTF-8 character at `at`: its length in bytes and code point; a byte that starts no
// whole character counts as one character of its own.
std::pair<std::size_t, char32_t> characterAt(std::string_view s, std::size_t at) {
  const auto b = static_cast<unsigned char>(s[at]);
  const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (length <= 1 || at + length > s.size()) return {1, b};
  char32_t c = b & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(s[at + i]);
    if ((next >> 6) != 0x2) return {1, b};
    c = (c << 6) | (next & 0x3F);
  }
  return {length, c};
}

void appendStarred(std::string& out, std::string_view match) {
  for (std::size_t at = 0; at < match.size();) {
    const auto [length, c] = characterAt(match, at);
    if (isWhiteSpace(c)) {
      out.append(match.substr(at, length));
    } else {
      out += '*';
    }
    at += length;
  }
}

// Bytes as Latin-1, so case folding stays within ASCII as ECMAScript's does (no long s for
// "s", no Kelvin sign for "k") and every byte of another character counts as a separator.
RE2::Options options() {
  RE2::Options o;
  o.set_encoding(RE2::Options::EncodingLatin1);
  o.set_case_sensitive(false);
  o.set_log_errors(false);
  o.set_max_mem(32 << 20);
  return o;
}

struct Compiled {
  std::vector<std::string> texts;
  std::vector<std::unique_ptr<RE2>> patterns;
};

const Compiled& compiled() {
  static const Compiled all = [] {
    Compiled c;
    const Json& data = table();
    if (data.contains("stems"))
      for (const Json& stem : data["stems"]) c.texts.push_back(ProfanityFilter::stemPattern(stem.get<std::string>()));
    if (data.contains("words"))
      for (const Json& word : data["words"]) c.texts.push_back(word.get<std::string>());
    for (const std::string& text : c.texts) {
      auto re = std::make_unique<RE2>(text, options());
      if (!re->ok()) {
        LOGGER::Log("err", "ProfanityFilter: entry not compiled: " + re->error());
        continue;
      }
      c.patterns.push_back(std::move(re));
    }
    return c;
  }();
  return all;
}

// Every match of one entry in the text, left to right without overlaps, starred.
std::string starAll(const RE2& re, const std::string& text) {
  const re2::StringPiece input(text);
  std::string out;
  std::size_t copied = 0, from = 0;
  re2::StringPiece match;
  while (from < text.size() && re.Match(input, from, text.size(), RE2::UNANCHORED, &match, 1)) {
    const std::size_t begin = static_cast<std::size_t>(match.data() - text.data());
    const std::size_t end = begin + match.size();
    if (end == begin) {  // an empty match stars nothing; the search moves on by one
      from = begin + 1;
      continue;
    }
    if (out.empty()) out.reserve(text.size());
    out.append(text, copied, begin - copied);
    appendStarred(out, std::string_view(text).substr(begin, end - begin));
    copied = from = end;
  }
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
}

}  // namespace

std::string ProfanityFilter::stemPattern(const std::string& stem) {
  const std::string sep = textAt(table(), "separator");
  std::string pattern;
  for (char letter : stem) pattern += unit(std::string(1, letter)) + sep;
  return pattern + endings();
}

const std::vector<std::string>& ProfanityFilter::filters() { return compiled().texts; }

std::string ProfanityFilter::filterMessage(const std::string& text) {
  std::string result = text;
  for (const auto& re : compiled().patterns) result = starAll(*re, result);
  return result;
}

}  // namespace qf
