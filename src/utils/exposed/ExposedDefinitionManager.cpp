/*
 * Keeps three name tables: primitives, classes that may be made by name, and definitions built so
 * far. The constructor fills the first two, so type names resolve as soon as the manager exists,
 * while definitions are added as structures ask for theirs. Type objects are held by plain pointer
 * and compared by address, so they must outlive the manager.
 */
#include "utils/exposed/ExposedDefinitionManager.hpp"

#include "shell/GameContext.hpp"
#include "utils/exposed/ExposedCollection.hpp"
#include "utils/exposed/ExposedSupport.hpp"
#include "utils/exposed/ReferencedExposedStructures.hpp"

namespace qf {

ExposedDefinitionManager::ExposedDefinitionManager() {
  for (const ExposedType* t : {&ExposedType::Boolean(), &ExposedType::Int(), &ExposedType::Number(),
                               &ExposedType::String(), &ExposedType::UInt()}) {
    m_ExposedPrimitives[t->qualifiedName()] = t;
  }
  // The facility's own classes.
  RegisterExposedClass(ExposedStructure::Type());
  RegisterExposedClass(ExposedObject::Type());
  RegisterExposedClass(ExposedCollection::Type());
  for (const ExposedType* t : ReferencedExposedStructures::Classes()) RegisterExposedClass(*t);
}

ExposedDefinitionManager& ExposedDefinitionManager::instance() {
  return GameContext::current().service<ExposedDefinitionManager>();
}

bool ExposedDefinitionManager::IsPrimitiveType(const std::string& typeName) const {
  return m_ExposedPrimitives.count(typeName) > 0;
}

std::shared_ptr<const ExposedDefinition> ExposedDefinitionManager::FindOrCacheExposedDefinition(
    const ExposedStructure& structure) {
  const ExposedType& type = structure.exposedType();
  auto& slot = m_ExposedDefinitions[type.qualifiedName()];
  // A kept definition is reused only if it was built from this very type object. Another type of
  // the same name replaces it, and holders of the old shared pointer keep the old one alive.
  if (!slot || &slot->classType() != &type) slot = std::make_shared<const ExposedDefinition>(type);
  return slot;
}

bool ExposedDefinitionManager::DoesInheritFrom(const ExposedType* type, const ExposedType* base) const {
  if (!base) return false;
  // The walk starts at the type itself, so a class inherits from itself. ExposedObject against
  // ExposedStructure matches on the second step.
  for (const ExposedType* t = type; t; t = GetParentClass(t)) {
    if (t == base) return true;
  }
  return false;
}

const ExposedType* ExposedDefinitionManager::GetParentClass(const ExposedType* type) const {
  return type ? type->parent() : nullptr;
}

void ExposedDefinitionManager::RegisterExposedClass(const ExposedType& classType) {
  allowedClasses_[classType.qualifiedName()] = &classType;
}

const ExposedType* ExposedDefinitionManager::FindType(const std::string& qualifiedName) const {
  if (auto it = m_ExposedPrimitives.find(qualifiedName); it != m_ExposedPrimitives.end()) return it->second;
  if (qualifiedName == ExposedType::PointType().qualifiedName()) return &ExposedType::PointType();
  if (auto it = allowedClasses_.find(qualifiedName); it != allowedClasses_.end()) return it->second;
  if (exposed_support::isVectorName(qualifiedName) && qualifiedName.back() == '>') {
    // Cuts off the template name and the closing '>'. With a template name of P characters and a
    // full name of P + 4, three characters remain.
    const std::string element =
        qualifiedName.substr(std::string_view(VECTOR_TYPE_TEMPLATE_NAME).size(),
                             qualifiedName.size() - 1 - std::string_view(VECTOR_TYPE_TEMPLATE_NAME).size());
    // The recursion lets vectors nest. An unknown element type makes the whole name unknown.
    if (const ExposedType* found = FindType(element)) return &ExposedType::VectorOf(*found);
  }
  return nullptr;
}

}  // namespace qf
