/*
 * Turns one JSON entry into a yard's fields and keeps them current. Small readers map a missing
 * key to a default, the constructor fills the record through them, and Update rereads only the
 * fields that move, then sends one event. Clear swaps in an empty record and drops the dispatcher,
 * so later updates and listener calls do nothing.
 */
#include "maproom/model/BaseObject.hpp"

namespace qf::maproom::model {

namespace {

using value::Json;

// A non-object entry or a missing key gives one shared null. The result may point into the entry,
// so it must not outlive it.
const Json& at(const Json& entry, const char* key) {
  static const Json none;
  if (!entry.is_object()) return none;
  const auto it = entry.find(key);
  return it == entry.end() ? none : *it;
}
double number(const Json& entry, const char* key) { return value::toNumber(at(entry, key)); }
// The entry's value cut to a whole number.
std::int64_t whole(const Json& entry, const char* key) {
  const Json& v = at(entry, key);
  return v.is_null() ? 0 : value::toInt64(v);
}
int wholeInt(const Json& entry, const char* key) { return value::toInt32(at(entry, key)); }
std::string text(const Json& entry, const char* key) {
  const Json& v = at(entry, key);
  if (v.is_null()) return "";
  return v.is_string() ? v.get<std::string>() : value::toText(v);
}

}  // namespace

// "Rex's Yard" has its cut at 3 and gives "Rex".
std::string BaseObject::ownerOf(const std::string& basename) {
  const std::size_t cut = basename.find("'s");
  return cut == std::string::npos ? basename : basename.substr(0, cut);
}

BaseObject::BaseObject(const Json& entry) : BaseObject(entry, Counts::Whole64) {}

std::int64_t BaseObject::count(const Json& entry, const char* key) const {
  return counts_ == Counts::Int32 ? wholeInt(entry, key) : whole(entry, key);
}

BaseObject::BaseObject(const Json& entry, Counts counts) : counts_(counts) {
  baseid.Set(number(entry, "baseid"));
  level.Set(number(entry, "level"));
  basename = text(entry, "basename");
  ownerName = ownerOf(basename);
  pic = text(entry, "pic");
  const Json& wmAt = at(entry, "wm");
  // Only a number equal to 1 marks a tribe; 2 or a missing key gives 0. It must be set before
  // isWildMonster is asked below.
  wm.Set(!wmAt.is_null() && value::toNumber(wmAt) == 1 ? 1 : 0);
  if (isWildMonster()) {
    attackpermitted.Set(1);
    type = wholeInt(entry, "type");
    // A tribe's counts and truce fields stay at their defaults, and only a tribe reads its type.
    return;
  }
  userid.Set(static_cast<double>(count(entry, "userid")));
  attackpermitted.Set(static_cast<double>(count(entry, "attackpermitted")));
  friend_.Set(static_cast<double>(count(entry, "friend")));
  attacker = text(entry, "attacker");
  helpsto.Set(static_cast<double>(count(entry, "helpsto")));
  helpsfrom.Set(static_cast<double>(count(entry, "helpsfrom")));
  baseseed.Set(static_cast<double>(count(entry, "baseseed")));
  attacksto.Set(static_cast<double>(count(entry, "attacksto")));
  attacksfrom.Set(static_cast<double>(count(entry, "attacksfrom")));
  saved.Set(static_cast<double>(count(entry, "saved")));
  retaliatecount = wholeInt(entry, "retaliatecount");
  truceexpire = wholeInt(entry, "truceexpire");
  trucestate = text(entry, "trucestate");
}

void BaseObject::Update(const Json& entry) {
  if (isWildMonster() || !dispatcher_) return;
  saved.Set(static_cast<double>(count(entry, "saved")));
  truceexpire = wholeInt(entry, "truceexpire");
  trucestate = text(entry, "trucestate");
  attacksfrom.Set(static_cast<double>(count(entry, "attacksfrom")));
  attacker = text(entry, "attacker");
  attackpermitted.Set(static_cast<double>(count(entry, "attackpermitted")));
  friend_.Set(static_cast<double>(count(entry, "friend")));
  // Sent after the last field is set, so listeners read the whole refresh.
  Event change(kChange);
  dispatcher_->dispatchEvent(change);
}

ListenerId BaseObject::addEventListener(const std::string& type, Listener listener) {
  return dispatcher_ ? dispatcher_->addEventListener(type, std::move(listener)) : ListenerId{};
}

void BaseObject::removeEventListener(ListenerId id) {
  if (dispatcher_) dispatcher_->removeEventListener(id);
}

void BaseObject::Clear() {
  const Counts counts = counts_;
  // The qualified call assigns this class's part only; a derived class clears its own fields.
  BaseObject::operator=(BaseObject(Json::object(), counts));
  dispatcher_.reset();
}

}  // namespace qf::maproom::model
