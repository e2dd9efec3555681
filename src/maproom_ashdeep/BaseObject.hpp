#pragma once
// One base of the realm's map: a neighbour's realm yard from the neighbour list, a wild tribe's
// yard the board makes from the yard's tribes, or a descent base. The same record as the
// surface neighbour map's, with the realm's counts wrapped to 32 bits, the tribe's description
// and the destroyed mark the descent shows.
#include <memory>
#include <string>

#include "maproom/model/BaseObject.hpp"

namespace qf::maproom_ashdeep {

class BaseObject : public maproom::model::BaseObject {
 public:
  explicit BaseObject(const Json& item);
  static std::shared_ptr<BaseObject> create(const Json& item) { return std::make_shared<BaseObject>(item); }
  void Clear() override;

  std::string description;  // a tribe's only
  int destroyed = 0;        // 1 when the item's `destroyed` is true or not 0
};

using BaseObjectPtr = std::shared_ptr<BaseObject>;

}  // namespace qf::maproom_ashdeep
