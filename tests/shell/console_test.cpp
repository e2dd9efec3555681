/*
 * Exercises the debug console: what it records, how it hides the login token, how it names a
 * caller from a stack trace, and how it runs typed commands. Output lands in Console::lines() and
 * is also passed to a trace sink, which the fixture points at its own vector so tests can compare
 * the two. The context is reset around each test, and tests of print and warning switch on
 * _aiDesignMode first, since without it nothing is recorded.
 */
#include "shell/debug/Console.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/page_bridge.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"

namespace qf {
namespace {

using Json = value::Json;

struct ConsoleTest : ::testing::Test {
  std::vector<std::string> traced;
  void SetUp() override {
    GameContext::reset();
    // The lambda holds a bare pointer to the fixture, so the sink may be called only while this
    // test object is alive.
    Console::setTraceSink([this](const std::string& e) { traced.push_back(e); });
  }
  void TearDown() override { GameContext::reset(); }
};

TEST_F(ConsoleTest, DormantUnlessDeveloperMode) {
  // Even with true as the second argument, print stays silent while developer mode is off.
  print(Json{{"a", 1}}, true);
  Console::warning("careful");
  EXPECT_TRUE(Console::lines().empty());
  EXPECT_TRUE(traced.empty());

  GLOBAL::_aiDesignMode() = true;
  print(Json{{"a", 1}});
  print(2.5);
  Console::warning("careful");
  // ASSERT rather than EXPECT, because the indexing below would run past the end if lines were
  // missing.
  ASSERT_EQ(Console::lines().size(), 3u);
  EXPECT_EQ(Console::lines()[0].text, R"({"a":1})");
  EXPECT_EQ(Console::lines()[1].text, "2.5");
  EXPECT_EQ(Console::lines()[2].text, "WARNING: careful");
  EXPECT_EQ(Console::lines()[2].level, Console::WARNING);
  EXPECT_EQ(traced.size(), 3u);
}

TEST_F(ConsoleTest, TheTokenNeverShows) {
  GLOBAL::_aiDesignMode() = true;
  LOGIN::token() = "0123456789abcdef";
  print("token=0123456789abcdef and 0123456789abcdef");
  Warning::Show("saw 0123456789abcdef", "qf.Thing");
  // Every occurrence is replaced, not just the first. The sink on the next line must get masked
  // text too, so masking cannot be left to the display.
  EXPECT_EQ(Console::lines().at(0).text, "token=[token] and [token]");
  EXPECT_EQ(traced.at(1), "Class: qf.Thing\nWarning: saw [token]");
}

TEST_F(ConsoleTest, SourceComesFromTheStackSegment) {
  // Segments are counted by their "at " marker, with the "Error" header as 0. Segment 2 is
  // therefore the LOGGER frame, and 40 comes from its bracketed part. Segment 3 has no brackets,
  // so its result carries no line number, and 4 is past the end.
  const std::string stack =
      "Error\n\tat qf::Console$/getSource()[Console.as:88]\n\tat game.shell::LOGGER/Log()[LOGGER.as:40]"
      "\n\tat game.yard::BASE/Save()";
  EXPECT_EQ(Console::sourceFromStack(stack, 2), "game.shell::LOGGER.Log():40");
  EXPECT_EQ(Console::sourceFromStack(stack, 1), "qf::Console.getSource():88");
  EXPECT_EQ(Console::sourceFromStack(stack, 3), "game.yard::BASE.Save()");
  EXPECT_EQ(Console::sourceFromStack(stack, 4), "invalid stack trace");
  EXPECT_EQ(Console::sourceFromStack("", 0), "invalid stack trace");
  EXPECT_NE(Console::getStackTrace().find("at "), std::string::npos);

  auto page = std::make_shared<RecordingPageBridge>();
  GLOBAL::setPageBridge(page);
  EXPECT_EQ(Console::getSource(), "");
}

TEST_F(ConsoleTest, OnlyTheConsoleKeysToggleIt) {
  // Scans the whole range so that an extra accepted key fails as surely as a missing one.
  for (int code = 0; code < 256; ++code) EXPECT_EQ(Console::isKey(code), code == 223 || code == 192) << code;
}

TEST_F(ConsoleTest, CommandLineRunsRegisteredCommands) {
  Console::registerCommand("Echo", [](const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += "[" + a + "]";
    return out;
  });
  Console::registerCommand("quiet", [](const std::vector<std::string>&) { return std::string(); });
  // The name ends at the first space and matches regardless of case; the rest splits at commas
  // only, so "a,b c" gives the two arguments "a" and "b c".
  Console::processLine("ECHO a,b c");
  Console::processLine("quiet");
  Console::processLine("");
  Console::processLine("nope 1");
  std::vector<std::string> texts;
  for (const auto& l : Console::lines()) texts.push_back(l.text);
  // Input is echoed with ">" and a result with "<". An empty result, as from quiet, adds no line,
  // and an empty input is echoed without a warning.
  EXPECT_EQ(texts, (std::vector<std::string>{">ECHO a,b c", "<[a][b c]", ">quiet", ">", ">nope 1",
                                             "WARNING: INVALID COMMAND"}));
  EXPECT_EQ(Console::lines().back().level, Console::WARNING);
  // The key is stored in lower case although it was registered as "Echo".
  EXPECT_EQ(Console::commands().count("echo"), 1u);
}

}  // namespace
}  // namespace qf
