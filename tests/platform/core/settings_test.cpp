/*
 * Checks how settings are put together from the command line, a JSON config file and the
 * environment, and which mistakes become errors or warnings. The command-line table calls
 * parseCommandLine alone, while the fixture's load runs loadSettings against a map in place of the
 * environment and a temporary directory in place of the user's folders. A test first writes its
 * files and edits vars, then calls load, which reads both afresh. Messages are matched by a
 * fragment of their text, and several checks make sure that a token's text does not appear in
 * them.
 */
#include "platform/core/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "support/support.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;

// The lambda owns a copy of the map, so the lookup stays valid after this function returns and
// later edits to the caller's map do not reach it. A missing name gives nullopt, which differs
// from a variable set to an empty text.
EnvLookup fakeEnv(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// The parent directories come first because ofstream does not create them. Binary mode writes the
// bytes unchanged, and the stream closes on return, so the file is complete before a test loads
// it. An existing file is replaced.
void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
}

TEST(Settings, CommandLineTable) {
  struct Case {
    std::vector<std::string> args;
    std::string errorHas;  // empty: must succeed
    // Called for rows that must succeed; the error rows leave it empty.
    std::function<void(const SettingsResult&)> check;
  };
  const Case cases[] = {
      {{},
       "",
       [](const SettingsResult& r) {
         EXPECT_EQ(r.settings.apiSuffix, "v1.0.7-beta/");
         // 0 is what remains when the option is absent. Given explicitly it is an error, like
         // "12x" and "-3" in the rows below.
         EXPECT_EQ(r.settings.frames, 0u);
         EXPECT_FALSE(r.settings.headless);
         EXPECT_FALSE(r.help);
       }},
      {{"--server", "http://127.0.0.1:8080", "--content=https://cdn.example/x/"},
       "",
       [](const SettingsResult& r) {
         // Addresses get a closing slash when they lack one, so paths can be appended directly;
         // the content address already has one and stays as it is. The row also covers both
         // spellings, "--name value" and "--name=value".
         EXPECT_EQ(r.settings.serverUrl, "http://127.0.0.1:8080/");
         EXPECT_EQ(r.settings.contentUrl, "https://cdn.example/x/");
       }},
      {{"--api-suffix", "v2", "--language", "english", "--large", "--headless", "--frames", "60",
        "--screenshot", "out.png", "--data-dir", "/d", "--token-file", "/t"},
       "",
       [](const SettingsResult& r) {
         // The suffix gets its closing slash the same way: "v2" becomes "v2/".
         EXPECT_EQ(r.settings.apiSuffix, "v2/");
         EXPECT_EQ(r.settings.language, "english");
         EXPECT_TRUE(r.settings.large);
         EXPECT_TRUE(r.settings.headless);
         EXPECT_EQ(r.settings.frames, 60u);
         EXPECT_EQ(r.settings.screenshotPath, "out.png");
         EXPECT_EQ(r.settings.dataDir, "/d");
         EXPECT_EQ(r.settings.tokenFile, "/t");
       }},
      {{"--server", "http://a/", "--server", "http://b/"},
       "",
       [](const SettingsResult& r) { EXPECT_EQ(r.settings.serverUrl, "http://b/"); }},
      {{"--help"}, "", [](const SettingsResult& r) { EXPECT_TRUE(r.help); }},
      {{"--bogus"}, "unknown option --bogus", {}},
      {{"game"}, "unknown option game", {}},
      {{"--server"}, "--server needs a value", {}},
      {{"--frames"}, "--frames needs a value", {}},
      {{"--frames", "0"}, "--frames", {}},
      {{"--frames", "12x"}, "--frames", {}},
      {{"--frames", "-3"}, "--frames", {}},
      {{"--server", "ftp://x/"}, "http:// or https://", {}},
      {{"--server", "file:///etc/passwd"}, "http:// or https://", {}},
      {{"--content", "http://a b/"}, "blanks", {}},
      {{"--api-suffix", "../admin/"}, "relative path", {}},
      {{"--api-suffix", "/v1/"}, "relative path", {}},
      {{"--language", "../../etc"}, "language name", {}},
      {{"--large=yes"}, "takes no value", {}},
      {{"--token", "secret-value"}, "--token-file", {}},
      {{"--token=secret-value"}, "--token-file", {}},
  };
  for (const auto& c : cases) {
    // The arguments as one text, to tell which row failed.
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SettingsResult r = parseCommandLine(c.args);
    if (c.errorHas.empty()) {
      EXPECT_TRUE(r.ok()) << joined << ": " << r.error;
      if (c.check) c.check(r);
    } else {
      EXPECT_FALSE(r.ok()) << joined;
      EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << joined << ": " << r.error;
    }
    // Checked for every row, but meant for the two --token rows: the refusal must point to
    // --token-file without repeating the value that was typed.
    EXPECT_EQ(r.error.find("secret-value"), std::string::npos) << joined;
  }
}

TEST(Settings, DefaultPathsFollowXdgThenHome) {
  EXPECT_EQ(defaultDataDir(fakeEnv({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}})), "/x/quillfen");
  EXPECT_EQ(defaultDataDir(fakeEnv({{"HOME", "/h"}})), "/h/.local/share/quillfen");
  EXPECT_EQ(configFilePath(fakeEnv({{"XDG_CONFIG_HOME", "/c"}})), "/c/quillfen/config.json");
  EXPECT_EQ(configFilePath(fakeEnv({{"HOME", "/h"}})), "/h/.config/quillfen/config.json");
  EXPECT_EQ(configFilePath(fakeEnv({})), "");
}

struct LoadFixture : ::testing::Test {
  // Must stay above vars, whose initial values call tmp.path(): members are built in the order
  // they are declared.
  test::TempDir tmp;
  // XDG_DATA_HOME is left out, so the data directory falls back to the one under HOME.
  std::map<std::string, std::string> vars{{"HOME", (tmp.path() / "home").string()},
                                          {"XDG_CONFIG_HOME", (tmp.path() / "cfg").string()}};
  // Must match the path that loadSettings derives from XDG_CONFIG_HOME. Nothing exists there until
  // a test writes it.
  fs::path configPath() const { return tmp.path() / "cfg" / "quillfen" / "config.json"; }
  // Makes a new lookup from vars on each call, so a variable set between two loads is seen by the
  // second.
  SettingsResult load(std::vector<std::string> args) { return loadSettings(args, fakeEnv(vars)); }
};

// The server is given in both places and the command line wins; the content address appears only
// in the file and survives, which shows that the merge goes field by field.
TEST_F(LoadFixture, ConfigFileThenCommandLineWins) {
  writeFile(configPath(), R"({"server":"http://cfg-server","content":"http://cfg-content/",
    "language":"french","data_dir":"~/games/qf","large":true,"login_salt":"abc","extra_obj":{"a":1}})");
  SettingsResult r = load({"--server", "http://cli/"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.settings.serverUrl, "http://cli/");
  EXPECT_EQ(r.settings.contentUrl, "http://cfg-content/");
  EXPECT_EQ(r.settings.language, "french");
  // A leading ~ stands for HOME, so "~/games/qf" becomes HOME followed by "/games/qf".
  EXPECT_EQ(r.settings.dataDir, vars["HOME"] + "/games/qf");
  EXPECT_TRUE(r.settings.large);
  // Keys the settings do not know are kept in extra with their JSON type, nested objects included,
  // instead of being refused.
  EXPECT_EQ(r.settings.extra["login_salt"], "abc");
  EXPECT_EQ(r.settings.extra["extra_obj"]["a"], 1);
}

// A config file that does not exist is no error, unlike one that exists and cannot be parsed.
TEST_F(LoadFixture, MissingConfigGivesDefaults) {
  SettingsResult r = load({});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.settings.dataDir, vars["HOME"] + "/.local/share/quillfen");
  EXPECT_TRUE(r.settings.serverUrl.empty());
  EXPECT_TRUE(r.settings.token.empty());
}

TEST_F(LoadFixture, BadConfigFilesAreErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"{not json", "config"},
      {"[1]", "JSON object"},
      {R"({"server":5})", "must be a text"},
      {R"({"large":"yes"})", "true or false"},
      {R"({"server":"gopher://x"})", "http://"},
      {R"({"token":"secret-value"})", "token_file"},
  };
  for (const auto& [text, errorHas] : cases) {
    // Replaces the previous row's file, so each load sees just one mistake.
    writeFile(configPath(), text);
    SettingsResult r = load({});
    EXPECT_FALSE(r.ok()) << text;
    EXPECT_NE(r.error.find(errorHas), std::string::npos) << text << ": " << r.error;
    EXPECT_EQ(r.error.find("secret-value"), std::string::npos);
  }
}

TEST_F(LoadFixture, TokenComesFromFileOrEnvironment) {
  const fs::path tokenFile = tmp.path() / "token";
  // The blanks and the line end around the token must be trimmed, since editors commonly leave a
  // newline at the end of a file.
  writeFile(tokenFile, "  file-token\n");
  // Stays set for the whole test, so each load that returns the file's token also proves that a
  // token file outranks the variable.
  vars["QUILLFEN_TOKEN"] = "env-token";

  SettingsResult fromFile = load({"--token-file", tokenFile.string()});
  ASSERT_TRUE(fromFile.ok()) << fromFile.error;
  EXPECT_EQ(fromFile.settings.token, "file-token");

  SettingsResult fromEnv = load({});
  EXPECT_EQ(fromEnv.settings.token, "env-token");

  // A token file that was named but cannot be read is an error. It does not fall back to the
  // variable, which is still set here.
  SettingsResult missing = load({"--token-file", (tmp.path() / "nope").string()});
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("token file"), std::string::npos);

  // The config file may name the token file.
  writeFile(configPath(), R"({"token_file":")" + tokenFile.string() + R"("})");
  EXPECT_EQ(load({}).settings.token, "file-token");
}

// Bytes that are not UTF-8 are no token: refused before they can reach the local store.
TEST_F(LoadFixture, TokenThatIsNotUtf8IsRefused) {
  const fs::path tokenFile = tmp.path() / "token";
  // Each text is the file's content, paired with whether it must be accepted. The refused ones
  // cover the ways a byte sequence can break the UTF-8 rules, not just stray bytes.
  const std::pair<std::string, bool> cases[] = {
      {"plain-token", true},
      {"t\xC3\xA9-\xE2\x82\xAC-\xF0\x9F\x98\x80", true},  // two-, three- and four-byte forms
      {"bad\xFF", false},
      {"\x80lead", false},         // a continuation byte alone
      {"cut\xE2\x82", false},     // a form cut short at the end
      {"\xC0\xAF", false},        // overlong
      {"\xED\xA0\x80", false},    // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
  };
  for (const auto& [bytes, ok] : cases) {
    writeFile(tokenFile, bytes);
    // Readable by the owner alone, the mode that draws no warning in the next test.
    fs::permissions(tokenFile, fs::perms::owner_read | fs::perms::owner_write);
    SettingsResult r = load({"--token-file", tokenFile.string()});
    EXPECT_EQ(r.ok(), ok) << testing::PrintToString(bytes) << ": " << r.error;
    if (ok) continue;
    EXPECT_NE(r.error.find("not UTF-8"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(tokenFile.string()), std::string::npos) << r.error;
    // The message names the file but must not quote the refused bytes.
    EXPECT_EQ(r.error.find(bytes), std::string::npos);
  }
  // The same check holds for a token from the environment, where the error names the variable
  // because there is no file to point to.
  vars["QUILLFEN_TOKEN"] = "env\xFF";
  SettingsResult fromEnv = load({});
  EXPECT_FALSE(fromEnv.ok());
  EXPECT_NE(fromEnv.error.find("QUILLFEN_TOKEN"), std::string::npos) << fromEnv.error;
}

TEST_F(LoadFixture, TokenFileOthersCanReadIsWarnedAboutOnce) {
  const fs::path tokenFile = tmp.path() / "token";
  writeFile(tokenFile, "file-token");
  using P = fs::perms;
  // Set explicitly, because the mode of a newly written file depends on the process's umask.
  fs::permissions(tokenFile, P::owner_read | P::owner_write);
  SettingsResult privateFile = load({"--token-file", tokenFile.string()});
  ASSERT_TRUE(privateFile.ok()) << privateFile.error;
  EXPECT_TRUE(privateFile.warnings.empty());

  // Either bit alone is enough for the warning, so each is tried without the other.
  for (P readable : {P::group_read, P::others_read}) {
    fs::permissions(tokenFile, P::owner_read | P::owner_write | readable);
    SettingsResult shared = load({"--token-file", tokenFile.string()});
    // It is a warning and not an error: the load succeeds and the token is used all the same.
    ASSERT_TRUE(shared.ok()) << shared.error;
    EXPECT_EQ(shared.settings.token, "file-token");
    ASSERT_EQ(shared.warnings.size(), 1u);
    EXPECT_NE(shared.warnings[0].find(tokenFile.string()), std::string::npos) << shared.warnings[0];
    EXPECT_NE(shared.warnings[0].find("chmod 600"), std::string::npos) << shared.warnings[0];
    EXPECT_EQ(shared.warnings[0].find("file-token"), std::string::npos);
  }
}

// The bearer goes to the game server with every request: plain http to another machine is
// warned about; loopback and https are not.
TEST_F(LoadFixture, APlainHttpServerOnAnotherMachineIsWarnedAbout) {
  struct Case {
    const char* server;
    bool warned;
  } cases[] = {
      {"http://game.example.org/", true},      {"HTTP://10.0.0.5:8080", true},
      {"http://user@game.example.org/", true}, {"http://127.0.0.1:8080/", false},
      {"http://localhost:9/", false},          {"http://[::1]:8080/", false},
      {"https://game.example.org/", false},    {"http://127.0.0.1.example.org/", true},
  };
  for (const Case& c : cases) {
    SettingsResult r = load({"--server", c.server});
    ASSERT_TRUE(r.ok()) << r.error;
    // Fatal, since the next check reads the first warning and would run past an empty list.
    ASSERT_EQ(r.warnings.size(), c.warned ? 1u : 0u) << c.server;
    if (c.warned) EXPECT_NE(r.warnings[0].find("plain http"), std::string::npos) << r.warnings[0];
  }
  // Also when the address comes from the config file.
  writeFile(configPath(), R"({"server":"http://cfg-server.example.org"})");
  EXPECT_EQ(load({}).warnings.size(), 1u);
}

}  // namespace
}  // namespace qf
