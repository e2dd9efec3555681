#pragma once
// The one place that knows the exposed types: the primitives, the definitions built so far,
// and the fixed allow-list of classes that a saved state may name to have an instance made.
#include <map>
#include <memory>
#include <string>

#include "utils/exposed/ExposedDefinition.hpp"

namespace qf {

class ExposedStructure;

class ExposedDefinitionManager {
 public:
  ExposedDefinitionManager();
  // The process-wide instance, made on first use.
  static ExposedDefinitionManager& instance();

  bool IsPrimitiveType(const std::string& typeName) const;
  // The definition of the structure's class, built on first use and then kept by name.
  std::shared_ptr<const ExposedDefinition> FindOrCacheExposedDefinition(const ExposedStructure& structure);
  // True when the type is the base or one of its descendants (never for a root-level base).
  bool DoesInheritFrom(const ExposedType* type, const ExposedType* base) const;
  const ExposedType* GetParentClass(const ExposedType* type) const;

  // Lets saved states name the class. Only allow-listed classes are ever made by name.
  void RegisterExposedClass(const ExposedType& classType);
  // The type of a qualified name: a primitive, the point, an allow-listed class or a vector
  // of one of these; none for any other name.
  const ExposedType* FindType(const std::string& qualifiedName) const;

 private:
  std::map<std::string, const ExposedType*> m_ExposedPrimitives;
  std::map<std::string, std::shared_ptr<const ExposedDefinition>> m_ExposedDefinitions;
  std::map<std::string, const ExposedType*> allowedClasses_;
};

}  // namespace qf
