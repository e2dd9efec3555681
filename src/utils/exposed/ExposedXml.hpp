#pragma once
// One XML element that owns its tree, for the exposed structures' states. Copies are deep;
// the tree is released with the element.
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace qf {

class ExposedXml {
 public:
  // An element with that name and nothing else.
  explicit ExposedXml(const std::string& name = "structure");
  // A deep copy of an element of another tree.
  static ExposedXml CopyOf(pugi::xml_node element);
  ExposedXml(const ExposedXml& other);
  ExposedXml& operator=(const ExposedXml& other);
  ExposedXml(ExposedXml&&) noexcept = default;
  ExposedXml& operator=(ExposedXml&&) noexcept = default;

  // Reads a document whose root is the element. A document that does not parse, has no root
  // element, or carries a document type declaration (and with it entity definitions) is
  // refused: nothing of it is read.
  static std::optional<ExposedXml> Read(std::string_view text);

  pugi::xml_node root() const { return document_.document_element(); }
  // The element as indented text, without an XML declaration.
  std::string text() const;

 private:
  pugi::xml_document document_;
};

// Element helpers shared by the facility.
namespace exposed_xml {
// The attribute's text, "" when missing.
std::string attribute(pugi::xml_node element, const char* name);
bool hasAttribute(pugi::xml_node element, const char* name);
// The element's text content ("" when none).
std::string content(pugi::xml_node element);
// True when the element has no child node at all (no text, no element).
bool isEmpty(pugi::xml_node element);
}  // namespace exposed_xml

}  // namespace qf
