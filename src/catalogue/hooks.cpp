/*
 * Holds one program-wide stat reader that statGet calls and that scoped replacements swap out;
 * nested scopes must end in reverse order to restore correctly.
 */
#include "catalogue/hooks.hpp"

#include <utility>

namespace qf::catalogue {
namespace {
StatGetFn& statHook() {
  // Built on first use, so it is ready even during static initialization.
  static StatGetFn hook;
  return hook;
}
}  // namespace

void setStatGetHook(StatGetFn fn) { statHook() = std::move(fn); }

int statGet(std::string_view key) {
  const StatGetFn& hook = statHook();
  return hook ? hook(key) : 0;
}

ScopedStatGetHook::ScopedStatGetHook(StatGetFn fn) : previous_(std::move(statHook())) {
  statHook() = std::move(fn);
}

ScopedStatGetHook::~ScopedStatGetHook() { statHook() = std::move(previous_); }

}  // namespace qf::catalogue
