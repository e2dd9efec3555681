#pragma once
// The descent's openings the game asked for (each loads the rows to show the window), read
// from the call trace: switch it on (traceLoads) before the calls.
#include <algorithm>

#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf::test {

inline int descentOpenings() {
  const auto& calls = CallTrace::state().calls;
  const int n = static_cast<int>(std::count(calls.begin(), calls.end(), "MAPROOM_DESCENT.Setup"));
  return n > 0 && MAPROOM_DESCENT::loadThenShow() ? n : 0;
}

}  // namespace qf::test
