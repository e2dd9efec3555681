#include "ai/WMATTACK.hpp"

#include "ai/ATTACK.hpp"

#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "yard/BASE.hpp"

namespace qf {

void WMATTACK::AttackB() {
  ++state().attackStarts;
  ATTACK::Setup();  // a raid on the own yard starts with an empty log and loot
  BASE::_blockSave() = true;
  UI2::Hide("top");
  UI2::Hide("bottom");
  UI2::Show("warning");
  if (const auto& banner = UI2::_warning()) banner->Update(KEYS::Get("msg_dontpanic"), 28);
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

namespace qf {

void WMATTACK::Attack() {
  value::Json& queued = _queued();
  if (!queued.is_object()) queued = value::Json::object();
  queued["attackTime"] = GLOBAL::Timestamp();
  if (!queued.contains("type") || !value::truthy(queued["type"])) queued["type"] = 1;
  if (_history().is_object()) _history()["queued"] = queued;
  BASE::Save(0, false, true);
  Tick();
}

}  // namespace qf
