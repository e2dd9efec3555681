/*
 * Collects developer text and runs typed commands, with lines, commands, history and the trace
 * sink all held in one ConsoleState per GameContext. Printed text passes the developer mode check,
 * then goes through addLine, which redacts it, keeps it and traces it. Typed lines take the same
 * addLine path without that check, and are then matched against the registered commands.
 */
#include "shell/debug/Console.hpp"

#include <execinfo.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

namespace {

struct ConsoleState {
  std::vector<Console::Line> lines;
  std::map<std::string, Console::Command> commands;
  std::vector<std::string> history;
  Console::TraceSink sink;
};

ConsoleState& consoleState() { return GameContext::current().service<ConsoleState>(); }

bool pageMode() {
  PageBridge* page = GLOBAL::pageBridge();
  return page && page->available();
}

// The lambda takes unsigned char because std::tolower is undefined for negative char values, which
// non-ASCII bytes can be.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

void addLine(const std::string& text, const std::string& level) {
  // Redacted once, before both uses, so the kept line and the trace entry carry the same text.
  std::string safe = LOGGER::redact(text);
  consoleState().lines.push_back({safe, level});
  Console::trace(safe);
}

std::string replaceFirst(std::string s, const std::string& what, const std::string& with) {
  auto at = s.find(what);
  if (at != std::string::npos) s.replace(at, what.size(), with);
  return s;
}

}  // namespace

void Console::initialize(Stage*) {}

void Console::print(const Json& value, bool source, const std::string& level) {
  // Tested first, so a dormant call neither encodes the value nor walks the stack.
  if (!GLOBAL::_aiDesignMode()) return;
  std::string text = value.is_string()       ? value.get<std::string>()
                     : value.is_structured() ? JSON::encode(value)
                                             : value::toText(value);
  // In page mode getSource gives an empty text, so the prefix is left out rather than adding a
  // bare separator.
  if (source && !pageMode()) text = getSource() + "|| " + text;
  addLine(text, level);
}

void Console::warning(const std::string& text, bool source) { print("WARNING: " + text, source, WARNING); }

std::string Console::getSource(int depth) {
  if (pageMode()) return "";
  return sourceFromStack(getStackTrace(), depth);
}

// With "Error\n\tat a/run()[x.cpp:12]" and depth 1, the segment is "a/run()[x.cpp:12]", the
// location ":12" and the result "a.run():12".
std::string Console::sourceFromStack(const std::string& stack, int depth) {
  std::vector<std::string> segments;
  std::size_t from = 0;
  while (true) {
    std::size_t at = stack.find("at ", from);
    segments.push_back(stack.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 3;
  }
  if (stack.empty() || depth < 0 || static_cast<std::size_t>(depth) >= segments.size()) {
    return "invalid stack trace";
  }
  const std::string& seg = segments[static_cast<std::size_t>(depth)];
  std::string location;
  std::size_t colon = seg.rfind(':');
  std::size_t bracket = seg.find(']');
  // A closing bracket before the last colon would make the length below wrap around, so such a
  // segment gets no location.
  if (colon != std::string::npos && bracket != std::string::npos && bracket > colon) {
    location = seg.substr(colon, bracket - colon);
  }
  std::size_t call = seg.find("()");
  std::string function = call == std::string::npos ? seg : seg.substr(0, call + 2);
  function = replaceFirst(replaceFirst(function, "Function", ""), "$", "");
  std::replace(function.begin(), function.end(), '/', '.');
  return function + location;
}

std::string Console::getStackTrace() {
  void* frames[64];
  int n = backtrace(frames, 64);
  char** names = backtrace_symbols(frames, n);
  std::string text = "Error";
  for (int i = 0; i < n; ++i) {
    text += "\n\tat ";
    text += names ? names[i] : "?";
  }
  // backtrace_symbols allocates a single block for all the names, so one free releases them;
  // freeing null after a failure does nothing.
  std::free(names);
  return text;
}

void Console::registerCommand(const std::string& name, Command command) {
  consoleState().commands[lower(name)] = std::move(command);
}

void Console::processLine(const std::string& line) {
  addLine(">" + line, PRINT);
  // An empty line is echoed but enters neither the history nor the command lookup.
  if (line.empty()) return;
  consoleState().history.push_back(line);
  std::size_t blank = line.find(' ');
  std::string name = lower(line.substr(0, blank));
  std::vector<std::string> args;
  // "give 1,2" yields "1" and "2", "give " yields one empty argument, and "give" yields none.
  // Blanks after a comma stay in the argument.
  if (blank != std::string::npos) {
    std::string rest = line.substr(blank + 1);
    std::size_t from = 0;
    while (true) {
      std::size_t comma = rest.find(',', from);
      args.push_back(rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
  auto it = consoleState().commands.find(name);
  if (it == consoleState().commands.end()) {
    addLine("WARNING: INVALID COMMAND", WARNING);
    return;
  }
  // Runs a copy, so a command that registers its own name again does not destroy the function
  // being executed.
  Command command = it->second;
  std::string answer = command(args);
  if (!answer.empty()) addLine("<" + answer, PRINT);
}

const std::map<std::string, Console::Command>& Console::commands() { return consoleState().commands; }

const std::vector<Console::Line>& Console::lines() { return consoleState().lines; }

void Console::setTraceSink(TraceSink sink) { consoleState().sink = std::move(sink); }

void Console::trace(const std::string& entry) {
  auto& sink = consoleState().sink;
  if (sink) {
    sink(entry);
  } else {
    std::fprintf(stderr, "%s\n", entry.c_str());
  }
}

void Warning::Show(const std::string& message, const std::string& className) {
  Console::trace("Class: " + className + "\nWarning: " + LOGGER::redact(message));
}

}  // namespace qf
