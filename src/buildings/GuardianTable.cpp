/*
 * Turns the compiled-in champion data into a list of entries and answers lookups by id, key and
 * level. Parsing throws on a broken structure, while later lookups report a miss through their
 * result. They all go through find, and property builds on properties. A GuardianValue points into
 * an entry's stored JSON, so it must not outlive the table or a change to that element.
 */
#include "buildings/GuardianTable.hpp"

#include <stdexcept>
#include <utility>

#include "platform/core/json.hpp"

namespace qf {

using Json = value::Json;

namespace {

// One shared null, so that json() can return a reference even when there is no element.
const Json& jsonNull() {
  static const Json none;
  return none;
}

std::string textOf(const Json& record, const char* key) {
  auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::string> optionalText(const Json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

GuardianTable::Entry entryOf(const std::string& id, const Json& record) {
  // Only "props" is required; other fields fall back to empty or zero when absent.
  if (!record.is_object() || !record.contains("props") || !record.at("props").is_object())
    throw std::runtime_error("champion " + id + " has no props");
  GuardianTable::Entry e;
  e.id = id;
  e.name = textOf(record, "name");
  e.description = textOf(record, "description");
  e.title = textOf(record, "title");
  e.selectGraphic = textOf(record, "selectGraphic");
  e.classType = value::toInt32(record.value("classType", Json(0)));
  e.spawnClass = textOf(record, "spawnClass");
  e.powerLevel2Desc = optionalText(record, "powerLevel2Desc");
  e.powerLevel3Desc = optionalText(record, "powerLevel3Desc");
  e.props = record.at("props");
  // An absent "otherMaps" becomes an empty object, so useOtherMapsFeeds simply finds nothing to
  // copy for that champion.
  e.otherMaps = record.value("otherMaps", Json::object());
  return e;
}

}  // namespace

const Json& GuardianValue::json() const { return element_ ? *element_ : jsonNull(); }

double GuardianValue::number() const { return element_ && element_->is_number() ? element_->get<double>() : 0; }

std::string GuardianValue::text() const {
  return element_ && element_->is_string() ? element_->get<std::string>() : std::string();
}

GuardianTable GuardianTable::fromEmbedded() {
  auto files = embeddedChampionFiles();
  if (files.empty()) throw std::logic_error("the champion table is not compiled in");
  return parse(files.front().text);
}

GuardianTable GuardianTable::parse(std::string_view text) {
  const Json root = json::decode(text);
  if (!root.is_object()) throw std::runtime_error("the champion table is not an object");
  GuardianTable table;
  for (const auto& [id, record] : root.items()) table.entries_.push_back(entryOf(id, record));
  return table;
}

const GuardianTable::Entry* GuardianTable::find(std::string_view id) const {
  for (const Entry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

GuardianTable::Entry* GuardianTable::find(std::string_view id) {
  // Casting const away is allowed here because this overload runs only on a non-const table.
  return const_cast<Entry*>(std::as_const(*this).find(id));
}

GuardianValue GuardianTable::property(std::string_view id, int level, std::string_view key) const {
  const GuardianValue all = properties(id, key);
  // A missing key also ends as null here, although properties reports it as nothing; so does a
  // value that is no array, such as "powerLevel".
  if (!all || !all.json().is_array()) return GuardianValue::null();
  const Json& list = all.json();
  const int n = static_cast<int>(list.size());
  // Tested before the past-the-end case, as back() on an empty array is undefined. With six
  // elements, level 3 reads index 2, level 9 reads index 5 and level 0 gives nothing.
  if (n == 0) return GuardianValue::nothing();
  if (level > n) return GuardianValue(list.back());
  if (level <= 0) return GuardianValue::nothing();
  return GuardianValue(list[static_cast<std::size_t>(level - 1)]);
}

GuardianValue GuardianTable::properties(std::string_view id, std::string_view key) const {
  const Entry* e = find(id);
  if (!e) return GuardianValue::null();
  auto it = e->props.find(key);
  if (it == e->props.end()) return GuardianValue::nothing();
  return GuardianValue(*it);
}

int GuardianTable::powerLevel(std::string_view id) const {
  const Entry* e = find(id);
  return e ? value::toInt32(e->props.value("powerLevel", Json(0))) : 0;
}

void GuardianTable::setPowerLevel(std::string_view id, int level) {
  if (Entry* e = find(id)) e->props["powerLevel"] = level;
}

void GuardianTable::useOtherMapsFeeds() {
  // Lists are copied over those in props and the replaced ones are gone from this table. Elements
  // looked up from them earlier must not be used afterwards.
  for (Entry& e : entries_)
    for (const auto& [key, list] : e.otherMaps.items()) e.props[key] = list;
}

}  // namespace qf
