#pragma once
// Reads outside JSON (server replies, saves, update records, page arguments) with typed
// defaults. Every conversion goes through the value module here, so no call site casts a
// number it was sent.
//
//   value::Reader r(reply);
//   playerId = r.whole("userid");            // 64-bit, 0 when unreadable
//   friends = r.int32("friendcount");        // wraps as the runtime does
//   if (auto n = value::boundedCount(rec[3], kMaxStored)) ... else log and skip
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/value.hpp"

namespace qf::value {

// A game-server reply succeeds when it is an object whose `error` is loosely 0 (0, "0",
// "", false); a missing or null `error` fails.
bool replySucceeded(const Json& reply);

// A count that sizes a loop or a container: its whole value when it is at most `limit`
// (a negative or unreadable count is 0, a loop of it runs no times); none above `limit`,
// which the caller logs and skips.
std::optional<std::int64_t> boundedCount(const Json& v, std::int64_t limit);

class Reader {
 public:
  // Anything may be given; a value that is not an object has no fields.
  explicit Reader(const Json& record) : record_(record) {}

  // Present (null counts as present).
  bool contains(const char* key) const;
  // Present and not null.
  bool has(const char* key) const;
  // The field, or null when absent.
  const Json& at(const char* key) const;
  // 64-bit whole number (ids, counts, times): toInt64; `fallback` when absent.
  std::int64_t whole(const char* key, std::int64_t fallback = 0) const;
  // 32-bit whole number with wrapping: toInt32; `fallback` when absent.
  std::int32_t int32(const char* key, std::int32_t fallback = 0) const;
  // A number as the runtime reads it (NaN for what is no number); `fallback` when absent.
  double number(const char* key, double fallback = 0) const;
  // Text form; `fallback` when absent or null.
  std::string text(const char* key, const std::string& fallback = "") const;
  bool truthy(const char* key) const;
  std::optional<std::int64_t> count(const char* key, std::int64_t limit) const;

 private:
  const Json& record_;
};

}  // namespace qf::value
