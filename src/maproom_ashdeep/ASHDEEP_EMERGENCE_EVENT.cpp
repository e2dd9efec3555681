#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"

#include <algorithm>

#include "ai/ASHDEEP_PORTAL_ATTACK.hpp"
#include "ai/WMATTACK.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

int ASHDEEP_EMERGENCE_EVENT::Lvl() {
  return static_cast<int>(std::clamp<std::int64_t>(GLOBAL::StatGet("lastLevel"), 0, kLastLevel));
}

void ASHDEEP_EMERGENCE_EVENT::TriggerAttack(Event*) {
  SOUNDS::PlayMusic("musicpanic");
  isAttackActive() = true;
  // The raid ends as any raid on the own yard; its rating shows the stage window while the
  // attack still counts as active, and the next raid ends the usual way again.
  WMATTACK::setEnd([] {
    WMATTACK::CleanUp();
    isAttackActive() = false;
    WMATTACK::setEnd();
  });
  ASHDEEP_PORTAL_ATTACK::SpawnAttack();
}

}  // namespace qf
