#include <algorithm>

#include "ai/ATTACK.hpp"

namespace qf {
namespace {

// The lists keep the latest figures only, in room made once, so a battle's memory does not
// grow with its blows.
template <class Figure>
void keepRecentFigure(std::vector<Figure>& list, const Figure& figure) {
  if (list.size() >= ATTACK::kRecentFigures) list.erase(list.begin(), list.begin() + ATTACK::kRecentFigures / 2);
  list.push_back(figure);
}

}  // namespace

void ATTACK::ResetLoot() {
  lootBooks() = LootState{};
  reports() = Reports{};
}

std::int64_t ATTACK::Loot(int resource, std::int64_t amount, double, double, int, BFOUNDATION*, bool) {
  const std::string key = "r" + std::to_string(resource);
  _loot()[key].Add(static_cast<double>(amount));
  _deltaLoot()[key].Add(static_cast<double>(amount));
  lootBooks().deltaDirty = true;
  return amount;
}

void ATTACK::SaveDeltaLoot() {
  for (const char* r : {"r1", "r2", "r3", "r4"})
    if (const SecNum* v = _deltaLoot().find(r)) _savedDeltaLoot()[r].Add(static_cast<double>(v->Get()));
  _deltaLoot() = HolderSet{};
  lootBooks().deltaDirty = false;
}

void ATTACK::CleanLoot() { _savedDeltaLoot() = HolderSet{}; }

void ATTACK::Log(const std::string& id, const std::string& text) {
  LogLine& line = reports().lines[id];  // the text goes into the entry's own room
  line.text = text;
  line.time = 0;
}

std::string ATTACK::LogRead() {
  std::string out;
  for (const auto& [id, line] : reports().lines) out += line.text;
  return out;
}

void ATTACK::damage(double amount, const ITargetable* target, double difference) {
  keepRecentFigure(reports().numbers, DamageNumber{amount, target, difference});
}

void ATTACK::Damage(double x, double y, double total) {
  keepRecentFigure(reports().areaDamage, Reports::AreaDamage{x, y, total});
}

}  // namespace qf
