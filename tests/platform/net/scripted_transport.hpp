#pragma once
// A transport that answers each started transfer, in order, with the next scripted result and
// records what was started and cancelled.
#include <chrono>
#include <deque>
#include <vector>

#include "platform/net/http.hpp"

namespace qf::net::testing {

class ScriptedTransport : public HttpTransport {
 public:
  struct Log {
    std::vector<PreparedRequest> started;
    std::vector<Id> cancelled;
  };
  ScriptedTransport(Log& log, std::deque<TransportResult> script) : log_(log), script_(std::move(script)) {}
  void start(Id id, const PreparedRequest& r) override {
    log_.started.push_back(r);
    running_.push_back(id);
  }
  void cancel(Id id) override {
    log_.cancelled.push_back(id);
    std::erase(running_, id);
  }
  std::vector<Finished> poll(std::chrono::milliseconds) override {
    std::vector<Finished> out;
    for (Id id : running_) {
      if (script_.empty()) break;
      out.push_back({id, script_.front()});
      script_.pop_front();
    }
    running_.erase(running_.begin(), running_.begin() + static_cast<std::ptrdiff_t>(out.size()));
    return out;
  }

 private:
  Log& log_;
  std::deque<TransportResult> script_;
  std::vector<Id> running_;
};

}  // namespace qf::net::testing
