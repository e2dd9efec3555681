#pragma once
// One JSON line per request, to the --log file and kept in memory for the test-control
// surface. Secrets never enter it: password and token fields are masked and the bearer
// token is reduced to two flags.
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
};

// Whether a form field holds a secret ("password", "token", and names containing them).
bool isSecretField(const std::string& name);

class RequestLog {
 public:
  explicit RequestLog(const std::string& file);  // "" keeps the log in memory only
  void add(const LogEntry& e);
  qf::json::Json entries() const;

 private:
  static qf::json::Json toJson(const LogEntry& e);
  mutable std::mutex mutex_;
  std::string file_;
  qf::json::Json entries_ = qf::json::Json::array();
};

}  // namespace qf::dev
