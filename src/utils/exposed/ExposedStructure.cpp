/*
 * Saves a structure's exposed properties for a group as XML rows, loads such rows back by property
 * name, and carries Init and Destroy down to nested structures. Values held directly are written
 * and read in place, while registered objects are written as ids and queued on load, so a load
 * that may meet references must run inside a reference loading block. The definition is fetched on
 * first use and dropped by Destroy, after which saving writes just the type and loading or Init
 * does nothing. Init and Destroy walk the Editor group, whichever group was loaded.
 */
#include "utils/exposed/ExposedStructure.hpp"

#include <cmath>
#include <vector>

#include "platform/core/value.hpp"
#include "utils/exposed/ExposedDefinitionManager.hpp"
#include "utils/exposed/ExposedObject.hpp"
#include "utils/exposed/ExposedObjectManager.hpp"
#include "utils/exposed/ExposedSupport.hpp"

namespace qf {

namespace {

constexpr const char* kStructureReporter = "ExposedStructure";

// ---- values as text ------------------------------------------------------------------

std::string exposedPrimitiveText(const ExposedValue& v) {
  // A null value, or one that is not a primitive, matches none of these and gives an empty text.
  if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const auto* i = std::get_if<std::int32_t>(&v)) return value::numberToText(*i);
  if (const auto* u = std::get_if<std::uint32_t>(&v)) return value::numberToText(*u);
  if (const double* d = std::get_if<double>(&v)) return value::numberToText(*d);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return "";
}

// A primitive read from its text, converted to the type named.
ExposedValue exposedPrimitiveFromText(const std::string& typeName, const std::string& text) {
  const double n = value::textToNumber(text);
  // A text that parses to -5 or to NaN becomes 0 here instead of going through the conversion.
  if (typeName == "uint") return value::toUint32(std::isnan(n) || n < 0 ? 0.0 : n);
  // Only the exact text "true" is true; "1" and "True" both give false.
  if (typeName == "Boolean") return text == "true";
  if (typeName == "int") return value::toInt32(n);
  if (typeName == "Number") return n;
  return text;
}

// ---- saving ----------------------------------------------------------------------------

pugi::xml_node appendExposedRow(pugi::xml_node parent, const std::string& name, const std::string& type) {
  // A row to which the caller adds no content carries just its name and type, which is how a null
  // property is written.
  pugi::xml_node row = parent.append_child("property");
  row.append_attribute("name") = name.c_str();
  row.append_attribute("type") = type.c_str();
  return row;
}

void writeExposedPoint(pugi::xml_node node, const Point* point) {
  // A null point is written as 0, 0, so both coordinate rows are present either way.
  const double x = point ? point->x : 0, y = point ? point->y : 0;
  appendExposedRow(node, "x", "Number").text() = value::numberToText(x).c_str();
  appendExposedRow(node, "y", "Number").text() = value::numberToText(y).c_str();
}

// A structure's own element under another name.
pugi::xml_node writeExposedNested(pugi::xml_node parent, const ExposedStructure& structure,
                                  const char* elementName, const std::string& group) {
  // The name "structure" is provisional. WriteState of an object renames its element to "object",
  // so the name wanted here has to be set afterwards.
  pugi::xml_node node = parent.append_child("structure");
  structure.WriteState(node, group);
  node.set_name(elementName);
  return node;
}

bool isExposedObjectClass(const ExposedType& type) {
  return ExposedDefinitionManager::instance().DoesInheritFrom(&type, &ExposedObject::Type());
}

void writeExposedVector(const ExposedStructure& owner, const ExposedAccessor& accessor, pugi::xml_node parent,
                        const std::string& group) {
  const ExposedProperty& property = accessor.property();
  const std::string& name = accessor.name();
  const std::string& declared = accessor.qualifiedClassName();
  const std::string elementName = exposed_support::vectorElementName(declared);
  const std::size_t n = property.length(owner);
  const ExposedType* element = accessor.classType()->elementType();
  // One kind is chosen for the whole vector. Primitives are known from the declared element type,
  // but otherwise the first element decides, since a declared class alone does not tell whether
  // its elements are written as ids or in full. An empty vector stays Unknown and still gets its
  // row, and a null first element stays Unknown as well.
  enum class Kind { Primitive, Point, Object, Structure, Unknown } kind = Kind::Unknown;
  if (element && element->kind() == ExposedType::Kind::Primitive) {
    kind = Kind::Primitive;
  } else if (n > 0) {
    const ExposedValue first = property.elementAt(owner, 0);
    if (std::holds_alternative<ExposedPoint>(first)) {
      kind = Kind::Point;
    } else if (const auto* s = std::get_if<ExposedStructureRef>(&first)) {
      kind = dynamic_cast<const ExposedObject*>(s->get()) ? Kind::Object : Kind::Structure;
    }
  }
  if (n > 0 && kind == Kind::Unknown) {
    exposed_support::warn(kStructureReporter, {"Saving vector property '", name, "' of type '", declared,
                                               "' with elements of unknown type '", elementName});
    return;
  }
  pugi::xml_node row = appendExposedRow(parent, name, declared);
  // The length counts elements that are skipped below too, and each written element carries its
  // index. A vector of 3 structures with a null in the middle has length 3 and elements 0 and 2,
  // so the last one returns to its own place.
  row.append_attribute("length") = exposed_support::wholeText(static_cast<std::int64_t>(n)).c_str();
  const ExposedObjectManager& objects = ExposedObjectManager::instance();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string index = exposed_support::wholeText(static_cast<std::int64_t>(i));
    const ExposedValue v = property.elementAt(owner, i);
    const auto* structure = std::get_if<ExposedStructureRef>(&v);
    pugi::xml_node item;
    switch (kind) {
      case Kind::Primitive:
      case Kind::Point:
        item = row.append_child("element");
        item.append_attribute("type") = elementName.c_str();
        item.append_attribute("index") = index.c_str();
        if (kind == Kind::Primitive) {
          item.text() = exposedPrimitiveText(v).c_str();
        } else {
          // An element that is not a point is written as 0, 0.
          const auto* point = std::get_if<ExposedPoint>(&v);
          writeExposedPoint(item, point ? point->get() : nullptr);
        }
        break;
      case Kind::Object: {
        const auto* object = structure ? dynamic_cast<const ExposedObject*>(structure->get()) : nullptr;
        if (!structure) {
          exposed_support::warn(kStructureReporter,
                                {"Saving reference property in vector '", name, "' of type '", declared,
                                 "' at index '", index, "' but the element is null."});
        } else if (!object || !objects.IsRegisteredAsItself(*object)) {
          exposed_support::warn(kStructureReporter, {"Saving reference property in vector '", name,
                                                     "' of type '", declared, "' at index '", index,
                                                     "' but the referenceable object found does not match."});
        } else {
          item = row.append_child("element");
          // The reference form of the type tells LoadVector to queue the text as an id instead of
          // reading a structure.
          item.append_attribute("type") = exposed_support::referenceForm(elementName).c_str();
          item.append_attribute("index") = index.c_str();
          item.text() = object->id().c_str();
        }
        break;
      }
      case Kind::Structure:
        if (!structure) {
          exposed_support::warn(kStructureReporter,
                                {"Saving strcture property in vector '", name, "' of type '", declared,
                                 "' at index '", index, "' but the element is null."});
        } else {
          // The element takes its type from the structure's actual class, which may be a
          // descendant of the declared one.
          item = writeExposedNested(row, **structure, "element", group);
          item.append_attribute("index") = index.c_str();
        }
        break;
      case Kind::Unknown:
        break;
    }
  }
}

void writeExposedProperty(const ExposedStructure& owner, const ExposedAccessor& accessor,
                          pugi::xml_node parent, const std::string& group) {
  const ExposedProperty& property = accessor.property();
  const std::string& name = accessor.name();
  const std::string& declared = accessor.qualifiedClassName();
  const ExposedType& declaredType = *accessor.classType();
  if (property.isVector()) {
    // A null vector gets a row without a length, whereas an empty one gets a length of 0.
    if (property.hasVector(owner)) {
      writeExposedVector(owner, accessor, parent, group);
    } else {
      appendExposedRow(parent, name, declared);
    }
    return;
  }
  const ExposedValue v = property.get(owner);
  if (std::holds_alternative<std::monostate>(v)) {
    // A null object is written as a reference with no id, which a load queues and resolves to
    // null. Other classes keep their declared name, and a load reads their empty row as null
    // directly.
    const bool object = declaredType.kind() == ExposedType::Kind::Class && isExposedObjectClass(declaredType);
    appendExposedRow(parent, name, object ? exposed_support::referenceForm(declared) : declared);
    return;
  }
  if (declaredType.kind() == ExposedType::Kind::Primitive) {
    appendExposedRow(parent, name, declared).text() = exposedPrimitiveText(v).c_str();
    return;
  }
  if (const auto* point = std::get_if<ExposedPoint>(&v)) {
    writeExposedPoint(appendExposedRow(parent, name, declared), point->get());
    return;
  }
  if (const auto* structure = std::get_if<ExposedStructureRef>(&v)) {
    if (const auto* object = dynamic_cast<const ExposedObject*>(structure->get())) {
      // There are three outcomes. An object registered as itself is written as its id; one whose
      // id belongs to another object is reported and left out, as the id would lead to the wrong
      // one; one whose id nobody holds falls through and is written in full.
      const auto found = ExposedObjectManager::instance().FindReferenceableObject(object->id());
      if (found.get() == object) {
        appendExposedRow(parent, name, exposed_support::referenceForm(declared)).text() =
            object->id().c_str();
        return;
      }
      if (found) {
        exposed_support::warn(kStructureReporter,
                              {"Saving reference property '", name, "' of type '", declared,
                               "' but the referenceable object found does not match."});
        return;
      }
    }
    // WriteState knows nothing of the property, so its name is added here, and the loader finds
    // the row by it.
    writeExposedNested(parent, **structure, "property", group).append_attribute("name") = name.c_str();
    return;
  }
  // Reached when the declared type is not a primitive but the value is, for example a class
  // property that yields a number.
  exposed_support::warn(kStructureReporter, {"Saving property '", name, "' of unknown type '", declared});
}

// ---- loading ---------------------------------------------------------------------------

// x and y of a saved point (0 for a missing coordinate).
Point readExposedPoint(pugi::xml_node node) {
  Point p;
  // Rows of other names are ignored, and a repeated axis takes the last value.
  for (pugi::xml_node child : node.children("property")) {
    const std::string axis = exposed_xml::attribute(child, "name");
    if (axis == "x") p.x = value::textToNumber(exposed_xml::content(child));
    if (axis == "y") p.y = value::textToNumber(exposed_xml::content(child));
  }
  return p;
}

// A point held is changed in place; none held gets a new one.
ExposedPoint loadExposedPoint(const ExposedValue& held, pugi::xml_node node) {
  const Point read = readExposedPoint(node);
  // Writing through the held pointer keeps the point's identity, so others that share it see the
  // new coordinates.
  if (const auto* point = std::get_if<ExposedPoint>(&held); point && *point) {
    **point = read;
    return *point;
  }
  return std::make_shared<Point>(read);
}

bool relatedExposedClasses(const ExposedType& a, const ExposedType& b) {
  const ExposedDefinitionManager& types = ExposedDefinitionManager::instance();
  // Either direction will do: a held descendant of the declared class passes, and so does a held
  // ancestor. Two siblings under one parent fail.
  return types.DoesInheritFrom(&a, &b) || types.DoesInheritFrom(&b, &a);
}

// The elements' `index` that falls inside the vector, or -1.
std::int64_t exposedElementIndex(pugi::xml_node item, std::size_t length) {
  const std::int64_t index = exposed_support::wholeAttribute(item, "index");
  // For a length of 3, indexes 0 to 2 are returned as they are, while 3 gives -1 and the callers
  // skip that element.
  return index >= 0 && static_cast<std::uint64_t>(index) < length ? index : -1;
}

}  // namespace

const ExposedType& ExposedStructure::Type() {
  // A function-local static gives the type one fixed address, which the comparisons by pointer
  // rely on. The null parent makes this the end of the parent walks.
  static const ExposedType type(ExposedType::Kind::Class, "utils.exposed::ExposedStructure", nullptr, nullptr,
                                [] { return std::make_shared<ExposedStructure>(); });
  return type;
}

const ExposedDefinition* ExposedStructure::definition() const {
  if (destroyed_) return nullptr;
  // Fetched on demand and not in the constructor, where the virtual exposedType would not yet
  // answer for the derived class.
  if (!m_Definition) m_Definition = ExposedDefinitionManager::instance().FindOrCacheExposedDefinition(*this);
  return m_Definition.get();
}

ExposedXml ExposedStructure::SaveState(const std::string& group) const {
  ExposedXml state("structure");
  // WriteState is virtual, so an object's state ends up with the root element renamed to "object".
  WriteState(state.root(), group);
  return state;
}

void ExposedStructure::WriteState(pugi::xml_node element, const std::string& group) const {
  element.append_attribute("type") = exposed_support::classNameOf(*this).c_str();
  const ExposedDefinition* own = definition();
  // A destroyed structure has no definition, so its element keeps the type and gets no rows.
  if (!own) return;
  // The accessors come from a map keyed by name, so rows are written in name order, not in the
  // order of declaration.
  for (const auto& [name, accessor] : own->GetAccessorsExposedFor(group)) {
    writeExposedProperty(*this, *accessor, element, group);
  }
}

void ExposedStructure::LoadState(pugi::xml_node element, const std::string& group) {
  const std::string savedType = exposed_xml::attribute(element, "type");
  // A different type is reported but does not stop the load: rows are matched by property name, so
  // those that both classes share still apply.
  if (savedType != exposed_support::classNameOf(*this)) {
    exposed_support::warn(kStructureReporter,
                          {"Loading structure of type '", exposed_support::classNameOf(*this),
                           "' with state of type '", savedType, "'."});
  }
  LoadProperties(element, group);
}

void ExposedStructure::LoadProperties(pugi::xml_node element, const std::string& group) {
  const ExposedDefinition* own = definition();
  if (!own) return;
  ExposedDefinitionManager& types = ExposedDefinitionManager::instance();
  // The saved rows drive the load, so a property without a row keeps its present value.
  for (pugi::xml_node row : element.children("property")) {
    const std::string name = exposed_xml::attribute(row, "name");
    const std::string savedType = exposed_xml::attribute(row, "type");
    const ExposedAccessor* accessor = own->FindExposedAccessor(name, group);
    if (!accessor) {
      exposed_support::warn(kStructureReporter, {"Loading property '", name, "' of type '", savedType,
                                                 "' but it's accessor has not been exposed for ", group});
      continue;
    }
    const ExposedProperty& property = accessor->property();
    const ExposedType& c = *accessor->classType();
    const auto unsupported = [&] {
      exposed_support::warn(kStructureReporter, {"Loading property '", name, "' of type '", savedType,
                                                 "' that is not currently supported."});
    };
    // A saved type that does not fit the accessor's kind is reported, never forced into it.
    if (types.IsPrimitiveType(savedType)) {
      // The saved type picks the branch, but the conversion follows the declared type. A row saved
      // as "int" with the text "1" and loaded into a Boolean property gives false, because the
      // text is not "true".
      if (c.kind() != ExposedType::Kind::Primitive) {
        unsupported();
        continue;
      }
      property.set(*this, exposedPrimitiveFromText(c.qualifiedName(), exposed_xml::content(row)));
    } else if (c.kind() == ExposedType::Kind::Point) {
      property.set(*this, loadExposedPoint(property.get(*this), row));
    } else if (exposed_support::isReferenceName(savedType)) {
      ExposedReference reference;
      // The object may not be loaded yet, so the id is queued with what is needed to write it
      // later. A structure that no shared pointer owns gives an empty weak pointer here, and its
      // references are then passed over when the queue is resolved.
      reference.m_ExposedStructure = weak_from_this();
      reference.m_ExposedAccessor = accessor;
      reference.m_ReferencedObjectId = exposed_xml::content(row);
      reference.definition = m_Definition;
      ExposedObjectManager::instance().AddReferenceToResolve(std::move(reference));
    } else if (!exposed_support::isVectorName(savedType) && c.kind() == ExposedType::Kind::Class) {
      // An empty row is a saved null. It replaces a structure already held instead of leaving it
      // in place.
      if (exposed_xml::isEmpty(row)) {
        property.set(*this, std::monostate{});
        continue;
      }
      ExposedValue held = property.get(*this);
      if (std::holds_alternative<std::monostate>(held)) {
        // The new structure is of the declared class, whatever class the saved type names.
        ExposedStructureRef made = c.make();
        if (!made) {
          unsupported();
          continue;
        }
        property.set(*this, made);
        // Read back through the property, so that the state is loaded into what the property
        // really holds after the set.
        held = property.get(*this);
      }
      const auto* structure = std::get_if<ExposedStructureRef>(&held);
      if (!structure || !*structure) continue;
      // A structure already held is loaded in place and keeps its own class, provided that class
      // and the declared one lie on the same line of descent.
      if (relatedExposedClasses((*structure)->exposedType(), c)) {
        (*structure)->LoadState(row, group);
      } else {
        exposed_support::warn(kStructureReporter,
                              {"Loading structure property '", name, "' of type '", savedType,
                               "' but it's existing structure is of unrelated type '",
                               exposed_support::classNameOf(**structure), "'."});
      }
    } else if (exposed_support::isVectorName(savedType) && property.isVector()) {
      // Reached with a vector type name that is neither primitive nor a reference. The saved
      // element type is checked against the declared one inside.
      LoadVector(*accessor, row, savedType, group);
    } else {
      unsupported();
    }
  }
}

void ExposedStructure::LoadVector(const ExposedAccessor& accessor, pugi::xml_node row,
                                  const std::string& savedType, const std::string& group) {
  const ExposedProperty& property = accessor.property();
  const std::string& name = accessor.name();
  const std::int64_t saved = exposed_support::wholeAttribute(row, "length");
  // A length of 0 or less leaves the present vector as it is.
  if (saved <= 0) return;
  const std::size_t n = static_cast<std::size_t>(saved);
  const std::size_t current = property.length(*this);
  // An empty or null vector is made at the saved length, and one of equal length is kept so that
  // its elements are loaded in place. With 3 present and 5 saved, the 3 old elements are given up
  // and a new vector of 5 is made.
  if (current == 0) {
    property.makeVector(*this, n);
  } else if (current != n) {
    exposed_support::warn(
        kStructureReporter,
        {"Loading vector of properties '", name, "' of type '", savedType, "' with current length '",
         exposed_support::wholeText(static_cast<std::int64_t>(current)), "' that was saved with length '",
         exposed_support::wholeText(saved), "'."});
    // The old structures are passed on for destruction before the clear, since afterwards the
    // vector no longer leads to them.
    for (std::size_t i = 0; i < current; ++i) {
      const ExposedValue v = property.elementAt(*this, i);
      if (const auto* s = std::get_if<ExposedStructureRef>(&v); s && *s)
        exposed_support::destroyUnlessRegistered(**s);
    }
    property.clearVector(*this);
    property.makeVector(*this, n);
  }
  ExposedDefinitionManager& types = ExposedDefinitionManager::instance();
  const std::string t = exposed_support::vectorElementName(savedType);
  const ExposedType* declaredElement = accessor.classType()->elementType();
  const auto items = row.children("element");
  if (types.IsPrimitiveType(t)) {
    // The names must match exactly, because the elements below are converted by the saved element
    // type and not by the declared one.
    if (savedType != accessor.qualifiedClassName()) {
      exposed_support::warn(kStructureReporter,
                            {"Loading vector of primitive properties '", name, "' of type '", savedType,
                             "' but it's accessor is of type '", accessor.qualifiedClassName(), "'."});
      return;
    }
    for (pugi::xml_node item : items) {
      const std::int64_t index = exposedElementIndex(item, n);
      // Elements without a usable index are skipped, and positions that no element names keep what
      // they hold.
      if (index >= 0) {
        property.setElement(*this, static_cast<std::size_t>(index),
                            exposedPrimitiveFromText(t, exposed_xml::content(item)));
      }
    }
    return;
  }
  const pugi::xml_node first = row.child("element");
  // The first element speaks for the whole vector: if its type is a reference, the text of each
  // element is taken as an id. A row without elements goes on to the checks below.
  if (first && exposed_support::isReferenceName(exposed_xml::attribute(first, "type"))) {
    for (pugi::xml_node item : items) {
      ExposedReference reference;
      reference.m_ExposedStructure = weak_from_this();
      reference.m_ExposedAccessor = &accessor;
      reference.m_ReferencedObjectId = exposed_xml::content(item);
      reference.hasIndex = true;
      // The index is passed on unchecked. ResolveReferences compares it with the vector's length
      // at that time, which may differ from the length now.
      reference.m_VectorIndex = exposed_support::wholeAttribute(item, "index");
      reference.definition = m_Definition;
      ExposedObjectManager::instance().AddReferenceToResolve(std::move(reference));
    }
    return;
  }
  const auto elementsUnsupported = [&] {
    exposed_support::warn(kStructureReporter, {"Loading vector of properties '", name, "' of type '",
                                               savedType, "' that is not currently supported."});
  };
  if (t == ExposedType::PointType().qualifiedName()) {
    // Points are accepted only by a vector declared to hold points.
    if (!declaredElement || declaredElement->kind() != ExposedType::Kind::Point) {
      elementsUnsupported();
      return;
    }
    for (pugi::xml_node item : items) {
      const std::int64_t index = exposedElementIndex(item, n);
      if (index < 0) continue;
      const auto i = static_cast<std::size_t>(index);
      // The point now at this index is passed along so that it can be changed in place.
      property.setElement(*this, i, loadExposedPoint(property.elementAt(*this, i), item));
    }
    return;
  }
  // The class name comes from the saved state, and FindType gives nothing for a name that is not
  // registered.
  const ExposedType* elementType = types.FindType(t);
  if (!elementType) {
    exposed_support::warn(kStructureReporter, {"Loading vector of properties '", name, "' of type '",
                                               savedType, "' that cannot be found."});
    return;
  }
  // The vector's own element type bounds what a state may put in it.
  if (elementType->kind() != ExposedType::Kind::Class || !declaredElement ||
      !types.DoesInheritFrom(elementType, declaredElement)) {
    elementsUnsupported();
    return;
  }
  for (pugi::xml_node item : items) {
    const std::int64_t index = exposedElementIndex(item, n);
    if (index < 0) continue;
    const auto i = static_cast<std::size_t>(index);
    ExposedValue held = property.elementAt(*this, i);
    if (std::holds_alternative<std::monostate>(held)) {
      // The class is the saved vector's element type. The type attribute of the single element
      // does not choose it; LoadState merely compares it.
      ExposedStructureRef made = elementType->make();
      if (!made) {
        elementsUnsupported();
        // Leaves the loop altogether, as the same class would fail for the remaining null elements
        // too.
        return;
      }
      property.setElement(*this, i, made);
      // As with a single property, the element is read back so that the state goes into what the
      // vector really holds.
      held = property.elementAt(*this, i);
    }
    const auto* structure = std::get_if<ExposedStructureRef>(&held);
    if (!structure || !*structure) continue;
    // An existing element may be of a descendant class and keeps it. An unrelated one is reported
    // and left unchanged, and the loop goes on to the next element.
    if (relatedExposedClasses((*structure)->exposedType(), *elementType)) {
      (*structure)->LoadState(item, group);
    } else {
      exposed_support::warn(kStructureReporter,
                            {"Loading structure property in vector '", name, "' of type '", savedType,
                             "' at index '", exposed_support::wholeText(index),
                             "' but the existing structure at that index is of unrelated type '",
                             exposed_support::classNameOf(**structure), "'."});
    }
  }
}

void ExposedStructure::Init() {
  const ExposedDefinition* own = definition();
  if (!own) return;
  for (const auto& [name, accessor] : own->GetAccessorsExposedFor(ExposedDefinition::EXPOSED_FOR_EDITOR)) {
    const ExposedProperty& property = accessor->property();
    // The structures of one property are gathered as shared pointers before the first Init, so
    // they stay alive and the list stays fixed even if an Init changes that property.
    std::vector<ExposedStructureRef> nested;
    if (property.isVector()) {
      for (std::size_t i = 0, n = property.length(*this); i < n; ++i) {
        const ExposedValue v = property.elementAt(*this, i);
        if (const auto* s = std::get_if<ExposedStructureRef>(&v); s && *s) nested.push_back(*s);
      }
    } else if (const ExposedValue v = property.get(*this);
               const auto* s = std::get_if<ExposedStructureRef>(&v)) {
      if (*s) nested.push_back(*s);
    }
    for (const ExposedStructureRef& structure : nested) structure->Init();
  }
  // Comes last, so a class's own _Init finds its nested structures already initialised.
  _Init();
}

void ExposedStructure::Destroy() {
  // The first flag makes a repeated call harmless, and the second stops a call that comes back
  // while this one is running, as when two structures hold each other.
  if (destroyed_ || destroying_) return;
  destroying_ = true;
  // Runs while the properties still hold their values, so a class can use them in its own
  // clean-up.
  _Destroy();
  if (const ExposedDefinition* own = definition()) {
    // Keep the definition alive while its accessors are walked.
    const std::shared_ptr<const ExposedDefinition> keep = m_Definition;
    for (const auto& [name, accessor] : own->GetAccessorsExposedFor(ExposedDefinition::EXPOSED_FOR_EDITOR)) {
      const ExposedProperty& property = accessor->property();
      if (property.isVector()) {
        // A null vector has no elements to give up and is already in the state wanted.
        if (!property.hasVector(*this)) continue;
        for (std::size_t i = 0, n = property.length(*this); i < n; ++i) {
          const ExposedValue v = property.elementAt(*this, i);
          if (const auto* s = std::get_if<ExposedStructureRef>(&v); s && *s) {
            exposed_support::destroyUnlessRegistered(**s);
          }
        }
        // Emptying the vector and then setting the property to null are separate steps: the first
        // drops the elements from the vector itself, the second drops the vector from this
        // structure.
        property.clearVector(*this);
        property.set(*this, std::monostate{});
      } else if (const ExposedValue v = property.get(*this);
                 const auto* s = std::get_if<ExposedStructureRef>(&v)) {
        if (*s) exposed_support::destroyUnlessRegistered(**s);
        // Only properties holding a structure are set to null here; primitives and points keep
        // their values.
        property.set(*this, std::monostate{});
      }
    }
  }
  m_Definition.reset();
  // Set at the very end, because definition() answers null from here on and the walk above needs
  // it.
  destroyed_ = true;
}

}  // namespace qf
