/*
 * Checks which addresses the web page opener hands to the desktop launcher. A fake spawn function
 * records each argument list and starts no process, so the tests see both the returned result and
 * what would have been run.
 */
#include <gtest/gtest.h>

#include "platform/net/http.hpp"

namespace qf::net {
namespace {

TEST(OpenWebPage, OpensOnlyAllowedHttpAddressesAsOneArgument) {
  const std::vector<std::string> allowed = {"https://quillfen.test/", "http://127.0.0.1:8080/"};
  std::vector<std::vector<std::string>> spawned;
  SpawnFn spawn = [&](const std::vector<std::string>& argv) {
    spawned.push_back(argv);
    return true;
  };
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://quillfen.test/community?invite=1", true},
      {"http://127.0.0.1:8080/help", true},
      {"http://quillfen.test/", false},  // other scheme, other origin
      {"https://evil.test/", false},
      {"https://quillfen.test.evil.test/", false},
      {"https://quillfen.test@evil.test/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://quillfen.test/a b", false},
      {"https://quillfen.test/\n--help", false},
      {"--help", false},
      {"", false},
  };
  // The record is cleared per case, because a refused address must leave it empty: returning false
  // after spawning would still fail here.
  for (const auto& c : cases) {
    spawned.clear();
    EXPECT_EQ(openWebPage(c.url, allowed, spawn), c.opens) << c.url;
    if (c.opens) {
      // Exactly one launch with two elements, so the address stays one argument, query included,
      // and is not split or rewritten.
      EXPECT_EQ(spawned, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
    } else {
      EXPECT_TRUE(spawned.empty()) << c.url;
    }
  }
}

TEST(OpenWebPage, ReportsALauncherThatCouldNotStart) {
  EXPECT_FALSE(openWebPage("https://quillfen.test/", {"https://quillfen.test/"},
                           [](const std::vector<std::string>&) { return false; }));
}

}  // namespace
}  // namespace qf::net
