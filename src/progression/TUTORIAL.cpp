#include "progression/TUTORIAL.hpp"

#include "ai/CUSTOMATTACKS.hpp"

namespace qf {

void TUTORIAL::GoToStage(int stage) {
  _stage() = stage;
  if (stage == k_STAGE_DEFENCE_RAID) CUSTOMATTACKS::TutorialAttack();
}

}  // namespace qf
