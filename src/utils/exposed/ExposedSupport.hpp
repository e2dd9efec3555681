#pragma once
// Helpers the facility's classes share (one home, so grouped compiles see one copy).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace qf {

class ExposedStructure;
class ExposedType;

namespace exposed_support {

// Warning.Show of the pieces joined, naming the reporting class.
void warn(const char* reporter, std::initializer_list<std::string_view> pieces);
// A whole number in its text form (counts and indices in messages and attributes).
std::string wholeText(std::int64_t n);
// A whole-number attribute (`length`, `index`): its number cut to a whole number, -1 when
// it is missing, not a number or negative.
std::int64_t wholeAttribute(pugi::xml_node element, const char* name);
// The qualified name of a structure's own class.
const std::string& classNameOf(const ExposedStructure& structure);
// T of a vector type: the name less the vector prefix and less its first ">".
std::string vectorElementName(const std::string& vectorTypeName);
bool isVectorName(const std::string& typeName);
std::string referenceForm(const std::string& typeName);
bool isReferenceName(const std::string& typeName);
// Destroys a structure unless it is an object whose id is registered (its owner does that).
void destroyUnlessRegistered(ExposedStructure& structure);

}  // namespace exposed_support
}  // namespace qf
