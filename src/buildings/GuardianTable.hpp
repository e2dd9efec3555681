#pragma once
// The champion table: every champion's stats, feed lists, prices and display data, keyed by
// champion id ("G1" to "G5") in the order of the data file (assets/champions/, see
// FORMAT.md there). Built once from the compiled-in file; the cage's feed-list switch and
// the Vavevi reward's power level are the only changes made to it afterwards.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/embedded_text.hpp"
#include "platform/core/value.hpp"

namespace qf {

std::span<const EmbeddedText> embeddedChampionFiles();

// What a lookup finds: an element of the table, nothing (a level below 1) or null (an id or
// key the table lacks). Refers into the table; nothing is copied.
class GuardianValue {
 public:
  enum class Kind { Element, Nothing, Null };
  static GuardianValue null() { return GuardianValue(Kind::Null); }
  static GuardianValue nothing() { return GuardianValue(Kind::Nothing); }
  explicit GuardianValue(const value::Json& element) : kind_(Kind::Element), element_(&element) {}

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isNothing() const { return kind_ == Kind::Nothing; }
  explicit operator bool() const { return kind_ == Kind::Element; }
  // The element; a JSON null when there is none.
  const value::Json& json() const;
  // The element as a number; 0 when there is none or it is not a number.
  double number() const;
  // The element as text; "" when there is none or it is not text.
  std::string text() const;

 private:
  explicit GuardianValue(Kind kind) : kind_(kind) {}
  Kind kind_;
  const value::Json* element_ = nullptr;
};

class GuardianTable {
 public:
  struct Entry {
    std::string id;
    std::string name;  // plain text, not a language key
    std::string description, title, selectGraphic;
    int classType = 0;
    std::string spawnClass;  // "ChampionBase", "Dudad", "Vavevi" or "Vodudaz"
    std::optional<std::string> powerLevel2Desc, powerLevel3Desc;
    value::Json props;      // key -> array, and the whole number "powerLevel"
    value::Json otherMaps;  // "feeds" and "bonusFeeds" for first- and second-generation maps
  };

  // The compiled-in table.
  static GuardianTable fromEmbedded();
  // Throws on a malformed file.
  static GuardianTable parse(std::string_view text);

  // The number of champions.
  int length() const { return static_cast<int>(entries_.size()); }
  const std::vector<Entry>& entries() const { return entries_; }
  const Entry* find(std::string_view id) const;
  Entry* find(std::string_view id);

  // Element level - 1 of the key's array: a level past the end reads the last element, a
  // level below 1 nothing; null for an id or key the table lacks.
  GuardianValue property(std::string_view id, int level, std::string_view key) const;
  // The key's whole array: null for an id the table lacks, nothing for a key it lacks.
  GuardianValue properties(std::string_view id, std::string_view key) const;
  // The entry's power level; 0 for an id the table lacks.
  int powerLevel(std::string_view id) const;
  void setPowerLevel(std::string_view id, int level);
  // Puts the other maps' feed lists in place of the third generation's, where an entry has
  // them. Doing it again changes nothing.
  void useOtherMapsFeeds();

 private:
  std::vector<Entry> entries_;
};

}  // namespace qf
