#pragma once
// Base of data objects whose properties exposed for a group ("Editor", "Load", "Save") are
// written to and read from XML, recursively through nested structures, vectors and points.
// Instances live in shared pointers: a reference queued during a load keeps only a weak one.
#include <memory>
#include <string>

#include "utils/exposed/ExposedDefinition.hpp"
#include "utils/exposed/ExposedXml.hpp"

namespace qf {

class ExposedStructure : public std::enable_shared_from_this<ExposedStructure> {
 public:
  ExposedStructure() = default;
  ExposedStructure(const ExposedStructure&) = delete;
  ExposedStructure& operator=(const ExposedStructure&) = delete;
  virtual ~ExposedStructure() = default;

  // "utils.exposed::ExposedStructure"; each exposed class has its own Type() and answers it
  // from exposedType().
  static const ExposedType& Type();
  virtual const ExposedType& exposedType() const { return Type(); }

  ExposedXml SaveInitialStateToXML() const { return SaveState(ExposedDefinition::EXPOSED_FOR_EDITOR); }
  ExposedXml SavePersistedStateToXML() const { return SaveState(ExposedDefinition::EXPOSED_FOR_SAVE); }
  // Once: the hook, then the structures held (registered objects spared), then the definition.
  virtual void Destroy();

  // Inside the facility.
  // Nested structures first, then the own hook.
  virtual void Init();
  virtual void LoadState(pugi::xml_node element, const std::string& group);
  ExposedXml SaveState(const std::string& group) const;
  // Writes the state into an element made by the caller (named "structure" at first).
  virtual void WriteState(pugi::xml_node element, const std::string& group) const;
  // The class's definition; none once destroyed.
  const ExposedDefinition* definition() const;
  bool destroyed() const { return destroyed_; }

 protected:
  virtual void _Init() {}
  virtual void _Destroy() {}
  // Loads the child "property" elements of the state.
  void LoadProperties(pugi::xml_node element, const std::string& group);

 private:
  void LoadVector(const ExposedAccessor& accessor, pugi::xml_node row, const std::string& savedType,
                  const std::string& group);

  // Looked up on first use: a base class's constructor cannot see the derived class.
  mutable std::shared_ptr<const ExposedDefinition> m_Definition;
  bool destroyed_ = false;
  bool destroying_ = false;
};

}  // namespace qf
