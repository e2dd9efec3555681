/*
 * Builds collections from saved states and links the objects in them by id. While a loading block
 * is open, structures queue the references they read; closing the outermost block looks up each id
 * and writes the object, or null, into the waiting property. The registry and the queue hold weak
 * pointers, so neither keeps an object or a structure alive.
 */
#include "utils/exposed/ExposedObjectManager.hpp"

#include <utility>

#include "shell/GameContext.hpp"
#include "utils/exposed/ExposedCollection.hpp"
#include "utils/exposed/ExposedDefinitionManager.hpp"
#include "utils/exposed/ExposedSupport.hpp"

namespace qf {

namespace {

constexpr const char* kManagerReporter = "ExposedObjectManager";

}  // namespace

ExposedObjectManager& ExposedObjectManager::instance() {
  return GameContext::current().service<ExposedObjectManager>();
}

std::shared_ptr<ExposedCollection> ExposedObjectManager::LoadExposedCollection(
    pugi::xml_node initialState, pugi::xml_node persistedState) {
  auto collection = std::make_shared<ExposedCollection>();
  collection->setContentsLoaded(true);
  // Both states load inside one block, so a reference in the first may name an object that appears
  // only in the second.
  BeginReferenceLoadingBlock();
  if (initialState) collection->LoadState(initialState, ExposedDefinition::EXPOSED_FOR_EDITOR);
  if (persistedState) collection->LoadState(persistedState, ExposedDefinition::EXPOSED_FOR_LOAD);
  EndReferenceLoadingBlock();
  // Init runs after the block has closed, so it finds references already resolved.
  collection->Init();
  return collection;
}

std::shared_ptr<ExposedCollection> ExposedObjectManager::LoadExposedCollection(
    std::string_view initialState, std::optional<std::string_view> persistedState) {
  const std::optional<ExposedXml> initial = ExposedXml::Read(initialState);
  std::optional<ExposedXml> persisted;
  if (persistedState) persisted = ExposedXml::Read(*persistedState);
  if (!initial || (persistedState && !persisted)) {
    exposed_support::warn(kManagerReporter,
                          {"Refusing a collection state that is not a plain XML document."});
  }
  // The node overload skips an empty node, which is how a refused text loads nothing. The
  // documents stay in this scope because nodes are mere handles into them.
  return LoadExposedCollection(initial ? initial->root() : pugi::xml_node(),
                               persisted ? persisted->root() : pugi::xml_node());
}

void ExposedObjectManager::RegisterReferenceableObject(const std::shared_ptr<ExposedObject>& object) {
  if (!object) return;
  // The first live holder of an id keeps it. An entry whose object has died is found as null, so a
  // new object may take it over.
  if (FindReferenceableObject(object->id())) {
    exposed_support::warn(kManagerReporter, {"Trying to registering referenceable object '", object->id(),
                                             "' that has already been registered."});
    return;
  }
  m_ReferenceableObjects[object->id()] = object;
}

// Only the object's own registration goes: an id another object holds stays with it.
void ExposedObjectManager::DeregisterReferenceableObject(const ExposedObject& object) {
  auto it = m_ReferenceableObjects.find(object.id());
  if (it == m_ReferenceableObjects.end()) return;
  const auto registered = it->second.lock();
  // An expired entry is erased too, since no living object can claim it.
  if (!registered || registered.get() == &object) m_ReferenceableObjects.erase(it);
}

std::shared_ptr<ExposedObject> ExposedObjectManager::FindReferenceableObject(const std::string& id) const {
  auto it = m_ReferenceableObjects.find(id);
  return it == m_ReferenceableObjects.end() ? nullptr : it->second.lock();
}

bool ExposedObjectManager::IsRegisteredAsItself(const ExposedObject& object) const {
  return FindReferenceableObject(object.id()).get() == &object;
}

void ExposedObjectManager::BeginReferenceLoadingBlock() { ++m_ReferenceLoadingBlockCounter; }

void ExposedObjectManager::EndReferenceLoadingBlock() {
  // Blocks nest: two begins give 2, the inner end leaves 1 and resolves nothing, and the outer end
  // reaches 0 and resolves. A surplus end is reset to 0 so that later blocks still balance.
  --m_ReferenceLoadingBlockCounter;
  if (m_ReferenceLoadingBlockCounter < 0) {
    exposed_support::warn(kManagerReporter, {"Reference loading block mis-match."});
    m_ReferenceLoadingBlockCounter = 0;
  }
  if (m_ReferenceLoadingBlockCounter == 0) ResolveReferences();
}

void ExposedObjectManager::AddReferenceToResolve(ExposedReference reference) {
  // Outside a block no end would follow to resolve the reference, so it is refused.
  if (m_ReferenceLoadingBlockCounter == 0) {
    exposed_support::warn(kManagerReporter,
                          {"AddReferenceToResolve called outside of a reference loading block."});
    return;
  }
  m_ReferencesToResolve.push_back(std::move(reference));
}

void ExposedObjectManager::ResolveReferences() {
  // The queue is taken over before any property is written. The clear is needed because a
  // moved-from vector has no guaranteed content.
  std::vector<ExposedReference> queue = std::move(m_ReferencesToResolve);
  m_ReferencesToResolve.clear();
  const ExposedDefinitionManager& types = ExposedDefinitionManager::instance();
  for (const ExposedReference& reference : queue) {
    const std::shared_ptr<ExposedStructure> target = reference.m_ExposedStructure.lock();
    // The structure may have died since its reference was queued, and then there is nothing to
    // write to.
    if (!target || !reference.m_ExposedAccessor) continue;
    const ExposedAccessor& accessor = *reference.m_ExposedAccessor;
    const ExposedProperty& property = accessor.property();
    const std::string& id = reference.m_ReferencedObjectId;
    const std::size_t length = property.length(*target);
    // For a length of 3, indexes 0 to 2 are inside and 3 is not.
    const bool inVector = reference.hasIndex && reference.m_VectorIndex >= 0 &&
                          static_cast<std::uint64_t>(reference.m_VectorIndex) < length;
    // Writes the property itself or one element. An index outside the vector is silently dropped
    // here, so the null writes below need no range check of their own.
    const auto store = [&](const ExposedValue& v) {
      if (!reference.hasIndex) {
        property.set(*target, v);
      } else if (inVector) {
        property.setElement(*target, static_cast<std::size_t>(reference.m_VectorIndex), v);
      }
    };
    // An empty id is a saved null and clears the target without a warning.
    if (id.empty()) {
      store(std::monostate{});
      continue;
    }
    const std::shared_ptr<ExposedObject> object = FindReferenceableObject(id);
    if (!object) {
      exposed_support::warn(kManagerReporter,
                            {"Resolving reference '", id, "' for accessor '", accessor.name(), "' of type '",
                             accessor.qualifiedClassName(), "' but we couldn't find the referenced object."});
      // An id that cannot be found clears the target, so a value from an earlier state does not
      // linger.
      store(std::monostate{});
      continue;
    }
    if (reference.hasIndex && !inVector) {
      exposed_support::warn(
          kManagerReporter,
          {"Resolving reference '", id, "' for accessor '", accessor.name(), "' of type '",
           accessor.qualifiedClassName(), "' at index '", exposed_support::wholeText(reference.m_VectorIndex),
           "' that is greater than length '", exposed_support::wholeText(static_cast<std::int64_t>(length)),
           "'."});
      // Unlike the other failures this one changes nothing, as there is no element to clear.
      continue;
    }
    // A vector's element type bounds its elements as a property's type bounds the property.
    const ExposedType* wanted =
        reference.hasIndex ? accessor.classType()->elementType() : accessor.classType();
    // A missing element type also ends here, because nothing inherits from a null base.
    if (!types.DoesInheritFrom(&object->exposedType(), wanted)) {
      exposed_support::warn(kManagerReporter,
                            {"Resolving reference '", id, "' for accessor '", accessor.name(),
                             "' that is not of type '", accessor.qualifiedClassName(), "'."});
      store(std::monostate{});
      continue;
    }
    store(ExposedStructureRef(object));
  }
}

}  // namespace qf
