#pragma once
// A reference read from a saved state, waiting for the end of the load to be resolved.
#include <cstdint>
#include <memory>
#include <string>

#include "utils/exposed/ExposedDefinition.hpp"

namespace qf {

class ExposedStructure;

struct ExposedReference {
  // The structure to write into.
  std::weak_ptr<ExposedStructure> m_ExposedStructure;
  const ExposedAccessor* m_ExposedAccessor = nullptr;
  std::string m_ReferencedObjectId;
  // -1 when the target is the property itself.
  std::int64_t m_VectorIndex = -1;
  bool hasIndex = false;
  // Keeps the accessor alive however the structure ends.
  std::shared_ptr<const ExposedDefinition> definition;
};

}  // namespace qf
