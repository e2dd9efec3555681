#pragma once
// The yards the game asked for (LoadBase and Load), read from the call trace: switch it on
// with traceLoads() before the calls; each context reset switches it off again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf::test {

struct LoadAsked {
  std::string url;
  std::int64_t userid = 0, baseid = 0;
  std::string mode;
  bool reloadOnError = false;
  std::uint32_t yardType = 0;
};

inline void traceLoads() { CallTrace::state().on = true; }

inline std::vector<LoadAsked> loadsAsked() {
  static const std::string prefix = "BASE.Load ";
  std::vector<LoadAsked> out;
  for (const std::string& call : CallTrace::state().calls) {
    if (call.rfind(prefix, 0) != 0) continue;
    const value::Json j = value::Json::parse(call.substr(prefix.size()));
    out.push_back({j["url"].get<std::string>(), static_cast<std::int64_t>(j["userid"].get<double>()),
                   static_cast<std::int64_t>(j["baseid"].get<double>()), j["mode"].get<std::string>(),
                   j["reloadOnError"].get<bool>(), j["yardType"].get<std::uint32_t>()});
  }
  return out;
}

}  // namespace qf::test
