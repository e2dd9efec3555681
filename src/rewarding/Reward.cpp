#include "rewarding/Reward.hpp"

#include "platform/core/reader.hpp"

namespace qf {

bool Reward::applyReward() {
  if (!canBeApplied()) return false;
  m_hasBeenApplied = true;
  onApplication();
  return true;
}

value::Json Reward::exportData() {
  value::Json out{{"id", id}};
  if (m_value != 0) out["value"] = m_value;
  return out;
}

void Reward::importData(const value::Json& data) {
  const value::Reader r(data);
  // A record without its id keeps the one the registry gave.
  if (r.has("id")) id = r.text("id");
  if (r.has("value")) {
    // NaN (a value that is no number) is no value either.
    if (const double v = r.number("value"); v != 0 && v == v) m_value = v;
  }
}

}  // namespace qf
