#pragma once
// Marks, at start-up, the place that names the classes saved states may create by name.
namespace qf {

class ReferencedExposedStructures {
 public:
  ReferencedExposedStructures() = delete;
  static void Include();
};

}  // namespace qf
