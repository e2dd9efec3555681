#pragma once
// The place that names the classes saved states may create by name (the fixed allow-list
// beyond the facility's own); Include() marks it at start-up.
#include <vector>

namespace qf {

class ExposedType;

class ReferencedExposedStructures {
 public:
  ReferencedExposedStructures() = delete;
  static void Include();
  static std::vector<const ExposedType*> Classes();
};

}  // namespace qf
