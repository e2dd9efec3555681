#include "alliances/POWERUPS.hpp"

#include <algorithm>
#include <cmath>

#include "baseBuffs/BaseBuffHandler.hpp"
#include "baseBuffs/buffs/AllianceBuffs.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

namespace {

// A list entry's name: the server sends the power's name as its id.
std::string powerName(const value::Json& entry) {
  if (!entry.is_object() || !entry.contains("id")) return "";
  const value::Json& id = entry["id"];
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number()) return value::toText(id);
  return "";
}

std::vector<POWERUPS::Power> powersOf(const value::Json& list) {
  std::vector<POWERUPS::Power> out;
  if (!list.is_array()) return out;
  for (const value::Json& entry : list) {
    std::string name = powerName(entry);
    // The list is one entry per power: a repeated name keeps its first place.
    if (name.empty() || std::any_of(out.begin(), out.end(), [&](const POWERUPS::Power& p) { return p.name == name; }))
      continue;
    out.push_back({std::move(name), entry.contains("endtime") ? value::toNumber(entry["endtime"]) : 0});
  }
  return out;
}

}  // namespace

std::vector<POWERUPS::Power> POWERUPS::GetPowerups() {
  const State& s = state();
  const std::string& mode = GLOBAL::mode();
  if (mode == "attack" || mode == "wmattack") return powersOf(s.attackerSide);
  if (mode == "build") return powersOf(s.yardSide);
  return powersOf(s.ownSide);
}

double POWERUPS::Apply(const std::string& name, double value) {
  const std::vector<Power> list = GetPowerups();
  if (std::none_of(list.begin(), list.end(), [&](const Power& p) { return p.name == name; })) return value;
  if (name == ALLIANCE_DECLAREWAR) return value + 2;
  if (name == ALLIANCE_CONQUEST) return std::ceil(value * 0.75);
  return value;
}

void POWERUPS::addPowerBuffs() {
  const std::vector<Power> held = GetPowerups();
  const auto holds = [&held](const std::string& name) {
    return std::any_of(held.begin(), held.end(), [&](const Power& p) { return p.name == name; });
  };
  struct PowerBuff {
    const std::string& power;
    std::uint32_t buff;
    bool buildOnly;
  };
  const PowerBuff table[] = {{ALLIANCE_ARMAMENT, AllianceArmamentBuff::ID, true},
                             {ALLIANCE_CONQUEST, AllianceConquestBuff::ID, false},
                             {ALLIANCE_DECLAREWAR, AllianceDeclareWarBuff::ID, false}};
  BaseBuffHandler& buffs = BaseBuffHandler::instance();
  for (const PowerBuff& p : table) {
    if (!holds(p.power) || (p.buildOnly && GLOBAL::mode() != "build")) continue;
    if (!buffs.getBuffByID(p.buff)) buffs.addBuffByID(p.buff);
  }
}

double POWERUPS::now() { return static_cast<double>(GLOBAL::Timestamp()); }

}  // namespace qf
