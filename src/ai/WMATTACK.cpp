#include "ai/WMATTACK.hpp"

#include "ai/ATTACK.hpp"
#include "ai/PLANNER.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "yard/BASE.hpp"

namespace qf {

void WMATTACK::Setup(const value::Json& history) { _history() = history.is_object() ? history : value::Json::object(); }

void WMATTACK::Tick() { CallTrace::note("WMATTACK.Tick"); }

void WMATTACK::Trigger(bool, double) {}
void WMATTACK::TriggerType(int) {}
void WMATTACK::Queue(const Solution&) { _processing() = false; }
void WMATTACK::PlanningEnded() { _processing() = false; }
void WMATTACK::PreemptQueue() {}
void WMATTACK::LaunchQueuedAttack() {}
void WMATTACK::SendAttack(const value::Json&, double, const value::Json&) {}
void WMATTACK::setEnd(EndHandler handler) { state().cleanUpFunc = std::move(handler); }
void WMATTACK::CleanUp() {}
void WMATTACK::CleanUpLite() {}
void WMATTACK::_attackPreference(int) {}
void WMATTACK::ShowAttackSettings() {}
value::Json WMATTACK::Export() { return _history(); }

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
  value::Json& h = _history();
  if (!h.is_object()) h = value::Json::object();
  h.erase("nextAttack");
  h.erase("queued");
  h["sessionsSinceLastAttack"] = 0;
}

void WMATTACK::Attack(const std::string&) {
  value::Json& queued = _queued();
  if (!queued.is_object()) queued = value::Json::object();
  queued["attackTime"] = GLOBAL::Timestamp();
  if (!queued.contains("type") || !value::truthy(queued["type"])) queued["type"] = 1;
  if (_history().is_object()) _history()["queued"] = queued;
  BASE::Save(0, false, true);
  Tick();
}

}  // namespace qf
