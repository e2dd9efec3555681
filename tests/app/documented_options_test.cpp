// What the README and docs/ tell a reader to type or open is there: the options in their tables
// are the programs' own, the scripts' own options and variables are handled by the script, the
// test controls they say the command line runs are run, and the paths they name are in the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/devserver_process.hpp"
#include "support/support.hpp"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = QF_SOURCE_DIR;

std::set<std::string> matches(const std::string& text, const std::regex& pattern, int group = 0) {
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    out.insert((*it)[group].str());
  return out;
}

// The part of a markdown text from the heading that starts with `heading` to the next heading
// of the same or a higher level.
std::string section(const std::string& markdown, const std::string& heading) {
  const std::string text = "\n" + markdown;
  const std::size_t at = text.find("\n" + heading);
  if (at == std::string::npos) return {};
  const std::size_t level = heading.find(' ');
  const std::size_t end = text.find("\n" + heading.substr(0, level) + " ", at + 1);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The options a markdown table's rows begin with ("| `--frames N` | ..." and "| `--a`, `--b` |").
std::set<std::string> tableOptions(const std::string& text) {
  std::set<std::string> out;
  static const std::regex row(R"((^|\n)\|([^|\n]*)\|)");
  static const std::regex option(R"(`(--[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
    for (const std::string& o : matches((*it)[2].str(), option, 1)) out.insert(o);
  return out;
}

std::set<std::string> helpOptions(const std::string& help) {
  static const std::regex option(R"(--[a-z][a-z-]*)");
  return matches(help, option);
}

// The differences a reader would trip over: table options the program does not know, and
// options the program has that the table leaves out.
std::vector<std::string> optionFaults(const std::set<std::string>& table, const std::set<std::string>& help) {
  std::vector<std::string> faults;
  for (const std::string& o : table)
    if (!help.count(o)) faults.push_back("documented but unknown: " + o);
  for (const std::string& o : help)
    if (!table.count(o)) faults.push_back("known but undocumented: " + o);
  return faults;
}

// The paths a markdown text names in code spans and links that belong to the tree: the first
// word of a span that starts with one of the repository's own folders, and every relative link.
// Placeholders (<area>), variables and build trees are not in the tree and are left out.
std::set<std::string> treePaths(const std::string& text) {
  static const std::set<std::string> roots = {"src", "tools", "tests", "assets", "bench", "scripts",
                                              "docs", "app", "cmake", ".ci"};
  std::set<std::string> out;
  static const std::regex span(R"(`([^`\n]+)`)");
  for (std::string s : matches(text, span, 1)) {
    s = s.substr(0, s.find(' '));
    if (s.find_first_of("<>$*…") != std::string::npos) continue;
    const std::size_t slash = s.find('/');
    if (slash == std::string::npos || slash == 0) continue;
    if (roots.count(s.substr(0, slash))) out.insert(s);
  }
  static const std::regex link(R"(\]\(([^)#:\s]+)\))");
  for (const std::string& l : matches(text, link, 1)) out.insert(l);
  return out;
}

// The one-folder spans of the README's source map (`shell/`), each a folder of src/.
std::set<std::string> sourceFolders(const std::string& text) {
  static const std::regex folder(R"(`([A-Za-z_][A-Za-z0-9_]*)/`)");
  return matches(text, folder, 1);
}

std::vector<std::string> missingPaths(const fs::path& base, const std::set<std::string>& paths) {
  std::vector<std::string> missing;
  for (const std::string& p : paths)
    if (!fs::exists(base / p)) missing.push_back(p);
  return missing;
}

// The source map's one-folder names that are neither a folder of src/ nor of the root (`app/`).
std::vector<std::string> missingFolders(const std::set<std::string>& folders) {
  std::vector<std::string> missing;
  for (const std::string& f : folders)
    if (!fs::is_directory(kRoot / "src" / f) && !fs::is_directory(kRoot / f)) missing.push_back(f);
  return missing;
}

// A small README in the form of the real one: the checks above find what a rename breaks.
TEST(DocumentedOptions, TheChecksFindARenamedOptionAndAMissingPath) {
  const std::string readme =
      "## Running the client by hand\n\n| option | meaning |\n|---|---|\n"
      "| `--server URL` | the server |\n| `--tall` | the tall stage |\n| `--help` | this |\n\n"
      "See `scripts/play --headless`, `src/platform/`, `src/nowhere/` and [more](docs/gone.md);"
      " `build/play` and `tests/<area>/` are not the tree's.\n"
      "## Where things live\n- the game: `shell/` start-up · `nofolder/` nothing\n";
  const std::set<std::string> help = {"--server", "--large", "--help"};

  EXPECT_EQ(optionFaults(tableOptions(section(readme, "## Running the client by hand")), help),
            (std::vector<std::string>{"documented but unknown: --tall", "known but undocumented: --large"}));
  EXPECT_TRUE(optionFaults({"--server", "--large", "--help"}, help).empty());
  EXPECT_EQ(treePaths(readme), (std::set<std::string>{"docs/gone.md", "scripts/play", "src/nowhere/", "src/platform/"}));
  EXPECT_EQ(missingPaths(kRoot, treePaths(readme)), (std::vector<std::string>{"docs/gone.md", "src/nowhere/"}));
  EXPECT_EQ(missingFolders(sourceFolders(section(readme, "## Where things live"))),
            (std::vector<std::string>{"nofolder"}));
}

// The client's table in the README is exactly the client's --help; the devserver's table in
// docs/devserver.md is exactly the devserver's.
TEST(DocumentedOptions, EachOptionTableIsItsProgramsHelp) {
  struct Case {
    const char* program;
    const char* doc;
    const char* heading;
  };
  const Case cases[] = {
      {QF_CLIENT_BIN, "README.md", "## Running the client by hand"},
      {QF_DEVSERVER_BIN, "docs/devserver.md", "## Options"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    const CommandResult help = runProgram(c.program, {"--help"}, {}, false);
    ASSERT_EQ(help.exitCode, 0) << help.out;
    const std::set<std::string> table = tableOptions(section(readFile(kRoot / c.doc), c.heading));
    ASSERT_FALSE(table.empty()) << "no option table under " << c.heading;
    for (const std::string& fault : optionFaults(table, helpOptions(help.out))) ADD_FAILURE() << fault;
  }
}

// The options and variables docs/devserver.md gives scripts/play are the ones the script reads.
TEST(DocumentedOptions, ThePlayScriptHandlesEveryOptionAndVariableItsDocNames) {
  const std::string play = readFile(kRoot / "scripts" / "play");
  const std::string doc = section(readFile(kRoot / "docs" / "devserver.md"), "## What `scripts/play` seeds");
  ASSERT_FALSE(doc.empty());
  const std::set<std::string> options = tableOptions(doc);
  ASSERT_FALSE(options.empty());
  for (const std::string& o : options) EXPECT_NE(play.find("    " + o + ")"), std::string::npos) << o;
  static const std::regex variable(R"(QF_PLAY_[A-Z]+)");
  const std::set<std::string> variables = matches(doc, variable);
  ASSERT_FALSE(variables.empty());
  for (const std::string& v : variables) EXPECT_NE(play.find("${" + v), std::string::npos) << v;
}

// The controls docs/devserver.md says the devserver's --control runs are run there, and those it
// sends to /__test/ only are refused there by name.
TEST(DocumentedOptions, TheCommandLineRunsTheControlsItsDocSaysItRuns) {
  const std::string doc = section(readFile(kRoot / "docs" / "devserver.md"), "## The test controls");
  const std::size_t known = doc.find("That road knows"), other = doc.find("Every other control");
  ASSERT_NE(known, std::string::npos);
  ASSERT_NE(other, std::string::npos);
  static const std::regex name(R"(`([a-z0-9]+)`)");
  const std::set<std::string> run = matches(doc.substr(known, other - known), name, 1);
  const std::set<std::string> refused = matches(doc.substr(other), name, 1);
  ASSERT_FALSE(run.empty());
  ASSERT_FALSE(refused.empty());
  TempDir dir;
  fs::create_directories(dir.path() / "data");
  auto ask = [&](const std::string& control) {
    return runProgram(QF_DEVSERVER_BIN, {"--data", (dir.path() / "data").string(), "--control", control}, {}, true);
  };
  for (const std::string& c : run) {
    const CommandResult r = ask(c);
    EXPECT_NE(r.exitCode, 2) << c << ": " << r.out;
    EXPECT_EQ(r.out.find("no control named"), std::string::npos) << c << ": " << r.out;
  }
  for (const std::string& c : refused) EXPECT_NE(ask(c).out.find("no control named " + c), std::string::npos) << c;
}

// Every path the README and the docs name is in the tree, and the README's source map names
// every folder of src/, each of them a real one.
TEST(DocumentedOptions, EveryPathTheReadmeAndTheDocsNameIsInTheTree) {
  for (const char* doc : {"README.md", "docs/devserver.md", "docs/testing.md", "docs/art.md", "docs/playing.md",
                          "docs/client.md"}) {
    SCOPED_TRACE(doc);
    const std::string text = readFile(kRoot / doc);
    ASSERT_FALSE(text.empty());
    // Links are relative to the file that holds them.
    const fs::path base = (kRoot / doc).parent_path();
    for (const std::string& p : treePaths(text)) {
      const bool link = text.find("](" + p + ")") != std::string::npos;
      EXPECT_TRUE(fs::exists((link ? base : kRoot) / p)) << p;
    }
  }
  const std::string map = section(readFile(kRoot / "README.md"), "## Where things live");
  const std::set<std::string> named = sourceFolders(map);
  for (const std::string& f : missingFolders(named)) ADD_FAILURE() << f << "/ is not a folder";
  for (const auto& entry : fs::directory_iterator(kRoot / "src")) {
    if (!entry.is_directory()) continue;
    const std::string f = entry.path().filename().string();
    EXPECT_TRUE(named.count(f) || map.find("`src/" + f + "/`") != std::string::npos) << "the source map leaves out src/" << f;
  }
}

}  // namespace
}  // namespace qf::test
