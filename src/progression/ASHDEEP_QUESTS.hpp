#pragma once
// The realm yard's quest table (data in assets/quests/ashdeep_quests.json). Built once per
// game, the first time a realm yard loads, when the language file is there to fill the
// building and monster names of its texts.
#include "progression/QuestRecord.hpp"

namespace qf {

class ASHDEEP_QUESTS {
 public:
  ASHDEEP_QUESTS() = delete;
  static const QuestTable& _ashdeepQuests();
};

}  // namespace qf
