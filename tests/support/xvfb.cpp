#include "support/xvfb.hpp"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace qf::test {

namespace {

// Reads the display number Xvfb writes once it listens: up to the newline, through
// interrupted reads (a signal from another child process must not cut it short).
std::string readDisplayNumber(int fd) {
  std::string text;
  char c = 0;
  for (;;) {
    ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    text += c;
  }
  return text;
}

}  // namespace

Xvfb::Xvfb() {
  if (access("/usr/bin/Xvfb", X_OK) != 0) return;
  // Servers started at the same moment by parallel tests can collide on a display;
  // the loser exits, so try again a few times.
  for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) start();
}

void Xvfb::start() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    // No reset when the last client leaves: SDL probes the display with a connection of its own
    // and closes it, and a reset then would drop the clients connecting meanwhile.
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
          "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number = pid > 0 ? readDisplayNumber(fds[0]) : std::string();
  close(fds[0]);
  if (pid <= 0) return;
  int status = 0;
  const pid_t ended = waitpid(pid, &status, WNOHANG);
  if (number.empty() || ended != 0) {
    if (ended == 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    return;
  }
  pid_ = pid;
  display_ = ":" + std::to_string(std::strtol(number.c_str(), nullptr, 10));
}

Xvfb::~Xvfb() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

WindowManager::WindowManager(const std::string& display) {
  if (display.empty() || access("/usr/bin/openbox", X_OK) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    execl("/usr/bin/openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  pid_ = pid;
}

WindowManager::~WindowManager() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace qf::test
