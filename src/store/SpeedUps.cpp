/*
 * Measures the time left on a building's job and turns it into the texts of a speed-up row or the
 * reason the row is refused. Repairs and countdowns are read from the building itself; unlocks,
 * training and power-ups are read from the locker, academy and lab state, as an end time minus the
 * current timestamp. The texts follow a job with time still to run, whereas the refusal works on
 * the signed remainder, so the two can differ for a job whose end has just passed. The third
 * character of the item code picks the row in both.
 */
#include "store/SpeedUps.hpp"

#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MONSTERLAB.hpp"
#include "catalogue/building_props.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "shell/TimeInText.hpp"

namespace qf::speedups {

namespace {

using Json = value::Json;

// Seconds, so five minutes. The bound is inclusive: a job with exactly 300 left still counts as
// close enough.
constexpr double kCloseEnough = 300;
constexpr int kLocker = 8, kLab = 116;

double now() { return static_cast<double>(GLOBAL::Timestamp()); }

bool repairing(const BFOUNDATION& b) { return b._repairing != 0; }
double countdowns(const BFOUNDATION& b) {
  return static_cast<double>(b._countdownBuild.Get() + b._countdownUpgrade.Get() + b._countdownFortify.Get());
}
// While a repair runs it hides the countdowns, and its time alone is the job's time.
double buildingJob(const BFOUNDATION& b) { return repairing(b) ? b._repairTime : countdowns(b); }

// No value means that this building has no unlock running, which differs from a value of zero or
// less, where an unlock is set but its end has passed. An id without a record has end 0 and so
// comes out far below zero, not as "none".
std::optional<double> lockerLeft(const BFOUNDATION& b) {
  const std::string& id = CREATURELOCKER::_unlocking();
  if (b._type != kLocker || id.empty()) return std::nullopt;
  const Json& data = CREATURELOCKER::_lockerData();
  const double end = data.is_object() && data.contains(id) && data[id].is_object()
                         ? value::toNumber(data[id].value("e", Json(0)))
                         : 0;
  return end - now();
}
std::optional<double> academyLeft(const BFOUNDATION& b) {
  const std::string& id = ACADEMY::_monsterID();
  if (b._type != ACADEMY::ID || id.empty()) return std::nullopt;
  const auto& player = GLOBAL::player();
  if (!player) return std::nullopt;
  // The training time sits in the player's upgrade entry for the monster. A missing entry or an
  // unset time counts as end 0, which again gives a negative remainder.
  const auto it = player->m_upgrades.find(id);
  const double end = it != player->m_upgrades.end() && it->second.time ? static_cast<double>(*it->second.time) : 0;
  return end - now();
}
// The building is checked for its type alone; the power-up and its finish time come from the lab
// object.
std::optional<double> labLeft(const BFOUNDATION& b) {
  if (b._type != kLab) return std::nullopt;
  MONSTERLAB* lab = MONSTERLAB::lab();
  if (!lab || lab->_upgrading.empty()) return std::nullopt;
  return static_cast<double>(lab->_upgradeFinishTime) - now();
}

struct Found {
  Job job = Job::None;
  double left = 0;
};
// The job the texts speak of: a building job with time left, else a running unlock,
// training or power-up with time left.
Found textJob(const BFOUNDATION& b) {
  // Each test wants more than zero, so a job that has run out falls through to the next kind and
  // at last to Job::None, for which texts keeps its "not available" line.
  if (const double t = buildingJob(b); t > 0) return {Job::Building, t};
  if (const auto t = lockerLeft(b); t && *t > 0) return {Job::LockerUnlock, *t};
  if (const auto t = academyLeft(b); t && *t > 0) return {Job::AcademyTraining, *t};
  if (const auto t = labLeft(b); t && *t > 0) return {Job::LabPowerUp, *t};
  return {};
}

// The row digit, '4' for "SP4" or any longer code starting with it. A code shorter than three
// characters yields '0', which lands in the default branch of the switches.
char which(const std::string& code) { return code.size() >= 3 ? code[2] : '0'; }

std::string creatureName(const std::string& id) {
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  // An id the table lacks is shown as it is, so the text still names something.
  return row ? KEYS::Get(row->name) : id;
}
std::string powerupName(const std::string& id) {
  const auto& props = MONSTERLAB::_powerupProps();
  const auto it = props.find(id);
  return it == props.end() ? id : KEYS::Get(it->second.name);
}

struct Verbs {
  const char* verb;
  const char* gerund;
};
// The last kind that applies names the job.
Verbs verbs(const BFOUNDATION& b) {
  // Each later test overwrites the earlier one, so with an upgrade countdown and a repair both set
  // the job is called a repair. That agrees with buildingJob, which lets the repair's time win.
  Verbs v{"str_build", "str_building"};
  if (b._countdownUpgrade.Get() > 0) v = {"str_upgrade", "str_upgrading"};
  if (b._countdownFortify.Get() > 0) v = {"str_fortify", "str_fortifying"};
  if (repairing(b)) v = {"str_repair", "str_repairing"};
  return v;
}

const char* defaultTitle(char n) {
  switch (n) {
    case '1': return "str_closeenough";
    case '2': return "str_30minutes";
    case '3': return "str_60minutes";
    default: return "str_finishnow";
  }
}

// The gerund goes into the close-enough and time-saving lines, the plain verb into the 30 and 60
// minute descriptions and the finish-now title. A building without props gets an empty name.
Texts buildingTexts(char n, const BFOUNDATION& b, double left) {
  const Verbs v = verbs(b);
  const Json names{{"v1", KEYS::Get(v.gerund)}, {"v2", b._buildingProps ? KEYS::Get(b._buildingProps->name) : ""}};
  const Json verbName{{"v1", KEYS::Get(v.verb)}, {"v2", names["v2"]}};
  switch (n) {
    case '1':
      return {KEYS::Get("str_closeenough"),
              KEYS::Get(left <= kCloseEnough ? "str_closeenough_descok" : "str_closeenough_desc", names)};
    case '2': return {KEYS::Get("str_30minutes"), KEYS::Get("str_30minutesdesc", verbName)};
    case '3': return {KEYS::Get("str_60minutes"), KEYS::Get("str_60minutesdesc", verbName)};
    default:
      return {KEYS::Get("str_finishnow_desc", Json{{"v1", KEYS::Get(v.verb)}}),
              KEYS::Get("str_finishnow_timesave",
                        Json{{"v1", ToTimeInText(left, false, false)}, {"v2", names["v1"]}, {"v3", names["v2"]}})};
  }
}

Texts lockerTexts(char n, double left) {
  const Json m{{"v1", creatureName(CREATURELOCKER::_unlocking())}};
  switch (n) {
    case '1': return {KEYS::Get("str_closeenough"), KEYS::Get("str_closeenough_unlock", m)};
    case '2': return {KEYS::Get("str_30minutes_unlocklabel"), KEYS::Get("str_30minutes_unlockdesc", m)};
    case '3': return {KEYS::Get("str_60minutes_unlocklabel"), KEYS::Get("str_60minutes_unlockdesc", m)};
    default:
      return {KEYS::Get("str_finishnow_unlocklabel", m),
              KEYS::Get("str_finishnow_unlocktimesave", Json{{"v1", ToTimeInText(left, false, false)}, {"v2", m["v1"]}})};
  }
}

Texts academyTexts(char n, double left) {
  const Json m{{"v1", creatureName(ACADEMY::_monsterID())}};
  switch (n) {
    case '1':
      return {KEYS::Get("str_closeenough"),
              KEYS::Get(left <= kCloseEnough ? "str_closeenough_traindesc_ok" : "str_closeenough_traindesc", m)};
    case '2': return {KEYS::Get("str_30minutes_trainlabel"), KEYS::Get("str_30minutes_traindesc", m)};
    case '3': return {KEYS::Get("str_60minutes_trainlabel"), KEYS::Get("str_60minutes_traindesc", m)};
    default:
      return {KEYS::Get("str_finishnow_trainlabel", m),
              KEYS::Get("str_finishnow_unlocktimesave", Json{{"v1", ToTimeInText(left, false, false)}, {"v2", m["v1"]}})};
  }
}

Texts labTexts(char n, double left) {
  // The power-up is stored under the creature's id, so the same id looks up both names. Without a
  // lab the id is empty and the lookups fall back to it.
  const std::string id = MONSTERLAB::lab() ? MONSTERLAB::lab()->_upgrading : "";
  const Json mp{{"v1", creatureName(id)}, {"v2", powerupName(id)}};
  const Json p{{"v1", mp["v2"]}};
  switch (n) {
    case '1':
      return {KEYS::Get("str_closeenough"),
              KEYS::Get(left <= kCloseEnough ? "str_closeenough_powerupdesc_ok" : "str_closeenough_powerupdesc", mp)};
    case '2': return {KEYS::Get("str_30minutes_poweruplabel", p), KEYS::Get("str_30minutes_powerupdesc", mp)};
    case '3': return {KEYS::Get("str_60minutes_poweruplabel", p), KEYS::Get("str_60minutes_powerupdesc", mp)};
    default:
      return {KEYS::Get("str_finishnow_poweruplabel", p),
              KEYS::Get("str_finishnow_unlocktimesave",
                        Json{{"v1", ToTimeInText(left, false, false)}, {"v2", mp["v1"]}, {"v3", mp["v2"]}})};
  }
}

}  // namespace

// The first kind that applies decides, and its value is returned unclamped. A running repair
// returns at once even at 0, without a look at the countdowns; locker, academy and lab values may
// be negative.
double remaining(const BFOUNDATION& b) {
  if (repairing(b)) return b._repairTime;
  if (const double t = countdowns(b); t > 0) return t;
  if (const auto t = lockerLeft(b)) return *t;
  if (const auto t = academyLeft(b)) return *t;
  if (const auto t = labLeft(b)) return *t;
  return 0;
}

Texts texts(const std::string& code, const BFOUNDATION* target) {
  const char n = which(code);
  // Set up front as the answer for no target or no running job: the title still follows the row
  // digit, and the description says the speed-up does not apply.
  Texts out{KEYS::Get(defaultTitle(n)), KEYS::Get("str_speedup_na")};
  if (!target) return out;
  const Found f = textJob(*target);
  switch (f.job) {
    case Job::Building: return buildingTexts(n, *target, f.left);
    case Job::LockerUnlock: return lockerTexts(n, f.left);
    case Job::AcademyTraining: return academyTexts(n, f.left);
    case Job::LabPowerUp: return labTexts(n, f.left);
    case Job::None: break;
  }
  return out;
}

std::string problem(const std::string& code, const BFOUNDATION* target, bool held) {
  if (!target) return KEYS::Get("str_prob_nobuilding");
  const double r = remaining(*target);
  // Only an exact 0 means that there is nothing to speed up. A job 20 seconds past its end gives
  // -20 and goes on to the switch, where row '1' accepts it and rows '2' to '4' call it not
  // needed.
  if (r == 0) return KEYS::Get("str_prob_nothing");
  // A held one may go on any job past five minutes; a bought one must not overshoot.
  const auto overshoots = [&](double covers) { return held ? r <= kCloseEnough : r < covers; };
  switch (which(code)) {
    case '1':
      if (r > kCloseEnough) return KEYS::Get("str_prob_morethan5");
      break;
    case '2':
      if (overshoots(3600)) return KEYS::Get("str_prob_notneeded");
      break;
    case '3':
      if (overshoots(7200)) return KEYS::Get("str_prob_notneeded");
      break;
    case '4':
      if (r <= kCloseEnough) return KEYS::Get("str_prob_notneeded");
      break;
    default: break;
  }
  return {};
}

}  // namespace qf::speedups
