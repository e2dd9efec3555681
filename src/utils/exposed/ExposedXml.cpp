/*
 * Wraps a pugixml document so that it can be copied like a value, parsed from text and written
 * back as indented text without a declaration. The helpers below read single elements and turn a
 * missing attribute or text into an empty string.
 */
#include "utils/exposed/ExposedXml.hpp"

#include <sstream>

namespace qf {

ExposedXml::ExposedXml(const std::string& name) { document_.append_child(name.c_str()); }

ExposedXml ExposedXml::CopyOf(pugi::xml_node element) {
  ExposedXml copy;
  copy.document_.reset();
  copy.document_.append_copy(element);
  return copy;
}

ExposedXml::ExposedXml(const ExposedXml& other) { document_.reset(other.document_); }

ExposedXml& ExposedXml::operator=(const ExposedXml& other) {
  // Resetting from another document clears this one first, so self-assignment without the test
  // would lose the content.
  if (this != &other) document_.reset(other.document_);
  return *this;
}

std::optional<ExposedXml> ExposedXml::Read(std::string_view text) {
  ExposedXml read;
  // Doctype nodes are parsed (not skipped) so that a declaration can be seen and refused;
  // the parser itself never expands entities beyond the five predefined ones.
  const pugi::xml_parse_result result =
      read.document_.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype);
  if (!result) return std::nullopt;
  // A doctype stands beside the root element, so checking the document's direct children is
  // enough.
  for (pugi::xml_node node : read.document_.children()) {
    if (node.type() == pugi::node_doctype) return std::nullopt;
  }
  if (!read.root()) return std::nullopt;
  return read;
}

std::string ExposedXml::text() const {
  std::ostringstream out;
  document_.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
  return out.str();
}

namespace exposed_xml {

// A missing attribute and an empty one look alike here; hasAttribute tells them apart.
std::string attribute(pugi::xml_node element, const char* name) {
  return element.attribute(name).as_string("");
}

bool hasAttribute(pugi::xml_node element, const char* name) {
  return static_cast<bool>(element.attribute(name));
}

std::string content(pugi::xml_node element) { return element.text().as_string(""); }

// Attributes don't count as content: an element with attributes but no child nodes is empty.
bool isEmpty(pugi::xml_node element) { return !element.first_child(); }

}  // namespace exposed_xml

}  // namespace qf
