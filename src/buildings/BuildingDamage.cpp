// Damage to a building: fortification and armour first, then health, destruction, the attack
// log, loot for the attacker and the floating number.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

using Json = value::Json;

namespace {


std::string whole(double v) { return value::numberToText(value::roundHalfUp(v)); }

// The "damaged" line of the attack log last made for each building, with what it was made
// from: a blow that leaves the percent where it was logs the same text without making it
// again (most blows of a battle). Dropped with the game context.
struct DamagedLine {
  std::uint32_t id = 0;
  int type = 0;
  std::int64_t level = 0;
  int percent = -1;
  std::string text;
};
using DamagedLines = std::unordered_map<const BFOUNDATION*, DamagedLine>;
DamagedLines& damagedLines() { return GameContext::current().service<DamagedLines>(); }

// Room for a building's name and a filled line, so the first lines of a battle make none.
constexpr std::size_t kDamagedNameRoom = 64, kDamagedFilledRoom = 256;
std::string damageTextWithRoom(std::size_t n) {
  std::string s;
  s.reserve(n);
  return s;
}
// One thread; kept for their room, made with the program.
std::string damagedName = damageTextWithRoom(kDamagedNameRoom);
std::string damagedFilled = damageTextWithRoom(kDamagedFilledRoom);

const std::string& damagedText(const BFOUNDATION& b, std::int64_t level, int percent) {
  DamagedLine& line = damagedLines()[&b];
  if (line.id != b._id || line.type != b._type || line.level != level || line.percent != percent) {
    const std::string v1 = value::toText(Json(level)), v3 = value::toText(Json(percent));
    std::string& name = damagedName;
    std::string& filled = damagedFilled;
    b.nameInto(name);
    KEYS::FillInto(filled, "attack_log_%damaged", {{"v1", v1}, {"v2", name}, {"v3", v3}});
    line.id = b._id;
    line.type = b._type;
    line.level = level;
    line.percent = percent;
    line.text.assign("<font color=\"#990000\">");  // in the room of the line before
    line.text += filled;
    line.text += "</font>";
  }
  return line.text;
}

// Room for a line's text: the longest names and the markup fit.
constexpr std::size_t kLineRoom = 256;

}  // namespace

void BFOUNDATION::KeepDamagedLines(std::span<BFOUNDATION* const> buildings) {
  DamagedLines& lines = damagedLines();
  lines.clear();
  lines.reserve(buildings.size());
  for (const BFOUNDATION* b : buildings)
    if (b) lines[b].text.reserve(kLineRoom);
}

std::uint32_t BFOUNDATION::Loot(std::int32_t amount) { return static_cast<std::uint32_t>(amount); }

double BFOUNDATION::modifyHealth(double delta, ITargetable* source) {
  if (targetableStatus != 0) {
    Console::warning("you are trying to deal damage to a building that isn't targetable.... why you doin that bro?");
    return 0;
  }
  // The sign is ignored, also in what is shown: a negative request reads as its size.
  const double requested = std::fabs(delta);
  double amount = requested;
  const std::int64_t f = _fortification.Get();
  if (f > 0) amount = amount * static_cast<double>(100 - (10 * f + 10)) / 100;
  if (const double a = armor(); a != 0) amount = amount * (1 - a);

  _health.Set(static_cast<double>(_health.Get()) - amount);
  if (_health.Get() <= 0) {
    _repairing = 0;
    _health.Set(0);
    if (!_destroyed) Destroyed(source != nullptr);
  } else if (_class != "wall") {
    const double maximum = maxHealth(), now = health();
    const int percent = maximum == 0 ? 100 : 100 - value::toInt32(std::trunc(100 / maximum * now));
    ATTACK::Log("b" + std::to_string(_id), damagedText(*this, _lvl.Get(), percent));
  }

  std::uint32_t taken = 0;
  if (source && !_destroyed) {
    const auto* monster = dynamic_cast<const MonsterBase*>(source);
    const double multiplier = monster ? monster->lootingMultiplier() : 1;
    taken = Loot(value::toInt32(std::trunc(amount * multiplier)));
    ATTACK::damage(amount, this, amount - requested);
  }

  // The console shows lines in design mode only: the line is not made for nothing otherwise.
  if (GLOBAL::_aiDesignMode()) {
    std::string line = name() + " was hit for " + whole(amount);
    if (value::roundHalfUp(requested) != value::roundHalfUp(amount))
      line += "(" + whole(requested) + " - " + whole(value::roundHalfUp(requested) - value::roundHalfUp(amount)) + ")";
    line += " damage(looted " + std::to_string(taken) + "), left with " + std::to_string(_health.Get()) +
            " out of " + value::numberToText(maxHealth()) + "hp";
    Console::print(line);
  }

  Update();
  return value::roundHalfUp(amount);
}

}  // namespace qf
