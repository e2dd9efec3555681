/*
 * Turns each request record into JSON for up to two sinks, a bounded queue in memory and an
 * appended file. Both go through one conversion that masks secret fields before anything is kept.
 * One mutex covers the queue, the counter and the file writes, so lines and rotations of
 * concurrent requests do not mix.
 */
#include "request_log.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace qf::dev {

bool isSecretField(const std::string& name) {
  std::string n = name;
  std::transform(n.begin(), n.end(), n.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return n.find("password") != std::string::npos || n.find("token") != std::string::npos;
}

RequestLog::RequestLog(const std::string& file, bool keepInMemory, RequestLogLimits limits)
    : file_(file), keep_(keepInMemory), limits_(limits) {}

qf::json::Json RequestLog::toJson(const LogEntry& e, std::size_t valueLimit) {
  qf::json::Json form = qf::json::Json::array();
  for (const auto& [name, value] : e.form) {
    std::string shown = isSecretField(name) ? std::string("***") : value;
    // A 5000-byte value under a limit of 4096 becomes its first 4096 bytes plus "...(5000 bytes)".
    if (shown.size() > valueLimit)
      shown = shown.substr(0, valueLimit) + "...(" + std::to_string(value.size()) + " bytes)";
    form.push_back({{"name", name}, {"value", shown}});
  }
  return {{"method", e.method},
          {"path", e.path},
          {"form", form},
          {"bearer", e.bearer},
          {"bearerMatched", e.bearerMatched},
          {"status", e.status},
          {"dropped", e.dropped},
          {"placeholder", e.placeholder},
          {"refusal", e.refusal}};
}

void RequestLog::write(const std::string& line) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file_, ec);
  // A missing file sets the error code and skips the rotation. The coming line is counted in, so
  // the file is moved aside before the append that would pass the limit.
  if (!ec && size + line.size() > limits_.fileBytes) std::filesystem::rename(file_, file_ + ".1", ec);
  if (FILE* f = std::fopen(file_.c_str(), "a")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

void RequestLog::add(const LogEntry& e) {
  std::size_t formBytes = 0;
  for (const auto& [name, value] : e.form) formBytes += name.size() + value.size();
  std::lock_guard lock(mutex_);
  if (keep_) {
    qf::json::Json entry = toJson(e, std::numeric_limits<std::size_t>::max());
    entry["n"] = logged_++;
    entries_.emplace_back(std::move(entry), formBytes);
    keptBytes_ += formBytes;
    // The newest entry stays even when it alone passes the limit.
    while (keptBytes_ > limits_.memoryBytes && entries_.size() > 1) {
      keptBytes_ -= entries_.front().second;
      entries_.pop_front();
    }
  }
  if (file_.empty()) return;
  // Cutting a value at a byte count can split a UTF-8 character; the replace handler keeps dump
  // from throwing on it.
  write(toJson(e, limits_.fileValueBytes).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

qf::json::Json RequestLog::entries(std::uint64_t from) const {
  std::lock_guard lock(mutex_);
  qf::json::Json out = qf::json::Json::array();
  for (const auto& [entry, bytes] : entries_)
    if (entry["n"].get<std::uint64_t>() >= from) out.push_back(entry);
  return out;
}

}  // namespace qf::dev
