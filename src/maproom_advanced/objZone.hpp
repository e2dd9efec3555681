#pragma once
// One zone of the second-generation map's cell cache: when it was last asked for and the
// records of its last "getarea" reply, by absolute column and then row.
#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/value.hpp"

namespace qf {

struct objZone {
  using Record = std::shared_ptr<value::Json>;
  // The game time of the last request plus a random 0 to 9 seconds, so zones fall due apart.
  std::int64_t updated = 0;
  bool hasData = false;  // none until the first reply
  std::map<int, std::map<int, Record>> data;
};

}  // namespace qf
