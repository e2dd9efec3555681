// Opening an address in the desktop browser. The launcher gets the address as one argument
// (no shell), and only addresses of our own servers are handed to it.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/net/http.hpp"

extern char** environ;

namespace qf::net {

namespace {

std::vector<pid_t>& launchers() {
  static std::vector<pid_t> pids;
  return pids;
}

// Collects launchers that have exited, so none stays a zombie for long.
void reapLaunchers() {
  auto& pids = launchers();
  std::erase_if(pids, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
}

bool spawnDetached(const std::vector<std::string>& argv) {
  reapLaunchers();
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  launchers().push_back(pid);
  return true;
}

}  // namespace

bool openWebPage(const std::string& url, const std::vector<std::string>& allowedOrigins) {
  return openWebPage(url, allowedOrigins, spawnDetached);
}

bool openWebPage(const std::string& url, const std::vector<std::string>& allowedOrigins,
                 const SpawnFn& spawn) {
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; }))
    return false;
  auto origin = parseOrigin(url);
  if (!origin) return false;
  bool allowed = std::any_of(allowedOrigins.begin(), allowedOrigins.end(), [&](const std::string& a) {
    auto o = parseOrigin(a);
    return o && *o == *origin;
  });
  if (!allowed || !spawn) return false;
  return spawn({"xdg-open", url});
}

}  // namespace qf::net
