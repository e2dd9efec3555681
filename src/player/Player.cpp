#include "player/Player.hpp"

#include "shell/GLOBAL.hpp"

namespace qf {

namespace {

// Times up to 162 hours are what is left of a training saved before the end was absolute.
constexpr std::int64_t kLongestRelativeTime = 583200;

bool isMonsterID(const std::string& id) { return id.rfind('C', 0) == 0 || id.rfind("IC", 0) == 0; }

std::optional<int> wholeWhenSet(const value::Json& record, const char* key) {
  if (!record.contains(key)) return std::nullopt;
  const int v = value::toInt32(value::toNumber(record[key]));
  return v != 0 ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

void Player::importAcademyData(const value::Json& academy) {
  m_upgrades.clear();
  if (!academy.is_object()) return;
  for (const auto& [id, record] : academy.items()) {
    if (!isMonsterID(id) || !record.is_object() || record.empty()) continue;
    AcademyRecord& r = m_upgrades[id];
    if (record.contains("level")) r.level = value::toInt32(value::toNumber(record["level"]));
    if (record.contains("time")) {
      const std::int64_t t = value::toInt64(record["time"]);
      if (t != 0) r.time = t <= kLongestRelativeTime ? t + GLOBAL::Timestamp() : t;
    }
    r.duration = wholeWhenSet(record, "duration");
    r.powerup = wholeWhenSet(record, "powerup");
  }
  // "C100" is an older name of "C12".
  if (auto old = m_upgrades.find("C100"); old != m_upgrades.end()) {
    m_upgrades["C12"] = old->second;
    m_upgrades.erase("C100");
  }
}

value::Json Player::exportAcademyData() const {
  value::Json out = value::Json::object();
  for (const auto& [id, r] : m_upgrades) {
    value::Json record{{"level", r.level}};
    if (r.time && *r.time != 0) record["time"] = *r.time;
    if (r.duration && *r.duration != 0) record["duration"] = *r.duration;
    if (r.powerup && *r.powerup != 0) record["powerup"] = *r.powerup;
    out[id] = record;
  }
  return out;
}

}  // namespace qf
