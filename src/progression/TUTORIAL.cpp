#include "progression/TUTORIAL.hpp"

#include "ai/CUSTOMATTACKS.hpp"
#include "yard/BASE.hpp"

namespace qf {

int TUTORIAL::SavedStage() { return BASE::isAshdeepMainYardOrOutpost() ? _endstage : _stage(); }

void TUTORIAL::LoadStage(const value::Json& tutorialstage, bool buildMode) {
  if (!buildMode) return;
  _stage() = BASE::isAshdeepMainYardOrOutpost() ? _endstage : value::toInt32(tutorialstage);
}

void TUTORIAL::GoToStage(int stage) {
  _stage() = stage;
  if (stage == k_STAGE_DEFENCE_RAID) CUSTOMATTACKS::TutorialAttack();
}

}  // namespace qf
