#include "platform/core/guard.hpp"

#include <cstdio>
#include <exception>

namespace qf {

bool Guard::run(const std::function<void()>& fn) noexcept {
  try {
    if (fn) fn();
    return true;
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unknown exception");
  }
  return false;
}

void Guard::report(const std::string& message) noexcept {
  try {
    if (sink_) {
      sink_(message);
      return;
    }
  } catch (...) {
    // A failing sink must not take the loop down; fall through to stderr.
  }
  std::fprintf(stderr, "uncaught error: %s\n", message.c_str());
}

}  // namespace qf
