// The chat's profanity filter on hostile lines: separator runs between repeated look-alikes,
// which a backtracking matcher would take in time far beyond the line's length. The time here
// grows with the length only.
#include <benchmark/benchmark.h>

#include <string>

#include "chat/ProfanityFilter.hpp"

namespace {

std::string hostileLine(std::size_t bytes) {
  std::string line;
  while (line.size() < bytes) line += "f.-.u.u.u_._c.c.c!!kk 5.5.5 @ 4 $$ 1.1.1 ";
  line.resize(bytes);
  return line;
}

void BM_ProfanityFilterHostileLine(benchmark::State& state) {
  const std::string line = hostileLine(static_cast<std::size_t>(state.range(0)));
  qf::ProfanityFilter::filterMessage("warm up");
  for (auto _ : state) benchmark::DoNotOptimize(qf::ProfanityFilter::filterMessage(line));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProfanityFilterHostileLine)->Arg(1024)->Arg(4096)->Arg(16384)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
