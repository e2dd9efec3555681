/*
 * Decodes the JSON table of building pictures into a map from picture key to geometry, checking
 * each entry as it goes, so that a malformed one stops the load with its key in the message and
 * lookups need only handle a missing key.
 */
#include "catalogue/art_data.hpp"

#include <cmath>

#include "catalogue/catalogue.hpp"
#include "catalogue/embedded_data.hpp"
#include "platform/core/json.hpp"

namespace qf::catalogue {

namespace {

double number(const qf::value::Json& v, const std::string& key) {
  if (!v.is_number() || !std::isfinite(v.get<double>()))
    throw LoadError("art data " + key + ": expected a number");
  return v.get<double>();
}

// The reference points into o, so it lives no longer than the decoded document; the size test is
// what lets callers index [0] and [1].
const qf::value::Json& pair(const qf::value::Json& o, const char* field, const std::string& key) {
  if (!o.contains(field) || !o[field].is_array() || o[field].size() != 2)
    throw LoadError("art data " + key + ": " + field + " must be [a, b]");
  return o[field];
}

}  // namespace

ArtData::ArtData(std::string_view jsonText) {
  qf::value::Json doc;
  try {
    doc = qf::json::decode(jsonText);
  } catch (const qf::json::DecodeError& e) {
    throw LoadError(std::string("art data: ") + e.what());
  }
  if (!doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_object())
    throw LoadError("art data: expected {\"pictures\": {...}}");
  for (const auto& [key, o] : doc["pictures"].items()) {
    if (!o.is_object()) throw LoadError("art data " + key + ": expected an object");
    ArtEntry e;
    const auto& size = pair(o, "size", key);
    e.width = number(size[0], key);
    e.height = number(size[1], key);
    const auto& anchor = pair(o, "anchor", key);
    e.anchor = {number(anchor[0], key), number(anchor[1], key)};
    // An entry without frames keeps the default of 1; zero, negative and fractional counts are
    // refused.
    if (o.contains("frames")) {
      if (!o["frames"].is_number_integer() || o["frames"].get<int>() < 1)
        throw LoadError("art data " + key + ": frames must be a whole number above 0");
      e.frames = o["frames"].get<int>();
    }
    entries_.emplace(key, e);
  }
}

const ArtData& ArtData::builtIn() {
  // Built on the first call and kept for the program's life, so pointers from find stay valid;
  // without an embedded art_data.json the table is empty.
  static const ArtData data = [] {
    for (const qf::EmbeddedText& f : embeddedArtFiles())
      if (f.name == "art_data.json") return ArtData(f.text);
    return ArtData();
  }();
  return data;
}

const ArtEntry* ArtData::find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace qf::catalogue
