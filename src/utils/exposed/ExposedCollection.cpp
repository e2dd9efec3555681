/*
 * Keeps a list of child objects that can be live, or put away as a cached "contents" element.
 * Unloading can write the children to the cache before it destroys them, and loading builds them
 * again from it. Both LoadContents and LoadState go through LoadContentsState, which merges a
 * state into the present list by child id. The loaded flag decides whether LoadState and
 * WriteState deal with live children or with the cache. Children built here are registered with
 * the object manager, and DestroyChild takes them out again.
 */
#include "utils/exposed/ExposedCollection.hpp"

#include <algorithm>

#include "platform/core/value.hpp"
#include "utils/exposed/ExposedDefinitionManager.hpp"
#include "utils/exposed/ExposedObjectManager.hpp"
#include "utils/exposed/ExposedSupport.hpp"

namespace qf {

namespace {

constexpr const char* kCollectionReporter = "ExposedCollection";

}  // namespace

const ExposedType& ExposedCollection::Type() {
  // A local static is built on the first call, so the parent's Type() is ready whatever order the
  // source files are initialised in.
  static const ExposedType type(ExposedType::Kind::Class, "utils.exposed::ExposedCollection",
                                &ExposedObject::Type(), nullptr,
                                [] { return std::make_shared<ExposedCollection>(); });
  return type;
}

bool ExposedCollection::contentsLoaded() const {
  if (!m_ContentsLoaded) m_ContentsLoaded = AreContentsLoadedByDefault();
  return *m_ContentsLoaded;
}

std::shared_ptr<ExposedObject> ExposedCollection::FindChildObject(const std::string& id) const {
  for (const auto& child : m_Contents) {
    if (child->id() == id) return child;
  }
  return nullptr;
}

std::shared_ptr<ExposedObject> ExposedCollection::FindAndRemoveChildObject(const std::string& id) {
  auto it = std::find_if(m_Contents.begin(), m_Contents.end(),
                         [&](const auto& child) { return child->id() == id; });
  if (it == m_Contents.end()) return nullptr;
  // The pointer is copied before the erase, which drops the list's own. The child is neither
  // deregistered nor destroyed here; that is left to the caller.
  std::shared_ptr<ExposedObject> child = *it;
  m_Contents.erase(it);
  return child;
}

void ExposedCollection::LoadContents() {
  if (contentsLoaded()) {
    exposed_support::warn(kCollectionReporter, {"Trying to load the contents of collection with id '", id(),
                                                "', but it's contents are already loaded."});
    return;
  }
  if (!m_CachedContentsState) {
    exposed_support::warn(kCollectionReporter, {"Trying to load the contents of collection with id '", id(),
                                                "', but it has no cached contents state."});
    return;
  }
  ExposedObjectManager& objects = ExposedObjectManager::instance();
  // Moving out of an optional leaves it holding a value, so the reset is what makes the cache
  // count as gone.
  const ExposedXml cache = std::move(*m_CachedContentsState);
  m_CachedContentsState.reset();
  objects.BeginReferenceLoadingBlock();
  LoadContentsState(cache.root(), exposed_xml::attribute(cache.root(), "exposedFor"));
  objects.EndReferenceLoadingBlock();
  // Init runs once all children of the state exist, and over a copy, so a child that changes
  // m_Contents cannot invalidate the loop. The flag still reads unloaded until the last Init
  // returns.
  const auto children = m_Contents;
  for (const auto& child : children) child->Init();
  m_ContentsLoaded = true;
}

void ExposedCollection::UnloadContents(bool keepState) {
  // Already unloaded with a cache: that cache is the state, an empty one must not replace it.
  if (keepState && !(!contentsLoaded() && m_CachedContentsState)) {
    // Written with the save group but labelled with the load group, which LoadContents later reads
    // back and passes on to the children.
    m_CachedContentsState = SaveContentsState(ExposedDefinition::EXPOSED_FOR_SAVE);
    m_CachedContentsState->root().append_attribute("exposedFor") = ExposedDefinition::EXPOSED_FOR_LOAD;
  }
  // The list is emptied before the first child is destroyed, so nothing that runs during a Destroy
  // finds dying children in it. With keepState false an earlier cache stays where it is.
  const auto children = std::move(m_Contents);
  m_Contents.clear();
  for (const auto& child : children) DestroyChild(*child);
  m_ContentsLoaded = false;
}

void ExposedCollection::DestroyChild(ExposedObject& child) {
  ExposedObjectManager::instance().DeregisterReferenceableObject(child);
  child.Destroy();
}

ExposedXml ExposedCollection::SaveInitialContentsStateToXML() const {
  return SaveContentsState(ExposedDefinition::EXPOSED_FOR_EDITOR);
}

ExposedXml ExposedCollection::SavePersistedContentsStateToXML() const {
  return SaveContentsState(ExposedDefinition::EXPOSED_FOR_SAVE);
}

ExposedXml ExposedCollection::SaveContentsState(const std::string& group) const {
  ExposedXml contents("contents");
  WriteContentsState(contents.root(), group);
  return contents;
}

void ExposedCollection::WriteContentsState(pugi::xml_node contents, const std::string& group) const {
  contents.append_attribute("length") =
      exposed_support::wholeText(static_cast<std::int64_t>(m_Contents.size())).c_str();
  for (const auto& child : m_Contents) {
    // The name is set after WriteState because a child that is itself a collection renames its
    // node to "collection", while LoadContentsState reads only nodes named "object".
    pugi::xml_node node = contents.append_child("structure");
    child->WriteState(node, group);
    node.set_name("object");
  }
}

void ExposedCollection::WriteState(pugi::xml_node element, const std::string& group) const {
  ExposedObject::WriteState(element, group);
  element.set_name("collection");
  if (SaveContentsSeperately()) return;
  if (contentsLoaded()) {
    WriteContentsState(element.append_child("contents"), group);
  } else if (m_CachedContentsState &&
             exposed_xml::attribute(m_CachedContentsState->root(), "exposedFor") == group) {
    // The cached element is copied as it stands, without building the children.
    element.append_copy(m_CachedContentsState->root());
  }
}

void ExposedCollection::CacheContentsState(pugi::xml_node contents, const std::string& group) {
  m_CachedContentsState = ExposedXml::CopyOf(contents);
  pugi::xml_node root = m_CachedContentsState->root();
  // pugixml ignores an assignment to a missing attribute, so it has to be added first.
  if (!root.attribute("exposedFor")) root.append_attribute("exposedFor");
  root.attribute("exposedFor") = group.c_str();
}

void ExposedCollection::LoadState(pugi::xml_node element, const std::string& group) {
  // Read before LoadObjectState, since the loaded state may change the flag; the pair of before
  // and after picks the case below.
  const bool before = contentsLoaded();
  if (!LoadObjectState(element, group)) return;
  const pugi::xml_node contents = element.child("contents");
  const bool after = contentsLoaded();
  if (before && after) {
    LoadContentsState(contents, group);
  } else if (!before && after) {
    // The cache is loaded first and the new state merged over it: children named in both are
    // updated, those only in the cache are destroyed. If the element has no contents, the cached
    // children stay.
    if (m_CachedContentsState) {
      const ExposedXml cache = std::move(*m_CachedContentsState);
      m_CachedContentsState.reset();
      LoadContentsState(cache.root(), exposed_xml::attribute(cache.root(), "exposedFor"));
    }
    LoadContentsState(contents, group);
  } else if (before && !after) {
    // The old children go without being saved, because the incoming contents replace their state.
    UnloadContents(false);
    if (contents) CacheContentsState(contents, group);
  } else if (contents) {
    CacheContentsState(contents, group);
  }
}

void ExposedCollection::LoadContentsState(pugi::xml_node contents, const std::string& group) {
  // A missing element leaves the children alone, whereas one without objects destroys them all.
  if (!contents) return;
  const std::string saved = exposed_xml::attribute(contents, "length");
  ExposedObjectManager& objects = ExposedObjectManager::instance();
  const ExposedDefinitionManager& types = ExposedDefinitionManager::instance();
  std::vector<std::shared_ptr<ExposedObject>> taken;
  for (pugi::xml_node node : contents.children("object")) {
    const std::string childId = exposed_xml::attribute(node, "id");
    // A match leaves m_Contents, so what remains there at the end is what the state no longer
    // names. A reused child keeps its class, as the node's type is not looked at. An id repeated
    // in the state does not find the child already taken.
    if (std::shared_ptr<ExposedObject> existing = FindAndRemoveChildObject(childId)) {
      existing->LoadState(node, group);
      taken.push_back(std::move(existing));
      continue;
    }
    // Only allow-listed object classes are made from a name in the state.
    const std::string childType = exposed_xml::attribute(node, "type");
    const ExposedType* type = types.FindType(childType);
    std::shared_ptr<ExposedObject> made;
    if (type && type->kind() == ExposedType::Kind::Class &&
        types.DoesInheritFrom(type, &ExposedObject::Type())) {
      made = std::dynamic_pointer_cast<ExposedObject>(type->make());
    }
    if (!made) {
      exposed_support::warn(kCollectionReporter,
                            {"Object '", childId, "' of unknown type '", childType,
                             " found while loading the contents state of collection with id '", id(), "'."});
      continue;
    }
    // The object has its id and state before it is registered.
    made->setId(childId);
    made->LoadState(node, group);
    objects.RegisterReferenceableObject(made);
    taken.push_back(std::move(made));
  }
  // A mismatch only warns: with a saved length of 3 and one unknown type, the two children that
  // were made are kept.
  if (static_cast<double>(taken.size()) != value::textToNumber(saved)) {
    exposed_support::warn(kCollectionReporter,
                          {"While loading the contents state of collection with id '", id(),
                           "', we were only able to process '",
                           exposed_support::wholeText(static_cast<std::int64_t>(taken.size())),
                           "' nodes, but the number of nodes saved was '", saved, "'."});
  }
  // The new list, in the order of the state, is in place before the leftovers are destroyed.
  const auto leftovers = std::move(m_Contents);
  m_Contents = std::move(taken);
  for (const auto& child : leftovers) DestroyChild(*child);
}

void ExposedCollection::Init() {
  ExposedObject::Init();
  // Children built later get their Init from LoadContents.
  if (!contentsLoaded()) return;
  const auto children = m_Contents;
  for (const auto& child : children) child->Init();
}

void ExposedCollection::Destroy() {
  if (destroyed()) return;
  UnloadContents(false);
  // UnloadContents(false) does not clear the cache, so it is dropped here.
  m_CachedContentsState.reset();
  ExposedObject::Destroy();
}

}  // namespace qf
