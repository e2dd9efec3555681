/*
 * Adds an id to the exposed structure: saving appends it to the element the base class has filled,
 * and loading passes on to the base class only if the saved id equals the object's own. The id
 * must therefore be set before a state is loaded.
 */
#include "utils/exposed/ExposedObject.hpp"

#include "utils/exposed/ExposedSupport.hpp"

namespace qf {

const ExposedType& ExposedObject::Type() {
  static const ExposedType type(ExposedType::Kind::Class, "utils.exposed::ExposedObject",
                                &ExposedStructure::Type(), nullptr,
                                [] { return std::make_shared<ExposedObject>(); });
  return type;
}

bool ExposedObject::LoadObjectState(pugi::xml_node element, const std::string& group) {
  const std::string savedId = exposed_xml::attribute(element, "id");
  // On a mismatch nothing is loaded, so one object never takes another's properties.
  if (savedId != m_Id) {
    exposed_support::warn("ExposedObject",
                          {"Trying to load object with id '", m_Id, "' from state with id '", savedId, "'"});
    return false;
  }
  ExposedStructure::LoadState(element, group);
  return true;
}

void ExposedObject::LoadState(pugi::xml_node element, const std::string& group) {
  LoadObjectState(element, group);
}

void ExposedObject::WriteState(pugi::xml_node element, const std::string& group) const {
  ExposedStructure::WriteState(element, group);
  // Renames the element the caller created, so a caller that wants another name must set it after
  // this call.
  element.set_name("object");
  element.append_attribute("id") = m_Id.c_str();
}

}  // namespace qf
