#pragma once
// One JSON line per request, to the --log file, and the latest requests kept in memory for the
// test-control surface. Secrets never enter it: password and token fields are masked and the
// bearer token is reduced to two flags. Both are bounded: the memory keeps the newest requests
// up to a total of form text, the file holds each form value up to a length and is rotated once
// it grows past its limit (the one before kept as FILE.1).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/json.hpp"

namespace qf::dev {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct LogEntry {
  std::string method;
  std::string path;
  Pairs form;  // in the order sent, unmasked here; masked when written
  bool bearer = false;
  bool bearerMatched = false;
  int status = 0;
  bool dropped = false;
  bool placeholder = false;  // answered with a placeholder picture
  std::string refusal;  // the reply's "error" when it refused (a message or a code), else ""
};

// Whether a form field holds a secret ("password", "token", and names containing them).
bool isSecretField(const std::string& name);

struct RequestLogLimits {
  std::size_t memoryBytes = 64u << 20;  // form text kept in memory, the newest requests first
  std::size_t fileValueBytes = 4096;    // of one form value in the file; longer ones are cut
  std::size_t fileBytes = 64u << 20;    // the file's size before it is rotated
};

class RequestLog {
 public:
  // file "" writes no file; keepInMemory false keeps nothing in memory (no control reads it).
  explicit RequestLog(const std::string& file, bool keepInMemory = true, RequestLogLimits limits = {});
  void add(const LogEntry& e);
  // The kept entries from the one numbered `from` on (each entry's "n" counts the requests
  // logged, from 0), so a caller that reads the log again and again reads only what is new.
  qf::json::Json entries(std::uint64_t from = 0) const;

 private:
  static qf::json::Json toJson(const LogEntry& e, std::size_t valueLimit);
  void write(const std::string& line);
  mutable std::mutex mutex_;
  std::string file_;
  bool keep_;
  RequestLogLimits limits_;
  std::deque<std::pair<qf::json::Json, std::size_t>> entries_;  // with each one's form size
  std::size_t keptBytes_ = 0;
  std::uint64_t logged_ = 0;
};

}  // namespace qf::dev
