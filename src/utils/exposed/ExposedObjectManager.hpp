#pragma once
// The registry of referenceable objects by id (not owned), the loading blocks and the
// references they queue, and the building of a collection from its states.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/exposed/ExposedReference.hpp"
#include "utils/exposed/ExposedXml.hpp"

namespace qf {

class ExposedObject;
class ExposedCollection;

class ExposedObjectManager {
 public:
  // The process-wide instance, made on first use.
  static ExposedObjectManager& instance();

  // A new collection from the initial state read for "Editor" and the persisted state read
  // for "Load", its references resolved and every object initialised.
  std::shared_ptr<ExposedCollection> LoadExposedCollection(pugi::xml_node initialState,
                                                           pugi::xml_node persistedState = {});
  // The same from texts. A text that ExposedXml::Read refuses (a malformed document, one with
  // a document type declaration or entities) loads nothing: an initial state so refused gives
  // an empty collection, a persisted one is left out.
  std::shared_ptr<ExposedCollection> LoadExposedCollection(
      std::string_view initialState, std::optional<std::string_view> persistedState = {});

  // Inside the facility.
  void RegisterReferenceableObject(const std::shared_ptr<ExposedObject>& object);
  void DeregisterReferenceableObject(const ExposedObject& object);
  std::shared_ptr<ExposedObject> FindReferenceableObject(const std::string& id) const;
  // True when the object is the one registered under its id.
  bool IsRegisteredAsItself(const ExposedObject& object) const;
  void BeginReferenceLoadingBlock();
  void EndReferenceLoadingBlock();
  void AddReferenceToResolve(ExposedReference reference);

 private:
  void ResolveReferences();

  std::map<std::string, std::weak_ptr<ExposedObject>> m_ReferenceableObjects;
  std::int64_t m_ReferenceLoadingBlockCounter = 0;
  std::vector<ExposedReference> m_ReferencesToResolve;
};

}  // namespace qf
