/*
 * Checks how language texts are looked up, filled in and downloaded. The first two tests put a
 * table straight into KEYS and compare the texts it returns. The LanguageFiles tests let
 * KEYS::Setup fetch small JSON files from a local server instead, then poll until a listener has
 * counted the outcome. Downloads finish later than the call that starts them, so a text may be
 * checked only after its event has arrived. The table lives in the shared game context, which is
 * why the tests without a fixture reset it themselves.
 */
#include "shell/KEYS.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "shell_net_fixture.hpp"

namespace qf {
namespace {

using test::DevServer;
using Json = value::Json;

TEST(LanguageTexts, LookupsFillPlaceholdersAndFallBackToTheKey) {
  GameContext::reset();
  // With no table loaded, a lookup gives back its own key, with or without placeholders.
  EXPECT_EQ(KEYS::Get("msg_updatedgame"), "msg_updatedgame");
  EXPECT_EQ(KEYS::Get("msg_x", Json{{"v1", 3}}), "msg_x");

  // The values that are not texts show that a lookup turns them into text: 5 gives "5", and the
  // list gives compact JSON. The key with a dot is one whole key, not a path into nested objects.
  KEYS::languageFileJson() = Json{{"cost", "#v1# twigs and #v2# pebbles, #v1# again, #v3# open"},
                                  {"count", 5},
                                  {"flag", true},
                                  {"list", Json::array({1, "a"})},
                                  {"a.b", "dotted"}};
  struct Case {
    const char* key;
    Json placeholders;
    const char* text;
  };
  // A filler replaces each occurrence of its marker, so v1 = 3 appears twice in "cost". A marker
  // without a filler stays visible, and a filler without a marker is ignored.
  const Case cases[] = {
      {"cost", Json{{"v1", 3}, {"v2", 10}}, "3 twigs and 10 pebbles, 3 again, #v3# open"},
      {"cost", Json{{"v1", 0.5}, {"v9", "unused"}}, "0.5 twigs and #v2# pebbles, 0.5 again, #v3# open"},
      {"cost", nullptr, "#v1# twigs and #v2# pebbles, #v1# again, #v3# open"},
      {"count", Json{{"v1", 3}}, "5"},
      {"flag", nullptr, "true"},
      {"list", nullptr, "[1,\"a\"]"},
      {"a.b", nullptr, "dotted"},
      {"absent", Json{{"v1", 3}}, "absent"},
  };
  for (const auto& c : cases) EXPECT_EQ(KEYS::Get(c.key, c.placeholders), c.text) << c.key;
  EXPECT_TRUE(KEYS::isLanguageName("pt-BR_2"));
  // An accepted name becomes part of a file address, so separators, dots, spaces, percent signs
  // and the empty name are refused.
  for (const char* bad : {"", "../secret", "a/b", "en.json", "fr ", "%2e%2e"})
    EXPECT_FALSE(KEYS::isLanguageName(bad));
  GameContext::reset();
}

// Fill, the road for lines made often, gives what Get gives for the same placeholders.
TEST(LanguageTexts, FillGivesWhatGetGivesForTheSameTexts) {
  GameContext::reset();
  EXPECT_EQ(KEYS::Fill("attack_log_%damaged", {{"v1", "3"}}), "attack_log_%damaged");
  // The percent sign right after the v3 marker must survive filling: 37 gives "37%".
  KEYS::languageFileJson() = Json{{"hit", "#v2# level #v1# is #v3#% damaged (#v1#)"}, {"count", 5}};
  struct Case {
    const char* name;
    std::string filled, got;
  };
  const Case cases[] = {
      {"all three", KEYS::Fill("hit", {{"v1", "4"}, {"v2", "Twig Store"}, {"v3", "37"}}),
       KEYS::Get("hit", Json{{"v1", 4}, {"v2", "Twig Store"}, {"v3", 37}})},
      // In order: a filler holding a later marker is filled in turn.
      {"marker in a filler", KEYS::Fill("hit", {{"v2", "#v1#"}, {"v1", "9"}}),
       KEYS::Get("hit", Json{{"v2", "#v1#"}, {"v1", 9}})},
      {"none", KEYS::Fill("hit", {}), KEYS::Get("hit")},
      {"not a text", KEYS::Fill("count", {{"v1", "3"}}), KEYS::Get("count", Json{{"v1", 3}})},
      {"absent", KEYS::Fill("absent", {{"v1", "3"}}), KEYS::Get("absent", Json{{"v1", 3}})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.filled, c.got) << c.name;
  // The loop only shows that both ways agree; this pins the text itself, so they cannot be wrong
  // together.
  EXPECT_EQ(cases[0].filled, "Twig Store level 4 is 37% damaged (4)");
  GameContext::reset();
}

// The devserver serves the language files of its own assets folder, here a small fixture.
struct LanguageFiles : test::ShellFixture {
  test::TempDir assets;
  std::unique_ptr<DevServer> server;
  int loadedEvents = 0;
  int ioFailures = 0;
  int securityFailures = 0;

  // The files exist before the server starts, and useServer comes before any test calls Setup. The
  // "broken" file is cut off on purpose, so it downloads but does not parse.
  void SetUp() override {
    ShellFixture::SetUp();
    std::filesystem::create_directories(assets.path() / "lang");
    write("english", R"({"greet":"Hello #v1#","only_en":"x"})");
    write("french", R"({"greet":"Bonjour #v1#"})");
    write("broken", R"({"greet": )");
    server =
        std::make_unique<DevServer>(DevServer::Options{.extraArgs = {"--assets", assets.path().string()}});
    useServer(*server);
    GLOBAL::eventDispatcher().addEventListener(KEYS::LANGUAGE_FILE_LOADED,
                                               [this](const GameEvent&) { ++loadedEvents; });
    KEYS::ioErrorListener([this] { ++ioFailures; });
    KEYS::securityErrorListener([this] { ++securityFailures; });
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // server can read it.
    std::ofstream(assets.path() / "lang" / (name + ".json")) << text;
  }
  std::vector<std::string> fetched() {
    std::vector<std::string> out;
    for (const auto& e : server->log()) {
      std::string path = e["path"];
      // The prefix is 18 characters long, so what remains is the file name, such as
      // "english.json". The "lang" folder is not part of the requested path.
      if (path.rfind("/gamestage/assets/", 0) == 0) out.push_back(path.substr(18));
    }
    return out;
  }
};

TEST_F(LanguageFiles, SecondFileReplacesTheTableAndAnnouncesItAgain) {
  KEYS::Setup();
  EXPECT_TRUE(KEYS::_setup());
  EXPECT_EQ(KEYS::Get("greet"), "greet");  // nothing has arrived yet
  ASSERT_TRUE(pollUntil([&] { return loadedEvents == 1; }));
  EXPECT_TRUE(GLOBAL::textContentLoaded());
  EXPECT_EQ(KEYS::Get("greet", Json{{"v1", "Ann"}}), "Hello Ann");

  KEYS::Setup("french");
  ASSERT_TRUE(pollUntil([&] { return loadedEvents == 2; }));
  EXPECT_EQ(KEYS::Get("greet", Json{{"v1", "Ann"}}), "Bonjour Ann");
  // The French file lacks this key, so getting the key back shows that the table was replaced and
  // not merged.
  EXPECT_EQ(KEYS::Get("only_en"), "only_en");
  EXPECT_EQ(fetched(), (std::vector<std::string>{"english.json", "french.json"}));
  EXPECT_EQ(ioFailures, 0);
}

TEST_F(LanguageFiles, UnsafeNameFallsBackToTheDefaultWithALogLine) {
  KEYS::Setup("../../etc/passwd");
  ASSERT_TRUE(pollUntil([&] { return loadedEvents == 1; }));
  // The log line travels in a request of its own, so it must have arrived before the server's
  // lines are counted.
  ASSERT_TRUE(drain());
  EXPECT_EQ(fetched(), (std::vector<std::string>{"english.json"}));
  auto lines = debugLines(*server);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0]["value"].get<std::string>().find("KEYS.Setup bad language name"), std::string::npos);
}

TEST_F(LanguageFiles, FailedDownloadsKeepTheTableAndTellTheListeners) {
  KEYS::Setup("english");
  ASSERT_TRUE(pollUntil([&] { return loadedEvents == 1; }));
  for (const char* language : {"klingon", "broken"}) {  // missing (404) and not JSON
    SCOPED_TRACE(language);
    KEYS::errorMessage().clear();
    // The counter keeps growing over both passes, so each waits for exactly one failure more than
    // it started with.
    int before = ioFailures;
    KEYS::Setup(language);
    ASSERT_TRUE(pollUntil([&] { return ioFailures == before + 1; }));
    EXPECT_EQ(KEYS::errorMessage(), "Failed to retrieve required content from the server.");
    EXPECT_EQ(KEYS::Get("greet"), "Hello #v1#");
  }
  EXPECT_EQ(loadedEvents, 1);

  // A host name ending in "invalid" never resolves. This failure goes to the security listener and
  // has its own message.
  KEYS::_storageURL() = "http://content.invalid/gamestage/assets/";
  KEYS::Setup("english");
  ASSERT_TRUE(pollUntil([&] { return securityFailures == 1; }));
  EXPECT_EQ(KEYS::errorMessage(), "We could not establish a connection with the server.");
}

TEST_F(LanguageFiles, SupportedLanguagesListTheServersFiles) {
  EXPECT_FALSE(GLOBAL::supportedLangsLoaded());
  KEYS::GetSupportedLanguages();
  ASSERT_TRUE(pollUntil([] { return GLOBAL::supportedLangsLoaded(); }));
  // The list follows the file names and not their contents, so the unparsable "broken" is in it
  // too.
  EXPECT_EQ(KEYS::supportedLanguagesJson(), (Json{"broken", "english", "french"}));
}

}  // namespace
}  // namespace qf
