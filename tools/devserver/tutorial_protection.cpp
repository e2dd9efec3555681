/*
 * Grants a yard its one-time protection by comparing the tutorial stage stored before a save with
 * the stage after it, and marks the record so that the grant isn't repeated.
 */
#include "tutorial_protection.hpp"

#include <algorithm>

#include "platform/core/value.hpp"

namespace qf::dev {

namespace {

std::int64_t wholeAt(const qf::json::Json& record, const char* key) {
  if (!record.is_object() || !record.contains(key) || !record[key].is_number()) return 0;
  return qf::value::toInt64(record[key]);
}

constexpr const char* kGranted = "tutorialprotection";  // the grant has been made

}  // namespace

void grantTutorialProtection(const qf::json::Json& stored, qf::json::Json& record, std::int64_t now) {
  if (wholeAt(stored, kGranted) != 0 || wholeAt(record, kGranted) != 0) return;
  if (wholeAt(record, "tutorialstage") < kTutorialProtectStage) return;
  if (wholeAt(stored, "tutorialstage") >= kTutorialProtectStage) return;
  // A protection already running longer is kept, since the later end wins.
  record["protected"] = std::max(wholeAt(record, "protected"), now + kTutorialProtectSeconds);
  record[kGranted] = 1;
}

}  // namespace qf::dev
