#include "ai/WMATTACK.hpp"

#include "shell/KEYS.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"

namespace qf {

void WMATTACK::AttackB() {
  ++state().attackStarts;
  BASE::_blockSave() = true;
  UI2::Hide("top");
  UI2::Hide("bottom");
  UI2::Show("warning");
  UI2::_warning().Update(KEYS::Get("msg_dontpanic"), 28);
}

void WMATTACK::AttackC() {
  _queued() = nullptr;
  if (_history().is_object()) _history().erase("queued");
}

void WMATTACK::ResetWait() {
  state().nextWave = 0;
  AttackC();
  state().sessionsSinceLast = 0;
}

}  // namespace qf
