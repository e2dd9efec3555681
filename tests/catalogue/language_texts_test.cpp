// The English language file against the keys the client looks up: every name and description
// key of the three building tables and of the shown creatures has a text, keys built from
// numbers exist for every number the code can build, and texts use only the placeholders their
// callers fill.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "platform/core/json.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "support/support.hpp"

namespace qf {
namespace {

using Json = value::Json;

const Json& english() {
  static const Json table =
      json::decode(test::readFile(std::string(QF_SOURCE_DIR) + "/assets/lang/english.json"));
  return table;
}

// The names between two "#" signs that look like placeholders ("#v1#", "#1#").
std::vector<std::string> placeholdersOf(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = text.find('#'); at != std::string::npos;) {
    std::size_t end = at + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
      ++end;
    if (end < text.size() && text[end] == '#' && end > at + 1) {
      out.push_back(text.substr(at + 1, end - at - 1));
      at = text.find('#', end + 1);
    } else {
      at = text.find('#', at + 1);
    }
  }
  return out;
}

std::string joined(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
  return out;
}

TEST(EnglishTexts, FileHoldsOneNonEmptyTextPerKey) {
  ASSERT_TRUE(english().is_object());
  std::vector<std::string> bad;
  for (const auto& [key, text] : english().items())
    if (!text.is_string() || text.get<std::string>().empty()) bad.push_back(key);
  // An empty tip, for one, keeps the whole tip list from showing.
  EXPECT_TRUE(bad.empty()) << "not a non-empty text: " << joined(bad);
}

TEST(EnglishTexts, EveryBuildingRecordNameAndDescriptionHasAText) {
  const auto catalogue = catalogue::Catalogue::builtIn();
  std::set<std::string> missing;
  auto need = [&missing](const std::string& key) {
    // A few records hold plain words ("Simple Sign") that the lookup shows as they are.
    if (key.find(' ') != std::string::npos) return;
    if (!english().contains(key)) missing.insert(key);
  };
  for (catalogue::Table t : catalogue::kAllTables) {
    for (const catalogue::BuildingProps& r : catalogue->table(t)) {
      need(r.name);
      if (r.description) need(*r.description);
      for (const auto* list : {&r.names, &r.descriptions})
        if (*list)
          for (const std::string& key : **list) need(key);
      if (r.additionalUpgradeInfo)
        for (const auto& key : *r.additionalUpgradeInfo)
          if (key) need(*key);
      if (r.recycleconfirmationoverride) need(*r.recycleconfirmationoverride);
    }
  }
  EXPECT_TRUE(missing.empty()) << "no text for: " << joined({missing.begin(), missing.end()});
}

TEST(EnglishTexts, EveryShownCreatureNameAndDescriptionHasAText) {
  const Json creatures =
      json::decode(test::readFile(std::string(QF_SOURCE_DIR) + "/assets/creatures/creatures.json"));
  ASSERT_TRUE(creatures.is_object());
  std::set<std::string> missing;
  for (const auto& [id, row] : creatures.items()) {
    // A blocked kind (the raid looter) is never listed, so its plain name is never looked up.
    if (row.value("blocked", false)) continue;
    for (const char* field : {"name", "description"})
      if (row.contains(field) && !english().contains(row[field].get<std::string>()))
        missing.insert(id + " " + row[field].get<std::string>());
  }
  EXPECT_TRUE(missing.empty()) << "no text for: " << joined({missing.begin(), missing.end()});
}

TEST(EnglishTexts, KeysBuiltFromNumbersExistForEveryNumber) {
  std::vector<std::string> keys;
  for (int i = 1; i <= PLEASEWAIT::tipsAvailable; ++i)
    keys.push_back(PLEASEWAIT::tipsLocalKey + std::to_string(i));
  // The catapult's feed keys carry the level it has just reached.
  const auto catalogue = catalogue::Catalogue::builtIn();
  for (catalogue::Table t : catalogue::kAllTables)
    if (const catalogue::BuildingProps* catapult = catalogue->record(t, 51))
      for (int level = 2; level <= catapult->levelCount(); ++level)
        for (const char* part : {"_streamtitle", "_streambody"})
          keys.push_back("pop_catapultupgraded" + std::to_string(level) + part);
  std::set<std::string> missing;
  for (const std::string& key : keys)
    if (!english().contains(key)) missing.insert(key);
  EXPECT_TRUE(missing.empty()) << "no text for: " << joined({missing.begin(), missing.end()});
}

TEST(EnglishTexts, TextsUseOnlyThePlaceholdersTheirCallersFill) {
  // Every placeholder is one of the conventional names; a typo such as "#vl#" would show raw.
  // A quest's feed texts also name the quest and its reward, which the feed post fills in; a
  // hex-map home cell's bookmark is named after its owner's name.
  for (const auto& [key, text] : english().items()) {
    if (!text.is_string()) continue;
    const bool feed = key.find("_stream") != std::string::npos;
    for (const std::string& name : placeholdersOf(text.get<std::string>())) {
      const bool conventional =
          name == "1" || (name.size() == 2 && name[0] == 'v' && name[1] >= '1' && name[1] <= '9') ||
          (feed && (name == "questname" || name == "collected")) ||
          (key == "bm_starter_cell_name" && name == "fname");
      EXPECT_TRUE(conventional) << key << " uses #" << name << "#";
    }
  }

  // Keys with the values their callers pass, and those of them the text must show.
  struct Case {
    const char* key;
    std::vector<std::string> passed;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"pop_injured", {"1"}, {"1"}},  // the one caller that names its value "1"
      {"pop_helped_pl_1a", {"v1", "v2", "v3", "v4"}, {"v1", "v2", "v3", "v4"}},
      {"attack_log_%damaged", {"v1", "v2", "v3"}, {"v2", "v3"}},
      {"attack_log_downed_buildcancel", {"v1", "v2", "v3"}, {"v2"}},
      {"base_uperr_bdgpart4", {"v1", "v2", "v3"}, {"v1", "v2", "v3"}},
      {"base_forterr_resources", {"v1", "v2"}, {"v1", "v2"}},
      {"pop_attackedyouxtimes", {"v1", "v2", "v3"}, {"v1", "v2", "v3"}},
      {"ui_worker_xbusy", {"v1", "v2"}, {}},
      {"msg_cantrecycleth", {"v1"}, {"v1"}},
      {"bm_starter_cell_name", {"fname"}, {"fname"}},
      {"mr3_bookmark_coordinates_info", {"v1", "v2"}, {"v1", "v2"}},
      {"pop_helped_1a", {}, {}},
      {"pop_catapultbuilt_body", {}, {}},
      {"pop_catapultupgraded3_streamtitle", {}, {}},
  };
  GameContext::reset();
  KEYS::languageFileJson() = english();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(english().contains(c.key));
    Json values = Json::object();
    for (const std::string& name : c.passed) values[name] = "<" + name + ">";
    const std::string text = KEYS::Get(c.key, values);
    EXPECT_TRUE(placeholdersOf(text).empty()) << text;
    for (const std::string& name : c.shown) EXPECT_NE(text.find("<" + name + ">"), std::string::npos) << text;
  }
  GameContext::reset();
}

}  // namespace
}  // namespace qf
