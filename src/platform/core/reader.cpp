/*
 * Reads fields of loosely typed JSON without failing on a wrong shape. The typed getters test
 * contains() first, so a record that is not an object gives fallbacks, while truthy() and count()
 * go through at() and see null.
 */
#include "platform/core/reader.hpp"

#include <algorithm>

namespace qf::value {

namespace {
// Static, so the reference at() hands out for an absent field stays valid after the call.
const Json& none() {
  static const Json n;
  return n;
}
}  // namespace

bool replySucceeded(const Json& reply) {
  return reply.is_object() && reply.contains("error") && looseEqualsZero(reply["error"]);
}

std::optional<std::int64_t> boundedCount(const Json& v, std::int64_t limit) {
  // Checked on the number first: 1e300 must not fold to 0 and pass.
  const double n = toNumber(v);
  // With a limit of 100, 101 gives none, while -3 passes here and is raised to 0 below.
  if (n > static_cast<double>(limit)) return std::nullopt;
  return std::max<std::int64_t>(0, toInt64(v));
}

bool Reader::contains(const char* key) const { return record_.is_object() && record_.contains(key); }

bool Reader::has(const char* key) const { return contains(key) && !record_[key].is_null(); }

const Json& Reader::at(const char* key) const { return contains(key) ? record_[key] : none(); }

std::int64_t Reader::whole(const char* key, std::int64_t fallback) const {
  return contains(key) ? toInt64(record_[key]) : fallback;
}

std::int32_t Reader::int32(const char* key, std::int32_t fallback) const {
  return contains(key) ? toInt32(toNumber(record_[key])) : fallback;
}

double Reader::number(const char* key, double fallback) const {
  return contains(key) ? toNumber(record_[key]) : fallback;
}

std::string Reader::text(const char* key, const std::string& fallback) const {
  // A null field takes the fallback here, whereas whole(), int32() and number() convert it.
  if (!has(key)) return fallback;
  const Json& v = record_[key];
  return v.is_string() ? v.get<std::string>() : toText(v);
}

bool Reader::truthy(const char* key) const { return value::truthy(at(key)); }

std::optional<std::int64_t> Reader::count(const char* key, std::int64_t limit) const {
  return boundedCount(at(key), limit);
}

}  // namespace qf::value
