// The token file named by --token-file, read as the start-up reads it. A token read is valid
// UTF-8 with no white space around it, and never shows in an error or a warning.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/core/settings.hpp"

QF_FUZZ_TARGET(token_file) {
  using namespace qf;
  namespace fs = std::filesystem;
  static const fs::path dir = fs::temp_directory_path() / ("qf-fuzz-token-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "token";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << fuzz::text(data, size);
  ::chmod(file.c_str(), 0600);

  const EnvLookup noEnvironment = [](const std::string&) { return std::optional<std::string>(); };
  const SettingsResult r =
      loadSettings({"--token-file", file.string(), "--data-dir", (dir / "data").string()}, noEnvironment);
  if (!r.ok()) return 0;
  const std::string& token = r.settings.token;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  if (!token.empty() && (space(token.front()) || space(token.back()))) std::abort();  // not trimmed
  for (std::size_t i = 0; i < token.size();) {
    const auto c = static_cast<unsigned char>(token[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > token.size()) std::abort();  // not UTF-8
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(token[i + k]) >> 6) != 2) std::abort();
    i += n;
  }
  // Long enough not to be a word of the messages or the path by chance.
  if (token.size() >= 12 && file.string().find(token) == std::string::npos)
    for (const std::string& w : r.warnings)
      if (w.find(token) != std::string::npos) std::abort();  // the token in a warning
  return 0;
}
