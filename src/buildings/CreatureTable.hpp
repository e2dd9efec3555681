#pragma once
// The creature stat table: one row per monster kind, keyed by creature id ("C1", "IC3"),
// in the order of the data file (assets/creatures/, see FORMAT.md there).
#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/data_reader.hpp"
#include "platform/core/embedded_text.hpp"

namespace qf {

// One academy training step: its price in resource 3 and its duration in seconds.
struct TrainingStep {
  int price = 0;
  int seconds = 0;
  bool operator==(const TrainingStep&) const = default;
};

// Stat name to per-level values, entry level - 1.
using CreatureProps = std::map<std::string, std::vector<double>, std::less<>>;

// One monster kind. Fields a row does not carry read as empty, 0 or false.
struct CreatureRow {
  int index = 0;
  int page = 0;
  int order = 0;
  int resource = 0;
  int time = 0;
  int level = 0;
  std::string name;
  std::string shortName;
  std::string description;
  std::array<std::string, 3> stream;  // feed title key, body key, image path
  std::vector<std::string> unlock;
  std::vector<TrainingStep> trainingCosts;
  std::string classType;
  std::string movement;
  std::string pathing;
  bool antiHeal = false;
  bool blocked = false;
  bool fake = false;
  std::string dependent;
  CreatureProps props;
  // Written by the list builders at run time.
  std::string id;
  int type = 0;
  int quantity = 0;  // housed records, written by the housing list

  // The highest academy level: one more than the training steps.
  int highestLevel() const { return static_cast<int>(trainingCosts.size()) + 1; }
  // The stat's list, or none.
  const std::vector<double>* statList(std::string_view stat) const;
  // Entry level - 1 of the stat's list, a level past the end reading the last entry and a
  // level below 1 the first; 0 when the row has no such stat.
  double stat(std::string_view stat, int level) const;
};

// The rows in table order, looked up by id.
class CreatureTable {
 public:
  using Entry = std::pair<std::string, CreatureRow>;

  const CreatureRow* find(std::string_view id) const;
  CreatureRow* find(std::string_view id);
  // Replaces the row of that id, or adds it at the end.
  void put(const std::string& id, CreatureRow row);

  std::vector<Entry>& rows() { return rows_; }
  const std::vector<Entry>& rows() const { return rows_; }
  std::size_t size() const { return rows_.size(); }

 private:
  std::vector<Entry> rows_;
};

// The data files' load error, as the building catalogue's.
using CreatureDataError = catalogue::LoadError;

// Reads and checks creature data files (each an object of rows). Any fault stops the load
// with a CreatureDataError naming the file, row and field.
CreatureTable loadCreatureTable(std::span<const EmbeddedText> files);

// assets/creatures/*.json as compiled into the binary (src/CMakeLists.txt).
std::span<const EmbeddedText> embeddedCreatureFiles();

// The table of the data compiled into the binary, read once; never changed.
const CreatureTable& masterCreatureTable();

}  // namespace qf
