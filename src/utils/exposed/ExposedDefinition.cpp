/*
 * Walks a class and its ancestors into a single property list, wraps each surviving property in an
 * accessor owned here, and files that accessor under the groups its tags name. Lookups hand out
 * plain pointers to those accessors, so a caller must keep the definition alive while using one.
 */
#include "utils/exposed/ExposedDefinition.hpp"

#include <vector>

namespace qf {

ExposedDefinition::ExposedDefinition(const ExposedType& classType)
    : m_QualifiedClassName(classType.qualifiedName()), m_ClassType(&classType) {
  // The three groups are created empty first, because the tag loop below files accessors only
  // under groups that already exist.
  for (const char* group : {EXPOSED_FOR_EDITOR, EXPOSED_FOR_LOAD, EXPOSED_FOR_SAVE})
    m_ExposedAccessors[group];
  // The root class first, so a property a class declares again replaces its parent's.
  std::vector<const ExposedType*> chain;
  for (const ExposedType* t = &classType; t; t = t->parent()) chain.insert(chain.begin(), t);
  std::map<std::string, const ExposedProperty*> byName;
  for (const ExposedType* t : chain) {
    for (const auto& property : t->properties()) byName[property->name()] = property.get();
  }
  for (const auto& [name, property] : byName) {
    accessors_.push_back(std::make_unique<ExposedAccessor>(*property));
    // A property tagged both "Editor" and "Save" gets one accessor, listed in both maps.
    for (const std::string& tag : property->tags()) {
      auto group = m_ExposedAccessors.find(tag);
      // Tags of other names are not groups.
      if (group != m_ExposedAccessors.end()) group->second[name] = accessors_.back().get();
    }
  }
}

const ExposedAccessor* ExposedDefinition::FindExposedAccessor(const std::string& name,
                                                              const std::string& group) const {
  const Accessors& accessors = GetAccessorsExposedFor(group);
  auto it = accessors.find(name);
  return it == accessors.end() ? nullptr : it->second;
}

const ExposedDefinition::Accessors& ExposedDefinition::GetAccessorsExposedFor(
    const std::string& group) const {
  // Static, so the reference returned for an unknown group outlives the call.
  static const Accessors none;
  auto it = m_ExposedAccessors.find(group);
  return it == m_ExposedAccessors.end() ? none : it->second;
}

}  // namespace qf
