#pragma once
// Timed update records, as far as the clocks need them so far: applying the due ones.
#include "shell/debug/CallTrace.hpp"

namespace qf {

class UPDATES {
 public:
  UPDATES() = delete;
  static void Check() { CallTrace::note("UPDATES.Check"); }
};

}  // namespace qf
