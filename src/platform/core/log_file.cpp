/*
 * Shifts the logs of earlier runs up by one number, then starts a fresh file and appends flushed
 * lines to it. One mutex covers opening and writing, so lines from several threads do not mix.
 */
#include "platform/core/log_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qf {

namespace fs = std::filesystem;

namespace {
std::string numbered(const fs::path& base, int n) {
  return n == 0 ? base.string() : base.string() + "." + std::to_string(n);
}
}  // namespace

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

bool LogFile::open(const std::string& dir, std::string* why, int keptRuns) {
  auto fail = [why](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  std::lock_guard lock(mutex_);
  if (file_) return fail("the log file is already open");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("cannot make " + dir + ": " + ec.message());
  const fs::path base = fs::path(dir) / kName;
  if (keptRuns < 1) keptRuns = 1;
  // The oldest kept run goes; each other moves one place on.
  fs::remove(numbered(base, keptRuns - 1), ec);
  // Works from the oldest down so no rename overwrites a file still to be moved. With keptRuns 5,
  // .4 is removed, .3 becomes .4, and last the unnumbered file becomes .1; with 1, the loop does
  // nothing.
  for (int n = keptRuns - 2; n >= 0; --n) {
    if (fs::exists(numbered(base, n), ec)) fs::rename(numbered(base, n), numbered(base, n + 1), ec);
  }
  const std::string path = base.string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fail("cannot open " + path + ": " + std::strerror(errno));
  ::fchmod(fd, 0600);  // a file an older run left with wider rights
  file_ = ::fdopen(fd, "w");
  // On success the stream owns fd; on failure it is still ours to close.
  if (!file_) {
    ::close(fd);
    return fail("cannot open " + path + ": " + std::strerror(errno));
  }
  path_ = path;
  return true;
}

void LogFile::write(const std::string& line) {
  std::lock_guard lock(mutex_);
  // Lines written before a successful open are dropped.
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace qf
