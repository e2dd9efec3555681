// Capitals of outside text: letters with a one-letter capital change, everything else stays.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf8.hpp"

namespace qf::text {
namespace {

TEST(UpperCase, LettersOfTheCommonScriptsTakeTheirCapitalsAndTheRestStays) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"ivo's yard", "IVO'S YARD"},
      {"<b>x</b>&amp;", "<B>X</B>&AMP;"},
      {"åsa ÿves çà ÷ 9", "ÅSA ŸVES ÇÀ ÷ 9"},
      {"straße", "STRAßE"},  // no one-letter capital
      {"łukasz žižek ő", "ŁUKASZ ŽIŽEK Ő"},
      {"ωμέγα ς", "ΩΜΈΓΑ Σ"},
      {"привет ёж", "ПРИВЕТ ЁЖ"},
      {"日本 😀", "日本 😀"},
  };
  for (const auto& c : cases) EXPECT_EQ(upperCase(c.in), c.out) << c.in;
  EXPECT_EQ(upperCase(std::string("a\xff" "b")), "A\xEF\xBF\xBD" "B") << "a broken byte is a replacement mark";
}

}  // namespace
}  // namespace qf::text
