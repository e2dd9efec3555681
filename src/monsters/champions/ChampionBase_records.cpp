// A champion writing its save records.
#include <algorithm>

#include "monsters/CREATURES.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/core/value.hpp"

namespace qf {

namespace {

std::int64_t whole(const SecNum& n) { return n.Get(); }
std::int64_t whole(double n) { return value::toInt64(n); }

}  // namespace

void ChampionBase::exportRecord(bool yard) {
  // On its walk to the juicer or the chamber the record keeps the status set when it began.
  if (_behaviour == Behaviour::Juice || _behaviour == Behaviour::Freeze) return;
  const std::vector<ChampionBase*>& inYard = CREATURES::_guardianList();
  guardians::exportRecords(guardians::ChampionState{.type = _type,
                                                    .level = whole(_level),
                                                    .health = whole(health()),
                                                    .feeds = whole(_feeds),
                                                    .feedTime = whole(_feedTime),
                                                    .foodBonus = whole(_foodBonus),
                                                    .powerLevel = whole(_powerLevel),
                                                    .name = _name ? std::string_view(*_name) : std::string_view()},
                           yard, std::find(inYard.begin(), inYard.end(), this) != inYard.end());
}

}  // namespace qf
