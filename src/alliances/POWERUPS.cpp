/*
 * Tracks which alliance powers the defender, the attacker and the player hold, and applies their
 * effects. Setup fills three maps from the server's lists and registers the matching base buffs.
 * Later queries go through mapOf, which picks a map from the game mode or from a mode named by the
 * caller. That choice is written to shared flags, so even a plain query changes state, and code
 * that needs the game's own mode calls GetMode first.
 */
#include "alliances/POWERUPS.hpp"

#include <cmath>

#include "alliances/ALLIANCES.hpp"
#include "baseBuffs/BaseBuffHandler.hpp"
#include "baseBuffs/buffs/AllianceBuffs.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGIN.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {
using Json = value::Json;

double first(const std::vector<double>& args) { return args.empty() ? 0 : args.front(); }

// Accepts a text or a number as id; anything else gives an empty name, which Setup skips.
std::string entryName(const Json& entry) {
  if (!entry.is_object() || !entry.contains("id")) return "";
  const Json& id = entry["id"];
  return id.is_string() ? id.get<std::string>() : id.is_number() ? value::toText(id) : "";
}
}  // namespace

// The result points into the list, so use it before the next set or clear.
const POWERUPS::Power* POWERUPS::PowerMap::find(const std::string& name) const {
  for (const Power& p : list_)
    if (p.name == name) return &p;
  return nullptr;
}

// Names stay unique: an existing entry is overwritten where it stands.
void POWERUPS::PowerMap::set(const Power& power) {
  for (Power& p : list_)
    if (p.name == power.name) return void(p = power);
  list_.push_back(power);
}

void POWERUPS::createProps() {
  State& s = state();
  if (s.created) return;
  s.created = true;
  // Each entry turns the caller's numbers into the powered value. With 10 as the first number,
  // conquest gives 8 (7.5 rounded up), declare-war gives 12 and armament gives 0.
  s.powerupProps = {
      {ALLIANCE_ARMAMENT, {[](const std::vector<double>&) { return 0.0; }}},
      {ALLIANCE_CONQUEST, {[](const std::vector<double>& a) { return std::ceil(first(a) * 0.75); }}},
      {ALLIANCE_DECLAREWAR, {[](const std::vector<double>& a) { return first(a) + 2; }}},
  };
}

// Exactly one of the three flags is true afterwards.
void POWERUPS::GetMode() {
  State& s = state();
  const std::string& mode = GLOBAL::mode();
  s.OFFENSE = mode == "attack" || mode == "wmattack";
  s.DEFENSE = mode == "build";
  s.NORMAL = !s.OFFENSE && !s.DEFENSE;
}

POWERUPS::PowerMap& POWERUPS::mapOf(const std::string& mode) {
  // Starts from the game's mode, so an override from an earlier call does not linger. A name other
  // than the three below, such as an empty one, keeps the game's choice.
  GetMode();
  State& s = state();
  if (mode == "NORMAL" || mode == "DEFENSE" || mode == "OFFENSE") {
    s.NORMAL = mode == "NORMAL";
    s.DEFENSE = mode == "DEFENSE";
    s.OFFENSE = mode == "OFFENSE";
  }
  return s.NORMAL ? s.mypowerups : s.DEFENSE ? s.powerups : s.attpowerups;
}

void POWERUPS::Setup(const Json* defender, const Json* attacker, bool) {
  createProps();
  GetMode();
  State& s = state();
  s.powerups.clear();
  s.attpowerups.clear();
  s.mypowerups.clear();
  const auto fill = [](const Json* list, PowerMap& side, bool mine) {
    if (!list || !list->is_array()) return;
    for (const Json& entry : *list) {
      const std::string name = entryName(entry);
      const double end = entry.is_object() && entry.contains("endtime") ? value::toNumber(entry["endtime"]) : 0;
      // Entries without an end time are dropped, as are those without a name.
      if (name.empty() || end == 0) continue;
      // The end time is held by shared pointer, so the copy in mypowerups and the one in the
      // side's map end together when Remove changes either.
      const Power held{name, std::make_shared<SecNum>(end)};
      side.set(held);
      if (mine) state().mypowerups.set(held);
    }
  };
  // The player's own map mirrors the defender's list in build mode and the attacker's list in all
  // other modes.
  fill(defender, s.powerups, s.DEFENSE);
  fill(attacker, s.attpowerups, s.OFFENSE || s.NORMAL);
  addBuffs();
}

void POWERUPS::addBuffs() {
  struct PowerBuff {
    const std::string& power;
    std::uint32_t buff;
    bool defenceOnly;  // a defender's armament must not strengthen the yard the player attacks
  };
  static const PowerBuff table[] = {{ALLIANCE_ARMAMENT, AllianceArmamentBuff::ID, true},
                                    {ALLIANCE_CONQUEST, AllianceConquestBuff::ID, false},
                                    {ALLIANCE_DECLAREWAR, AllianceDeclareWarBuff::ID, false}};
  // Called before DEFENSE is read, because it resets the flags to the game's mode.
  const PowerMap& held = mapOf("");
  const bool defence = state().DEFENSE;
  BaseBuffHandler& buffs = BaseBuffHandler::instance();
  for (const PowerBuff& p : table) {
    if (!held.find(p.power) || (p.defenceOnly && !defence)) continue;
    // Checked first so that a repeated Setup does not add the same buff twice.
    if (!buffs.getBuffByID(p.buff)) buffs.addBuffByID(p.buff);
  }
}

// An empty name asks for the number of held powers, any other for 1 or 0. Only presence counts
// here, not the end time.
int POWERUPS::CheckPowers(const std::string& name, const std::string& mode) {
  const PowerMap& held = mapOf(mode);
  if (name.empty()) return static_cast<int>(held.size());
  return held.find(name) ? 1 : 0;
}

double POWERUPS::Timeleft(const std::string& name, const std::string& mode) {
  const Power* p = mapOf(mode).find(name);
  if (!p) return 0;
  return static_cast<double>(p->endtime->Get() - GLOBAL::Timestamp());
}

double POWERUPS::Apply(const std::string& name, const std::vector<double>& args) {
  // Lets Apply work even before Setup has run.
  createProps();
  for (const auto& [power, props] : state().powerupProps)
    if (power == name && props.mod && mapOf("").find(name)) return props.mod(args);
  // Without the power the first number comes back unchanged, or 0 if none was given.
  return first(args);
}

const POWERUPS::PowerMap& POWERUPS::GetPowerups(const std::string& mode) { return mapOf(mode); }

void POWERUPS::Remove(const std::string& name, const std::string& mode) {
  // The entry stays in the map with its end set to now, so Timeleft drops to zero while find still
  // returns it.
  if (const Power* p = mapOf(mode).find(name)) p->endtime->Set(static_cast<double>(GLOBAL::Timestamp()));
}

// Drops powers the player can no longer claim. With no alliance id, the defender's map is emptied
// only in the player's own yard and the attacker's only in someone else's, so the other side's
// powers are kept.
void POWERUPS::Validate() {
  GetMode();
  State& s = state();
  if (!ALLIANCES::_myAlliance()) s.mypowerups.clear();
  const bool ownYard = BASE::_userID() == LOGIN::_playerID();
  if (s.DEFENSE && ALLIANCES::_allianceID() == 0 && ownYard) s.powerups.clear();
  if (s.OFFENSE && ALLIANCES::_allianceID() == 0 && !ownYard) s.attpowerups.clear();
}

void POWERUPS::Clear(bool) {
  State& s = state();
  s.powerups.clear();
  s.attpowerups.clear();
  s.mypowerups.clear();
}

}  // namespace qf
