/*
 * Creates the type descriptors and hands them out by reference. Primitives, the point, vectors and
 * unsupported types live in function-local statics made on first call, so a class table built
 * during static initialisation can already name them. Asking again for the same type yields the
 * same object, which lets an address stand for a type.
 */
#include "utils/exposed/ExposedType.hpp"

#include <map>

namespace qf {

// The parent and element type are kept as plain pointers and not owned, so both must outlive this
// type.
ExposedType::ExposedType(Kind kind, std::string qualifiedName, const ExposedType* parent,
                         const ExposedType* elementType, Factory make)
    : kind_(kind),
      qualifiedName_(std::move(qualifiedName)),
      parent_(parent),
      elementType_(elementType),
      make_(std::move(make)) {}

// The move constructor and destructor are defined here because ExposedProperty is only declared
// where the header defines ExposedType, and destroying the property list needs the complete class.
ExposedType::ExposedType(ExposedType&&) noexcept = default;
ExposedType::~ExposedType() = default;

void ExposedType::addProperty(std::unique_ptr<ExposedProperty> property) {
  properties_.push_back(std::move(property));
}

const ExposedType& ExposedType::Boolean() {
  static const ExposedType type(Kind::Primitive, "Boolean");
  return type;
}
const ExposedType& ExposedType::Int() {
  static const ExposedType type(Kind::Primitive, "int");
  return type;
}
const ExposedType& ExposedType::UInt() {
  static const ExposedType type(Kind::Primitive, "uint");
  return type;
}
const ExposedType& ExposedType::Number() {
  static const ExposedType type(Kind::Primitive, "Number");
  return type;
}
const ExposedType& ExposedType::String() {
  static const ExposedType type(Kind::Primitive, "String");
  return type;
}
const ExposedType& ExposedType::PointType() {
  static const ExposedType type(Kind::Point, "platform.display::Point");
  return type;
}

// Types are program data: they are made once and live until the program ends, so the
// facility can keep plain pointers to them.
const ExposedType& ExposedType::VectorOf(const ExposedType& element) {
  static std::map<const ExposedType*, std::unique_ptr<ExposedType>> vectors;
  auto& slot = vectors[&element];
  // The lookup inserts an empty pointer for a new element type, so null means not built yet.
  // VectorOf(Int()) is named "qf::Vector.<int>".
  if (!slot) {
    slot = std::make_unique<ExposedType>(
        Kind::Vector, std::string(VECTOR_TYPE_TEMPLATE_NAME) + element.qualifiedName() + ">", nullptr,
        &element);
  }
  return *slot;
}

const ExposedType& ExposedType::OtherNamed(const std::string& qualifiedName) {
  static std::map<std::string, std::unique_ptr<ExposedType>> others;
  auto& slot = others[qualifiedName];
  if (!slot) slot = std::make_unique<ExposedType>(Kind::Other, qualifiedName);
  return *slot;
}

}  // namespace qf
