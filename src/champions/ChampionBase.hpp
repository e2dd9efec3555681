#pragma once
// A champion, as far as the clocks need it so far: a monster whose step reports when it
// has finished.
#include "monsters/MonsterBase.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class ChampionBase : public MonsterBase {
 public:
  // The longest catch-up step that passes none of its events: 1 while it roams the yard.
  virtual int tickLimit() const { return 1; }
  // Stand-in until the champions' behaviours: the base step, never finished by it.
  bool tickState(int n = 1) override {
    MonsterBase::tickState(n);
    return false;
  }
  SecNum _level{1};  // 1 to 6
};

}  // namespace qf
