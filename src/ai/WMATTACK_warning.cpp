#include "ai/AIATTACKPOPUP.hpp"
#include "ai/WMATTACK.hpp"

namespace qf {

void WMATTACK::ShowWarning() {}

void WMATTACK::HideWarning() {}

void WMATTACK::PreloadAttackers() {}

}  // namespace qf
