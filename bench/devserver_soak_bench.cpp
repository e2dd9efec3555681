// The devserver's memory over a long run of honest saves: a developed yard (town hall 10) saved
// 10,000 times over loopback HTTP, as the client saves it, by a server started as scripts/play
// leaves it for play (no test controls, a request log file). Reports the server's resident
// memory after a warm-up and at the end, and the size of one save's body; the growth is to
// stay flat (bounded request log, nothing kept per request).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "platform/core/json.hpp"
#include "support/devserver_process.hpp"

namespace qf {
namespace {

double residentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

void BM_DevserverTenThousandSaves(benchmark::State& state) {
  test::DevServer server({.testControl = false});
  const test::CommandResult made = test::runDevServerCommand(
      {"--data", server.dataDir().string(), "--new-player", "soak", "--yard", "developed", "--townhall", "10"});
  const std::string token = made.out.substr(0, made.out.find('\n'));
  const test::FormPairs bearer = {{"Authorization", "Bearer " + token}};
  const test::RawReply load = test::rawHttp(server.port(), "POST", "/base/load", "", bearer);
  json::Json yard;
  try {
    yard = json::decode(load.body);
  } catch (const std::exception&) {
  }
  if (made.exitCode != 0 || !yard.is_object() || yard.value("error", json::Json(1)) != 0) {
    state.SkipWithError("no developed yard to save");
    return;
  }
  std::int64_t saveId = yard.value("id", json::Json(0)).is_number_integer() ? yard["id"].get<std::int64_t>() : 0;
  // The yard's own state sent back as it stands, as a client's save of an idle yard does.
  auto body = [&] {
    return test::formEncode({{"baseid", "0"},
                             {"basesaveid", std::to_string(saveId)},
                             {"buildingdata", yard["buildingdata"].dump()},
                             {"monsters", yard.value("monsters", json::Json::object()).dump()},
                             {"lockerdata", yard.value("lockerdata", json::Json::object()).dump()},
                             {"stats", yard.value("stats", json::Json::object()).dump()},
                             {"resources", json::Json::object().dump()},
                             {"lastupdate", "0"}});
  };
  auto save = [&] {
    const test::RawReply r = test::rawHttp(server.port(), "POST", "/base/save", body(), bearer);
    try {
      const json::Json reply = json::decode(r.body);
      if (reply.value("error", json::Json(1)) != 0) return false;
      if (reply.contains("basesaveid") && reply["basesaveid"].is_number_integer())
        saveId = reply["basesaveid"].get<std::int64_t>();
    } catch (const std::exception&) {
      return false;
    }
    return r.status == 200;
  };
  constexpr int kWarmUp = 200, kSaves = 10000;
  for (int i = 0; i < kWarmUp; ++i)
    if (!save()) {
      state.SkipWithError("an honest save was refused");
      return;
    }
  const double before = residentMegabytes(server.pid());
  int refused = 0;
  for (auto _ : state)
    for (int i = 0; i < kSaves; ++i) refused += save() ? 0 : 1;
  const double after = residentMegabytes(server.pid());
  state.counters["save_body_kb"] = static_cast<double>(body().size()) / 1024.0;
  state.counters["rss_before_mb"] = before;
  state.counters["rss_after_mb"] = after;
  state.counters["rss_growth_mb"] = after - before;
  state.counters["refused"] = refused;
}
BENCHMARK(BM_DevserverTenThousandSaves)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qf
