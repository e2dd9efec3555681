/*
 * Turns header text into terrain in a single pass of JSON tokens. The token handler tracks how
 * deep it is and hands side values and records to the builder as they arrive, so width, height and
 * data may come in any order. The builder appends one altitude and one type per record and judges
 * the sides and the list only in finish, which pads or cuts both vectors to width x height. A
 * parse failure discards whatever was gathered and yields the default map.
 */
#include "maproom3/data/MapRoom3HeaderReader.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/value.hpp"
#include "shell/enums/EnumYardType.hpp"

namespace qf {

namespace {

using Json = value::Json;
// Bounds the vectors at 262,144 entries even when the sides are still unknown because data came
// first.
constexpr std::size_t MAX_RECORDS = static_cast<std::size_t>(MapRoom3Data::MAX_SIDE) * MapRoom3Data::MAX_SIDE;
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// NaN fails these comparisons, which is how a side marked NOT_A_NUMBER gets refused in finish.
bool usableSide(double v) { return v >= 1 && v <= MapRoom3Data::MAX_SIDE && v == std::trunc(v); }

// The token handler of the text reader. Depth counts the open containers: the header object
// is 1, its `data` list 2, a record 3; anything deeper is only counted.
class HeaderTokens {
 public:
  explicit HeaderTokens(MapRoom3TerrainBuilder& out) : out_(out) {}

  std::string fault;

  bool null() { return scalar(std::nullopt, false); }
  bool boolean(bool v) { return scalar(v ? 1.0 : 0.0, false); }
  bool number_integer(Json::number_integer_t v) { return scalar(static_cast<double>(v), true); }
  bool number_unsigned(Json::number_unsigned_t v) { return scalar(static_cast<double>(v), true); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return scalar(v, true); }
  // Text is converted for h and t, but flagged as no number, so a side written as text is still
  // refused.
  bool string(Json::string_t& v) { return scalar(value::textToNumber(v), false); }
  bool binary(Json::binary_t&) { return scalar(std::nullopt, false); }

  bool start_object(std::size_t) {
    if (depth_ == 1) topValueIsContainer(false);
    if (depth_ == 3 && inRecord_) fieldIsContainer();
    // depth_ is read before it is raised, so 2 here means an object directly inside the data list.
    // Clearing h_ and t_ keeps a field absent from this record from inheriting the previous one's
    // value.
    if (depth_ == 2 && inData_) {
      inRecord_ = true;
      h_.reset();
      t_.reset();
    }
    ++depth_;
    return true;
  }
  bool end_object() {
    --depth_;
    // depth_ is already lowered here, so 2 means the record itself closed; an object nested in a
    // record closes at 3 or deeper and adds nothing.
    if (depth_ == 2 && inRecord_) {
      inRecord_ = false;
      out_.record(h_ ? &*h_ : nullptr, t_ ? &*t_ : nullptr);
    }
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ == 0) return notAnObject();
    if (depth_ == 1) topValueIsContainer(true);
    // Still takes up one position, so later records keep their index. inRecord_ stays false, so
    // the inner list's contents are ignored.
    if (depth_ == 2 && inData_) out_.record(nullptr, nullptr);  // a list in place of a record
    if (depth_ == 3 && inRecord_) fieldIsContainer();
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    if (depth_ == 1) inData_ = false;
    return true;
  }
  bool key(Json::string_t& k) {
    // Keys at other depths leave top_ and field_ alone: in {"h": {"h": 5}} the inner 5 is never
    // taken as the altitude.
    if (depth_ == 1) top_ = k == "width" ? Top::Width : k == "height" ? Top::Height : k == "data" ? Top::Data : Top::Other;
    if (depth_ == 3 && inRecord_) field_ = k == "h" ? Field::H : k == "t" ? Field::T : Field::Other;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    fault = "not JSON (at byte " + std::to_string(position) + ")";
    return false;
  }

 private:
  enum class Top { Width, Height, Data, Other };
  enum class Field { H, T, Other };

  bool notAnObject() {
    fault = "not a JSON object";
    return false;
  }
  void topValueIsContainer(bool list) {
    if (top_ == Top::Data) {
      if (list) {
        inData_ = true;
        out_.dataIsList();
      } else {
        out_.dataIsNotList();
      }
    }
    if (top_ == Top::Width) out_.width(NOT_A_NUMBER);
    if (top_ == Top::Height) out_.height(NOT_A_NUMBER);
  }
  // A list or object given as h or t is there but no number, as the decoded road reads it
  // (a type of 0, not open ground).
  void fieldIsContainer() {
    if (field_ == Field::H) h_ = NOT_A_NUMBER;
    if (field_ == Field::T) t_ = NOT_A_NUMBER;
  }
  // A null arrives without a value and with number false, so *v is not read for it; as h or t it
  // counts as absent.
  bool scalar(std::optional<double> v, bool number) {
    if (depth_ == 0) return notAnObject();
    if (depth_ == 1) {
      if (top_ == Top::Width) out_.width(number ? *v : NOT_A_NUMBER);
      if (top_ == Top::Height) out_.height(number ? *v : NOT_A_NUMBER);
      if (top_ == Top::Data) out_.dataIsNotList();
    } else if (depth_ == 2 && inData_) {
      out_.record(nullptr, nullptr);  // a plain value in place of a record
    } else if (depth_ == 3 && inRecord_) {
      if (field_ == Field::H) h_ = v;
      if (field_ == Field::T) t_ = v;
    }
    return true;
  }

  MapRoom3TerrainBuilder& out_;
  int depth_ = 0;
  Top top_ = Top::Other;
  Field field_ = Field::Other;
  bool inData_ = false, inRecord_ = false;
  std::optional<double> h_, t_;
};

}  // namespace

void MapRoom3TerrainBuilder::record(const double* h, const double* t) {
  if (heights_.size() >= MAX_RECORDS) return;  // past any map's last cell
  // Only saves reallocations. When data precedes a side, the vectors simply grow.
  if (heights_.empty() && usableSide(width_) && usableSide(height_)) {
    heights_.reserve(static_cast<std::size_t>(width_ * height_));
    types_.reserve(static_cast<std::size_t>(width_ * height_));
  }
  // Keeping the low 7 bits turns 130 into 2. Both vectors get one entry per call, so they stay the
  // same length.
  heights_.push_back(static_cast<std::int16_t>(h ? value::toInt32(*h) & 0x7f : 0));
  const int type = t ? value::toInt32(*t) : static_cast<int>(EnumYardType::EMPTY);
  // The -1 test must precede the mask, which would turn -1 into 127.
  types_.push_back(static_cast<std::int16_t>(type == -1 ? static_cast<int>(EnumYardType::EMPTY) : type & 0x7f));
}

MapRoom3Terrain MapRoom3TerrainBuilder::finish(std::string* fault) {
  const auto refuse = [fault](const char* why) {
    if (fault) *fault = why;
    return MapRoom3Terrain::Default();
  };
  // Sides are checked before the casts and the product below, so n is at most 262,144. A repeated
  // side key leaves its last value, while dataBad_ stays set once any data value was not a list.
  if (!usableSide(width_) || !usableSide(height_)) return refuse("width or height is not a whole number 1 to 512");
  if (!dataSeen_ || dataBad_) return refuse("data is not a list");
  if (fault) fault->clear();
  MapRoom3Terrain t;
  t.width = static_cast<int>(width_);
  t.height = static_cast<int>(height_);
  const std::size_t n = static_cast<std::size_t>(t.width) * t.height;
  // Missing records are open ground; records past the last cell are dropped.
  heights_.resize(n, 0);
  types_.resize(n, static_cast<std::int16_t>(EnumYardType::EMPTY));
  // The vectors are moved out, so a builder serves one header only.
  t.heights = std::move(heights_);
  t.types = std::move(types_);
  return t;
}

MapRoom3Terrain MapRoom3HeaderReader::Read(std::string_view text, std::string* fault) {
  MapRoom3TerrainBuilder builder;
  HeaderTokens tokens(builder);
  // Returns false on malformed text, including extra text after the closing brace, and when a
  // handler stops the parse because the root is not an object.
  const bool read = Json::sax_parse(text.begin(), text.end(), &tokens);
  if (!read || !tokens.fault.empty()) {
    if (fault) *fault = tokens.fault.empty() ? "not JSON" : tokens.fault;
    return MapRoom3Terrain::Default();
  }
  return builder.finish(fault);
}

}  // namespace qf
