// The hub starts the language file and the language list from the local store.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shell_net_fixture.hpp"

namespace qf {
namespace {

// Runs the hub's language start against a real local server that serves two small language files
// from a temporary directory, with the local store kept in that same directory.
struct HubLanguageStart : test::ShellFixture {
  test::TempDir dir;
  std::unique_ptr<test::DevServer> server;

  void SetUp() override {
    ShellFixture::SetUp();
    std::filesystem::create_directories(dir.path() / "assets" / "lang");
    for (const char* name : {"english", "french"})
      std::ofstream(dir.path() / "assets" / "lang" / (std::string(name) + ".json")) << R"({"greet":"hi"})";
    // Started after the files are written, since it is given their directory; the language address
    // below in turn needs the base address of the running server.
    server = std::make_unique<test::DevServer>(
        test::DevServer::Options{.extraArgs = {"--assets", (dir.path() / "assets").string()}});
    useServer(*server);
    GLOBAL::languageUrl() = server->baseUrl() + "gamestage/assets/";
    GLOBAL::localStore() = std::make_shared<LocalStore>(LocalStore::open(dir.path().string(), "qfnz_data"));
  }

  // Reduces each logged path to what follows its last slash, such as "french.json". A path without
  // a slash stays whole, because npos + 1 is 0.
  std::vector<std::string> requested() {
    std::vector<std::string> out;
    for (const auto& e : server->log()) {
      std::string path = e["path"];
      auto slash = path.rfind('/');
      out.push_back(path.substr(slash + 1));
    }
    return out;
  }
  // Returns when both the texts and the list are marked as loaded. The flags stay set afterwards,
  // so a second start must clear one first.
  void startAndWait() {
    GLOBAL::LanguageSetup();
    ASSERT_TRUE(pollUntil([] { return GLOBAL::textContentLoaded() && GLOBAL::supportedLangsLoaded(); }));
  }
};

TEST_F(HubLanguageStart, StoredTokenLoadsTheStoredLanguage) {
  GLOBAL::localStore()->set("token", "secret-token");
  GLOBAL::localStore()->set("language", "french");
  startAndWait();
  const auto paths = requested();
  // Looked up by name, so the order of the two requests does not matter.
  EXPECT_NE(std::find(paths.begin(), paths.end(), "french.json"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "supportedLangs"), paths.end());
  EXPECT_EQ(KEYS::_storageURL(), GLOBAL::languageUrl());
}

TEST_F(HubLanguageStart, EnglishWithoutATokenOrWithoutAStoredLanguage) {
  // A stored language without a token must be ignored, so this first start asks for English.
  GLOBAL::localStore()->set("language", "french");
  startAndWait();
  // Still true from the first start. Left so, the wait would end at once and the log could be read
  // before the second request arrived.
  GLOBAL::textContentLoaded() = false;
  GLOBAL::localStore()->set("token", "secret-token");
  GLOBAL::localStore()->remove("language");
  startAndWait();
  const auto paths = requested();
  // One request from each start: the first lacked the token, the second the language.
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "english.json"), 2);
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "french.json"), 0);
}

}  // namespace
}  // namespace qf
