#pragma once
// The client's deployment settings: defaults, then the config file
// ($XDG_CONFIG_HOME/quillfen/config.json or ~/.config/quillfen/config.json), then the
// command line. The login token comes only from a token file or $QUILLFEN_TOKEN, never
// from the command line, and is never printed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

namespace qf {

struct Settings {
  using Json = qf::value::Json;

  std::string serverUrl;   // game server root, ends with "/" (empty: no server)
  std::string contentUrl;  // content server root, ends with "/"
  std::string apiSuffix = "v1.0.7-beta/";
  std::string language;  // loader parameter; empty leaves the stored one
  std::string dataDir;
  bool large = false;
  bool headless = false;
  std::uint64_t frames = 0;  // 0: run until quit
  std::string screenshotPath;
  std::string tokenFile;
  std::string token;  // secret: never print or log
  // Config-file keys this parser does not know, for settings later code adds.
  Json extra = Json::object();
  // A text setting of `extra`; empty when it is missing or not a text.
  std::string extraText(const char* key) const {
    return extra.is_object() && extra.contains(key) && extra[key].is_string() ? extra[key].get<std::string>() : "";
  }
};

// Looks up an environment variable.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
EnvLookup processEnvironment();

struct SettingsResult {
  Settings settings;
  bool help = false;
  std::string error;  // non-empty on failure; never contains the token
  std::vector<std::string> warnings;  // for standard error and the run's log, once; never the token
  bool ok() const { return error.empty(); }
};

std::string usageText();
// $XDG_DATA_HOME/quillfen, else ~/.local/share/quillfen.
std::string defaultDataDir(const EnvLookup& env);
// $XDG_CONFIG_HOME/quillfen/config.json, else ~/.config/quillfen/config.json; empty when
// neither variable is set.
std::string configFilePath(const EnvLookup& env);

// Applies a config object over s; returns an error text or "".
std::string applyConfig(const Settings::Json& config, Settings& s, const EnvLookup& env);
// Applies command-line options (without the program name) over base.
SettingsResult parseCommandLine(const std::vector<std::string>& args, Settings base = {});
// Everything: defaults, config file, command line, then the token.
SettingsResult loadSettings(const std::vector<std::string>& args, const EnvLookup& env);

}  // namespace qf
