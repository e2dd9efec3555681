/*
 * Keeps the records of one monster type and runs counts, healing, bunker moves and juicing over
 * them. A record's place is its ownerID, and fullness is measured against m_maxHealth, which stays
 * 0 until level() sets it. Healing has two stages: setQueued marks records, then healWithSlots
 * raises the marked ones step by step. The record pointers handed out here point into m_creeps and
 * go stale once it grows, shrinks or is sorted.
 */
#include "player/MonsterData.hpp"

#include <algorithm>
#include <cmath>

#include "monsters/CREATURES.hpp"
#include "platform/core/value.hpp"
#include "shell/debug/Console.hpp"
#include "yard/BASE.hpp"

namespace qf {

double MonsterData::stat(const char* name) const { return CREATURES::GetProperty(m_creatureID, name, m_level); }

// Records keep their health: if full health goes from 100 to 120, a record at 100 now counts as
// damaged, while an untouched one stays full.
void MonsterData::level(int value) {
  m_level = value;
  m_maxHealth = value::toInt32(CREATURES::GetProperty(m_creatureID, "health", value));
}

int MonsterData::numBunkeredCreeps() const {
  return static_cast<int>(std::count_if(m_creeps.begin(), m_creeps.end(), [](const CreepInfo& c) { return c.ownerID != 0; }));
}

int MonsterData::numCreepsByHouse(std::uint32_t house, bool queuedOnly) const {
  int n = 0;
  for (const CreepInfo& c : m_creeps)
    if (c.ownerID == house && (!queuedOnly || c.queued)) ++n;
  return n;
}

int MonsterData::numHealthyHousedCreeps() const {
  int n = 0;
  for (const CreepInfo& c : m_creeps)
    if (c.ownerID == 0 && isFull(c)) ++n;
  return n;
}

int MonsterData::numTotalHealthyCreeps() const {
  return static_cast<int>(std::count_if(m_creeps.begin(), m_creeps.end(), [this](const CreepInfo& c) { return isFull(c); }));
}

// The mark alone is not enough, because a record healed to full can still carry it for a while.
int MonsterData::numHealingCreeps(std::uint32_t house) const {
  int n = 0;
  for (const CreepInfo& c : m_creeps)
    if (c.ownerID == house && c.queued && !isFull(c)) ++n;
  return n;
}

// Each record is capped at full health, or an untouched one would add 2147483647. With full health
// 100, one untouched record and one at 40 give 140.
int MonsterData::curHealth(std::uint32_t house, bool queuedOnly) const {
  std::int64_t sum = 0;
  for (const CreepInfo& c : m_creeps)
    if (c.ownerID == house && (!queuedOnly || c.queued)) sum += value::toInt64(std::min<double>(c.health(), m_maxHealth));
  return value::toInt32(static_cast<double>(sum));
}

bool MonsterData::needsHeals() const {
  return std::any_of(m_creeps.begin(), m_creeps.end(), [this](const CreepInfo& c) { return !isFull(c) && !c.queued; });
}

bool MonsterData::checkForNonQueuedCreeps(std::uint32_t house) const {
  return std::any_of(m_creeps.begin(), m_creeps.end(),
                     [house](const CreepInfo& c) { return c.ownerID == house && !c.queued; });
}

std::vector<CreepInfo*> MonsterData::getOwnedCreeps(std::uint32_t house) {
  if (house == 0) Console::trace("MonsterData.getOwnedCreeps asked for housing of " + m_creatureID);
  std::vector<CreepInfo*> out;
  for (CreepInfo& c : m_creeps)
    if (c.ownerID == house) out.push_back(&c);
  return out;
}

// A positive n appends untouched housed records, all linked to the same monster. A negative n
// removes from the end and passes over bunkered records unless evenBunkered is set, so fewer may
// go than asked. For n = -2 and owners 0, 7, 0, the last and the first go.
void MonsterData::add(int n, MonsterBase* monster, bool evenBunkered) {
  if (n > 0) {
    for (int i = 0; i < n; ++i) m_creeps.emplace_back(0, CreepInfo::k_UNTOUCHED, monster);
    return;
  }
  // Widened before negating, since the negative of the lowest int does not fit an int.
  std::int64_t left = -static_cast<std::int64_t>(n);
  // Going backwards keeps the remaining indexes valid after an erase.
  for (std::size_t i = m_creeps.size(); i > 0 && left > 0; --i) {
    if (!evenBunkered && m_creeps[i - 1].ownerID != 0) continue;
    m_creeps.erase(m_creeps.begin() + static_cast<std::ptrdiff_t>(i - 1));
    --left;
  }
}

// The limit counts list positions from the front, not marks made, and 0 or less means the whole
// list. Marking passes over full records, but unmarking clears them too.
void MonsterData::setQueued(bool on, std::uint32_t house, int limit) {
  const std::size_t count =
      limit > 0 ? std::min(m_creeps.size(), static_cast<std::size_t>(limit)) : m_creeps.size();
  for (std::size_t i = 0; i < count; ++i) {
    CreepInfo& c = m_creeps[i];
    if (c.ownerID != house) continue;
    if (!on) {
      c.queued = 0;
    } else if (!isFull(c)) {
      c.queued = 1;
    }
  }
}

bool MonsterData::heal(std::uint32_t house) { return healWithSlots(house, BASE::getNumHousingHealsPerTick()); }

// The result is true only when no record was chosen, so the step that fills the last record still
// returns false and a later call reports the end. With slots below 1 it is true at once.
bool MonsterData::healWithSlots(std::uint32_t house, int slots) {
  // One pass keeps the healthiest marked records below full, earliest first among equals:
  // the same choice as taking the healthiest not yet chosen, slot after slot.
  std::vector<std::size_t> chosen;
  if (slots > 0) {
    chosen.reserve(static_cast<std::size_t>(slots));
    for (std::size_t i = 0; i < m_creeps.size(); ++i) {
      CreepInfo& c = m_creeps[i];
      if (c.ownerID != house || !c.queued) continue;
      if (c.health() > m_maxHealth) {
        // An overshoot of the last step: capped, and done.
        c.health(m_maxHealth);
        c.queued = 0;
        continue;
      }
      if (isFull(c)) continue;
      // The list of chosen records runs healthiest first, so back() is the weakest. With 2 slots
      // and healths 30, 50, 40 it goes from 30 to 50, 30 and then to 50, 40.
      if (chosen.size() == static_cast<std::size_t>(slots) && !(c.health() > m_creeps[chosen.back()].health())) continue;
      if (chosen.size() == static_cast<std::size_t>(slots)) chosen.pop_back();
      auto at = std::find_if(chosen.begin(), chosen.end(),
                             [&](std::size_t j) { return c.health() > m_creeps[j].health(); });
      chosen.insert(at, i);
    }
  }

  const double hTime = stat("hTime");
  // A type without a heal time heals in one step: to the untouched mark (finite, so the
  // record form of the save can still write it), capped at the next step. Its live monster
  // is left as it is.
  const bool instant = !(hTime > 0) || !std::isfinite(m_maxHealth / hTime);
  const double step = instant ? 0 : m_maxHealth / hTime;
  for (std::size_t i : chosen) {
    CreepInfo& c = m_creeps[i];
    if (instant) {
      c.health(CreepInfo::k_UNTOUCHED);
      continue;
    }
    // The sum may pass full health: with 100 as full and a step of 30, 90 becomes 120 and is cut
    // to 100 on the next pass.
    c.health(c.health() + step);
    if (MonsterBase* m = c.self.get()) {
      // The monster gets the whole part of its distance to the record, not the step, so fractions
      // are not lost. With steps of 0.75 from 50, the record reads 50.75 and the gain is 0, then
      // 51.5 and the gain is 1.
      const std::int64_t gain = value::toInt64(c.health() - m->health());
      if (gain != 0) m->modifyHealth(static_cast<double>(gain));
    }
  }
  return chosen.empty();
}

void MonsterData::healInstant(std::uint32_t house, bool all) {
  for (CreepInfo& c : m_creeps) {
    if (!all && c.ownerID != house) continue;
    c.health(m_maxHealth);
    c.queued = 0;
    if (MonsterBase* m = c.self.get()) m->modifyHealth(m_maxHealth);
  }
}

// Takes the healthiest housed record above 0 health, the earliest among equals, whether or not it
// has a live monster. An index equal to the size means none was found.
void MonsterData::juiceCreep() {
  std::size_t best = m_creeps.size();
  for (std::size_t i = 0; i < m_creeps.size(); ++i) {
    const CreepInfo& c = m_creeps[i];
    if (c.ownerID != 0 || !(c.health() > 0)) continue;
    if (best == m_creeps.size() || c.health() > m_creeps[best].health()) best = i;
  }
  if (best == m_creeps.size()) return;
  if (MonsterBase* m = m_creeps[best].self.get()) m->changeModeJuice();
  m_creeps.erase(m_creeps.begin() + static_cast<std::ptrdiff_t>(best));
}

std::vector<CreepInfo*> MonsterData::juiceCandidates(int n) {
  std::vector<CreepInfo*> out;
  for (CreepInfo& c : m_creeps)
    if (c.ownerID == 0 && c.self.get()) out.push_back(&c);
  std::stable_sort(out.begin(), out.end(), [](const CreepInfo* a, const CreepInfo* b) { return a->health() > b->health(); });
  // A negative n is raised to 0 first, as the cast would turn it into a huge size and let everyone
  // through.
  if (out.size() > static_cast<std::size_t>(std::max(n, 0))) out.resize(static_cast<std::size_t>(std::max(n, 0)));
  return out;
}

int MonsterData::juiceCreeps(int n) {
  const std::vector<CreepInfo*> chosen = juiceCandidates(n);
  for (CreepInfo* c : chosen)
    if (MonsterBase* m = c->self.get()) m->changeModeJuice();
  std::vector<std::size_t> gone;
  // Pointers become indexes before the first erase, which would shift the records under them.
  for (const CreepInfo* c : chosen) gone.push_back(static_cast<std::size_t>(c - m_creeps.data()));
  // Highest index first: with 1 and 4, erasing 4 leaves 1 in place.
  std::sort(gone.rbegin(), gone.rend());
  for (std::size_t i : gone) m_creeps.erase(m_creeps.begin() + static_cast<std::ptrdiff_t>(i));
  return static_cast<int>(gone.size());
}

// Only a full record may enter a bunker; null means housing has none. Just the owner changes, so
// the link to a live monster stays.
CreepInfo* MonsterData::reserve(std::uint32_t bunker) {
  for (CreepInfo& c : m_creeps) {
    if (c.ownerID == 0 && isFull(c)) {
      c.ownerID = bunker;
      return &c;
    }
  }
  return nullptr;
}

// The way back to housing, again for full records only: a damaged one stays in the bunker.
CreepInfo* MonsterData::release(std::uint32_t bunker) {
  for (CreepInfo& c : m_creeps) {
    if (c.ownerID == bunker && isFull(c)) {
      c.ownerID = 0;
      return &c;
    }
  }
  return nullptr;
}

// A record whose monster is gone counts as free, since its handle reads as none. Housing offers
// only full records, a bunker any free one of its own.
void MonsterData::linkCreepToData(MonsterBase* monster, std::uint32_t house) {
  for (CreepInfo& c : m_creeps) {
    if (c.self || c.ownerID != house || (house == 0 && !isFull(c))) continue;
    c.self = monster;
    return;
  }
  Console::trace("MonsterData.linkCreepToData: no free record of " + m_creatureID);
}

// Health is copied back before the link is cut, or damage the live monster took would be lost. The
// loop runs on after a match because add can link several records to one monster.
void MonsterData::unlinkCreepFromData(MonsterBase* monster) {
  if (!monster) return;
  for (CreepInfo& c : m_creeps) {
    if (c.self.get() != monster) continue;
    c.health(monster->health());
    c.self = nullptr;
  }
}

// Drops the links only; the records stay, and no health is copied back.
void MonsterData::clear() {
  for (CreepInfo& c : m_creeps) c.self = nullptr;
}

void MonsterData::sortHealOrder() {
  std::stable_sort(m_creeps.begin(), m_creeps.end(), [this](const CreepInfo& a, const CreepInfo& b) {
    const bool aFull = isFull(a), bFull = isFull(b);
    // Full records compare as equal whatever their number, so an untouched one does not move ahead
    // of one exactly at full health.
    if (aFull != bFull) return bFull;
    return !aFull && a.health() > b.health();
  });
}

// Damaged records come healthiest and so cheapest first, and the walk stops at the first one the
// rest cannot pay. With full health 100, hResource 50, healths 75 and 50 and an amount of 30, the
// prices are 12 and 25: one is paid and 18 is left. Full records cost 0 and count too.
MonsterData::HealBudget MonsterData::getNumCreepsCanHealWithSpecificResourceAmount(double amount,
                                                                                   std::uint32_t house) {
  sortHealOrder();
  const auto hResource = static_cast<double>(value::toInt64(stat("hResource")));
  HealBudget out{0, amount};
  for (const CreepInfo& c : m_creeps) {
    if (c.ownerID != house) break;
    const double h = std::min<double>(c.health(), m_maxHealth);
    const auto cost = static_cast<double>(value::toInt64((1 - h / m_maxHealth) * hResource));
    if (cost > out.resoLeft) break;
    out.resoLeft -= cost;
    ++out.num;
  }
  return out;
}

int MonsterData::getHighestTimeWithHousingSplit(std::uint32_t house) {
  return highestTimeWithSlots(house, BASE::getNumHousingHealsPerTick());
}

// Deals the marked, damaged records to the slots in turn and returns the longest slot's total.
// With 2 slots and waits of 5, 8 and 10 seconds the totals are 15 and 8, so 15.
int MonsterData::highestTimeWithSlots(std::uint32_t house, int slots) {
  if (slots < 1) return 0;  // asked only while a housing building stands
  sortHealOrder();
  // The same rate as a heal step; a heal time of 0 makes it infinite and every wait 0.
  const double perSecond = m_maxHealth / stat("hTime");
  std::vector<std::int64_t> totals(static_cast<std::size_t>(slots), 0);
  std::size_t next = 0;
  for (const CreepInfo& c : m_creeps) {
    if (c.ownerID != house || !c.queued || isFull(c)) continue;
    totals[next] += value::toInt64((m_maxHealth - c.health()) / perSecond);
    next = (next + 1) % totals.size();
  }
  return value::toInt32(static_cast<double>(*std::max_element(totals.begin(), totals.end())));
}

}  // namespace qf
