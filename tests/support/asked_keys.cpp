/*
 * Gathers the text keys the program asks for, each with the place it was found, so tests can hold
 * them against the language table. Sources under src are read as rough tokens, and the literals in
 * KEYS calls, in calls of helpers that pass a key on, and in key-named values are taken as keys.
 * JSON tables under assets give further keys by field name, and a hand-kept list of families
 * spells out the keys that code joins from parts. askedKeys() runs these three scans once, in that
 * order, since the family step settles what the source scan left open, and keeps the result.
 */
#include "support/asked_keys.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string_view>

#include "platform/core/json.hpp"
#include "support/support.hpp"

namespace qf::test {

namespace fs = std::filesystem;
using Json = value::Json;

namespace {

// QF_SOURCE_DIR has to be defined by the build as the directory that holds src and assets; every
// path in the scans is joined to it with a slash.
const std::string& root() {
  static const std::string r = QF_SOURCE_DIR;
  return r;
}

Json readJson(const std::string& relative) { return json::decode(readFile(root() + "/" + relative)); }

// ---- The sources, read as tokens good enough for finding keys ----------------------------

struct Literal {
  // For a raw literal begin is the quote after the R, so the R stays outside. A plain "ab" at
  // offset 10 has begin 10 and end 14.
  std::size_t begin, end;  // of the quoted text, quotes included
  std::string text;
};

struct Source {
  std::string path;     // relative to the root
  // Has the same length as the file, so an offset found here by a regex also fits literals and
  // lineStarts.
  std::string code;     // comments blanked, line breaks kept
  std::vector<Literal> literals;
  // Offset of the first character of each line, ascending, as the binary search in lineAt needs.
  std::vector<std::size_t> lineStarts;

  int lineAt(std::size_t at) const {
    return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin());
  }
  // expandFamilies cuts this at its last colon to get the path back, so the line number must stay
  // the final part.
  std::string where(std::size_t at) const { return path + ":" + std::to_string(lineAt(at)); }
  bool inLiteral(std::size_t at) const {
    // Relies on the literals being in file order without overlap, as readSource pushes them: the
    // last one that begins at or before the offset is then the sole candidate.
    auto it = std::upper_bound(literals.begin(), literals.end(), at,
                               [](std::size_t a, const Literal& l) { return a < l.begin; });
    return it != literals.begin() && at < std::prev(it)->end;
  }
};

// Blanks comments and notes where each text literal stands; character literals and digit
// separators are stepped over so that a quote inside them starts nothing.
Source readSource(const fs::path& file) {
  Source s;
  // Generic form has forward slashes on any platform, which the file names in families() and the
  // path tests in scanSources are written with.
  s.path = fs::relative(file, root()).generic_string();
  std::string c = readFile(file);
  s.lineStarts.push_back(0);
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i] == '\n') s.lineStarts.push_back(i + 1);
  std::size_t i = 0;
  // Overwrites with spaces instead of removing, and leaves line breaks, so offsets and line
  // numbers stay those of the file on disk.
  auto blank = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < c.size(); ++k)
      if (c[k] != '\n') c[k] = ' ';
  };
  // One pass in which each branch steps over a whole token. That is why a // inside a text literal
  // starts no comment, and a quote inside a comment starts no literal.
  while (i < c.size()) {
    if (c.compare(i, 2, "//") == 0) {
      std::size_t e = c.find('\n', i);
      if (e == std::string::npos) e = c.size();
      blank(i, e);
      i = e;
    } else if (c.compare(i, 2, "/*") == 0) {
      std::size_t e = c.find("*/", i + 2);
      // An unclosed block comment runs to the end of the file.
      e = e == std::string::npos ? c.size() : e + 2;
      blank(i, e);
      i = e;
    } else if (c[i] == 'R' && i + 1 < c.size() && c[i + 1] == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(c[i - 1])))) {
      // The closing mark is built from the text between the quote and the bracket: a literal
      // opened by R"re( ends at )re". Nothing in between is unescaped.
      std::size_t open = c.find('(', i);
      std::string delim = ")" + c.substr(i + 2, open - i - 2) + "\"";
      std::size_t e = c.find(delim, open);
      e = e == std::string::npos ? c.size() : e + delim.size();
      s.literals.push_back({i + 1, e, c.substr(open + 1, e - delim.size() - open - 1)});
      i = e;
    } else if (c[i] == '"') {
      std::string text;
      std::size_t k = i + 1;
      // Stopping at a line break keeps an unpaired quote from swallowing the rest of the file.
      while (k < c.size() && c[k] != '"' && c[k] != '\n') {
        // The backslash is dropped and the next character kept as it is, so an escaped quote does
        // not end the literal, and an escaped line break reads as the letter n.
        if (c[k] == '\\' && k + 1 < c.size()) {
          text += c[k + 1];
          k += 2;
        } else {
          text += c[k++];
        }
      }
      s.literals.push_back({i, k + 1, text});
      i = k + 1;
    } else if (c[i] == '\'') {
      // In 1'000 the quote has a hex digit on both sides, so it is passed over alone. Otherwise
      // the scan would look for a closing quote and skip code on the way.
      const bool separator = i > 0 && std::isxdigit(static_cast<unsigned char>(c[i - 1])) && i + 1 < c.size() &&
                             std::isxdigit(static_cast<unsigned char>(c[i + 1]));
      if (separator) {
        ++i;
        continue;
      }
      // A backslash takes its next character with it, so '\'' ends at its third quote and '"'
      // opens no text literal.
      std::size_t k = i + 1;
      while (k < c.size() && c[k] != '\'' && c[k] != '\n') k += c[k] == '\\' ? 2 : 1;
      i = k + 1;
    } else {
      ++i;
    }
  }
  s.code = std::move(c);
  return s;
}

// Read once on first use and shared by the scans. Directory iteration has no set order, so sorting
// by path keeps the order of finds the same from run to run.
const std::vector<Source>& sources() {
  static const std::vector<Source> all = [] {
    std::vector<Source> out;
    for (const auto& e : fs::recursive_directory_iterator(root() + "/src")) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".cpp" || ext == ".hpp")) out.push_back(readSource(e.path()));
    }
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return out;
  }();
  return all;
}

bool opens(char c) { return c == '(' || c == '[' || c == '{'; }
bool closes(char c) { return c == ')' || c == ']' || c == '}'; }

// The end of a bracketed run that starts just after an opening bracket.
std::size_t matching(const Source& s, std::size_t from) {
  // Starts at 1 because the opening bracket lies before `from`. The three bracket kinds share one
  // count, and brackets inside literals are ignored. With no partner found the result is the end
  // of the code, so callers still get a valid span.
  int depth = 1;
  for (std::size_t i = from; i < s.code.size(); ++i) {
    if (s.inLiteral(i)) continue;
    if (opens(s.code[i])) ++depth;
    if (closes(s.code[i]) && --depth == 0) return i;
  }
  return s.code.size();
}

// The arguments of a call whose "(" stands just before `from`, as [begin, end) spans.
std::vector<std::pair<std::size_t, std::size_t>> arguments(const Source& s, std::size_t from) {
  // Splits at commas outside nested brackets: for f(a, g(b, c)) the spans are "a" and " g(b, c)",
  // blanks kept. An empty argument list still gives one empty span, so the result is never empty.
  std::vector<std::pair<std::size_t, std::size_t>> out;
  const std::size_t end = matching(s, from);
  int depth = 0;
  std::size_t start = from;
  for (std::size_t i = from; i < end; ++i) {
    if (s.inLiteral(i)) continue;
    const char ch = s.code[i];
    if (opens(ch)) ++depth;
    if (closes(ch)) --depth;
    if (ch == ',' && depth == 0) {
      out.emplace_back(start, i);
      start = i + 1;
    }
  }
  out.emplace_back(start, end);
  return out;
}

// The nearest non-blank character from `at` in the direction of step, `at` itself left out, or 0
// when [lo, hi) holds none. The index is signed so that walking back past offset 0 ends the loop
// and does not wrap round.
char neighbour(const std::string& code, std::size_t at, int step, std::size_t lo, std::size_t hi) {
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(at) + step;
       i >= static_cast<std::ptrdiff_t>(lo) && i < static_cast<std::ptrdiff_t>(hi); i += step) {
    if (!std::isspace(static_cast<unsigned char>(code[static_cast<std::size_t>(i)])))
      return code[static_cast<std::size_t>(i)];
  }
  return 0;
}

// Whether the literal at `at` stands inside a call made within [begin, at): an argument of
// something else (a field name, a computed key's part), not the key itself. std::string(...)
// only wraps a part.
bool inNestedCall(const Source& s, std::size_t begin, std::size_t at) {
  // One entry per round bracket open at this point, true when it belongs to a call. Plain grouping
  // pushes false, so the literals in (hot ? "a_x" : "a_y") still count as keys.
  std::vector<bool> calls;
  for (std::size_t i = begin; i < at; ++i) {
    if (s.inLiteral(i)) continue;
    const char ch = s.code[i];
    if (ch == '(') {
      // Blanks before the bracket are skipped; a name or the > of a template argument list in
      // front of it makes it a call.
      std::size_t j = i;
      while (j > begin && std::isspace(static_cast<unsigned char>(s.code[j - 1]))) --j;
      const bool named = j > begin && (std::isalnum(static_cast<unsigned char>(s.code[j - 1])) || s.code[j - 1] == '_' ||
                                       s.code[j - 1] == '>');
      // 11 is the length of std::string; a literal wrapped in it remains part of the key
      // expression.
      const bool wrap = j >= begin + 11 && s.code.compare(j - 11, 11, "std::string") == 0;
      calls.push_back(named && !wrap);
    } else if (ch == ')' && !calls.empty()) {
      calls.pop_back();
    }
  }
  // Calls that closed before the literal have been popped, so a true left here is a call that
  // still encloses it.
  return std::find(calls.begin(), calls.end(), true) != calls.end();
}

// A literal compared with something picks a branch; it is no key.
bool compared(const Source& s, const Literal& l, std::size_t begin, std::size_t end) {
  // The two characters before a position, blanks skipped, or an empty string near the start of the
  // span. In kind == "big" ? "a_x" : "a_y" this drops "big" and leaves the two keys.
  const auto before = [&](std::size_t at) {
    while (at > begin && std::isspace(static_cast<unsigned char>(s.code[at - 1]))) --at;
    return at >= begin + 2 ? s.code.substr(at - 2, 2) : std::string();
  };
  std::size_t after = l.end;
  while (after < end && std::isspace(static_cast<unsigned char>(s.code[after]))) ++after;
  const std::string next = after + 2 <= end ? s.code.substr(after, 2) : std::string();
  const std::string prev = before(l.begin);
  return prev == "==" || prev == "!=" || next == "==" || next == "!=";
}

// The literals of a span: whole keys, and the parts of keys joined with `+`.
void literalsIn(const Source& s, std::size_t begin, std::size_t end, std::vector<AskedKey>& keys,
                std::vector<KeyPart>* parts) {
  // Literals with a + beside them go to parts, the rest to keys. A null parts pointer means the
  // caller wants whole keys and the joined pieces are dropped.
  for (const Literal& l : s.literals) {
    if (l.begin < begin || l.end > end || l.text.empty()) continue;
    if (inNestedCall(s, begin, l.begin) || compared(s, l, begin, end)) continue;
    // Moves back over a wrapping std::string( of 12 characters, so that a + in front of the
    // wrapper is seen as the literal's neighbour.
    std::size_t open = l.begin;
    if (open >= 12 && s.code.compare(open - 12, 12, "std::string(") == 0) open -= 12;
    // With the wrapper's closing bracket right behind the literal, the search for a + starts after
    // that bracket: in std::string("pop_") + id the literal is a part, not a key.
    const bool closed = s.code.compare(l.end, 1, ")") == 0 && open != l.begin;
    const bool joined = neighbour(s.code, open, -1, begin, end) == '+' ||
                        neighbour(s.code, closed ? l.end : l.end - 1, 1, begin, end) == '+';
    if (joined) {
      if (parts) parts->push_back({l.text, s.where(l.begin)});
    } else {
      keys.push_back({l.text, s.where(l.begin)});
    }
  }
}

// The literals of a table given to a name: in a pair {"field", "key"} within it the first
// names a field.
void tableLiteralsIn(const Source& s, std::size_t begin, std::size_t end, std::vector<AskedKey>& keys) {
  for (const Literal& l : s.literals) {
    if (l.begin < begin || l.end > end || l.text.empty()) continue;
    // Brace depth inside the table. In {{"title", "pop_a"}} the literal title follows a { and
    // precedes a comma, so it is left out and pop_a is kept. The outermost brace lies before
    // begin, so in a flat list the first literal is not mistaken for a field name.
    int depth = 0;
    for (std::size_t i = begin; i < l.begin; ++i) {
      if (s.inLiteral(i)) continue;
      depth += s.code[i] == '{' ? 1 : s.code[i] == '}' ? -1 : 0;
    }
    const bool fieldName = depth > 0 && neighbour(s.code, l.begin, -1, begin, end) == '{' &&
                           neighbour(s.code, l.end - 1, 1, begin, end) == ',';
    if (fieldName) continue;
    const bool joined = neighbour(s.code, l.begin, -1, begin, end) == '+' || neighbour(s.code, l.end - 1, 1, begin, end) == '+';
    if (!joined && !inNestedCall(s, begin, l.begin) && !compared(s, l, begin, end)) keys.push_back({l.text, s.where(l.begin)});
  }
}

// Needs a leading letter and an underscore, with an optional # at either end: pop_title and #w_x#
// pass, level does not. It sifts finds whose place alone does not prove them keys; literals given
// straight to a KEYS call are taken without it.
bool keyShaped(const std::string& t) {
  static const std::regex shape(R"(^#?[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_%]*#?$)");
  return std::regex_match(t, shape);
}

// One text parameter of one function. A function that passes on two parameters, or uses one both
// whole and as a start, gives several entries.
struct Helper {
  std::string name;
  // Position of the parameter, from 0, used as the index into the spans of arguments() at a call.
  std::size_t index;
  bool qualified;  // a member, called from other sources too
  bool prefix;     // the parameter starts a key that the helper completes
};

// Helpers of a source that pass one of their text parameters straight on as a key.
std::vector<Helper> helpersOf(const Source& s) {
  // Matches a function head up to the brace of its body, with one level of brackets allowed inside
  // the parameter list. A declaration ending in a semicolon does not match.
  static const std::regex head(
      R"(([A-Za-z_][A-Za-z0-9_:]*)\s*\(((?:[^()]|\([^()]*\))*)\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?\{)");
  // Control statements look like a function head to the pattern, and Get, Fill and FillInto are
  // the key calls themselves, which scanSources reads directly.
  static const std::set<std::string> notNames{"if", "for", "while", "switch", "catch", "return", "Get", "Fill", "FillInto"};
  std::vector<Helper> out;
  for (auto it = std::sregex_iterator(s.code.begin(), s.code.end(), head); it != std::sregex_iterator(); ++it) {
    std::string full = (*it)[1];
    const bool qualified = full.find("::") != std::string::npos;
    const std::string name = qualified ? full.substr(full.rfind("::") + 2) : full;
    if (notNames.count(name)) continue;
    const std::string params = (*it)[2];
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from <= params.size()) {
      std::size_t comma = params.find(',', from);
      if (comma == std::string::npos) comma = params.size();
      std::string p = params.substr(from, comma - from);
      // A default value is cut off so that the parameter's name stands last, where textParam looks
      // for it.
      if (auto eq = p.find('='); eq != std::string::npos) p = p.substr(0, eq);
      static const std::regex textParam(R"((?:std::string|string_view|char\s*\*)[\s&*]*([A-Za-z_][A-Za-z0-9_]*)\s*$)");
      std::smatch m;
      // Parameters that are not text leave an empty name instead of being skipped, so positions
      // still match the arguments of a call.
      names.push_back(std::regex_search(p, m, textParam) ? std::string(m[1]) : std::string());
      from = comma + 1;
    }
    // The head match ends with the opening brace, so this is the position just inside it that
    // matching() expects.
    const std::size_t bodyFrom = static_cast<std::size_t>(it->position(0) + it->length(0));
    const std::string body = s.code.substr(bodyFrom, matching(s, bodyFrom) - bodyFrom);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i].empty()) continue;
      // `use` finds the parameter passed alone as the key, followed by a comma or the closing
      // bracket; `start` finds it followed by a +, where the helper adds the rest of the key.
      const std::regex use("KEYS::(?:Get|Fill)\\(\\s*" + names[i] + "\\s*[,)]|KEYS::FillInto\\([^,]*,\\s*" + names[i] +
                           "\\s*[,)]");
      const std::regex start("KEYS::(?:Get|Fill)\\(\\s*" + names[i] + "\\s*\\+");
      if (std::regex_search(body, use)) out.push_back({name, i, qualified, false});
      if (std::regex_search(body, start)) out.push_back({name, i, qualified, true});
    }
  }
  return out;
}

void callsOf(const Source& s, const Helper& h, std::vector<AskedKey>& keys, std::vector<KeyPart>& parts,
             bool qualifiedOnly = false) {
  // With qualifiedOnly the name must follow a scope such as Foo::, so that a function of the same
  // short name in another source is not taken for this helper.
  const std::regex call((qualifiedOnly ? "\\b[A-Za-z_][A-Za-z0-9_]*::" : "\\b") + h.name + "\\s*\\(");
  for (auto it = std::sregex_iterator(s.code.begin(), s.code.end(), call); it != std::sregex_iterator(); ++it) {
    const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0));
    const auto args = arguments(s, open);
    // The argument may be left out at the call when the parameter has a default.
    if (h.index >= args.size()) continue;
    std::vector<AskedKey> found;
    literalsIn(s, args[h.index].first, args[h.index].second, found, nullptr);
    for (auto& k : found) {
      // A literal given to a completing helper is a fragment and goes to the parts, to be matched
      // with a family later. A whole one must look like a key, because the call is recognised by
      // name alone.
      if (h.prefix) {
        parts.push_back({k.key, k.where});
      } else if (keyShaped(k.key)) {
        keys.push_back(std::move(k));
      }
    }
  }
}

// The placeholder names a call's values give, when they are written out in place: nullopt for
// values passed in a variable.
std::optional<std::set<std::string>> filledNames(const Source& s, std::size_t begin, std::size_t end) {
  // Takes the first item of each {"name", value} pair: Json{{"v1", n}, {"v2", m}} gives v1 and v2.
  // An empty span gives an empty set, meaning no names, which differs from nullopt, meaning they
  // cannot be told.
  std::set<std::string> names;
  std::size_t i = begin;
  while (i < end && std::isspace(static_cast<unsigned char>(s.code[i]))) ++i;
  if (i == end) return names;
  const std::string head = s.code.substr(i, end - i);
  static const std::regex written(R"(^(?:(?:value::|json::)?Json\s*)?\{)");
  if (!std::regex_search(head, written)) return std::nullopt;
  for (const Literal& l : s.literals) {
    if (l.begin < begin || l.end > end) continue;
    if (neighbour(s.code, l.begin, -1, begin, end) == '{' && neighbour(s.code, l.end - 1, 1, begin, end) == ',')
      names.insert(l.text);
  }
  return names;
}

void scanSources(AskedKeys& out) {
  // Keys with at least one call whose values come in a variable. They lose their entry in filled
  // at the end, since the names seen at other calls would not be the full set.
  std::set<std::string> unknownFill;
  std::map<std::string, int> inCalls;  // the key's places that are KEYS calls
  static const std::regex keysCall(R"(KEYS::(Get|Fill|FillInto)\s*\()");
  // Matches a function without parameters whose name ends in Key or key and whose body begins with
  // return.
  static const std::regex keyReturn(R"(\b[A-Za-z_]*(?:Key|key)\s*\(\s*\)\s*(?:const\s*)?(?:override\s*)?\{\s*return\b)");
  // Matches a name ending in key or keys that is given a value: by =, by a brace, or by both, with
  // an optional array size between.
  static const std::regex keyName(R"(\b[A-Za-z_]*(?:Key|Keys|key|keys)\b\s*(?:\[[^\]]*\])?\s*(=\s*\{|\{|=))");
  std::vector<Helper> shared;
  std::map<std::string, std::vector<Helper>> local;
  // Helpers of all sources are collected before a single call is read, because a caller may sort
  // ahead of the source that defines the helper.
  for (const Source& s : sources()) {
    for (Helper& h : helpersOf(s)) (h.qualified ? shared : local[s.path]).push_back(h);
  }
  for (const Source& s : sources()) {
    if (s.path == "src/shell/KEYS.cpp") continue;
    for (auto it = std::sregex_iterator(s.code.begin(), s.code.end(), keysCall); it != std::sregex_iterator(); ++it) {
      const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0));
      const auto args = arguments(s, open);
      // FillInto takes its target first, so its key is the second argument; for Get and Fill it is
      // the first.
      const std::size_t k = (*it)[1] == "FillInto" ? 1 : 0;
      if (k >= args.size()) continue;
      // Marks where this call's finds begin. A choice such as c ? "a_x" : "a_y" adds two keys, and
      // both get the names given in this call.
      const std::size_t before = out.literal.size();
      literalsIn(s, args[k].first, args[k].second, out.literal, &out.unlisted);
      // A call with no argument after the key fills nothing, which is known, so it gives an empty
      // set and not nullopt.
      const auto names = k + 1 < args.size() ? filledNames(s, args[k + 1].first, args[k + 1].second)
                                             : std::optional<std::set<std::string>>(std::set<std::string>{});
      for (std::size_t n = before; n < out.literal.size(); ++n) {
        const std::string& key = out.literal[n].key;
        ++inCalls[key];
        if (!names) {
          unknownFill.insert(key);
        } else {
          // Makes an entry even when there are no names: an empty set says the key is filled with
          // nothing, while a missing entry says its filling is unknown. Names from several calls
          // add up.
          out.filled[key].insert(names->begin(), names->end());
        }
      }
    }
    // Inside its own source a helper is called by its short name.
    for (const Helper& h : local[s.path]) callsOf(s, h, out.literal, out.unlisted);
    // A helper of a namespace, called by its full name from other sources.
    for (const auto& [path, helpers] : local) {
      if (path == s.path) continue;
      for (const Helper& h : helpers)
        if (s.code.find("::" + h.name) != std::string::npos) callsOf(s, h, out.literal, out.unlisted, true);
    }
    // Member helpers are looked for in every source scanned here, their own included. The plain
    // find comes first to spare the regex where the name does not occur.
    for (const Helper& h : shared) {
      if (s.code.find(h.name) != std::string::npos) callsOf(s, h, out.literal, out.unlisted);
    }
    for (auto it = std::sregex_iterator(s.code.begin(), s.code.end(), keyReturn); it != std::sregex_iterator(); ++it) {
      const std::size_t from = static_cast<std::size_t>(it->position(0) + it->length(0));
      std::vector<AskedKey> found;
      // Reads the first return statement, up to its semicolon; a conditional there can give more
      // than one key.
      literalsIn(s, from, s.code.find(';', from), found, nullptr);
      for (auto& f : found)
        if (keyShaped(f.key)) out.literal.push_back(std::move(f));
    }
    for (auto it = std::sregex_iterator(s.code.begin(), s.code.end(), keyName); it != std::sregex_iterator(); ++it) {
      const std::size_t at = static_cast<std::size_t>(it->position(0));
      if (s.inLiteral(at)) continue;
      const std::size_t from = static_cast<std::size_t>(it->position(0) + it->length(0));
      const bool braced = std::string((*it)[1]).back() == '{';
      std::size_t to = from;
      if (braced) {
        to = matching(s, from);
      } else {
        // A value without braces ends at a semicolon or comma outside brackets, or at a bracket
        // that closes something opened before it, such as the end of a parameter list.
        int depth = 0;
        for (; to < s.code.size(); ++to) {
          if (s.inLiteral(to)) continue;
          const char ch = s.code[to];
          if (opens(ch)) ++depth;
          if (closes(ch) && --depth < 0) break;
          if ((ch == ';' || ch == ',') && depth == 0) break;
          if (ch == '=' && to + 1 < s.code.size() && s.code[to + 1] == '=') break;  // a comparison, not a value
        }
      }
      // The pattern took the first = of an ==, so this is a test of the name and gives it no
      // value.
      if (!braced && s.code.compare(from, 1, "=") == 0) continue;
      std::vector<AskedKey> found;
      tableLiteralsIn(s, from, to, found);
      for (auto& f : found)
        if (keyShaped(f.key)) out.literal.push_back(std::move(f));
    }
  }
  // A key also reached through a helper, a table or a name is filled there too, unseen.
  std::map<std::string, int> sites;
  // sites counts each find of a key and inCalls those made in KEYS calls. A key found once in a
  // call and once in a table has 2 against 1, so its entry in filled is erased.
  for (const AskedKey& k : out.literal) ++sites[k.key];
  for (const auto& [key, n] : sites)
    if (unknownFill.count(key) || inCalls[key] != n) out.filled.erase(key);
}

// ---- The data tables -----------------------------------------------------------------------

void tableFields(const Json& v, const std::string& where, const std::set<std::string>& fields, const std::string& field,
                 std::vector<AskedKey>& out) {
  // `field` is the name of the nearest enclosing object member, and arrays hand it on unchanged:
  // strings listed under "names" are judged as "names". The place grows by the member name at each
  // object, while array positions are not recorded.
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) tableFields(*it, where + "." + it.key(), fields, it.key(), out);
  } else if (v.is_array()) {
    for (const Json& e : v) tableFields(e, where, fields, field, out);
  } else if (v.is_string() && fields.count(field) && keyShaped(v.get<std::string>())) {
    out.push_back({v.get<std::string>(), where});
  }
}

void scanTables(AskedKeys& out) {
  struct Table {
    std::string folder;
    std::set<std::string> fields;
  };
  // The members that hold keys, by folder and matched at any depth. A table that gains a new
  // member with a key needs it named here, or the key goes unseen.
  const Table tables[] = {
      {"assets/catalogue",
       {"name", "names", "description", "descriptions", "additionalUpgradeInfo", "recycleconfirmationoverride"}},
      {"assets/champions", {"title", "description", "powerLevel2Desc", "powerLevel3Desc"}},
      {"assets/creatures", {"name", "shortName", "description"}},
  };
  for (const Table& t : tables) {
    // Reads the folder itself and not its subfolders; a missing folder throws.
    for (const auto& e : fs::directory_iterator(root() + "/" + t.folder)) {
      if (e.path().extension() != ".json") continue;
      const std::string rel = t.folder + "/" + e.path().filename().string();
      tableFields(readJson(rel), rel, t.fields, "", out.tables);
    }
  }
  // A creature's feed: title key, body key, picture.
  const Json creatures = readJson("assets/creatures/creatures.json");
  for (auto it = creatures.begin(); it != creatures.end(); ++it) {
    const Json* stream = it->contains("stream") ? &(*it)["stream"] : nullptr;
    if (!stream || !stream->is_array()) continue;
    // The third entry, the picture, is left out, and a shorter list is read as far as it goes.
    for (std::size_t i = 0; i < 2 && i < stream->size(); ++i) {
      const std::string k = (*stream)[i].get<std::string>();
      if (!k.empty()) out.tables.push_back({k, "assets/creatures/creatures.json " + it.key() + ".stream"});
    }
  }
}

// ---- The families of built keys -------------------------------------------------------------

struct Family {
  // Must equal Source::path exactly, as expandFamilies compares the two. A source may have several
  // families.
  std::string file;                    // the source that builds the keys
  // Compared whole with a part's text. It stays empty when the source joins nothing inside a KEYS
  // call, and the family then just adds its members.
  std::vector<std::string> fragments;  // the literal parts it joins
  // A function, because some members are read from files when the families are expanded.
  std::function<std::vector<std::string>()> members;
};

// Both ends are included: numbered("acad_tut_", 1, 4) gives acad_tut_1 to acad_tut_4.
std::vector<std::string> numbered(const std::string& prefix, int from, int to, const std::string& suffix = "") {
  std::vector<std::string> out;
  for (int n = from; n <= to; ++n) out.push_back(prefix + std::to_string(n) + suffix);
  return out;
}

// Puts each id in place of the first @ of each form: aa with pop_@built_title gives
// pop_aabuilt_title. A form without an @ makes replace throw, so each one must have it.
std::vector<std::string> each(const std::vector<std::string>& ids, const std::vector<std::string>& forms) {
  std::vector<std::string> out;
  for (const auto& id : ids)
    for (const auto& f : forms) {
      std::string k = f;
      k.replace(k.find('@'), 1, id);
      out.push_back(k);
    }
  return out;
}

std::vector<std::string> siegeWeapons() {
  std::vector<std::string> ids;
  const Json t = readJson("assets/siege/siege_weapons.json");
  for (auto it = t.begin(); it != t.end(); ++it) ids.push_back(it.key());
  return ids;
}

// Properties with no order, or order 0, have no label. Order 2 of a weapon x gives label_x_stat2.
std::vector<std::string> siegeLabels() {
  std::vector<std::string> out;
  const Json t = readJson("assets/siege/siege_weapons.json");
  for (auto it = t.begin(); it != t.end(); ++it) {
    if (!it->contains("properties")) continue;
    for (const Json& p : (*it)["properties"]) {
      const int order = p.value("order", 0);
      if (order != 0) out.push_back("label_" + it.key() + "_stat" + std::to_string(order));
    }
  }
  return out;
}

// The realm kinds of the emergence cards, by their description keys.
std::vector<std::string> emergenceCards() {
  std::vector<std::string> out;
  const Json t = readJson("assets/creatures/creatures.json");
  for (auto it = t.begin(); it != t.end(); ++it) {
    if (it.key().rfind("IC", 0) == 0 && it->contains("description"))
      out.push_back("emerge_mondesc_" + (*it)["description"].get<std::string>());
  }
  return out;
}

// The cast matters because tolower is undefined for a negative char.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The quests of the main table: keys from the id or the row's own stem.
std::vector<std::string> questTexts() {
  std::vector<std::string> out;
  const Json t = readJson("assets/quests/main_quests.json");
  for (const char* list : {"quests", "pageQuests"}) {
    for (const Json& row : t[list]) {
      // Without a stem of its own a row uses its id in lower case: the id ABC1 gives q_abc1 and
      // then q_abc1_name.
      const std::string stem = row.contains("stem") ? row["stem"].get<std::string>() : "q_" + lower(row["id"].get<std::string>());
      for (const char* s : {"_name", "_description", "_hint"}) out.push_back(stem + s);
      // Feed texts are expected just for quests that have a feed picture.
      if (row.contains("streamImage") && !row["streamImage"].get<std::string>().empty()) {
        out.push_back(stem + "_streamtitle");
        out.push_back(stem + "_streamdescription");
      }
    }
  }
  // Level 1 counts as the unlock and other levels as upgrades. Name, description and hint are
  // shared by all weapons of a kind, so these keys repeat; the sets built from them later drop the
  // repeats.
  for (const Json& row : t["weapons"]) {
    const std::string w = row["weapon"].get<std::string>();
    const int level = row["level"].get<int>();
    const std::string kind = level == 1 ? "unlock" : "upgrade";
    for (const char* part : {"weapon_name", "weapon_desc", "weapon_hint"}) out.push_back("q_" + kind + part);
    // Weapon x at level 3 gives q_upgradex_streamtitle_3, at level 1 q_unlockx_streamtitle. The
    // body below has no level in its key, so the upgrades of a weapon share it.
    out.push_back("q_" + kind + w + "_streamtitle" + (level == 1 ? "" : "_" + std::to_string(level)));
    out.push_back("q_" + kind + w + "_streambody");
  }
  return out;
}


// The captures of a pattern over a source, comments left in: a table's rows read as the code
// writes them.
std::vector<std::vector<std::string>> rowsOf(const std::string& relative, const std::string& pattern) {
  // Works on the raw file and not on Source, so rows are matched with their literals and a row
  // inside a comment matches too. Each result holds the groups from 1 on, without the whole match.
  const std::string code = readFile(root() + "/" + relative);
  const std::regex row(pattern);
  std::vector<std::vector<std::string>> out;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), row); it != std::sregex_iterator(); ++it) {
    std::vector<std::string> groups;
    for (std::size_t g = 1; g < it->size(); ++g) groups.push_back((*it)[g]);
    out.push_back(std::move(groups));
  }
  return out;
}

// The pattern behind the rows needs at least one group, or at() throws.
std::vector<std::string> firstOf(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.at(0));
  return out;
}

// The siege buildings' refusals while busy: one per action the buildings ask about, the
// works by unlocking (1) or upgrading (2), the factory by building (1) or holding (2).
std::vector<std::string> siegeBusyTexts() {
  // The pattern's one group is the action name: an action x gives msg_sworks_x1, msg_sworks_x2,
  // msg_sfactory_x1 and msg_sfactory_x2.
  std::vector<std::string> out;
  for (const std::string& action : firstOf(rowsOf("src/buildings/SiegeBuilding.cpp", R"re(busyMessage\("([a-z]+)"\))re")))
    for (const char* building : {"msg_sworks_", "msg_sfactory_"})
      for (const char* n : {"1", "2"}) out.push_back(building + action + n);
  return out;
}

// The event announcement's pages: a form per player state, a number per page.
std::vector<std::string> announcementTexts() {
  // Reads the forms from the first forms[] list in the source and the page numbers from the
  // Announcement objects it makes. A form new on page 2 gives mm_pop_new2.
  const char* file = "src/replayableEvents/duvadodEdovavu/DuvadodEdovavuPopup.cpp";
  const auto lists = rowsOf(file, R"re(forms\[\]\s*=\s*\{([^}]*)\})re");
  std::vector<std::string> forms;
  if (!lists.empty()) {
    static const std::regex quoted("\"([a-z]+)\"");
    const std::string& list = lists[0][0];
    for (auto it = std::sregex_iterator(list.begin(), list.end(), quoted); it != std::sregex_iterator(); ++it)
      forms.push_back((*it)[1]);
  }
  std::vector<std::string> out;
  for (const std::string& page : firstOf(rowsOf(file, R"re(make_shared<Announcement>\((\d+))re")))
    for (const std::string& form : forms) out.push_back("mm_pop_" + form + page);
  return out;
}

// The event store's prizes: the id names the prize, its bare part the description.
std::vector<std::string> prizeTexts() {
  // 6 is the length of prize_, so prize_x gives prize_description_x.
  std::vector<std::string> out;
  for (const std::string& id :
       firstOf(rowsOf("src/store/event_store/EventStorePrizeData.cpp", R"re(prize\("(prize_[a-z0-9_]+)")re"))) {
    out.push_back(id);
    out.push_back("prize_description_" + id.substr(6));
  }
  return out;
}

// The purchase window of each store item it has a picture for, keyed as textsOf keys it.
std::vector<std::string> purchaseTexts() {
  std::vector<std::string> out;
  for (const std::string& code :
       firstOf(rowsOf("src/store/popup_purchase.cpp", R"re(\{"([A-Z0-9]+)",\s*"[^"]+\.png"\})re"))) {
    const std::string lc = lower(code);
    const std::string stem = "str_code_" + lc;
    // These codes have a title and body named by the code itself, while their feed texts keep the
    // str_code_ stem: TOD gives tod_title2, tod_body and str_code_tod_stream. Other codes use the
    // stem throughout.
    const bool own = code == "TOD" || code == "TODI" || code == "MOD" || code == "MDOD" || code == "MSOD" || code == "EXH";
    const bool towers = code == "TOD" || code == "TODI";
    out.push_back(own ? lc + (towers ? "_title2" : "_title") : stem + "_title");
    out.push_back(own ? lc + "_body" : stem + "_body");
    out.push_back(stem + "_stream");
    if (code != "ENL" && code != "ENLI" && code.rfind("PRO", 0) != 0) out.push_back(stem + "_streambody");
  }
  return out;
}

// The monster lab's powerups: the row's stem names its texts, the stream stem its feeds.
std::vector<std::string> labTexts() {
  // The parts join without an underscore between them: a row ("abc", "de") gives lab_abcname and
  // lab_destream_unlock.
  std::vector<std::string> out;
  for (const auto& row : rowsOf("src/buildings/MONSTERLAB.cpp", R"re(powerupRow\("([a-z]+)",\s*"([a-z]+)")re")) {
    for (const char* s : {"name", "desc", "desc_u"}) out.push_back("lab_" + row[0] + s);
    for (const char* s : {"stream", "stream_unlock", "stream_upgrade"}) out.push_back("lab_" + row[1] + s);
  }
  return out;
}

// The descent's brag feeds, at the levels that offer one.
std::vector<std::string> descentBragTexts() {
  std::vector<std::string> out;
  const auto lists = rowsOf("src/maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp", R"re(kBragLevels\{([0-9, ]*)\})re");
  // With no list found the family has no members, which expandFamilies notes in emptyFamilies.
  if (lists.empty()) return out;
  static const std::regex number("[0-9]+");
  const std::string& list = lists[0][0];
  for (auto it = std::sregex_iterator(list.begin(), list.end(), number); it != std::sregex_iterator(); ++it)
    for (const char* s : {"_streamtitle", "_streambody"}) out.push_back("pop_cavernwin" + it->str() + s);
  return out;
}

// The front page's keyword messages: "fp_" + keyword + "_title" and "fp_" + keyword; a promo
// on the second-generation map uses the keyword's "_upgrade" form.
std::vector<std::string> frontPageTexts() {
  // The optional > lets the pattern match make_shared<KeywordMessage>("x") as well as
  // KeywordMessage("x"). The keyword must be a literal and the first argument.
  static const std::regex made(
      R"re((KeywordMessage|IdleReminder|CreatureNews|BuildTreeMessage|RuledBuildTip|BlockUpgradeTip|RaraZadodozPromoMessage)>?\(\s*"([A-Za-z0-9_]+)")re");
  std::vector<std::string> out;
  for (const char* folder : {"src/frontPage", "src/replayableEvents", "src/kingOfTheHill"}) {
    for (const auto& e : fs::recursive_directory_iterator(root() + "/" + folder)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
      const std::string code = readFile(e.path());
      for (auto it = std::sregex_iterator(code.begin(), code.end(), made); it != std::sregex_iterator(); ++it) {
        std::vector<std::string> keywords{(*it)[2]};
        // For this class a keyword x also gives fp_x_upgrade_title and fp_x_upgrade.
        if ((*it)[1] == "RaraZadodozPromoMessage") keywords.push_back(std::string((*it)[2]) + "_upgrade");
        for (const auto& k : keywords) {
          out.push_back("fp_" + k + "_title");
          out.push_back("fp_" + k);
        }
      }
    }
  }
  return out;
}

// Kept by hand beside the code it mirrors. When a source joins a new fragment into a key, or a
// numbered run grows, its entry here has to follow; a fragment that no family of that source lists
// stays in unlisted.
const std::vector<Family>& families() {
  static const std::vector<Family> all = {
      {"src/siege/SiegeWeapon.cpp", {"#w_", "#", "w_", "desc", "_tooltip", "label_"},
       [] {
         auto out = each(siegeWeapons(), {"#w_@#", "w_@desc", "w_@_tooltip"});
         for (auto& l : siegeLabels()) out.push_back(l);
         return out;
       }},
      {"src/progression/QuestTables.cpp", {"#w_", "#"}, [] { return each(siegeWeapons(), {"#w_@#"}); }},
      {"src/ai/ASHDEEP_EMERGENCE_ATTACKPOPUP.cpp", {"emerge_mondesc_"}, emergenceCards},
      // The guides' pages (kGuidePages, the planner's 6, the bunker window's pages).
      {"src/windows/ACADEMYPOPUP.cpp", {"acad_tut_"}, [] { return numbered("acad_tut_", 1, 4); }},
      {"src/baseplanner/PLANNERPOPUP.cpp", {"planner_tut_"}, [] { return numbered("planner_tut_", 1, 5); }},
      {"src/windows/BunkerWindowParts.hpp", {"bunker_tut_"}, [] { return numbered("bunker_tut_", 1, 3); }},
      // The world map's tutorial steps and the invasion's teaser pages.
      {"src/maproom_advanced/Tutorial.cpp", {"newmap_g"}, [] { return numbered("newmap_g", 1, 8); }},
      {"src/invasion/InvasionPopups.cpp", {"wmi2_popup"}, [] { return numbered("wmi2_popup", 1, 4); }},
      {"src/buildings/BMUSHROOM.cpp", {"pop_mushroom_msg"}, [] { return numbered("pop_mushroom_msg", 1, 4); }},
      {"src/buildings/FlakRailgun.cpp", {"pop_", "built_title", "built_body", "built_streamtitle", "built_streambody"},
       [] {
         return each({"aa", "railgun"},
                     {"pop_@built_title", "pop_@built_body", "pop_@built_streamtitle", "pop_@built_streambody"});
       }},
      {"src/ai/ResourceBombs.cpp", {"bomb_", "_name"},
       [] {
         return each({"tw0", "tw1", "tw2", "pb0", "pb1", "pb2", "pb3", "pu0", "pu1", "pu2", "pu3"}, {"bomb_@_name"});
       }},
      {"src/ai/TRIBES.cpp", {"_name", "_taunt", "_description", "_succ", "_succstream", "_fail"},
       [] {
         return each({"ai_legion", "ai_zoda", "ai_zeroviro", "ai_dread", "ai_descenttribe", "ai_zeviduru"},
                     {"@_name", "@_taunt", "@_description", "@_succ", "@_succstream", "@_fail"});
       }},
      {"src/baseBuffs/buffs/AllianceBuffs.cpp", {"nwm_"},
       [] { return each({"ap_armament", "ap_conquest", "ap_declarewar"}, {"@_desc", "nwm_@_desc"}); }},
      {"src/maproom_advanced/MapRoomPopup_side.cpp", {"_desc"},
       [] { return each({"ap_armament", "ap_conquest", "ap_declarewar"}, {"@_desc"}); }},
      {"src/marketing/MARKETING.cpp", {"_title", "_body", "_btn"},
       [] {
         return each({"upgradeapult", "fillapult", "overdrive", "hcc", "silo", "siloupgrade", "laser", "tesla"},
                     {"mkting_@_title", "mkting_@_body", "mkting_@_btn"});
       }},
      {"src/yard/BaseRules.cpp", {"1", "2", "3", "4"},
       [] {
         auto out = numbered("base_uperr_bdgpart", 1, 4);
         for (auto& k : numbered("base_forterr_bdgpart", 1, 4)) out.push_back(k);
         return out;
       }},
      {"src/kingOfTheHill/KOTHMessages.cpp", {"_desc"},
       [] {
         // The second form has no underscore before mr1: fp_event_kothpromo1mr1_desc.
         return each({"event_kothpromo1", "event_kothpromo2", "event_kothpromo3"}, {"fp_@_desc", "fp_@mr1_desc"});
       }},
      {"src/buildings/BUILDING51.cpp", {"_streamtitle", "_streambody"},
       [] { return each({"2", "3", "4"}, {"pop_catapultupgraded@_streamtitle", "pop_catapultupgraded@_streambody"}); }},
      {"src/store/STORE_prices.cpp", {"_noroom"}, [] { return std::vector<std::string>{"str_top_10pct_noroom", "str_top_50pct_noroom"}; }},
      {"src/buildings/BuildingOverlay.cpp", {"bdg_state_"},
       [] { return each({"upgrading", "repairing", "building", "fortifying"}, {"bdg_state_@"}); }},
      {"src/progression/QuestTables.cpp", {}, questTexts},
      // The loading tips, tipsAvailable of them.
      {"src/shell/PLEASEWAIT.cpp", {}, [] { return numbered("tips_hint", 1, 33); }},
      // The workers' sayings, by the numbers WORKERS::Setup draws from.
      {"src/yard/WORKERS.cpp",
       {"ai_worker_comment", "ai_worker_cancel", "ai_worker_doneconstruct", "ui_worker_assign", "ui_worker_remove",
        "ui_worker_doneconstruct"},
       [] {
         std::vector<std::string> out;
         // The numbers are written out because the run has a gap at 4.
         for (int n : {1, 2, 3, 5, 6, 7}) out.push_back("ai_worker_comment" + std::to_string(n));
         for (auto& k : numbered("ai_worker_cancel", 1, 4)) out.push_back(k);
         for (auto& k : numbered("ai_worker_doneconstruct", 1, 4)) out.push_back(k);
         for (auto& k : numbered("ui_worker_assign", 1, 6)) out.push_back(k);
         for (auto& k : numbered("ui_worker_remove", 1, 4)) out.push_back(k);
         for (auto& k : numbered("ui_worker_doneconstruct", 1, 8)) out.push_back(k);
         return out;
       }},
      // The descent leader's lines and the player's answers, one per depth.
      {"src/maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.cpp",
       {"descent_zoviza_taunt", "taunt_player_response", "descent_zoviza_gloat", "gloat_player_response",
        "descent_zoviza_whimper", "whimper_player_response"},
       [] {
         std::vector<std::string> out;
         for (const char* stem : {"descent_zoviza_taunt", "taunt_player_response", "descent_zoviza_gloat",
                                  "gloat_player_response", "descent_zoviza_whimper", "whimper_player_response"})
           for (auto& k : numbered(stem, 1, 13)) out.push_back(k);
         return out;
       }},
      // Keys built outside the KEYS calls, from the tables of the code that builds them.
      {"src/buildings/SiegeBuilding.cpp", {}, [] {
         auto out = siegeBusyTexts();
         for (auto& k : each(siegeWeapons(), {"warn_@_streamtitle", "warn_@_streambody"})) out.push_back(k);
         return out;
       }},
      {"src/kits/popup_prefab.cpp", {}, [] { return numbered("popup_prefab_col", 1, 4); }},
      {"src/replayableEvents/duvadodEdovavu/DuvadodEdovavuPopup.cpp", {}, announcementTexts},
      {"src/store/event_store/EventStorePrizeData.cpp", {}, prizeTexts},
      {"src/store/popup_purchase.cpp", {}, purchaseTexts},
      {"src/buildings/MONSTERLAB.cpp", {}, labTexts},
      {"src/maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.cpp", {}, descentBragTexts},
      // The gate's rising stages before the last, which has a text of its own.
      {"src/maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.cpp", {}, [] { return numbered("cavern_pop", 1, 4); }},
      {"src/frontPage/messages/KeywordMessage.cpp", {}, frontPageTexts},
  };
  return all;
}

void expandFamilies(AskedKeys& out) {
  for (const Family& f : families()) {
    const auto members = f.members();
    // A family that reads its members from a source ends up empty when no row matches its pattern;
    // noting the file keeps that from passing unseen.
    if (members.empty()) out.emptyFamilies.push_back(f.file);
    for (const std::string& k : members) out.built.push_back({k, "built in " + f.file});
  }
  std::vector<KeyPart> unlisted;
  for (const KeyPart& p : out.unlisted) {
    // Turns src/a.cpp:12 back into src/a.cpp.
    const std::string file = p.where.substr(0, p.where.rfind(':'));
    // The file must match along with the fragment, since short fragments such as _desc or # occur
    // in several sources.
    const bool listed = std::any_of(families().begin(), families().end(), [&](const Family& f) {
      return f.file == file && std::find(f.fragments.begin(), f.fragments.end(), p.fragment) != f.fragments.end();
    });
    if (!listed) unlisted.push_back(p);
  }
  out.unlisted = std::move(unlisted);
  // A literal that only starts the members of a family is its stem, no key of its own.
  std::set<std::string> built;
  // Ordered, which the prefix search below depends on.
  for (const AskedKey& k : out.built) built.insert(k.key);
  std::erase_if(out.literal, [&](const AskedKey& k) {
    if (built.count(k.key)) return false;
    // Built keys that start with the literal sort directly from its own position, so looking at
    // the first one there is enough. The literal newmap_g lands on newmap_g1 and is dropped; one
    // that is itself a built key was kept above.
    auto it = built.lower_bound(k.key);
    return it != built.end() && it->compare(0, k.key.size(), k.key) == 0;
  });
}

}  // namespace

// Joins the three lists and drops repeats. Fragments in unlisted are not whole keys and stay out.
std::set<std::string> AskedKeys::all() const {
  std::set<std::string> out;
  for (const auto* list : {&literal, &tables, &built})
    for (const AskedKey& k : *list) out.insert(k.key);
  return out;
}

const AskedKeys& askedKeys() {
  // The order matters: expandFamilies filters the literal and unlisted entries that scanSources
  // fills, so run earlier it would leave them untouched.
  static const AskedKeys keys = [] {
    AskedKeys k;
    scanSources(k);
    scanTables(k);
    expandFamilies(k);
    return k;
  }();
  return keys;
}

const value::Json& englishTexts() {
  // Parsed on the first call and kept, so the reference stays valid for later callers.
  static const Json texts = readJson("assets/lang/english.json");
  return texts;
}

}  // namespace qf::test
