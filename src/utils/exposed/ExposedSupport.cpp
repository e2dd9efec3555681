/*
 * Joins warning text, reads whole-number attributes, works on type names and guards destruction
 * for the exposed classes. The name functions match the fixed vector and reference prefixes as
 * plain text, so callers can pass names read from XML without having an ExposedType.
 */
#include "utils/exposed/ExposedSupport.hpp"

#include <cmath>

#include "platform/core/value.hpp"
#include "shell/debug/Console.hpp"
#include "utils/exposed/ExposedObject.hpp"
#include "utils/exposed/ExposedObjectManager.hpp"

namespace qf::exposed_support {

void warn(const char* reporter, std::initializer_list<std::string_view> pieces) {
  std::string message;
  for (std::string_view piece : pieces) message += piece;
  Warning::Show(message, reporter);
}

std::string wholeText(std::int64_t n) { return std::to_string(n); }

std::int64_t wholeAttribute(pugi::xml_node element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return -1;
  const double n = value::textToNumber(attribute.as_string(""));
  // The sign is tested before the fraction is cut, so "-0.5" gives -1 rather than 0, while "3.7"
  // gives 3.
  if (std::isnan(n) || n < 0) return -1;
  return value::toInt64(n);
}

const std::string& classNameOf(const ExposedStructure& structure) {
  return structure.exposedType().qualifiedName();
}

bool isVectorName(const std::string& typeName) { return typeName.rfind(VECTOR_TYPE_TEMPLATE_NAME, 0) == 0; }

std::string vectorElementName(const std::string& vectorTypeName) {
  std::string rest = isVectorName(vectorTypeName)
                         ? vectorTypeName.substr(std::string_view(VECTOR_TYPE_TEMPLATE_NAME).size())
                         : vectorTypeName;
  // Exactly one ">" goes, which keeps nested names balanced: "qf::Vector.<qf::Vector.<int>>"
  // becomes "qf::Vector.<int>".
  if (const auto close = rest.find('>'); close != std::string::npos) rest.erase(close, 1);
  return rest;
}

std::string referenceForm(const std::string& typeName) {
  return std::string(REFERENCE_TYPE_TEMPLATE_NAME) + typeName + ">";
}

bool isReferenceName(const std::string& typeName) {
  // Matches anywhere in the name, unlike isVectorName, so a vector of references counts too.
  return typeName.find(REFERENCE_TYPE_TEMPLATE_NAME) != std::string::npos;
}

void destroyUnlessRegistered(ExposedStructure& structure) {
  if (const auto* object = dynamic_cast<const ExposedObject*>(&structure)) {
    if (ExposedObjectManager::instance().FindReferenceableObject(object->id())) return;
  }
  structure.Destroy();
}

}  // namespace qf::exposed_support
