#pragma once
// Starting this program again in place, for the standalone client: with no hosting page to
// reload, a halted game offers this as its way out.
#include <string>
#include <string_view>
#include <vector>

namespace qf {

// The arguments this process was started with, argv[0] first (empty when they cannot be read).
std::vector<std::string> processArguments();
// The arguments in a NUL-terminated list as /proc/<pid>/cmdline holds them; empty ones kept.
std::vector<std::string> splitArgumentList(std::string_view list);

// Replaces this process by a fresh run of the same executable with the same arguments and
// environment. Open descriptors other than the standard three are not inherited. Returns
// only when the new run could not be started: false, with `error` (when given) saying why.
bool restartProcess(std::string* error = nullptr);

}  // namespace qf
