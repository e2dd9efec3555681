#pragma once
// Runs the devserver for one test: started with --port 0 --test-control in its own temp
// folder, stopped (SIGTERM, then waited for) when the object goes. Control calls carry the
// run's secret, read from the file the server leaves in its data folder. A non-zero exit of the
// server (a crash, or a leak report under the sanitizers) fails the test.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/json.hpp"
#include "support/support.hpp"

namespace qf::test {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded text of the pairs, in order.
std::string formEncode(const FormPairs& pairs);

// A blocking HTTP/1.0 exchange with a loopback port, for control calls and for tests that
// need exact bytes on the wire. Status 0 means no reply (refused, closed, timed out).
struct RawReply {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};
RawReply rawHttp(int port, const std::string& method, const std::string& target, const std::string& body = "",
                 const FormPairs& headers = {});

// Runs the devserver binary once with these arguments (e.g. --data DIR --new-player NAME)
// and returns its exit status and what it printed on stdout.
struct CommandResult {
  int exitCode = -1;
  std::string out;
};
CommandResult runDevServerCommand(const std::vector<std::string>& args);
// Runs any program with extra environment entries ("NAME=value") and returns its exit status
// and its standard output (and standard error too, when asked).
CommandResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {}, bool withStderr = true);
// Runs a program until its output (stdout and stderr) shows what `seen` waits for, or the
// limit passes; then asks it to stop (SIGTERM) and returns its exit status and all it
// printed. `sawIt` tells which of the two ended it.
CommandResult runProgramUntil(const std::string& program, const std::vector<std::string>& args,
                              const std::function<bool(const std::string& out)>& seen,
                              std::chrono::milliseconds limit, bool* sawIt = nullptr);

class DevServer {
 public:
  struct Options {
    int clientVersion = 128;
    bool testControl = true;  // without it, only the game and content routes answer
    std::vector<std::string> extraArgs = {};
  };
  struct Player {
    std::int64_t id = 0;
    std::string token;
  };
  // What an injected fault does to the requests of one route (see inject()).
  struct Fault {
    int status = 0;
    int latencyMs = 0;
    bool garbage = false;
    bool drop = false;
    int count = -1;  // requests it applies to; -1: all
    std::string location = {};  // with a 3xx status: the redirect's target
    std::string body = {};      // a JSON reply given instead of the route's own
    int throttleBytes = 0;  // > 0: the body is sent this many bytes at a time ...
    int throttleMs = 0;     // ... with this pause between the pieces
  };

  DevServer();
  explicit DevServer(Options options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }  // the server process, while it runs
  std::string baseUrl() const;  // "http://127.0.0.1:P/", the game and content server address
  std::string apiUrl(const std::string& suffix = "v1.0.7-beta/") const;  // baseUrl + "api/" + suffix
  std::filesystem::path dataDir() const { return dir_.path() / "data"; }
  std::filesystem::path logFile() const { return dir_.path() / "requests.log"; }

  // A player with a login token; with email and password it can also log in by those.
  Player addPlayer(const std::string& name, const std::string& email = "", const std::string& password = "");
  std::string newPlayer(const std::string& name) { return addPlayer(name).token; }
  void seedPlayer(std::int64_t id, std::optional<std::int64_t> friendCount,
                  std::optional<std::int64_t> tutorialStage);
  void seedYard(std::int64_t userId, std::int64_t baseId, const std::string& recordJson);
  void setClock(std::int64_t secondsSinceEpoch);
  void useRealClock();
  // `route` is the path without the leading "/" and, under the API root, without
  // "api/<suffix>/": "player/getinfo", "connection", "assets/a.png"; "*" is every route
  // that has no fault of its own.
  void inject(const std::string& route, const Fault& fault);
  void resetInjections();
  // The request log: one object per request (method, path, form [{name, value}], bearer,
  // bearerMatched, status, dropped, placeholder, refusal: the reply's "error" when it refused,
  // else "", and n, its number from 0); control calls are not in it. `from`: only the entries
  // numbered from it on.
  qf::json::Json log(std::uint64_t from = 0);
  // Any control call; throws when the server refuses it.
  qf::json::Json control(const std::string& name, const FormPairs& form = {});
  // The header that carries this run's control secret, for control calls made by hand.
  FormPairs controlHeaders() const;

  // Stops the server now (it is not restarted); later calls do nothing.
  void stop();
  // Stops the server and starts it again on the same data (a new port).
  void restart();
  // Starts a stopped server again on the same data and the same port, as a server that
  // was away comes back.
  void startAgain();
  bool running() const { return pid_ > 0; }

 private:
  void start(const Options& options);
  TempDir dir_;
  Options options_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string controlSecret_;
};

}  // namespace qf::test
