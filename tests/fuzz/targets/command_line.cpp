// The command line: the input's pieces between zero bytes are the arguments. The token never
// comes from it (one given is refused) and never shows in an error or a warning.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/core/settings.hpp"

QF_FUZZ_TARGET(command_line) {
  using namespace qf;
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(static_cast<char>(data[i]));
  }
  if (size == 0) args.clear();
  static const std::string kSecret = "fuzz-secret-token-7f3a";
  Settings base;
  base.token = kSecret;
  const SettingsResult r = parseCommandLine(args, base);
  if (r.settings.token != kSecret) std::abort();  // the command line changed the token
  // An argument may itself hold the text (an unknown option is named in the error).
  bool given = false;
  for (const std::string& a : args) given = given || a.find(kSecret) != std::string::npos;
  if (!given && r.error.find(kSecret) != std::string::npos) std::abort();
  for (const std::string& w : r.warnings)
    if (!given && w.find(kSecret) != std::string::npos) std::abort();
  if (!args.empty() && (args[0] == "--token" || args[0].rfind("--token=", 0) == 0) && r.ok())
    std::abort();  // a token option accepted
  (void)usageText();
  return 0;
}
