#include "platform/core/json.hpp"

#include <charconv>
#include <cmath>

namespace qf::json {

Json decode(std::string_view text) {
  if (text.size() > kMaxBodyBytes) {
    throw DecodeError("JSON body too large: " + std::to_string(text.size()) + " bytes");
  }
  bool tooDeep = false;
  std::size_t deepAt = 0;
  // A pre-scan refuses deep nesting before the parser recurses at all. (A parser
  // callback would do it too, but makes the parse quadratic in the size of objects.)
  {
    int level = 0;
    bool inString = false, escape = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (inString) {
        if (escape) escape = false;
        else if (c == '\\') escape = true;
        else if (c == '"') inString = false;
        continue;
      }
      if (c == '"') inString = true;
      else if (c == '[' || c == '{') {
        if (++level > kMaxDepth) {
          tooDeep = true;
          deepAt = i;
          break;
        }
      } else if (c == ']' || c == '}') --level;
    }
  }
  if (tooDeep) {
    throw DecodeError("JSON nested deeper than " + std::to_string(kMaxDepth) + " at byte " +
                      std::to_string(deepAt));
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    throw DecodeError(std::string("JSON decode error at byte ") + std::to_string(e.byte) + ": " + e.what());
  } catch (const Json::out_of_range& e) {
    // A number beyond a double ("1e400"): callers catch DecodeError, so it must not escape as
    // the parser's own error and skip their failure path.
    throw DecodeError(std::string("JSON decode error: ") + e.what());
  }
}

namespace {
void checkFinite(const Json& v) {
  if (v.is_number_float()) {
    if (!std::isfinite(v.get<double>())) throw EncodeError("JSON encode: number is not finite");
  } else if (v.is_structured()) {
    for (const auto& item : v) checkFinite(item);
  }
}

// One serializer for the whole text, writing straight into it; keys pass through one kept
// string value. Text the same as each value's own dump, without a text made for each.
struct Writer {
  explicit Writer(std::string& text)
      : out(text), serial(nlohmann::detail::output_adapter<char, std::string>(text), ' ', Json::error_handler_t::replace) {}
  std::string& out;
  nlohmann::detail::serializer<Json> serial;
  Json key = Json::string_t{};
};

void write(const Json& v, Writer& w) {
  std::string& out = w.out;
  switch (v.type()) {
    case Json::value_t::number_float: {
      double d = v.get<double>();
      double r = std::trunc(d);
      if (r == d && std::fabs(d) < 9.007199254740992e15) {
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(d)).ptr;
        out.append(digits, static_cast<std::size_t>(end - digits));
      } else {
        out += qf::value::numberToText(d);
      }
      return;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        w.key.get_ref<std::string&>().assign(it.key());
        w.serial.dump(w.key, false, false, 0);
        out += ':';
        write(it.value(), w);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& item : v) {
        if (!first) out += ',';
        first = false;
        write(item, w);
      }
      out += ']';
      return;
    }
    default:
      w.serial.dump(v, false, false, 0);
  }
}
}  // namespace

std::string encode(const Json& value) {
  checkFinite(value);
  std::string out;
  Writer writer(out);
  write(value, writer);
  return out;
}

}  // namespace qf::json
