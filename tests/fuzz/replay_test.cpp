// Every fuzz target replayed over its saved inputs: the corpus it starts from and the
// reproducers of faults the fuzz runs found (corpus/<target>/, regressions/<target>/). A
// reproducer that crashes, hangs or trips a sanitizer fails here, in the normal test runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.hpp"

namespace qf::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> savedInputs(const std::string& target) {
  std::vector<fs::path> out;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(QF_FUZZ_DIR) / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.') out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string targetName(const ::testing::TestParamInfo<Target>& info) { return info.param.name; }

class Replay : public ::testing::TestWithParam<Target> {};

TEST_P(Replay, SavedInputsRunClean) {
  const Target& target = GetParam();
  const std::vector<fs::path> inputs = savedInputs(target.name);
  ASSERT_FALSE(inputs.empty()) << "no corpus for " << target.name;
  for (const fs::path& p : inputs) {
    SCOPED_TRACE(p.string());
    std::ifstream in(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, ::testing::ValuesIn(targets()), targetName);

}  // namespace
}  // namespace qf::fuzz
