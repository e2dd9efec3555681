// Loot credited to the attacker and its books, the attack log, and the floating numbers of
// damage and healing.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BRESOURCE.hpp"
#include "effects/ParticleText.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr const char* kLootKeys[] = {"r1", "r2", "r3", "r4"};
constexpr int kBonusBelowLevel = 20;
constexpr double kBonusPerLevel = 0.03;

// Young players take a little more: 3 % for each level below 20, in whole units.
std::int64_t withLowLevelBonus(std::int64_t amount) {
  const int level = LOGIN::_playerLevel();
  if (level >= kBonusBelowLevel) return amount;
  return amount + static_cast<std::int64_t>(
                      std::trunc(static_cast<double>(amount) * (kBonusBelowLevel - level) * kBonusPerLevel));
}

// The lists keep the latest figures only, in room made once, so a battle's memory does not
// grow with its blows.
template <class Figure>
void keepRecentFigure(std::vector<Figure>& list, const Figure& figure) {
  if (list.size() >= ATTACK::kRecentFigures) list.erase(list.begin(), list.begin() + ATTACK::kRecentFigures / 2);
  list.push_back(figure);
}

bool lootFromRealmYard() { return BASE::isAshdeepMainYardOrOutpost(); }

// Whether the attacker's store caps what is credited: a plain load, or a realm yard once the
// descent is passed (a descent attack credits the whole amount).
bool creditIsCapped() {
  return GLOBAL::_loadmode() == GLOBAL::mode() || (lootFromRealmYard() && MAPROOM_DESCENT::DescentPassed());
}

double creditFor(const std::string& key, std::int64_t amount) {
  const HolderSet& stock = *GLOBAL::_resources();
  double cap = static_cast<double>(stock.get(key + "max"));
  if (const ChampionBase* vodudaz = CREEPS::vodudaz()) cap += cap * vodudaz->_buff;
  const double held = static_cast<double>(stock.get(key));
  if (held + static_cast<double>(amount) > cap && creditIsCapped()) return std::max(0.0, cap - held);
  return static_cast<double>(amount);
}

// Room for the longer lines that replace a thing's first (its destroyed line after its damaged).
constexpr std::size_t kLogLineRoom = 256;
// About one line for each thing of a full yard.
constexpr std::size_t kSpareLines = 256;

// Log lines made when the attack's books open, with their room, taken by the first report of
// each thing (so a battle's reports make none).
struct SpareLogLines {
  std::vector<std::map<std::string, ATTACK::LogLine>::node_type> nodes;
};
std::vector<std::map<std::string, ATTACK::LogLine>::node_type>& spareLines() {
  return GameContext::current().service<SpareLogLines>().nodes;
}

void keepSpareLines() {
  auto& spare = spareLines();
  std::map<std::string, ATTACK::LogLine> made;
  for (std::size_t i = spare.size(); i < kSpareLines; ++i)
    made.try_emplace(std::to_string(i)).first->second.text.reserve(kLogLineRoom);
  spare.reserve(kSpareLines);
  while (!made.empty()) spare.push_back(made.extract(made.begin()));
}

}  // namespace

void ATTACK::ResetLoot() {
  LootState& b = lootBooks();
  b.recentlyAttacked.clear();
  b.deltaDirty = false;
  reports() = Reports{};
  reports().numbers.reserve(kRecentFigures);  // the room the lists keep
  reports().areaDamage.reserve(kRecentFigures);
  keepSpareLines();
  _loot() = zeroResources();
  _savedDeltaLoot() = zeroResources();
  _deltaLoot() = HolderSet{};
  _deltaLoot().reserve(std::size(kLootKeys));  // a battle's first loot of each resource makes no room
}

std::int64_t ATTACK::Loot(int resource, std::int64_t amount, double x, double y, int /*n*/, BFOUNDATION* building,
                          bool vacuum) {
  if (resource < 1 || resource > 4) return 0;
  amount = withLowLevelBonus(amount);
  const std::string key = kLootKeys[resource - 1];
  _loot()[key].Add(static_cast<double>(amount));
  const double credit = creditFor(key, amount);
  (*GLOBAL::_resources())[key].Add(credit);
  _deltaLoot()[key].Add(credit);
  lootBooks().deltaDirty = true;
  if (GLOBAL::_render() && building) {
    const int picture = resource + (lootFromRealmYard() ? 4 : 0);
    if (vacuum)
      ParticleVacuumLoot::make(*building, static_cast<double>(amount), picture);
    else
      ParticleLoot::make(*building, static_cast<double>(amount), picture);
    ParticleText::Create(Point{x, y - 35}, static_cast<double>(amount), picture);
  }
  return amount;
}

void ATTACK::SaveDeltaLoot() {
  if (lootBooks().deltaDirty)
    for (const char* key : kLootKeys)
      if (const SecNum* v = _deltaLoot().find(key)) _savedDeltaLoot()[key].Add(static_cast<double>(v->Get()));
  _deltaLoot().clear();
  lootBooks().deltaDirty = false;
}

void ATTACK::CleanLoot() { _savedDeltaLoot() = zeroResources(); }


void ATTACK::Log(const std::string& id, const std::string& html) {
  Reports& r = reports();
  auto it = r.lines.find(id);  // one entry per thing: a later line replaces it
  if (it == r.lines.end()) {
    auto& spare = spareLines();
    if (spare.empty()) {
      it = r.lines.try_emplace(id).first;
      it->second.text.reserve(kLogLineRoom);
    } else {
      auto node = std::move(spare.back());
      spare.pop_back();
      node.key() = id;
      it = r.lines.insert(std::move(node)).position;
    }
  }
  LogLine& line = it->second;
  line.text = html;
  line.time = GLOBAL::Timestamp() - _attackStart();
}

std::string ATTACK::LogRead() {
  const auto& lines = reports().lines;
  if (lines.empty()) return "";
  std::vector<const LogLine*> ordered;
  ordered.reserve(lines.size());
  for (const auto& [id, line] : lines) ordered.push_back(&line);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const LogLine* a, const LogLine* b) { return a->time < b->time; });
  std::string out = "<ul>";
  for (const LogLine* line : ordered)
    out += "<li><font color=\"#999999\">" + GLOBAL::ToTime(static_cast<double>(line->time), true) + "</font>: " +
           line->text + "</li>";
  out += "</ul>";
  std::int64_t total = 0;
  for (const char* key : kLootKeys) total += _loot().get(key);
  if (total > 0) {
    // In the realm's load modes these are the realm's names.
    const std::vector<std::string>& names = GLOBAL::_resourceNames();
    std::vector<std::pair<double, std::string>> looted;
    for (std::size_t n = 0; n < 4; ++n) {
      const std::int64_t amount = _loot().get(kLootKeys[n]);
      if (amount > 0) looted.emplace_back(static_cast<double>(amount), n < names.size() ? KEYS::Get(names[n]) : "");
    }
    out += "<br>" + KEYS::Get("attack_log_resourceslooted") + ":<br>" + GLOBAL::Array2String(looted);
  }
  return out;
}

void ATTACK::damage(double amount, const ITargetable* target, double reduction) {
  keepRecentFigure(reports().numbers, DamageNumber{amount, target, reduction});
  if (!target) return;
  LootState& b = lootBooks();
  // The window does not slide: it begins at the first number after the last one ran out.
  const std::int64_t now = GLOBAL::clock().nowMs();
  if (now - b.lastAttackTime > kDamageWindowMs) {
    b.recentlyAttacked.clear();
    b.lastAttackTime = now;
  }
  const int kind = amount < 0 ? ParticleText::TYPE_HEAL : ParticleText::TYPE_DAMAGE;
  Point at{target->x(), target->y()};
  if (const auto* monster = dynamic_cast<const MonsterBase*>(target)) at.y -= monster->_altitude;
  auto seen = std::find_if(b.recentlyAttacked.begin(), b.recentlyAttacked.end(),
                           [target](const auto& entry) { return entry.first == target; });
  if (seen == b.recentlyAttacked.end()) seen = b.recentlyAttacked.insert(seen, {target, 0});
  const int c = seen->second++;
  if (c >= kNumbersPerTargetAndWindow) return;
  const double shift = 10.0 * static_cast<double>(value::numberToText(amount).size());
  if (c == 1) at.x += shift;
  if (c == 2) at.x -= shift;
  const ParticleDamageItemPtr number = ParticleText::Create(at, std::trunc(amount), kind);
  if (!number || reduction == 0) return;
  number->appendExtra("(" + std::string(reduction < 0 ? "-" : "+") +
                      value::numberToText(std::round(std::abs(reduction))) + ")");
}

void ATTACK::Damage(double x, double y, double total) {
  keepRecentFigure(reports().areaDamage, Reports::AreaDamage{x, y, total});
}

}  // namespace qf
