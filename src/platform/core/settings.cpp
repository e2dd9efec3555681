/*
 * Gathers the client's settings into one Settings value and checks each as it is stored.
 * loadSettings runs the steps in order: default data directory, config file, command line, then
 * the token, so a later source overwrites an earlier one. Config keys and command-line options
 * share the setters in kValueOptions, so both meet the same checks. Setters and applyConfig report
 * trouble as a text, empty for success, and the first error ends the load through failed().
 */
#include "platform/core/settings.hpp"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/json.hpp"
#include "platform/core/utf8_read.hpp"

namespace qf {

namespace {

using Json = Settings::Json;

constexpr std::size_t kMaxConfigBytes = 1u << 20;
// Applies to the whole token file, surrounding blanks included.
constexpr std::size_t kMaxTokenBytes = 4096;

// Unset and empty variables look the same to callers, so an empty XDG_DATA_HOME falls through to
// HOME.
std::string envOr(const EnvLookup& env, const std::string& name) {
  auto v = env(name);
  return v ? *v : std::string();
}

// With HOME=/home/me, "~/q" becomes "/home/me/q". A form such as "~other/q" stays as it is, and so
// does any path when HOME is missing or empty.
std::string expandHome(const std::string& path, const EnvLookup& env) {
  if (path == "~" || path.rfind("~/", 0) == 0) {
    std::string home = envOr(env, "HOME");
    if (!home.empty()) return home + path.substr(1);
  }
  return path;
}

std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char above 0x7f may hold, hence the
  // unsigned cast.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A server root: http(s) only, always ending with "/".
std::string normaliseUrl(const std::string& option, std::string url, std::string& error) {
  // Empty is accepted and means no address, so "--server=" on the command line clears one set by
  // the config file.
  if (url.empty()) return url;
  std::string l = lower(url);
  if (l.rfind("http://", 0) != 0 && l.rfind("https://", 0) != 0) {
    error = option + " must be an http:// or https:// address";
    return {};
  }
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) {
      error = option + " must not contain blanks or control characters";
      return {};
    }
  }
  if (url.back() != '/') url += '/';
  return url;
}

std::string normaliseSuffix(std::string s, std::string& error) {
  if (s.empty()) return s;
  // Any ".." is refused, even inside a name such as "a..b". "v1" passes and becomes "v1/".
  if (s.front() == '/' || s.find("..") != std::string::npos || s.find('?') != std::string::npos ||
      s.find('#') != std::string::npos) {
    error = "--api-suffix must be a relative path such as v1.0.7-beta/";
    return {};
  }
  if (s.back() != '/') s += '/';
  return s;
}

// A token file others can read leaks the login, as an ssh key would.
std::optional<std::string> permissionWarning(const std::string& path) {
  std::error_code ec;
  const auto perms = std::filesystem::status(path, ec).permissions();
  if (ec) return std::nullopt;
  using P = std::filesystem::perms;
  // Any permission bit for group or others triggers the warning: 0640 does, 0600 does not.
  if ((perms & (P::group_all | P::others_all)) == P::none) return std::nullopt;
  return "warning: the token file " + path + " can be read by other users; run: chmod 600 " + path;
}

// The host of a normalised http(s) root, lower case, without user, port or IPv6 brackets.
std::string hostOf(const std::string& url) {
  const auto start = url.find("://") + 3;
  std::string authority = url.substr(start, url.find('/', start) - start);
  if (const auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  if (!authority.empty() && authority.front() == '[')
    return lower(authority.substr(1, authority.find(']') - 1));
  return lower(authority.substr(0, authority.find(':')));
}

bool loopbackHost(const std::string& host) {
  // The digits-and-dots test keeps a name such as "127.example.com" from passing as a loopback
  // address merely because it starts with "127.".
  const bool dotted = !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
  return host == "localhost" || host.ends_with(".localhost") || (dotted && host.rfind("127.", 0) == 0) ||
         host == "::1";
}

// The game server gets the bearer token with every request: over plain http to another machine
// anyone on the way reads it.
std::optional<std::string> clearTextWarning(const std::string& serverUrl) {
  // An empty server address also leaves here, before hostOf, which could not parse it.
  if (lower(serverUrl).rfind("http://", 0) != 0) return std::nullopt;
  const std::string host = hostOf(serverUrl);
  if (loopbackHost(host)) return std::nullopt;
  return "warning: the game server http://" + host +
         " is reached over plain http: the login token travels unencrypted; use an https:// address";
}

// Empty passes, since it means the stored language stays in use. Slashes and dots are refused, so
// the name cannot hold a path step.
bool validLanguage(const std::string& s) {
  if (s.size() > 32) return false;
  for (unsigned char c : s) {
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  }
  return true;
}

std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::string text;
  char buf[4096];
  // The last, short read sets the stream to failed but still delivers bytes, so gcount keeps the
  // loop going for them. A 5000-byte file arrives as 4096 and then 904 bytes. The size is checked
  // after each block, so at most one block beyond the limit is ever held.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<std::size_t>(in.gcount()));
    if (text.size() > limit) {
      error = path + " is too large";
      return std::nullopt;
    }
  }
  // Reaching the end of the file is normal here; bad() singles out a real read error, so a partly
  // read file is not taken as whole.
  if (in.bad()) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return text;
}

std::string trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// One value-taking option: its names and where the value goes.
struct ValueOption {
  const char* name;
  std::string (*apply)(Settings&, const std::string&);
};

std::string setServer(Settings& s, const std::string& v) {
  std::string err;
  // On an error normaliseUrl returns an empty text, so the old address is lost; callers must stop
  // on a non-empty result.
  s.serverUrl = normaliseUrl("--server", v, err);
  return err;
}
std::string setContent(Settings& s, const std::string& v) {
  std::string err;
  s.contentUrl = normaliseUrl("--content", v, err);
  return err;
}
std::string setSuffix(Settings& s, const std::string& v) {
  std::string err;
  s.apiSuffix = normaliseSuffix(v, err);
  return err;
}
std::string setLanguage(Settings& s, const std::string& v) {
  if (!validLanguage(v)) return "--language must be a language name such as english";
  s.language = v;
  return {};
}
std::string setTokenFile(Settings& s, const std::string& v) {
  if (v.empty()) return "--token-file needs a file name";
  s.tokenFile = v;
  return {};
}
std::string setDataDir(Settings& s, const std::string& v) {
  if (v.empty()) return "--data-dir needs a directory";
  s.dataDir = v;
  return {};
}
std::string setFrames(Settings& s, const std::string& v) {
  std::uint64_t n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The end check refuses "12x", where parsing stops at the x. A minus sign or a number too big
  // for 64 bits sets ec. Zero is refused because it is the stored value for running without a
  // limit.
  if (ec != std::errc() || end != v.data() + v.size() || n == 0 || n > 1000000000ULL) {
    return "--frames needs a whole number of frames from 1";
  }
  s.frames = n;
  return {};
}
std::string setScreenshot(Settings& s, const std::string& v) {
  if (v.empty()) return "--screenshot needs a file name";
  s.screenshotPath = v;
  return {};
}

// A new value option needs a setter and a row here; to be settable from the config file it also
// needs a row in kConfigStrings.
constexpr ValueOption kValueOptions[] = {
    {"--server", setServer},     {"--content", setContent},       {"--api-suffix", setSuffix},
    {"--language", setLanguage}, {"--token-file", setTokenFile},  {"--data-dir", setDataDir},
    {"--frames", setFrames},     {"--screenshot", setScreenshot},
};

// field is a pointer to member, so one piece of code can set whichever bool the row names.
struct FlagOption {
  const char* name;
  bool Settings::*field;
};
constexpr FlagOption kFlagOptions[] = {{"--large", &Settings::large}, {"--headless", &Settings::headless}};

// Config-file keys that map onto value options.
struct ConfigKey {
  const char* key;
  const char* option;
};
// Each option named here must exist in kValueOptions, because applyConfig uses the lookup's result
// without a null check. The same holds for kConfigFlags and kFlagOptions.
constexpr ConfigKey kConfigStrings[] = {
    {"server", "--server"},     {"content", "--content"},   {"api_suffix", "--api-suffix"},
    {"language", "--language"}, {"data_dir", "--data-dir"}, {"token_file", "--token-file"},
};
constexpr ConfigKey kConfigFlags[] = {{"large", "--large"}, {"headless", "--headless"}};

const ValueOption* findValueOption(const std::string& name) {
  for (const auto& o : kValueOptions) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

const FlagOption* findFlagOption(const std::string& name) {
  for (const auto& o : kFlagOptions) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

// Keeps the settings reached so far beside the error. The result is a new one, so warnings
// gathered before the failure are not carried over.
SettingsResult failed(const Settings& s, std::string error) {
  SettingsResult r;
  r.settings = s;
  r.error = std::move(error);
  return r;
}

}  // namespace

EnvLookup processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

std::string usageText() {
  return "usage: quillfen [--server URL] [--content URL] [--api-suffix S] [--language NAME]\n"
         "                [--token-file FILE] [--data-dir DIR] [--large] [--headless]\n"
         "                [--frames N] [--screenshot FILE] [--help]\n"
         "  --server URL       the game server's root (http:// or https://)\n"
         "  --content URL      the content server's root (language files, pictures)\n"
         "  --api-suffix S     the API version under <server>/api/ (default v1.0.7-beta/)\n"
         "  --language NAME    the language to start in (default: the stored one, else english)\n"
         "  --token-file FILE  a user-only file holding the login token\n"
         "  --data-dir DIR     the local store and the log (default $XDG_DATA_HOME/quillfen)\n"
         "  --large            the tall stage\n"
         "  --headless         no window, even when a display is there\n"
         "  --frames N         stop after N frames; headless runs then go as fast as they can\n"
         "  --screenshot FILE  at the end, write the last frame as PNG to FILE\n"
         "  --help             print this text and exit\n"
         "The login token is read from --token-file or the QUILLFEN_TOKEN environment variable.\n"
         "Settings may also come from $XDG_CONFIG_HOME/quillfen/config.json; options win.\n";
}

std::string defaultDataDir(const EnvLookup& env) {
  std::string xdg = envOr(env, "XDG_DATA_HOME");
  if (!xdg.empty()) return xdg + "/quillfen";
  std::string home = envOr(env, "HOME");
  if (!home.empty()) return home + "/.local/share/quillfen";
  return {};
}

std::string configFilePath(const EnvLookup& env) {
  std::string xdg = envOr(env, "XDG_CONFIG_HOME");
  if (!xdg.empty()) return xdg + "/quillfen/config.json";
  std::string home = envOr(env, "HOME");
  if (!home.empty()) return home + "/.config/quillfen/config.json";
  return {};
}

// Stops at the first bad entry and leaves the entries before it applied, so s is half updated
// after an error.
std::string applyConfig(const Json& config, Settings& s, const EnvLookup& env) {
  if (!config.is_object()) return "the config file must hold a JSON object";
  for (auto it = config.begin(); it != config.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "token") return "config: do not put the token in the config file; name a file with token_file";
    bool known = false;
    for (const auto& c : kConfigStrings) {
      if (key != c.key) continue;
      known = true;
      if (!v.is_string()) return "config: " + key + " must be a text";
      std::string value = v.get<std::string>();
      // No shell has expanded "~" in a JSON text, so it is done here for the two path keys.
      // Command-line values are taken as given.
      if (key == "data_dir" || key == "token_file") value = expandHome(value, env);
      std::string err = findValueOption(c.option)->apply(s, value);
      if (!err.empty()) return "config: " + err;
    }
    for (const auto& c : kConfigFlags) {
      if (key != c.key) continue;
      known = true;
      if (!v.is_boolean()) return "config: " + key + " must be true or false";
      s.*(findFlagOption(c.option)->field) = v.get<bool>();
    }
    // Command-line options without a config key land here too: "frames" in the file goes to extra
    // and does not limit the run.
    if (!known) s.extra[key] = v;
  }
  return {};
}

SettingsResult parseCommandLine(const std::vector<std::string>& args, Settings base) {
  SettingsResult r;
  r.settings = std::move(base);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg.resize(eq);
    }
    if (arg == "--help" || arg == "-h") {
      if (inlineValue) return failed(r.settings, "--help takes no value");
      // Parsing goes on after --help, so a bad option later in the list still fails.
      r.help = true;
      continue;
    }
    // Refused by name because other users can often see a process's arguments. The split above
    // means "--token=..." is caught as well.
    if (arg == "--token") {
      return failed(r.settings, "--token is not accepted; use --token-file FILE or QUILLFEN_TOKEN");
    }
    if (const auto* flag = findFlagOption(arg)) {
      if (inlineValue) return failed(r.settings, arg + " takes no value");
      // A flag can only be switched on here; true from the config file stays true.
      r.settings.*(flag->field) = true;
      continue;
    }
    const auto* opt = findValueOption(arg);
    if (!opt) return failed(r.settings, "unknown option " + arg);
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else {
      if (i + 1 >= args.size()) return failed(r.settings, arg + " needs a value");
      // The next argument is consumed whatever it looks like, and ++i keeps the loop from reading
      // it again as an option.
      value = args[++i];
    }
    std::string err = opt->apply(r.settings, value);
    if (!err.empty()) return failed(r.settings, err);
  }
  return r;
}

SettingsResult loadSettings(const std::vector<std::string>& args, const EnvLookup& env) {
  Settings s;
  s.dataDir = defaultDataDir(env);
  std::string path = configFilePath(env);
  std::error_code ec;
  // With the error code given, a path that cannot be examined counts as having no config file
  // instead of throwing.
  if (!path.empty() && std::filesystem::exists(path, ec)) {
    std::string err;
    auto text = readSmallFile(path, kMaxConfigBytes, err);
    if (!text) return failed(s, "config: " + err);
    Json config;
    try {
      config = json::decode(*text);
    } catch (const json::DecodeError& e) {
      return failed(s, "config: " + path + ": " + e.what());
    }
    err = applyConfig(config, s, env);
    if (!err.empty()) return failed(s, err + " (" + path + ")");
  }
  // The config file has already changed s, so options parsed on top of it win.
  SettingsResult r = parseCommandLine(args, std::move(s));
  // Help returns before the data directory and token checks, so it works without either.
  if (!r.ok() || r.help) return r;
  if (auto warning = clearTextWarning(r.settings.serverUrl)) r.warnings.push_back(*warning);
  // Checked this late because the default is empty without XDG_DATA_HOME and HOME, yet the config
  // file or --data-dir may have filled it.
  if (r.settings.dataDir.empty())
    return failed(r.settings, "no data dir: set --data-dir, XDG_DATA_HOME or HOME");
  // A named token file takes precedence: the environment variable is then not read, even if the
  // file turns out to be blank.
  if (!r.settings.tokenFile.empty()) {
    std::string err;
    auto text = readSmallFile(r.settings.tokenFile, kMaxTokenBytes, err);
    if (!text) return failed(r.settings, "token file: " + err);
    if (!isValidUtf8(*text))
      return failed(r.settings, "token file: " + r.settings.tokenFile + " is not UTF-8 text; it holds no valid token");
    if (auto warning = permissionWarning(r.settings.tokenFile)) r.warnings.push_back(*warning);
    // Trimming drops the line break editors leave at the end of the file.
    r.settings.token = trim(*text);
  } else {
    // A missing variable gives an empty token, which is no error here.
    std::string token = trim(envOr(env, "QUILLFEN_TOKEN"));
    if (!isValidUtf8(token)) return failed(r.settings, "QUILLFEN_TOKEN is not UTF-8 text; it holds no valid token");
    r.settings.token = std::move(token);
  }
  return r;
}

}  // namespace qf
