#pragma once
// Values the catalogue's rules read from the hub, reached through hooks that the hub sets
// (the catalogue sits below it). Unset hooks read as 0.
#include <functional>
#include <string_view>

namespace qf::catalogue {

// The requirement type that stands for the Ashdeep town hall (UNDERHALL_ID).
inline constexpr int kUnderhallId = 999;
// The per-player stat holding the Ashdeep town hall's level (UNDERHALL_LEVEL).
inline constexpr std::string_view kUnderhallLevelStat = "underhalLevel";

using StatGetFn = std::function<int(std::string_view key)>;

// Installs the per-player stat reader (StatGet of the hub); an empty function unsets it.
void setStatGetHook(StatGetFn fn);
// The stat through the hook; 0 when no hook is set.
int statGet(std::string_view key);

// Sets a hook for the lifetime of the object and restores the previous one (tests).
class ScopedStatGetHook {
 public:
  explicit ScopedStatGetHook(StatGetFn fn);
  ~ScopedStatGetHook();
  ScopedStatGetHook(const ScopedStatGetHook&) = delete;
  ScopedStatGetHook& operator=(const ScopedStatGetHook&) = delete;

 private:
  StatGetFn previous_;
};

}  // namespace qf::catalogue
