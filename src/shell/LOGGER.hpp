#pragma once
// The client's reports about itself: diagnostic lines posted to "player/recorddebugdata"
// and statistic events handed to the hosting page. Whether anything is sent follows the
// server flags of the latest load or page reply (gamedebug, gamestatsb, gameportal).
#include <functional>
#include <optional>
#include <string>

#include "platform/core/value.hpp"

namespace qf {

class LOGGER {
 public:
  LOGGER() = delete;
  using Json = value::Json;

  static constexpr int STAT_MEM = 99;

  // Sends one diagnostic line when allowed: before the server flags arrive, while
  // gamedebug is 1, or when forced. "err", "log" and "hak" lines go at most once per run.
  static void Log(const std::string& type, const std::string& message, bool force = false);
  static void info(const std::string& message) { Log("info", message); }
  // [code, a1, a2, a3, a4] -> an event for "kq.recordEvent" (when gamestatsb is set).
  static void Stat(const Json& data);
  // Adds the yard's base level to the event (in place) and sends it with its name.
  static void StatB(Json& event, const std::string& name);
  static void StatB(Json&& event, const std::string& name) { StatB(event, name); }
  // [kind, value] -> "kq.gp_statsUpdate" (when gameportal is set).
  static void PortalStat(const Json& data);
  static void Tick() {}

  // The run's own record, besides the server: every diagnostic line goes to `file` (redacted
  // as for the server, whatever the server flags say), and what Report gets goes to `console`
  // too. The executable points them at the log file and standard error; unset, nothing is
  // written.
  struct LocalSinks {
    std::function<void(const std::string& line)> file;
    std::function<void(const std::string& line)> console;
  };
  static LocalSinks& localSinks();
  // An error the player must be able to read after the run (an error box's text, an
  // uncaught error): to the console and the log file, the token cut out.
  static void Report(const std::string& text);

  // "[v128r0] message [mode: build baseid:1234]"
  static std::string formatLine(const std::string& message);
  // The text with the login token cut out, for anything that is logged or shown.
  static std::string redact(const std::string& text);

  // Where the statistic names come from: the loaded yard's building and creature tables and
  // the champion table. A lookup that finds nothing (or is not installed) gives none.
  struct StatNames {
    // Language key of the name of a building type.
    std::function<std::optional<std::string>(int type)> buildingNameKey;
    // Language key of the name of a creature id ("C12", "IC3").
    std::function<std::optional<std::string>(const std::string& id)> creatureNameKey;
    // Name of a champion id ("G1").
    std::function<std::optional<std::string>(const std::string& id)> guardianName;
  };
  static StatNames& statNames();
};

}  // namespace qf
