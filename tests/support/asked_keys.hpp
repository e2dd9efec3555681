#pragma once
// The language keys the game asks for, gathered from the sources and the data tables, and
// the real English file they are looked up in.
//
// Literal keys: every text literal in the key of a KEYS::Get/Fill/FillInto call (both arms
// of a choice included), in the key argument of a helper of the same source that hands its
// parameter straight to KEYS, returned by a function named ...Key(), or given to a name
// ending in Key/Keys/key/keys. Data-table keys: the text fields of the compiled-in tables
// that hold keys. Built keys: the members of the families below, one per id the family's
// table holds. A literal joined with `+` inside a KEYS call is part of a built key and must
// belong to a family of the list, else it is reported as unlisted.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

namespace qf::test {

struct AskedKey {
  std::string key;
  std::string where;  // "src/ui/UI_WORKERS.cpp:96", "assets/creatures/creatures.json C1.name", "family ..."
};

struct KeyPart {
  std::string fragment;
  std::string where;
};

struct AskedKeys {
  std::vector<AskedKey> literal;   // from the sources
  std::vector<AskedKey> tables;    // from the data tables
  std::vector<AskedKey> built;     // members of the families
  std::vector<KeyPart> unlisted;   // parts of built keys that no family accounts for
  std::vector<std::string> emptyFamilies;  // families whose table gave no member: the table moved
  // The #v1#-style placeholders each literal key's calls fill, for the keys whose every call
  // names them in place (a Json or filler list written out, or none).
  std::map<std::string, std::set<std::string>> filled;
  std::set<std::string> all() const;
};

// Scans QF_SOURCE_DIR once and keeps the result.
const AskedKeys& askedKeys();

// The real English file (assets/lang/english.json), decoded once.
const value::Json& englishTexts();

}  // namespace qf::test
