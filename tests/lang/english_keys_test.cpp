// Every key the game asks for has an English text; what the file holds and nothing asks for
// is listed, not failed.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <regex>
#include <sstream>

#include "support/asked_keys.hpp"
#include "support/support.hpp"

namespace qf::test {
namespace {

std::size_t distinct(const std::vector<AskedKey>& keys) {
  std::set<std::string> s;
  for (const auto& k : keys) s.insert(k.key);
  return s.size();
}

TEST(EnglishKeys, EveryKeyTheGameAsksForHasAText) {
  const AskedKeys& asked = askedKeys();
  const auto& english = englishTexts();
  std::map<std::string, std::string> missing;  // key, first place that asks for it
  for (const auto* list : {&asked.literal, &asked.tables, &asked.built})
    for (const AskedKey& k : *list)
      if (!english.contains(k.key)) missing.emplace(k.key, k.where);
  for (const auto& [key, where] : missing) ADD_FAILURE() << "no English text for \"" << key << "\" (" << where << ")";
  std::cout << "[ keys     ] literal in the sources: " << distinct(asked.literal)
            << ", in the data tables: " << distinct(asked.tables) << ", built from families: " << distinct(asked.built)
            << ", all: " << asked.all().size() << "\n";
}

TEST(EnglishKeys, EveryBuiltKeyBelongsToAListedFamily) {
  for (const KeyPart& p : askedKeys().unlisted)
    ADD_FAILURE() << "\"" << p.fragment << "\" at " << p.where
                  << " builds keys that no family of tests/support/asked_keys.cpp lists";
}

// A family reads its ids from the table of the code that builds the keys; a table rewritten
// past the family's reading would leave it covering nothing.
TEST(EnglishKeys, EveryFamilyFindsItsIds) {
  for (const std::string& file : askedKeys().emptyFamilies)
    ADD_FAILURE() << "the family built in " << file << " found no ids in its table";
}

TEST(EnglishKeys, TextsNothingAsksForAreListed) {
  const std::set<std::string> asked = askedKeys().all();
  std::ostringstream unused;
  std::size_t n = 0;
  const auto& english = englishTexts();
  for (auto it = english.begin(); it != english.end(); ++it) {
    if (asked.count(it.key())) continue;
    unused << (n++ ? ", " : "") << it.key();
  }
  // Many are asked for through names the scan cannot follow (a row's field, a computed id);
  // they are listed for a look, never failed.
  std::cout << "[ unused   ] " << n << " texts that no scanned place asks for: " << unused.str() << "\n";
}

// A placeholder that no call fills is drawn as it stands: "#v2#" in the middle of a sentence.
TEST(EnglishKeys, TextsUseOnlyThePlaceholdersTheirCallsFill) {
  static const std::regex placeholder("#(v[0-9]+)#");
  const auto& english = englishTexts();
  for (const auto& [key, names] : askedKeys().filled) {
    if (!english.contains(key) || !english[key].is_string()) continue;
    const std::string text = english[key].get<std::string>();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(names.count((*it)[1])) << "\"" << key << "\" shows " << (*it)[0] << " that no call fills: " << text;
  }
}

// The file is edited by hand in several branches at once; a key written twice keeps only
// one of its texts without a word.
TEST(EnglishKeys, TheFileHoldsEachKeyOnce) {
  const std::string text = readFile(std::string(QF_SOURCE_DIR) + "/assets/lang/english.json");
  static const std::regex entry(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*:)re", std::regex::multiline);
  std::map<std::string, int> seen;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
    ++seen[(*it)[1]];
  for (const auto& [key, count] : seen) EXPECT_EQ(count, 1) << "\"" << key << "\" is written " << count << " times";
}

// What the scan must see, and what it must not take for a key. Each row stands for a way
// the code asks for a text.
TEST(EnglishKeys, TheScanFindsKeysWhereverTheCodeAsksForThem) {
  const std::set<std::string> asked = askedKeys().all();
  struct Row {
    const char* key;
    bool asked;
    const char* how;
  };
  const Row rows[] = {
      {"pop_levelup_title", true, "a literal key in a concatenated text"},
      {"pop_invitenofriends_title", true, "one arm of a choice"},
      {"ui_worker_hireicon", true, "inside markup joined around the call"},
      {"msg_champion_feeding", true, "through a helper that hands its parameter to KEYS"},
      {"attack_log_trapkilled", true, "the key of FillInto"},
      {"settings_soundon", true, "returned by a ...Key() function"},
      {"#w_decoy#", true, "a family member from the siege table"},
      {"label_vacuum_stat3", true, "a family member from the weapons' properties"},
      {"acad_tut_4", true, "a guide page"},
      {"mi_Grokus_stream", true, "a creature's feed in the data table"},
      {"#m_pokey#", true, "a creature's name in the data table"},
      {"msg_sworks_cantrecycle2", true, "a siege building's refusal, built from the action asked about"},
      {"popup_prefab_col3", true, "a numbered column of the kits window"},
      {"mm_pop_neitherclose4", true, "an announcement page's form and number"},
      {"prize_description_vavevi_ability_1", true, "an event prize's description from its id"},
      {"str_code_hod2i_streambody", true, "a store item's purchase feed from its code"},
      {"tod_title2", true, "a store item that titles its purchase with a key of its own"},
      {"lab_projectxdesc_u", true, "a lab powerup's text from its row's stem"},
      {"pop_cavernwin7_streamtitle", true, "a descent brag at a brag level"},
      {"cavern_pop3", true, "a gate stage"},
      {"fp_townhall10_title", true, "a front page keyword message"},
      {"fp_rarazadodozpop2_upgrade", true, "a promo's second-map form"},
      {"pop_", false, "a part of a built key"},
      {"emerge_mondesc_", false, "a part of a built key"},
      {"label_txt", false, "the name of a text field"},
  };
  for (const Row& r : rows) EXPECT_EQ(asked.count(r.key) == 1, r.asked) << r.key << ": " << r.how;
}

}  // namespace
}  // namespace qf::test
