#include "request_log.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace qf::dev {

bool isSecretField(const std::string& name) {
  std::string n = name;
  std::transform(n.begin(), n.end(), n.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return n.find("password") != std::string::npos || n.find("token") != std::string::npos;
}

RequestLog::RequestLog(const std::string& file) : file_(file) {}

qf::json::Json RequestLog::toJson(const LogEntry& e) {
  qf::json::Json form = qf::json::Json::array();
  for (const auto& [name, value] : e.form) {
    form.push_back({{"name", name}, {"value", isSecretField(name) ? std::string("***") : value}});
  }
  return {{"method", e.method},
          {"path", e.path},
          {"form", form},
          {"bearer", e.bearer},
          {"bearerMatched", e.bearerMatched},
          {"status", e.status},
          {"dropped", e.dropped},
          {"placeholder", e.placeholder}};
}

void RequestLog::add(const LogEntry& e) {
  auto j = toJson(e);
  std::lock_guard lock(mutex_);
  entries_.push_back(j);
  if (file_.empty()) return;
  if (FILE* f = std::fopen(file_.c_str(), "a")) {
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

qf::json::Json RequestLog::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

}  // namespace qf::dev
