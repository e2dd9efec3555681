#pragma once
// What the exposed structures know of a type, in place of the runtime reflection the design
// assumes: C++ has none, so every exposed class declares its field table here (property
// name, group tags, getter and setter) and its parent, and the facility builds the class's
// definition from that table once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/display/geometry.hpp"

namespace qf {

class ExposedStructure;

using ExposedPoint = std::shared_ptr<Point>;
using ExposedStructureRef = std::shared_ptr<ExposedStructure>;
// A value of a kind the facility cannot write or read (it only reports it).
struct ExposedOpaque {};
// A property's value as the facility handles it; monostate is "none".
using ExposedValue = std::variant<std::monostate, bool, std::int32_t, std::uint32_t, double, std::string,
                                  ExposedPoint, ExposedStructureRef, ExposedOpaque>;

class ExposedProperty;

// A type by qualified name: a primitive, the 2D point, an exposed class, a vector of one of
// these, or another declared type the facility does not support.
class ExposedType {
 public:
  enum class Kind { Primitive, Point, Class, Vector, Other };
  using Factory = std::function<ExposedStructureRef()>;

  ExposedType(Kind kind, std::string qualifiedName, const ExposedType* parent = nullptr,
              const ExposedType* elementType = nullptr, Factory make = {});
  ExposedType(ExposedType&&) noexcept;
  ~ExposedType();

  Kind kind() const { return kind_; }
  const std::string& qualifiedName() const { return qualifiedName_; }
  // Classes: the parent class, none below the facility's root structure.
  const ExposedType* parent() const { return parent_; }
  // Vectors: the element type.
  const ExposedType* elementType() const { return elementType_; }
  // Classes: a new instance made with no arguments; none when the class cannot be made.
  ExposedStructureRef make() const { return make_ ? make_() : nullptr; }
  // Classes: the properties the class itself declares (the parents' come from their types).
  const std::vector<std::unique_ptr<ExposedProperty>>& properties() const { return properties_; }
  void addProperty(std::unique_ptr<ExposedProperty> property);

  static const ExposedType& Boolean();
  static const ExposedType& Int();
  static const ExposedType& UInt();
  static const ExposedType& Number();
  static const ExposedType& String();
  static const ExposedType& PointType();
  // The vector type of an element type, one per element type for the program's life.
  static const ExposedType& VectorOf(const ExposedType& element);
  // A declared type of an unsupported kind, one per name.
  static const ExposedType& OtherNamed(const std::string& qualifiedName);

 private:
  Kind kind_;
  std::string qualifiedName_;
  const ExposedType* parent_;
  const ExposedType* elementType_;
  Factory make_;
  std::vector<std::unique_ptr<ExposedProperty>> properties_;
};

// The facility's fixed names.
inline constexpr const char* VECTOR_TYPE_TEMPLATE_NAME = "qf::Vector.<";
inline constexpr const char* REFERENCE_TYPE_TEMPLATE_NAME = "utils.exposed::ExposedReference.<";

// One entry of a class's field table: how the facility reads and writes the property on an
// instance of that class.
class ExposedProperty {
 public:
  // The declared type is asked for on first use: a class's table may name the class itself.
  using TypeOf = std::function<const ExposedType&()>;
  ExposedProperty(std::string name, std::vector<std::string> tags, TypeOf declaredType)
      : name_(std::move(name)), tags_(std::move(tags)), declaredType_(std::move(declaredType)) {}
  virtual ~ExposedProperty() = default;

  const std::string& name() const { return name_; }
  const std::vector<std::string>& tags() const { return tags_; }
  const ExposedType& declaredType() const { return declaredType_(); }

  virtual ExposedValue get(const ExposedStructure& owner) const = 0;
  // A value of another alternative than the property's stores the property's default
  // (none for structures, points and vectors).
  virtual void set(ExposedStructure& owner, const ExposedValue& value) const = 0;

  // Vector properties only.
  virtual bool isVector() const { return false; }
  virtual bool hasVector(const ExposedStructure&) const { return false; }
  virtual std::size_t length(const ExposedStructure&) const { return 0; }
  // The property gets a new vector of n default elements (none for structures and points).
  virtual void makeVector(ExposedStructure&, std::size_t) const {}
  // Empties the vector held, in place.
  virtual void clearVector(ExposedStructure&) const {}
  virtual ExposedValue elementAt(const ExposedStructure&, std::size_t) const { return {}; }
  virtual void setElement(ExposedStructure&, std::size_t, const ExposedValue&) const {}

 private:
  std::string name_;
  std::vector<std::string> tags_;
  TypeOf declaredType_;
};

// How a C++ property type maps to a declared type and to ExposedValue.
template <class V, class = void>
struct ExposedTraits;

template <class V>
struct ExposedPrimitiveTraits {
  static ExposedValue wrap(const V& v) { return v; }
  static V unwrap(const ExposedValue& v) {
    const V* held = std::get_if<V>(&v);
    return held ? *held : V{};
  }
};
template <>
struct ExposedTraits<bool> : ExposedPrimitiveTraits<bool> {
  static const ExposedType& type() { return ExposedType::Boolean(); }
};
template <>
struct ExposedTraits<std::int32_t> : ExposedPrimitiveTraits<std::int32_t> {
  static const ExposedType& type() { return ExposedType::Int(); }
};
template <>
struct ExposedTraits<std::uint32_t> : ExposedPrimitiveTraits<std::uint32_t> {
  static const ExposedType& type() { return ExposedType::UInt(); }
};
template <>
struct ExposedTraits<double> : ExposedPrimitiveTraits<double> {
  static const ExposedType& type() { return ExposedType::Number(); }
};
template <>
struct ExposedTraits<std::string> : ExposedPrimitiveTraits<std::string> {
  static const ExposedType& type() { return ExposedType::String(); }
};
template <>
struct ExposedTraits<ExposedPoint> : ExposedPrimitiveTraits<ExposedPoint> {
  static const ExposedType& type() { return ExposedType::PointType(); }
  static ExposedValue wrap(const ExposedPoint& v) {
    if (!v) return std::monostate{};
    return v;
  }
};
template <class T>
struct ExposedTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<ExposedStructure, T>>> {
  static const ExposedType& type() { return T::Type(); }
  static ExposedValue wrap(const std::shared_ptr<T>& v) {
    if (!v) return std::monostate{};
    return ExposedStructureRef(v);
  }
  static std::shared_ptr<T> unwrap(const ExposedValue& v) {
    const ExposedStructureRef* held = std::get_if<ExposedStructureRef>(&v);
    return held ? std::dynamic_pointer_cast<T>(*held) : nullptr;
  }
};

template <class E>
using ExposedVector = std::shared_ptr<std::vector<E>>;

namespace exposed_detail {

template <class V>
struct IsExposedVector : std::false_type {};
template <class E>
struct IsExposedVector<std::shared_ptr<std::vector<E>>> : std::true_type {
  using Element = E;
};

template <class C, class V>
class ScalarProperty final : public ExposedProperty {
 public:
  using Getter = std::function<V(const C&)>;
  using Setter = std::function<void(C&, V)>;
  ScalarProperty(std::string name, std::vector<std::string> tags, Getter getter, Setter setter)
      : ExposedProperty(std::move(name), std::move(tags),
                        []() -> const ExposedType& { return ExposedTraits<V>::type(); }),
        getter_(std::move(getter)),
        setter_(std::move(setter)) {}
  ExposedValue get(const ExposedStructure& owner) const override {
    return ExposedTraits<V>::wrap(getter_(static_cast<const C&>(owner)));
  }
  void set(ExposedStructure& owner, const ExposedValue& value) const override {
    setter_(static_cast<C&>(owner), ExposedTraits<V>::unwrap(value));
  }

 private:
  Getter getter_;
  Setter setter_;
};

template <class C, class E>
class VectorProperty final : public ExposedProperty {
 public:
  using Held = ExposedVector<E>;
  using Getter = std::function<Held(const C&)>;
  using Setter = std::function<void(C&, Held)>;
  VectorProperty(std::string name, std::vector<std::string> tags, Getter getter, Setter setter)
      : ExposedProperty(
            std::move(name), std::move(tags),
            []() -> const ExposedType& { return ExposedType::VectorOf(ExposedTraits<E>::type()); }),
        getter_(std::move(getter)),
        setter_(std::move(setter)) {}
  ExposedValue get(const ExposedStructure& owner) const override {
    if (!held(owner)) return std::monostate{};
    return ExposedOpaque{};
  }
  void set(ExposedStructure& owner, const ExposedValue&) const override {
    setter_(static_cast<C&>(owner), nullptr);
  }
  bool isVector() const override { return true; }
  bool hasVector(const ExposedStructure& owner) const override { return held(owner) != nullptr; }
  std::size_t length(const ExposedStructure& owner) const override {
    const Held v = held(owner);
    return v ? v->size() : 0;
  }
  void makeVector(ExposedStructure& owner, std::size_t n) const override {
    setter_(static_cast<C&>(owner), std::make_shared<std::vector<E>>(n));
  }
  void clearVector(ExposedStructure& owner) const override {
    if (const Held v = held(owner)) v->clear();
  }
  ExposedValue elementAt(const ExposedStructure& owner, std::size_t i) const override {
    const Held v = held(owner);
    if (!v || i >= v->size()) return std::monostate{};
    return ExposedTraits<E>::wrap((*v)[i]);
  }
  void setElement(ExposedStructure& owner, std::size_t i, const ExposedValue& value) const override {
    const Held v = held(owner);
    if (v && i < v->size()) (*v)[i] = ExposedTraits<E>::unwrap(value);
  }

 private:
  Held held(const ExposedStructure& owner) const { return getter_(static_cast<const C&>(owner)); }
  Getter getter_;
  Setter setter_;
};

// A property of a declared type the facility does not support; it only knows whether a
// value is held.
template <class C>
class OtherProperty final : public ExposedProperty {
 public:
  OtherProperty(std::string name, std::vector<std::string> tags, const std::string& typeName,
                std::function<bool(const C&)> holdsValue)
      : ExposedProperty(std::move(name), std::move(tags),
                        [typeName]() -> const ExposedType& { return ExposedType::OtherNamed(typeName); }),
        holdsValue_(std::move(holdsValue)) {}
  ExposedValue get(const ExposedStructure& owner) const override {
    if (holdsValue_(static_cast<const C&>(owner))) return ExposedOpaque{};
    return std::monostate{};
  }
  void set(ExposedStructure&, const ExposedValue&) const override {}

 private:
  std::function<bool(const C&)> holdsValue_;
};

}  // namespace exposed_detail

// Builds the type of an exposed class C from its field table:
//   static const ExposedType type = ExposedClassTable<C>("pkg.path::C", Parent::Type())
//       .property("speed", {"Editor", "Load", "Save"}, &C::speed, &C::setSpeed)
//       .build();
template <class C>
class ExposedClassTable {
 public:
  ExposedClassTable(std::string qualifiedName, const ExposedType& parent)
      : type_(ExposedType::Kind::Class, std::move(qualifiedName), &parent, nullptr, factory()) {}

  // A property read and written through a getter and a setter (member functions or
  // callables); its declared type follows from the getter's type.
  template <class Getter, class Setter>
  ExposedClassTable& property(std::string name, std::initializer_list<const char*> tags, Getter getter,
                              Setter setter) {
    using V = std::decay_t<std::invoke_result_t<Getter, const C&>>;
    std::vector<std::string> tagNames(tags.begin(), tags.end());
    auto get = [getter](const C& c) { return std::invoke(getter, c); };
    if constexpr (exposed_detail::IsExposedVector<V>::value) {
      using E = typename exposed_detail::IsExposedVector<V>::Element;
      auto set = [setter](C& c, V v) { std::invoke(setter, c, std::move(v)); };
      type_.addProperty(std::make_unique<exposed_detail::VectorProperty<C, E>>(
          std::move(name), std::move(tagNames), get, set));
    } else {
      auto set = [setter](C& c, V v) { std::invoke(setter, c, std::move(v)); };
      type_.addProperty(std::make_unique<exposed_detail::ScalarProperty<C, V>>(
          std::move(name), std::move(tagNames), get, set));
    }
    return *this;
  }

  // A property of a declared type the facility does not support (it is only reported).
  ExposedClassTable& other(std::string name, std::initializer_list<const char*> tags,
                           const std::string& typeName, std::function<bool(const C&)> holdsValue) {
    type_.addProperty(std::make_unique<exposed_detail::OtherProperty<C>>(
        std::move(name), std::vector<std::string>(tags.begin(), tags.end()), typeName,
        std::move(holdsValue)));
    return *this;
  }

  ExposedType build() { return std::move(type_); }

 private:
  static ExposedType::Factory factory() {
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
      return [] { return ExposedStructureRef(std::make_shared<C>()); };
    } else {
      return {};
    }
  }
  ExposedType type_;
};

}  // namespace qf
