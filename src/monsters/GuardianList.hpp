#pragma once
// A registry's champions in order: at most one basic champion ("G1".."G4"), then special
// ones ("G5"). Every search walks from the front and goes by the champion's id.
#include <vector>

#include "monsters/champions/ChampionBase.hpp"

namespace qf {

class GuardianList {
 public:
  std::vector<ChampionBase*>& list() { return list_; }
  const std::vector<ChampionBase*>& list() const { return list_; }

  // The first basic champion, or none.
  ChampionBase* guardian() const;
  // Acts on the last basic entry: none is there -> x goes to the front (none: nothing);
  // else x none removes it and any other x replaces it.
  void setGuardian(ChampionBase* x);
  // The first champion of the type ("G" and the number), its index, or none / -1.
  ChampionBase* getGuardian(int type) const;
  int getGuardianIndex(int type) const;
  // Appends x unless a champion of its id is listed; true when appended.
  bool addGuardian(ChampionBase* x);
  // Takes the first champion of the type out; the current basic one through setGuardian.
  void removeGuardianType(int type);
  // Empties the list; the champions themselves are left as they are.
  void removeAllGuardians() { list_.clear(); }
  // The first "G5", or none.
  ChampionBase* vodudaz() const { return getGuardian(5); }

 private:
  std::vector<ChampionBase*> list_;
};

// The `_guardian` slot of a registry: reads the first basic champion, writes through
// setGuardian.
class GuardianSlot {
 public:
  explicit GuardianSlot(GuardianList& list) : list_(&list) {}
  operator ChampionBase*() const { return list_->guardian(); }  // NOLINT: reads like the slot
  ChampionBase* get() const { return list_->guardian(); }
  ChampionBase* operator->() const { return list_->guardian(); }
  GuardianSlot& operator=(ChampionBase* x) {
    list_->setGuardian(x);
    return *this;
  }
  GuardianSlot& operator=(std::nullptr_t) {
    list_->setGuardian(nullptr);
    return *this;
  }

 private:
  GuardianList* list_;
};

}  // namespace qf
