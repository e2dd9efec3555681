#pragma once
// Number semantics of the original runtime. All game code converts through these,
// never through a C++ cast of a double that may be out of range.
#include <cstdint>
#include <string>
#include <nlohmann/json.hpp>

#include "platform/core/indexed_ordered_map.hpp"

namespace qf::value {

// ToInt32 with wrapping; NaN and the infinities give 0.
std::int32_t toInt32(double v);
// ToUint32 with wrapping; NaN and the infinities give 0.
std::uint32_t toUint32(double v);
// A whole number the game keeps as 64 bits (ids, counts, times): truncated toward zero;
// NaN, the infinities and anything outside the signed 64-bit range give 0, as the 32-bit
// forms give 0 for what they cannot hold as a number; -0 gives 0.
std::int64_t toInt64(double v);
// Nearest whole number, halves away from zero, sign kept (the whole-number holder's rule).
double roundWhole(double v);
// Nearest whole number, halves upward (2.5 -> 3, -2.5 -> -2): the rule of health changes.
double roundHalfUp(double v);
// Number to text in the shortest form that reads back the same: 2 -> "2", 0.1 -> "0.1",
// 1e21 -> "1e+21", NaN -> "NaN", infinities -> "Infinity"/"-Infinity".
std::string numberToText(double v);
// Text to number as the runtime reads it: leading/trailing blanks ignored, "" -> 0,
// hex "0x..." accepted, anything unreadable -> NaN.
double textToNumber(const std::string& s);

// A value as JSON carries it (the game's loose data objects). Objects keep the order
// their keys came in, with indexed lookup.
using Json = nlohmann::basic_json<qf::json::IndexedOrderedMap>;

// Truthiness: false, 0, NaN, "", null give false; any object or list is true.
bool truthy(const Json& v);
// Loose equality with 0: the number 0, a text reading as 0 ("0", "", " 0 "), false.
// null is not loosely equal to 0.
bool looseEqualsZero(const Json& v);
// Number form of a loose value (null -> 0, true -> 1, text parsed, object/list -> NaN).
double toNumber(const Json& v);
// The 64-bit whole number of a text: a plain decimal integer that fits is taken exactly,
// anything else is textToNumber then toInt64.
std::int64_t textToInt64(const std::string& s);
// The 64-bit whole number of a loose value: a JSON whole number or an integer text that
// fits is taken exactly (ids past 2^53 keep their last digits); anything else goes
// through toNumber and toInt64.
std::int64_t toInt64(const Json& v);
// toInt32 of a loose value's number form.
std::int32_t toInt32(const Json& v);
// Text form of a loose value (numbers in shortest form, true/false, null -> "null").
std::string toText(const Json& v);

}  // namespace qf::value
