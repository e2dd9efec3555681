#pragma once
// Records what a transfer reported, and polls a client until a condition holds.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/http.hpp"
#include "support/wait_limit.hpp"

namespace qf::net::testing {

struct Recorder {
  std::vector<std::string> events;  // "status 200", "complete 200", "io", "security", in order
  std::string body;
  std::string message;

  HttpCallbacks callbacks() {
    return HttpCallbacks{
        [this](int s) { events.push_back("status " + std::to_string(s)); },
        [this](int s, const std::string& b) {
          events.push_back("complete " + std::to_string(s));
          body = b;
        },
        [this](const std::string& m) {
          events.push_back("io");
          message = m;
        },
        [this](const std::string& m) {
          events.push_back("security");
          message = m;
        },
    };
  }
  bool finished() const {
    for (const auto& e : events) {
      if (e.rfind("complete", 0) == 0 || e == "io" || e == "security") return true;
    }
    return false;
  }
};

// Polls until `done` holds or the limit passes; returns `done()`.
inline bool pollUntil(HttpClient& client, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = qf::test::waitLimit(limit);
  while (!done() && std::chrono::steady_clock::now() < end) client.poll(std::chrono::milliseconds(20));
  return done();
}

}  // namespace qf::net::testing
