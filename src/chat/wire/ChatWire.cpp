/*
 * Turns chat messages into length-prefixed JSON frames and back. A value travels as an object of a
 * type tag "t" and a payload "v"; Params collects such values by name, and its getters give
 * nothing when the name is missing or the tag differs. Incoming bytes go through FrameReader::feed
 * and come out of next() as frames, whose contents Params::fromWire and validTyped check before
 * they are read.
 */
#include "chat/wire/ChatWire.hpp"

#include <charconv>
#include <stdexcept>

#include "platform/core/md5.hpp"

namespace qf::chat::wire {

namespace {

Json tagged(const char* tag, Json value) { return Json{{"t", tag}, {"v", std::move(value)}}; }

// Takes the whole text or nothing: "12a", "+5" and numbers beyond 64 bits are refused. The limit
// of 20 characters just fits the smallest value, a minus sign and 19 digits.
std::optional<std::int64_t> decimal(const std::string& text) {
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  if (text.empty() || text.size() > 20) return std::nullopt;
  auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return n;
}

std::uint32_t readLength(const std::string& buffer, std::size_t at) {
  std::uint32_t n = 0;
  // Highest byte first: 00 00 01 02 gives 258. The cast keeps bytes of 0x80 and up from turning
  // negative, and the caller must have four bytes at hand.
  for (int i = 0; i < 4; ++i) n = (n << 8) | static_cast<unsigned char>(buffer[at + i]);
  return n;
}

}  // namespace

Json utfValue(const std::string& text) { return tagged(kUtf, text); }
// Sent as decimal text, which keeps all 64 bits; a JSON number read as a double loses digits
// beyond 2^53.
Json longValue(std::int64_t number) { return tagged(kLong, std::to_string(number)); }
Json boolValue(bool flag) { return tagged(kBool, flag); }
// The elements must be typed values already; they are not checked here.
Json arrayValue(const std::vector<Json>& typedElements) {
  Json items = Json::array();
  for (const Json& e : typedElements) items.push_back(e);
  return tagged(kArray, std::move(items));
}

// Requires exactly the two members and a payload that fits the tag, going down into arrays and
// objects, so one bad element refuses the whole value.
bool validTyped(const Json& v) {
  if (!v.is_object() || v.size() != 2 || !v.contains("t") || !v.contains("v") || !v["t"].is_string()) return false;
  const std::string tag = v["t"].get<std::string>();
  const Json& value = v["v"];
  if (tag == kUtf) return value.is_string();
  if (tag == kLong) return value.is_string() && decimal(value.get<std::string>()).has_value();
  if (tag == kBool) return value.is_boolean();
  if (tag == kArray) {
    if (!value.is_array()) return false;
    for (const Json& e : value)
      if (!validTyped(e)) return false;
    return true;
  }
  if (tag == kObject) return Params::fromWire(value).has_value();
  return false;
}

std::optional<std::string> utfOf(const Json& v) {
  if (!validTyped(v) || v["t"] != kUtf) return std::nullopt;
  return v["v"].get<std::string>();
}

std::optional<Params> objectOf(const Json& v) {
  if (!v.is_object() || !v.contains("t") || v["t"] != kObject || !v.contains("v")) return std::nullopt;
  // fromWire checks the entries, so validTyped need not walk them beforehand.
  return Params::fromWire(v["v"]);
}

// Like the other put methods it replaces an entry of the same name and returns the object for
// chaining.
Params& Params::putUtf(const std::string& name, const std::string& text) {
  wire_[name] = utfValue(text);
  return *this;
}
Params& Params::putLong(const std::string& name, std::int64_t number) {
  wire_[name] = longValue(number);
  return *this;
}
Params& Params::putBool(const std::string& name, bool flag) {
  wire_[name] = boolValue(flag);
  return *this;
}
Params& Params::putArray(const std::string& name, const std::vector<Json>& typedElements) {
  wire_[name] = arrayValue(typedElements);
  return *this;
}
Params& Params::putObject(const std::string& name, const Params& object) {
  wire_[name] = tagged(kObject, object.wire_);
  return *this;
}

Params& Params::merge(const Params& other) {
  // On a shared name the other object's value wins.
  for (const auto& [name, value] : other.wire_.items()) wire_[name] = value;
  return *this;
}

bool Params::contains(const std::string& name) const { return wire_.contains(name); }

std::optional<std::string> Params::typeOf(const std::string& name) const {
  if (!wire_.contains(name)) return std::nullopt;
  return wire_[name]["t"].get<std::string>();
}

// The pointer leads into wire_, so it is used at once and not kept across a change.
const Json* Params::typed(const std::string& name, const char* tag) const {
  auto it = wire_.find(name);
  if (it == wire_.end() || (*it)["t"] != tag) return nullptr;
  return &(*it)["v"];
}

std::optional<std::string> Params::getUtf(const std::string& name) const {
  const Json* v = typed(name, kUtf);
  return v ? std::optional<std::string>(v->get<std::string>()) : std::nullopt;
}
std::optional<std::int64_t> Params::getLong(const std::string& name) const {
  const Json* v = typed(name, kLong);
  return v ? decimal(v->get<std::string>()) : std::nullopt;
}
std::optional<bool> Params::getBool(const std::string& name) const {
  const Json* v = typed(name, kBool);
  return v ? std::optional<bool>(v->get<bool>()) : std::nullopt;
}
std::optional<std::vector<Json>> Params::getArray(const std::string& name) const {
  const Json* v = typed(name, kArray);
  if (!v) return std::nullopt;
  // The elements keep their tags; utfOf and objectOf unpack them.
  return std::vector<Json>(v->begin(), v->end());
}
std::optional<Params> Params::getObject(const std::string& name) const {
  const Json* v = typed(name, kObject);
  return v ? fromWire(*v) : std::nullopt;
}

// One invalid entry refuses the whole object, which is why the getters can read a payload by its
// tag without checking it again.
std::optional<Params> Params::fromWire(const Json& wire) {
  if (!wire.is_object()) return std::nullopt;
  for (const auto& [name, value] : wire.items())
    if (!validTyped(value)) return std::nullopt;
  Params p;
  p.wire_ = wire;
  return p;
}

std::string loginDigest(const std::string& salt, const std::string& name, std::int64_t n, std::int64_t modulus) {
  // n < 10^7, so the product stays below 10^14.
  const auto un = static_cast<std::uint64_t>(n);
  // With n = 12 and modulus 5 the number appended is 12 * 2 = 24. The modulus must not be zero,
  // nor n negative.
  return md5Hex(salt + name + std::to_string(un * (un % static_cast<std::uint64_t>(modulus))));
}

std::string encodeFrame(const Json& object) {
  const std::string text = qf::json::encode(object);
  // Checked before the cast below, so the length fits its four bytes; a text of exactly the limit
  // passes here and in the reader.
  if (text.size() > kMaxFrameBytes) throw std::length_error("chat frame longer than 64 KiB");
  std::string out(4, '\0');
  const auto n = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((n >> (24 - 8 * i)) & 0xff);
  return out + text;
}

void FrameReader::feed(std::string_view bytes) {
  if (faulted_) return;
  // Drop what was handed out before growing the buffer, so it holds at most one frame more.
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
}

// One feed can bring several frames, so call this until it gives no frame. An incomplete frame
// leaves start_ alone, and its length is read again next time.
FrameReader::Result FrameReader::next() {
  if (faulted_) return {Status::Fault, nullptr, fault_};
  // A fault is final: with a frame lost there is no telling where the next begins, so later calls
  // repeat the same reason.
  auto fail = [this](std::string why) {
    faulted_ = true;
    fault_ = std::move(why);
    buffer_.clear();
    start_ = 0;
    return Result{Status::Fault, nullptr, fault_};
  };
  if (buffer_.size() - start_ < 4) return {};
  const std::uint32_t length = readLength(buffer_, start_);
  // Tested before waiting for the body, so an oversized frame is refused on its first four bytes
  // instead of being buffered.
  if (length > kMaxFrameBytes) return fail("frame of " + std::to_string(length) + " bytes is over the limit");
  if (buffer_.size() - start_ - 4 < length) return {};
  // A view into buffer_, so it must be decoded before feed or fail changes the buffer.
  const std::string_view text(buffer_.data() + start_ + 4, length);
  start_ += 4 + length;
  Json frame;
  try {
    frame = qf::json::decode(text);
  } catch (const qf::json::DecodeError& e) {
    return fail(std::string("malformed frame: ") + e.what());
  }
  if (!frame.is_object() || !frame.contains("k") || !frame["k"].is_string())
    return fail("malformed frame: not an object with a kind");
  return {Status::Frame, std::move(frame), {}};
}

}  // namespace qf::chat::wire
