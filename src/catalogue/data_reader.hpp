#pragma once
// Typed reads of our own data files (the building catalogue, the creature table): each
// checks the value's type once and fails naming where the value sits.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/value.hpp"

namespace qf::catalogue {

struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace data {

using qf::value::Json;

// Where a value sits, for load errors: "creatures.json C4 props health[2]".
struct Where {
  std::string text;
  Where at(std::string_view more) const { return {text + " " + std::string(more)}; }
  Where item(std::size_t i) const { return {text + "[" + std::to_string(i) + "]"}; }
  [[noreturn]] void fail(std::string_view what) const { throw LoadError(text + ": " + std::string(what)); }
};

inline int parseInt(const Json& v, const Where& w) {
  if (!v.is_number_integer()) w.fail("expected a whole number");
  const auto n = v.get<std::int64_t>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    w.fail("number out of range");
  return static_cast<int>(n);
}

inline double parseNumber(const Json& v, const Where& w) {
  if (!v.is_number()) w.fail("expected a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) w.fail("expected a finite number");
  return d;
}

inline std::string parseText(const Json& v, const Where& w) {
  if (!v.is_string()) w.fail("expected a text");
  return v.get<std::string>();
}

inline bool parseFlag(const Json& v, const Where& w) {
  if (!v.is_boolean()) w.fail("expected true or false");
  return v.get<bool>();
}

inline const Json& arrayOf(const Json& v, const Where& w) {
  if (!v.is_array()) w.fail("expected a list");
  return v;
}

inline const Json& objectOf(const Json& v, const Where& w) {
  if (!v.is_object()) w.fail("expected an object");
  return v;
}

}  // namespace data
}  // namespace qf::catalogue
