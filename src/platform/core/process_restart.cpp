/*
 * Restarts the running program by execing its own image with its original arguments.
 * restartProcess reads them through processArguments, which splits the kernel's list, then marks
 * the open descriptors and calls execv. A failure at either end comes back as false, with the
 * process still running.
 */
#include "platform/core/process_restart.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace qf {

namespace {
constexpr const char* kSelfExe = "/proc/self/exe";

// Descriptors left open (sockets, the audio device, files) would leak into the new run.
void closeOnExecAboveStdio() {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return;
  const int own = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(entry->d_name, &end, 10);
    // The directory's own descriptor is skipped because closedir ends it below; "." and ".." fail
    // the number check.
    if (end == entry->d_name || *end != '\0' || fd <= 2 || fd == own) continue;
    int flags = fcntl(static_cast<int>(fd), F_GETFD);
    if (flags >= 0) fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
  }
  closedir(dir);
}
}  // namespace

std::vector<std::string> splitArgumentList(std::string_view list) {
  // "a\0\0b\0" gives "a", "" and "b": the closing NUL moves start to the size and adds no extra
  // entry.
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\0', start);
    if (end == std::string_view::npos) end = list.size();
    args.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

std::vector<std::string> processArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return splitArgumentList(all);
}

bool restartProcess(std::string* error) {
  std::vector<std::string> args = processArguments();
  if (args.empty()) {
    if (error) *error = "cannot read this process's arguments";
    return false;
  }
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // These pointers reach into args, so args must stay unchanged until execv.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Exec discards unwritten stdio buffers, so they are flushed first.
  std::fflush(nullptr);
  closeOnExecAboveStdio();
  execv(kSelfExe, argv.data());
  if (error) *error = std::string("cannot start the program again: ") + std::strerror(errno);
  return false;
}

}  // namespace qf
