/*
 * Searches and edits an ordered list of plain champion pointers, matching by id text and deleting
 * no champion. Lookups by type share one index search, while the basic champion is read from the
 * front and written from the back, which meet at the same entry as long as one basic champion is
 * listed.
 */
#include "monsters/GuardianList.hpp"

#include <algorithm>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "platform/core/value.hpp"

namespace qf {

namespace {

// The number after "G", read as a whole number; -1 for an id that is not a champion's.
int championType(const ChampionBase* c) {
  if (!c || c->_creatureID.empty() || c->_creatureID[0] != 'G') return -1;
  return value::toInt32(value::textToNumber(c->_creatureID.substr(1)));
}

bool isBasic(const ChampionBase* c) { return c && CHAMPIONCAGE::isBasicGuardian(c->_creatureID); }

}  // namespace

ChampionBase* GuardianList::guardian() const {
  auto it = std::find_if(list_.begin(), list_.end(), isBasic);
  return it != list_.end() ? *it : nullptr;
}

void GuardianList::setGuardian(ChampionBase* x) {
  auto last = std::find_if(list_.rbegin(), list_.rend(), isBasic);
  if (last == list_.rend()) {
    if (x) list_.insert(list_.begin(), x);
    return;
  }
  // A reverse iterator's base() lies one past its element, hence the extra step before erasing:
  // for index 2, last.base() is at 3 and next(last).base() at 2.
  if (x)
    *last = x;
  else
    list_.erase(std::next(last).base());
}

ChampionBase* GuardianList::getGuardian(int type) const {
  const int i = getGuardianIndex(type);
  return i < 0 ? nullptr : list_[static_cast<std::size_t>(i)];
}

int GuardianList::getGuardianIndex(int type) const {
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (championType(list_[i]) == type) return static_cast<int>(i);
  return -1;
}

bool GuardianList::addGuardian(ChampionBase* x) {
  if (!x) return false;
  for (const ChampionBase* c : list_)
    if (c && c->_creatureID == x->_creatureID) return false;
  list_.push_back(x);
  return true;
}

void GuardianList::removeGuardianType(int type) {
  const int i = getGuardianIndex(type);
  if (i < 0) return;
  ChampionBase* found = list_[static_cast<std::size_t>(i)];
  if (found == guardian())
    setGuardian(nullptr);
  else
    list_.erase(list_.begin() + i);
}

}  // namespace qf
