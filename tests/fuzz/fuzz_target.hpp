#pragma once
// One fuzz target per parser of outside input:
//
//   QF_FUZZ_TARGET(login_reply) {  // data, size: one input
//     ...
//     return 0;
//   }
//
// In the fuzz build (QF_LIBFUZZER) the body is libFuzzer's entry point; in the normal builds
// it registers under its name, and the replay test runs it over the target's saved inputs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qf::fuzz {

using TargetFn = int (*)(const std::uint8_t* data, std::size_t size);
struct Target {
  std::string name;
  TargetFn run;
};
// The targets linked into this executable, in the order they registered.
std::vector<Target>& targets();
inline bool registerTarget(const char* name, TargetFn run) {
  targets().push_back({name, run});
  return true;
}

}  // namespace qf::fuzz

#if defined(QF_LIBFUZZER)
// The first call of a target pays for what is built once (tables read, statics made): an
// empty input run at start-up pays it, so the per-input time limit measures the inputs alone.
#define QF_FUZZ_TARGET(name)                                                          \
  static int qfFuzz_##name(const std::uint8_t* data, std::size_t size);               \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                                \
    static const std::uint8_t none = 0;                                               \
    qfFuzz_##name(&none, 0);                                                          \
    return 0;                                                                         \
  }                                                                                   \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    return qfFuzz_##name(data, size);                                                 \
  }                                                                                   \
  static int qfFuzz_##name(const std::uint8_t* data, std::size_t size)
#else
#define QF_FUZZ_TARGET(name)                                                                        \
  static int qfFuzz_##name(const std::uint8_t* data, std::size_t size);                             \
  [[maybe_unused]] static const bool qfFuzzRegistered_##name = qf::fuzz::registerTarget(#name, &qfFuzz_##name); \
  static int qfFuzz_##name(const std::uint8_t* data, std::size_t size)
#endif
