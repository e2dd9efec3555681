#pragma once
// One exposed property of a class, as its definition keeps it.
#include <string>

#include "utils/exposed/ExposedType.hpp"

namespace qf {

class ExposedAccessor {
 public:
  explicit ExposedAccessor(const ExposedProperty& property)
      : m_Name(property.name()),
        m_QualifiedClassName(property.declaredType().qualifiedName()),
        m_ClassType(&property.declaredType()),
        property_(&property) {}

  const std::string& name() const { return m_Name; }
  // The declared type's qualified name.
  const std::string& qualifiedClassName() const { return m_QualifiedClassName; }
  const ExposedType* classType() const { return m_ClassType; }
  const ExposedProperty& property() const { return *property_; }

 private:
  std::string m_Name;
  std::string m_QualifiedClassName;
  const ExposedType* m_ClassType;
  const ExposedProperty* property_;
};

}  // namespace qf
