#include "buildings/BTRAP.hpp"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "ai/ATTACK.hpp"
#include "catalogue/building_props.hpp"
#include "effects/EFFECTS.hpp"
#include "effects/GIBLETS.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/BaseModes.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

namespace {

// The record's first damage value, 0 without one.
double recordTrapDamage(const BFOUNDATION& trap) {
  const catalogue::BuildingProps* props = trap._buildingProps;
  return props && props->damage && !props->damage->empty() ? props->damage->front() : 0;
}

// A blast's log line and its parts in room kept from trap to trap (one thread): a raid that
// sets off several traps makes no texts for them.
struct BlastTexts {
  std::string name, text, html, id;
};
BlastTexts keptBlastTexts = [] {  // made with the program
  BlastTexts made;
  made.name.reserve(64);
  made.text.reserve(256);
  made.html.reserve(320);
  made.id.reserve(32);
  return made;
}();
BlastTexts& blastTexts() { return keptBlastTexts; }

// A whole number's digits in the caller's buffer.
std::string_view digits(std::int64_t n, std::array<char, 24>& buffer) {
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n).ptr;
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

}  // namespace

BTRAP::BTRAP() {
  _footprint = {Rect{0, 0, 20, 20}};
  _range = kTriggerRadius;
  _targetCreeps.reserve(1);  // its one victim
}

void BTRAP::SetProps() {
  BFOUNDATION::SetProps();
  damageProperty->setValue(recordTrapDamage(*this));
  // Attackers never see a trap; only the owner at home does.
  if (!inBuildMode()) {
    _mc->setVisible(false);
    if (_mcBase) _mcBase->setVisible(false);
  }
}

void BTRAP::updateRasterData() {
  // Hidden before the layers are laid out, so they come out hidden too.
  if (!inBuildMode()) {
    _mc->setVisible(false);
    if (_mcBase) _mcBase->setVisible(false);
  }
  BFOUNDATION::updateRasterData();
}

void BTRAP::TickAttack() {
  if (_countdownBuild.Get() > 0 || _fired) return;
  if (_hasTargets) {
    Explode();
    return;
  }
  if (_retarget == 0) {
    FindTargets();
    _retarget = kSearchSteps;
  }
  --_retarget;
}

void BTRAP::FindTargets() {
  searchFor([](const MonsterBase&) { return true; });
}

void BTRAP::blastPass(std::int32_t flags, double damage, BlastTally& tally) {
  const double radius = _size;
  if (!(radius > 0)) return;
  Targeting::getCreepsInRange(creeps, radius, Point{x(), y()}, flags);
  for (const TargetInRange& found : creeps) {
    MonsterBase* m = found.monster.get();
    if (!m || !(m->health() > 0)) continue;
    m->modifyHealth(-(damage * (radius - found.dist * 0.5) / radius));
    ++tally.hit;
    if (m->health() <= 0) {
      ++tally.killed;
      GIBLETS::Create(Point{x(), y() + 3}, 0.8, 75, 2);
    }
  }
}

void BTRAP::finishBlast(const BlastTally& tally, const std::string& logPrefix) {
  if (tally.hit > 0) {
    _fired = true;
    BlastTexts& t = blastTexts();
    nameInto(t.name);
    std::array<char, 24> hitDigits{}, killedDigits{}, idDigits{};
    const std::string_view hit = digits(tally.hit, hitDigits), killed = digits(tally.killed, killedDigits);
    if (tally.killed == tally.hit)
      KEYS::FillInto(t.text, "attack_log_trapkilled", {{"v1", t.name}, {"v2", killed}});
    else if (tally.killed > 0)
      KEYS::FillInto(t.text, "attack_log_trapdamagedkilled", {{"v1", t.name}, {"v2", hit}, {"v3", killed}});
    else
      KEYS::FillInto(t.text, "attack_log_trapdamaged", {{"v1", t.name}, {"v2", hit}});
    t.html.assign("<font color=\"#FF0000\">").append(t.text).append("</font>");
    t.id.assign(logPrefix).append(digits(_id, idDigits));
    ATTACK::Log(t.id, t.html);
    EFFECTS::Scorch(Point{x(), y() + 5});
  }
  _hasTargets = false;
  _targetCreeps.clear();
  health = 0;
  SOUNDS::Play("trap");
  // At home (a raid on the own yard) the spent trap leaves the yard at once.
  if (inBuildMode()) RecycleC();
}

void BTRAP::Explode() {
  BlastTally tally;
  blastPass(attackFlags, damage(), tally);
  finishBlast(tally, "trap");
}

bool BHEAVYTRAP::setsOff(const std::string& creatureID) {
  if (creatureID.empty()) return false;
  const char first = creatureID.front();
  if (first != 'C' && first != 'I') return true;
  // The number after the id's first "C"; none reads as 0.
  int n = 0;
  const std::size_t c = creatureID.find('C');
  if (c != std::string::npos)
    for (std::size_t i = c + 1; i < creatureID.size() && creatureID[i] >= '0' && creatureID[i] <= '9' && n < 1000; ++i)
      n = n * 10 + (creatureID[i] - '0');
  if (first == 'C') return n >= 10 && n <= 12;
  return n == 7 || n == 8;
}

void BHEAVYTRAP::FindTargets() {
  searchFor([](const MonsterBase& m) { return setsOff(m._creatureID); });
}

void BHEAVYTRAP::Explode() {
  // The record's own damage: no damage modifier reaches the heavy trap.
  const double damage = recordTrapDamage(*this);
  BlastTally tally;
  blastPass(attackFlags, damage, tally);
  blastPass(Targeting::k_TARGETS_FLYING | Targeting::k_TARGETS_ATTACKERS, damage * 0.5, tally);
  finishBlast(tally, "htrap");
}

void BUILDING117::Constructed() {
  ACHIEVEMENTS::Increment("heavytraps");
  BHEAVYTRAP::Constructed();
}

}  // namespace qf
