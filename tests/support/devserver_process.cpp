/*
 * Starts, drives and stops a devserver child process for tests, with a small HTTP client and
 * helpers that run other programs and collect their output. A start spawns the binary on a pipe
 * and waits for the "port N" line it prints; the URLs and control calls rest on the port and
 * secret stored then. Control calls pass through formEncode and rawHttp as POSTs under /__test/
 * and throw unless the answer is 200. Stopping reaps the child and reports a bad end as a test
 * failure, not an exception, because the destructor stops the server too.
 */
#include "support/devserver_process.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/wait_limit.hpp"

// POSIX leaves this declaration to the program; both spawning functions read it to hand on the
// inherited environment.
extern char** environ;

namespace qf::test {

namespace {

using Clock = std::chrono::steady_clock;
// Each stretches with the machine's load (waitLimit): a start, a stop or a request that is
// only slow beside other work must not fail.
constexpr auto kStartLimit = std::chrono::seconds(20);
// A server still running after this long is killed with SIGKILL and the test fails.
constexpr auto kStopLimit = std::chrono::seconds(20);
// A hung request fails; a slow one on a loaded sanitizer run (a developed yard, a neighbour
// list of them) can take well over ten seconds.
constexpr auto kIoLimit = std::chrono::seconds(60);


// Sole owner of one descriptor: it can be moved but not copied, so the descriptor is closed once.
// Any negative value means it holds nothing.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    // Without this test a self-move would close the descriptor and leave the object empty.
    if (this != &o) {
      reset();
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Reads one line from fd within the deadline; none on end of file or time-out.
std::optional<std::string> readLine(int fd, Clock::time_point deadline) {
  std::string line;
  for (;;) {
    // Worked out anew each turn, so neither a signal nor a slow trickle of bytes stretches the
    // total wait.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return std::nullopt;
    char c;
    // One byte at a time, so nothing after the newline is taken from the pipe. Text cut off by end
    // of file before a newline is dropped.
    ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

// Builds a form body in the order of the pairs, so {"body", "a b"} becomes body=a%20b; a space is
// never written as a plus sign.
std::string formEncode(const FormPairs& pairs) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) out += '&';
    for (const std::string* s : {&name, &value}) {
      // The bytes must be unsigned: a negative char is not a valid argument to isalnum and would
      // index outside the hex digits.
      for (unsigned char c : *s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
          out += static_cast<char>(c);
        } else {
          out += '%';
          // High half first: '/' is 0x2F, which gives hex[2] and hex[15], so %2F.
          out += hex[c >> 4];
          out += hex[c & 15];
        }
      }
      // Compares addresses, not text, so a value equal to its name gets no second '='.
      if (s == &name) out += '=';
    }
  }
  return out;
}

// Sends one request and reads until the server closes. HTTP/1.0 with Connection: close makes the
// end of the stream the end of the body, so no length header is consulted. A failed connect, send
// or read, a time-out or a malformed head returns the reply with its status never set.
RawReply rawHttp(int port, const std::string& method, const std::string& target, const std::string& body,
                 const FormPairs& headers) {
  RawReply reply;
  Fd sock(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (sock.get() < 0) return reply;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(sock.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return reply;

  std::string request = method + " " + target + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nConnection: close\r\n";
  // A Content-Type from the caller, in whatever letter case, suppresses the form type that a POST
  // gets by default.
  bool typed = false;
  for (const auto& [name, value] : headers) {
    request += name + ": " + value + "\r\n";
    typed = typed || strcasecmp(name.c_str(), "Content-Type") == 0;
  }
  if (method == "POST") {
    if (!typed) request += "Content-Type: application/x-www-form-urlencoded\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  request += "\r\n" + body;
  for (std::size_t sent = 0; sent < request.size();) {
    // MSG_NOSIGNAL turns a connection closed by the server into an error here; otherwise SIGPIPE
    // could end the test process. A send may take only part of the request, hence the loop.
    ssize_t n = ::send(sock.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return reply;
    sent += static_cast<std::size_t>(n);
  }

  std::string raw;
  char buf[8192];
  // One deadline for the whole reply, counted from the end of sending, so a server that keeps
  // trickling bytes can still time out.
  const auto deadline = waitLimit(kIoLimit);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return reply;
    pollfd p{sock.get(), POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return reply;
    ssize_t n = ::recv(sock.get(), buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return reply;
    if (n == 0) break;
    raw.append(buf, static_cast<std::size_t>(n));
  }
  auto headEnd = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/", 0) != 0 || headEnd == std::string::npos) return reply;
  auto sp = raw.find(' ');
  // In "HTTP/1.0 200 OK" the space is at index 8, so the number is read from index 9 and stops at
  // the next space, giving 200.
  reply.status = std::atoi(raw.c_str() + sp + 1);
  // With no headers this lands two past headEnd and the loop is skipped. Otherwise the last
  // header's line end is headEnd itself, which ends the loop the same way.
  std::size_t at = raw.find("\r\n") + 2;
  while (at < headEnd) {
    auto eol = raw.find("\r\n", at);
    std::string line = raw.substr(at, eol - at);
    if (auto colon = line.find(':'); colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      // Names are stored in lower case, so look them up that way; a repeated header keeps its last
      // value.
      reply.headers[name] = value;
    }
    at = eol + 2;
  }
  reply.body = raw.substr(headEnd + 4);
  return reply;
}

namespace {

// Starts the program with its stdout (and stderr, when asked) on a pipe; returns the pid and
// the pipe's read end.
pid_t spawnWithPipe(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& extraEnv, bool withStderr, Fd& readOut) {
  // Both ends close on exec, and the dup2 copies do not, so the child keeps just its output
  // streams. The parent's write end closes when this function returns; while it stayed open the
  // reader would never see end of file.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("runProgram: pipe failed");
  Fd readEnd(pipeFds[0]), writeEnd(pipeFds[1]);
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers go into the strings of all, so they are taken after the last insertion; a later
  // one could move the strings.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Extra entries replace inherited ones of the same name (the first of two would win).
  std::vector<std::string> envStore;
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    bool replaced = false;
    for (const auto& extra : extraEnv) replaced = replaced || nameOf(extra) == nameOf(entry);
    if (!replaced) envStore.push_back(std::move(entry));
  }
  envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
  if (withStderr) posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDERR_FILENO);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so program has to be a path to the file.
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("runProgram: cannot start " + all[0]);
  readOut = std::move(readEnd);
  return pid;
}

// Blocks until the child ends and reaps it. A child ended by a signal gives -1.
int exitCodeOf(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Reads to end of file before waiting for the exit: a child that fills the pipe would block on its
// write and never end if the wait came first. There is no time limit.
CommandResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv, bool withStderr) {
  Fd readEnd;
  const pid_t pid = spawnWithPipe(program, args, extraEnv, withStderr, readEnd);
  CommandResult result;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(readEnd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.out.append(buf, static_cast<std::size_t>(n));
  }
  result.exitCode = exitCodeOf(pid);
  return result;
}

// Collects stdout and stderr together until seen accepts the output or the limit passes, then
// sends SIGTERM once. Reading goes on to end of file, so what the program prints while shutting
// down is in the result too.
CommandResult runProgramUntil(const std::string& program, const std::vector<std::string>& args,
                              const std::function<bool(const std::string& out)>& seen,
                              std::chrono::milliseconds limit, bool* sawIt) {
  Fd readEnd;
  const pid_t pid = spawnWithPipe(program, args, {}, true, readEnd);
  CommandResult result;
  const auto deadline = qf::test::waitLimit(limit);
  bool stopped = false, open = true;
  if (sawIt) *sawIt = false;
  char buf[4096];
  while (open) {
    // Asked about all the output so far, at first the empty string. The child is not reaped until
    // the loop is over, so the pid cannot have passed to another process.
    if (!stopped && (seen(result.out) || std::chrono::steady_clock::now() > deadline)) {
      if (sawIt) *sawIt = seen(result.out);
      ::kill(pid, SIGTERM);
      stopped = true;
    }
    pollfd p{readEnd.get(), POLLIN, 0};
    // The short wait brings a silent program back to the deadline test about every 50 ms.
    if (::poll(&p, 1, 50) <= 0) continue;
    ssize_t n = ::read(readEnd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) open = false;
    else result.out.append(buf, static_cast<std::size_t>(n));
  }
  result.exitCode = exitCodeOf(pid);
  return result;
}

CommandResult runDevServerCommand(const std::vector<std::string>& args) {
  return runProgram(QF_DEVSERVER_BIN, args, {}, false);
}

DevServer::DevServer() : DevServer(Options{}) {}

DevServer::DevServer(Options options) : options_(std::move(options)) { start(options_); }

// Uses the same options, again with port 0, so the port may differ afterwards and URLs built
// earlier may be stale.
void DevServer::restart() {
  stop();
  start(options_);
}

// Brings a stopped server back on its former port; does nothing while it runs. The added --port
// follows the "--port 0" that start writes, so this counts on the later one winning. The copy
// leaves options_ unchanged for restart.
void DevServer::startAgain() {
  if (running()) return;
  const int port = port_;
  Options again = options_;
  again.extraArgs.insert(again.extraArgs.begin(), {"--port", std::to_string(port)});
  start(again);
}

DevServer::~DevServer() { stop(); }

void DevServer::start(const Options& options) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("devserver: pipe failed");
  Fd readEnd(pipeFds[0]), writeEnd(pipeFds[1]);

  // Port 0 leaves the choice of port to the other side; the real number is read back from the port
  // line.
  std::vector<std::string> args = {
      QF_DEVSERVER_BIN,   "--port",           "0",
      "--data",           dataDir().string(), "--log",
      logFile().string(), "--client-version", std::to_string(options.clientVersion)};
  if (options.testControl) args.push_back("--test-control");
  args.push_back("--exit-with-parent");  // a test that aborts leaves no server holding ctest's pipe
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("devserver: cannot start " + args[0]);
  pid_ = pid;
  // With this end still open, a server that died early would give no end of file and readLine
  // would wait out the whole limit.
  writeEnd.reset();

  auto line = readLine(readEnd.get(), waitLimit(kStartLimit));
  // For "port 8123" the number starts at index 5; text that is not a number reads as 0 and counts
  // as a failure.
  if (!line || line->rfind("port ", 0) != 0 || (port_ = std::atoi(line->c_str() + 5)) <= 0) {
    // Needed before the throw: when the constructor fails, the destructor does not run and the
    // child would be left behind.
    stop();
    throw std::runtime_error("devserver: no port line (got \"" + line.value_or("") + "\")");
  }
  controlSecret_.clear();
  if (options.testControl) {
    // Written before the port line; a fresh one each start.
    std::ifstream in(dataDir() / "test-control.secret");
    if (!(in >> controlSecret_)) {
      stop();
      throw std::runtime_error("devserver: no test-control secret in its data folder");
    }
  }
}

void DevServer::stop() {
  if (pid_ <= 0) return;
  pid_t pid = pid_;
  // Cleared first, so a second call, such as the destructor's after an explicit stop, returns at
  // once.
  pid_ = -1;
  ::kill(pid, SIGTERM);
  int status = 0;
  auto deadline = waitLimit(kStopLimit);
  for (;;) {
    // WNOHANG with a short sleep, since a blocking wait could not keep to the deadline.
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) break;
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "devserver did not stop on SIGTERM";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The only good end is exit code 0 after SIGTERM; dying from the signal itself counts as bad. A
  // port line that gave no valid number leaves port_ at zero or below, and start's exception
  // reports that case instead.
  if (port_ > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    ADD_FAILURE() << "devserver ended badly (wait status " << status << ")";
  }
}

std::string DevServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::string DevServer::apiUrl(const std::string& suffix) const { return baseUrl() + "api/" + suffix; }

// Needs a server started with testControl, as otherwise the secret sent in the header is empty.
// The server's body goes into the exception text.
qf::json::Json DevServer::control(const std::string& name, const FormPairs& form) {
  RawReply r = rawHttp(port_, "POST", "/__test/" + name, formEncode(form), controlHeaders());
  if (r.status != 200) {
    throw std::runtime_error("devserver control " + name + " failed (" + std::to_string(r.status) +
                             "): " + r.body);
  }
  return qf::json::decode(r.body);
}

FormPairs DevServer::controlHeaders() const { return {{"X-Test-Control", controlSecret_}}; }

DevServer::Player DevServer::addPlayer(const std::string& name, const std::string& email,
                                       const std::string& password) {
  auto j = control("newplayer", {{"name", name}, {"email", email}, {"password", password}});
  return Player{j.at("id").get<std::int64_t>(), j.at("token").get<std::string>()};
}

// An absent value is left out of the form, while a zero is sent as a real value.
void DevServer::seedPlayer(std::int64_t id, std::optional<std::int64_t> friendCount,
                           std::optional<std::int64_t> tutorialStage) {
  FormPairs form = {{"id", std::to_string(id)}};
  if (friendCount) form.emplace_back("friendcount", std::to_string(*friendCount));
  if (tutorialStage) form.emplace_back("tutorialstage", std::to_string(*tutorialStage));
  control("player", form);
}

// The record travels as JSON text in one form field; formEncode escapes its quotes and ampersands.
void DevServer::seedYard(std::int64_t userId, std::int64_t baseId, const std::string& recordJson) {
  control("yard",
          {{"userid", std::to_string(userId)}, {"baseid", std::to_string(baseId)}, {"record", recordJson}});
}

void DevServer::setClock(std::int64_t secondsSinceEpoch) {
  control("clock", {{"time", std::to_string(secondsSinceEpoch)}});
}

// Same command as setClock, with the word real in place of the seconds.
void DevServer::useRealClock() { control("clock", {{"time", "real"}}); }

// Every field is sent on each call, including those the caller left at their defaults; the flags
// go as 1 or 0.
void DevServer::inject(const std::string& route, const Fault& f) {
  control("inject", {{"path", route},
                     {"status", std::to_string(f.status)},
                     {"latency", std::to_string(f.latencyMs)},
                     {"garbage", f.garbage ? "1" : "0"},
                     {"drop", f.drop ? "1" : "0"},
                     {"count", std::to_string(f.count)},
                     {"location", f.location},
                     {"body", f.body},
                     {"throttle", std::to_string(f.throttleBytes)},
                     {"interval", std::to_string(f.throttleMs)}});
}

void DevServer::resetInjections() { control("reset"); }

// Zero sends no starting point at all, rather than from=0.
qf::json::Json DevServer::log(std::uint64_t from) {
  return from ? control("log", {{"from", std::to_string(from)}}) : control("log");
}

}  // namespace qf::test
