#include "maproom_ashdeep/BaseObject.hpp"

namespace qf::maproom_ashdeep {

namespace {

// True, or a number other than 0; anything else (a missing key included) is not destroyed.
int destroyedOf(const value::Json& item) {
  if (!item.is_object()) return 0;
  const auto it = item.find("destroyed");
  if (it == item.end()) return 0;
  const double n = value::toNumber(*it);
  return n != 0 && n == n ? 1 : 0;  // NaN (an object, unreadable text) is not destroyed
}

}  // namespace

BaseObject::BaseObject(const Json& item) : maproom::model::BaseObject(item, Counts::Int32), destroyed(destroyedOf(item)) {
  if (!isWildMonster() || !item.is_object()) return;
  if (const auto it = item.find("description"); it != item.end() && it->is_string()) description = it->get<std::string>();
}

void BaseObject::Clear() {
  maproom::model::BaseObject::Clear();
  description.clear();
  destroyed = 0;
}

}  // namespace qf::maproom_ashdeep
