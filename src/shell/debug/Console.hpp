#pragma once
// Developer output. Dormant in play: print and warning return at once unless the developer
// mode flag (_aiDesignMode of GLOBAL) is set; then lines are kept and written to the debug
// trace output. No console view is built.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

namespace qf {

class Stage;

class Console {
 public:
  Console() = delete;
  using Json = value::Json;
  // Runs a command with the arguments after its name (split at commas); a non-empty answer
  // is added as a line.
  using Command = std::function<std::string(const std::vector<std::string>& args)>;
  using TraceSink = std::function<void(const std::string& entry)>;

  static constexpr const char* PRINT = "print";
  static constexpr const char* WARNING = "warning";
  static constexpr const char* ERROR = "error";

  struct Line {
    std::string text;
    std::string level;
  };

  static void initialize(Stage* stage);
  static void print(const Json& value, bool source = false, const std::string& level = PRINT);
  static void warning(const std::string& text = "", bool source = false);

  // The function `depth` frames up the call stack and its line; "" in page mode.
  static std::string getSource(int depth = 4);
  // The same from a given stack text: segments split at "at ", segment 0 before the first.
  static std::string sourceFromStack(const std::string& stack, int depth);
  static std::string getStackTrace();
  // The keys that open and close the console view.
  static bool isKey(int keyCode) { return keyCode == 223 || keyCode == 192; }

  static void registerCommand(const std::string& name, Command command);
  static void processLine(const std::string& line);
  static const std::map<std::string, Command>& commands();

  // Lines added while the developer mode flag is set, oldest first.
  static const std::vector<Line>& lines();
  // Where trace entries go (standard error by default).
  static void setTraceSink(TraceSink sink);
  static void trace(const std::string& entry);
};

// Developer output from anywhere; forwards to Console::print with the level "print".
inline void print(const value::Json& value, bool source = false) { Console::print(value, source); }

class Warning {
 public:
  Warning() = delete;
  // "Class: <name>\nWarning: <message>" as one entry of the debug trace output.
  static void Show(const std::string& message, const std::string& className);
};

}  // namespace qf
