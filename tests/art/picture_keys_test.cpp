// Every picture key the code and the tables ask the content server for has an art rule: the
// generator drew it into the build's content folder, so the devserver never serves its
// placeholder for it. The walk reads:
// - the sources: every picture key written whole (a folder and a name; a leading "assets/" is
//   the content route's own; tails such as "-small.png" are the built families, which the
//   kinds' own art tests walk); every bare picture name handed to the popup queue, whose pictures
//   lie under "popups/"; every other bare name of a source that writes picture folders (it or
//   its header), under one of them. The pictures of the stories handed to the page's feed are
//   the page's to show and are passed over (their statement speaks of a stream, a feed or a brag);
// - the tables: the quests' window pictures and mission-list icons, and the clip libraries'
//   images.
// The building records, the art-data table and the sprite sheets are walked by ArtPictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "support/support.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;
using Json = json::Json;

bool drawn(const std::string& key) { return fs::is_regular_file(fs::path(QF_CONTENT_DIR) / key); }

// The code with its comments blanked (text literals kept whole, so "http://" stays).
std::string withoutComments(const std::string& c) {
  std::string out = c;
  std::size_t i = 0;
  const auto blank = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < out.size(); ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  while (i < c.size()) {
    if (c.compare(i, 2, "//") == 0) {
      std::size_t e = c.find('\n', i);
      if (e == std::string::npos) e = c.size();
      blank(i, e);
      i = e;
    } else if (c.compare(i, 2, "/*") == 0) {
      std::size_t e = c.find("*/", i + 2);
      e = e == std::string::npos ? c.size() : e + 2;
      blank(i, e);
      i = e;
    } else if (c[i] == '"') {
      std::size_t k = i + 1;
      while (k < c.size() && c[k] != '"' && c[k] != '\n') k += c[k] == '\\' ? 2 : 1;
      i = k + 1;
    } else if (c[i] == '\'') {
      // A character literal, or a digit separator between two digits.
      if (i > 0 && std::isxdigit(static_cast<unsigned char>(c[i - 1])) && i + 1 < c.size() &&
          std::isxdigit(static_cast<unsigned char>(c[i + 1]))) {
        ++i;
        continue;
      }
      std::size_t k = i + 1;
      while (k < c.size() && c[k] != '\'' && c[k] != '\n') k += c[k] == '\\' ? 2 : 1;
      i = k + 1;
    } else {
      ++i;
    }
  }
  return out;
}

struct Asked {
  std::string key;
  std::string from;  // where the walk found it
};

std::string lineOf(const std::string& code, std::size_t at) {
  return std::to_string(1 + std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The picture keys of the sources, as the rules above read them.
std::vector<Asked> sourceKeys() {
  static const std::regex picture(R"re("((?:[A-Za-z0-9_.\-]+/)*[A-Za-z0-9][A-Za-z0-9_.\-]*\.(?:png|jpg|jpeg|gif))")re");
  static const std::regex folder(R"re("((?:[A-Za-z0-9_\-]+/)+)")re");
  static const std::regex feed("stream|feed|brag", std::regex::icase);
  static const std::regex queued(R"(\bPush\()");
  const fs::path root = fs::path(QF_SOURCE_DIR) / "src";
  std::vector<Asked> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
    const std::string code = withoutComments(test::readFile(e.path()));
    std::set<std::string> folders;
    fs::path header = e.path();
    header.replace_extension(".hpp");
    for (const fs::path& f : {e.path(), header}) {
      if (!fs::is_regular_file(f)) continue;
      const std::string text = f == e.path() ? code : withoutComments(test::readFile(f));
      for (std::sregex_iterator m(text.begin(), text.end(), folder), end; m != end; ++m) folders.insert((*m)[1]);
    }
    const std::string rel = fs::relative(e.path(), QF_SOURCE_DIR).generic_string();
    for (std::sregex_iterator m(code.begin(), code.end(), picture), end; m != end; ++m) {
      std::string key = (*m)[1];
      const auto at = static_cast<std::size_t>(m->position(0));
      const std::string where = rel + ":" + lineOf(code, at);
      if (key.rfind("assets/", 0) == 0) key = key.substr(7);
      if (key.find('/') != std::string::npos) {
        out.push_back({key, where});
        continue;
      }
      // The statement around the name: between the semicolons on either side.
      const std::size_t from = code.rfind(';', at), to = code.find(';', at);
      const std::string statement =
          code.substr(from == std::string::npos ? 0 : from + 1, (to == std::string::npos ? code.size() : to) - (from == std::string::npos ? 0 : from + 1));
      if (std::regex_search(statement, feed)) continue;
      if (std::regex_search(statement, queued)) {
        out.push_back({"popups/" + key, where + " (the popup queue's picture)"});
        continue;
      }
      if (folders.empty()) continue;
      // Found under any of the folders the source writes.
      std::string found;
      for (const std::string& f : folders)
        if (drawn(f + key)) found = f + key;
      out.push_back({found.empty() ? key : found, where + " (under one of its folders)"});
    }
  }
  return out;
}

// The quests' pictures: the detail and collected windows show "popups/" + questimage, the
// mission list "missionicon/" + questicon.
void questKeys(const Json& v, const std::string& file, std::vector<Asked>& out) {
  if (v.is_object()) {
    if (v.contains("questimage") && v["questimage"].is_string() && !v["questimage"].get<std::string>().empty())
      out.push_back({"popups/" + v["questimage"].get<std::string>(), file});
    if (v.contains("questicon") && v["questicon"].is_string() && !v["questicon"].get<std::string>().empty())
      out.push_back({"missionicon/" + v["questicon"].get<std::string>(), file});
    for (const auto& [k, x] : v.items()) questKeys(x, file, out);
  } else if (v.is_array()) {
    for (const Json& x : v) questKeys(x, file, out);
  }
}

// The clip libraries' image parts name their picture whole.
void clipKeys(const Json& v, const std::string& file, std::vector<Asked>& out) {
  if (v.is_object()) {
    if (v.value("type", "") == "image" && v.contains("image") && v["image"].is_string() &&
        !v["image"].get<std::string>().empty()) {
      std::string key = v["image"].get<std::string>();
      if (key.rfind("assets/", 0) == 0) key = key.substr(7);
      out.push_back({key, file + " (" + v.value("name", "") + ")"});
    }
    for (const auto& [k, x] : v.items()) clipKeys(x, file, out);
  } else if (v.is_array()) {
    for (const Json& x : v) clipKeys(x, file, out);
  }
}

std::vector<Asked> tableKeys() {
  std::vector<Asked> out;
  const fs::path assets = fs::path(QF_SOURCE_DIR) / "assets";
  for (const char* file : {"quests/main_quests.json", "quests/ashdeep_quests.json"})
    questKeys(json::decode(test::readFile(assets / file)), file, out);
  for (const auto& e : fs::directory_iterator(assets / "clips"))
    if (e.path().extension() == ".json")
      clipKeys(json::decode(test::readFile(e.path())), "clips/" + e.path().filename().string(), out);
  return out;
}

TEST(PictureKeys, EveryKeyTheCodeAndTheTablesAskForHasAnArtRule) {
  std::vector<Asked> asked = sourceKeys();
  const std::size_t fromSources = asked.size();
  for (Asked& a : tableKeys()) asked.push_back(std::move(a));
  // The walk reaches the places it is meant to (a broken pattern would find nothing).
  ASSERT_GT(fromSources, 200u);
  ASSERT_GT(asked.size() - fromSources, 100u);
  std::map<std::string, std::string> missing;
  for (const Asked& a : asked)
    if (!drawn(a.key)) missing.emplace(a.key, a.from);
  for (const auto& [key, from] : missing) ADD_FAILURE() << key << " has no art rule (asked for at " << from << ")";
}

// The walk's own rules on a fixture: a key written whole, a name handed to the popup queue, a
// name under its source's folder, and a feed story's picture passed over.
TEST(PictureKeys, TheWalkReadsCommentsAndFeedStoriesAsTheRulesSay) {
  const std::string code = withoutComments(
      "auto a = \"http://x/y\"; // \"gone/commented.png\"\n"
      "/* \"gone/blocked.png\" */ int b = 1'000;\n");
  EXPECT_EQ(code.find("commented.png"), std::string::npos);
  EXPECT_EQ(code.find("blocked.png"), std::string::npos);
  EXPECT_NE(code.find("\"http://x/y\""), std::string::npos) << "a literal keeps its slashes";
  EXPECT_NE(code.find("1'000"), std::string::npos);
  const auto keys = sourceKeys();
  const auto has = [&](const std::string& key) {
    return std::any_of(keys.begin(), keys.end(), [&](const Asked& a) { return a.key == key; });
  };
  EXPECT_TRUE(has("popups/goldmushroom.png")) << "a name handed to the popup queue";
  EXPECT_TRUE(has("buildings/outpostdefender/self.light.png")) << "a name under its header's folder";
  EXPECT_TRUE(has("worldmap/background.jpg")) << "a key written whole";
  EXPECT_FALSE(has("build-sniper.png")) << "a brag's feed picture";
  EXPECT_FALSE(has("popups/welcome-attack.gif")) << "a feed story's picture";
}

}  // namespace
}  // namespace qf
