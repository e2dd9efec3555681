#pragma once
// The exposed properties of one class by group, built once from its field table and its
// parents' and shared by every instance of the class.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "utils/exposed/ExposedAccessor.hpp"

namespace qf {

class ExposedDefinition {
 public:
  static constexpr const char* EXPOSED_FOR_EDITOR = "Editor";
  static constexpr const char* EXPOSED_FOR_LOAD = "Load";
  static constexpr const char* EXPOSED_FOR_SAVE = "Save";

  using Accessors = std::map<std::string, const ExposedAccessor*>;

  explicit ExposedDefinition(const ExposedType& classType);

  const std::string& qualifiedClassName() const { return m_QualifiedClassName; }
  const ExposedType& classType() const { return *m_ClassType; }
  // The accessor of that name exposed for the group, or none.
  const ExposedAccessor* FindExposedAccessor(const std::string& name, const std::string& group) const;
  // The group's accessors by property name (empty for a group that is none of the three).
  const Accessors& GetAccessorsExposedFor(const std::string& group) const;

 private:
  std::string m_QualifiedClassName;
  const ExposedType* m_ClassType;
  std::vector<std::unique_ptr<ExposedAccessor>> accessors_;
  std::map<std::string, Accessors> m_ExposedAccessors;
};

}  // namespace qf
