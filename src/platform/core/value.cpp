/*
 * Converts between doubles, text and loose JSON values by the runtime's rules. The double forms
 * are the base: most JSON overloads get a double from toNumber, which hands strings to
 * textToNumber, and then apply the same wrap or range check. The 64-bit forms try an exact integer
 * path first, because a double cannot hold every whole number past 2^53. Unreadable text travels
 * as NaN, which the integer forms turn into 0. Nothing here keeps state between calls.
 */
#include "platform/core/value.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace qf::value {

namespace {
// Brings the value into [0, 2^32) before the cast, since casting an out-of-range double is
// undefined. 4294967298 gives 2; -1 gives 4294967295, which toInt32 then reads as -1.
std::uint32_t wrap32(double v) {
  if (!std::isfinite(v)) return 0;
  double t = std::trunc(v);
  double m = std::fmod(t, 4294967296.0);
  // fmod keeps the sign of its first argument, so a negative remainder is moved up by one period.
  if (m < 0) m += 4294967296.0;
  return static_cast<std::uint32_t>(m);
}
}  // namespace

std::int32_t toInt32(double v) {
  std::uint32_t u = wrap32(v);
  return static_cast<std::int32_t>(u);  // two's complement since C++20
}

std::uint32_t toUint32(double v) { return wrap32(v); }

std::int64_t toInt64(double v) {
  // 2^63 is exact as a double; the range is [-2^63, 2^63).
  constexpr double kLimit = 9223372036854775808.0;
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(v);
  // The two tests differ on purpose: -2^63 fits the type, 2^63 does not.
  if (t >= kLimit || t < -kLimit) return 0;
  return static_cast<std::int64_t>(t);
}

double roundWhole(double v) {
  if (!std::isfinite(v)) return v;
  return std::round(v);  // std::round rounds halves away from zero
}

double roundHalfUp(double v) { return std::floor(v + 0.5); }

std::string numberToText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Also catches -0, which to_chars would write as "-0".
  if (v == 0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating null, so the length comes from the end pointer it returns.
  std::string s(buf, res.ptr);
  // to_chars gives "1e+21" / "1e-07"; the runtime writes plain digits up to 1e21 and
  // from 1e-6, and exponents without a leading zero.
  auto e = s.find('e');
  if (e == std::string::npos) return s;
  // atoi takes the sign and the leading zero, so "e-07" gives -7.
  int exp = std::atoi(s.c_str() + e + 1);
  if (exp >= -6 && exp < 21) {
    // Rewrite in fixed notation with the same digits.
    std::string mant = s.substr(0, e);
    bool neg = mant[0] == '-';
    if (neg) mant.erase(0, 1);
    std::string digits;
    int pointPos = 1;
    for (std::size_t i = 0; i < mant.size(); ++i) {
      if (mant[i] == '.') pointPos = static_cast<int>(i);
      else digits += mant[i];
    }
    if (mant.find('.') == std::string::npos) pointPos = static_cast<int>(mant.size());
    // Where the point falls within the bare digits once the exponent is applied. 1.5e-05 has
    // digits "15" and pointPos 1, so newPoint is -4 and the text is "0." + "0000" + "15". 100000
    // arrives as "1e+05": newPoint is 6 and five zeros follow the "1".
    int newPoint = pointPos + exp;
    std::string out;
    if (newPoint <= 0) {
      out = "0." + std::string(static_cast<std::size_t>(-newPoint), '0') + digits;
    } else if (newPoint >= static_cast<int>(digits.size())) {
      out = digits + std::string(static_cast<std::size_t>(newPoint) - digits.size(), '0');
    } else {
      out = digits.substr(0, static_cast<std::size_t>(newPoint)) + "." +
            digits.substr(static_cast<std::size_t>(newPoint));
    }
    return neg ? "-" + out : out;
  }
  // The exponent is written again from the int, which drops its leading zero: "1e-07" becomes
  // "1e-7".
  std::string mant = s.substr(0, e);
  std::string sign = exp < 0 ? "-" : "+";
  return mant + "e" + sign + std::to_string(std::abs(exp));
}

// Checks the whole grammar by hand and calls strtod only at the end, because strtod alone would
// accept forms such as "inf" or "12abc" (as 12).
double textToNumber(const std::string& in) {
  std::size_t b = 0, e = in.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (b < e && blank(in[b])) ++b;
  while (e > b && blank(in[e - 1])) --e;
  if (b == e) return 0;
  std::string s = in.substr(b, e - b);
  // A bare "0x" is too short for this branch and a signed "-0x10" does not start with '0'; both
  // reach the decimal scan and end as NaN. The sum is a double, so long hex text loses low digits
  // instead of wrapping.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    double r = 0;
    for (std::size_t i = 2; i < s.size(); ++i) {
      char c = s[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return std::nan("");
      r = r * 16 + d;
    }
    return r;
  }
  if (s == "Infinity" || s == "+Infinity") return INFINITY;
  if (s == "-Infinity") return -INFINITY;
  // Only decimal literals: digits, one point, an exponent.
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; digits = true; }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; digits = true; }
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "+" do
  // not.
  if (!digits) return std::nan("");
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    bool ed = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) { ++j; ed = true; }
    // An exponent mark without digits makes the whole text unreadable, so "1e" is NaN and not 1.
    if (!ed) return std::nan("");
    i = j;
  }
  if (i != s.size()) return std::nan("");
  return std::strtod(s.c_str(), nullptr);
}

bool truthy(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return false;
    case Json::value_t::boolean: return v.get<bool>();
    case Json::value_t::number_integer: return v.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned: return v.get<std::uint64_t>() != 0;
    case Json::value_t::number_float: {
      double d = v.get<double>();
      return d != 0 && !std::isnan(d);
    }
    case Json::value_t::string: return !v.get_ref<const std::string&>().empty();
    default: return true;
  }
}

// Lists and objects give NaN here, so toInt32 and toInt64 of them come out as 0.
double toNumber(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return 0;
    case Json::value_t::boolean: return v.get<bool>() ? 1 : 0;
    case Json::value_t::number_integer: return static_cast<double>(v.get<std::int64_t>());
    case Json::value_t::number_unsigned: return static_cast<double>(v.get<std::uint64_t>());
    case Json::value_t::number_float: return v.get<double>();
    case Json::value_t::string: return textToNumber(v.get_ref<const std::string&>());
    default: return std::nan("");
  }
}

std::int64_t textToInt64(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  std::int64_t out = 0;
  const char* first = s.data() + b;
  const char* last = s.data() + e;
  if (first != last) {
    auto [end, ec] = std::from_chars(first, last, out);
    // The exact result counts only if the whole text was used. "12.9" stops at the point and goes
    // through the double form to 12; "+5" is refused by from_chars but still gives 5 that way;
    // "9223372036854775808" overflows and ends as 0.
    if (ec == std::errc() && end == last) return out;
  }
  return toInt64(textToNumber(s));
}

std::int64_t toInt64(const Json& v) {
  if (v.is_string()) return textToInt64(v.get_ref<const std::string&>());
  // is_number_integer is also true for unsigned values, so they are excluded here and get their
  // own range check below.
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    // Values above the signed maximum give 0, matching the double form, and do not wrap to a
    // negative number.
    return u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? static_cast<std::int64_t>(u) : 0;
  }
  return toInt64(toNumber(v));
}

std::int32_t toInt32(const Json& v) { return toInt32(toNumber(v)); }

bool looseEqualsZero(const Json& v) {
  // null has to be ruled out before toNumber, which would turn it into 0 and make it equal.
  if (v.is_null() || v.is_object() || v.is_array()) return false;
  return toNumber(v) == 0;
}

std::string toText(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer: return std::to_string(v.get<std::int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(v.get<std::uint64_t>());
    case Json::value_t::number_float: return numberToText(v.get<double>());
    case Json::value_t::string: return v.get<std::string>();
    case Json::value_t::array: {
      // The runtime joins list items with commas.
      std::string out;
      bool first = true;
      for (const auto& item : v) {
        if (!first) out += ',';
        first = false;
        // A null item adds nothing but keeps its comma, and nested lists flatten through the
        // recursion: [1,null,[2,3]] gives "1,,2,3".
        if (!item.is_null()) out += toText(item);
      }
      return out;
    }
    default: return "[object Object]";
  }
}

}  // namespace qf::value
