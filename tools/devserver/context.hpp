#pragma once
// What every route handler shares: the options, the store, the log, the clock and the
// injected faults. Handlers run on httplib's worker threads; `mutex` serialises them.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "options.hpp"
#include "request_log.hpp"
#include "store.hpp"

namespace qf::dev {

// A fault to inject on one route.
struct Injection {
  int status = 0;        // reply with this status instead of handling
  int latencyMs = 0;     // wait this long first
  bool garbage = false;  // reply 200 with a body that is not JSON
  bool drop = false;     // handle the request, then close the connection without a reply
  int throttleBytes = 0;  // send the reply's body this many bytes at a time ...
  int throttleMs = 0;     // ... waiting this long between them
  int remaining = -1;    // requests it still applies to; -1: all
  std::string location;  // with a 3xx status: the Location the reply sends the client to
  std::string body;      // reply 200 with this JSON text instead of handling
};

class Injections {
 public:
  void set(const std::string& route, Injection i);
  // The injection for this request (counting it down), if any.
  std::optional<Injection> take(const std::string& route);
  void clear();

 private:
  std::mutex mutex_;
  std::map<std::string, Injection> byRoute_;
};

struct HexWorldCache;

struct Context {
  Context(Options o, Store& s, RequestLog& l);

  // Seconds since the epoch as the replies report them: the set clock, or the real one moved
  // on by the kept offset.
  std::int64_t now() const;
  void setClock(std::optional<std::int64_t> fixed);
  // Moves the real clock on by `seconds` (0: back to the real time); kept in the data folder,
  // so the next start of the server keeps it.
  void setClockOffset(std::int64_t seconds);
  std::int64_t clockOffset() const { return offset_.load(); }
  // Sleeps up to `ms`, returning early when the server stops.
  void sleepFor(int ms);
  void stop();

  Options options;
  Store& store;
  RequestLog& log;
  Injections injections;
  std::mutex mutex;
  // The hex world as last decoded from the store (world3.cpp), kept while it stays the same.
  std::shared_ptr<HexWorldCache> hexWorld;

 private:
  std::atomic<std::int64_t> fixedTime_{-1};
  std::atomic<std::int64_t> offset_{0};
  std::mutex stopMutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
};

}  // namespace qf::dev
