// The arguments a restart starts the program with (the restart itself is never run here).
#include "platform/core/process_restart.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qf {
namespace {

using namespace std::string_literals;

// A NUL ends each argument, so two in a row give an empty one: "quillfen\0\0two words\0" splits
// into three. An empty list gives no arguments, and a last piece without its NUL still counts. The
// s suffix keeps the inner NULs, where a plain character pointer would stop at the first.
TEST(ProcessRestart, SplitsTheArgumentListKeepingEmptyArguments) {
  struct Case {
    std::string list;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {""s, {}},
      {"quillfen\0"s, {"quillfen"}},
      {"quillfen\0--headless\0--frames=3\0"s, {"quillfen", "--headless", "--frames=3"}},
      {"quillfen\0\0two words\0"s, {"quillfen", "", "two words"}},
      {"no-terminator"s, {"no-terminator"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitArgumentList(c.list), c.args) << c.list.size();
}

TEST(ProcessRestart, ReadsTheArgumentsThisProcessWasStartedWith) {
  std::vector<std::string> args = processArguments();
  ASSERT_FALSE(args.empty());
  const std::string self = "qf_platform_core_tests";
  // Fatal on purpose: with a shorter name the unsigned subtraction below would wrap and substr
  // would throw.
  ASSERT_GE(args[0].size(), self.size());
  EXPECT_EQ(args[0].substr(args[0].size() - self.size()), self);
}

}  // namespace
}  // namespace qf
