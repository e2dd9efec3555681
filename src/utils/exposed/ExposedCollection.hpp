#pragma once
// An exposed object that owns a list of child objects and writes their states inside its
// own element. It can drop its children and keep their state as cached XML, to build them
// again later.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "utils/exposed/ExposedObject.hpp"

namespace qf {

class ExposedCollection : public ExposedObject {
 public:
  static const ExposedType& Type();
  const ExposedType& exposedType() const override { return Type(); }

  bool contentsLoaded() const;
  // Only sets the flag.
  void setContentsLoaded(bool loaded) { m_ContentsLoaded = loaded; }
  const std::vector<std::shared_ptr<ExposedObject>>& contents() const { return m_Contents; }
  // The "contents" element kept while the contents are unloaded, or none.
  const std::optional<ExposedXml>& cachedContentsState() const { return m_CachedContentsState; }

  std::shared_ptr<ExposedObject> FindChildObject(const std::string& id) const;
  std::shared_ptr<ExposedObject> FindAndRemoveChildObject(const std::string& id);
  void LoadContents();
  void UnloadContents(bool keepState = true);
  ExposedXml SaveInitialContentsStateToXML() const;
  ExposedXml SavePersistedContentsStateToXML() const;

  void Init() override;
  void Destroy() override;
  void LoadState(pugi::xml_node element, const std::string& group) override;
  void WriteState(pugi::xml_node element, const std::string& group) const override;

 protected:
  virtual bool AreContentsLoadedByDefault() const { return true; }
  virtual bool SaveContentsSeperately() const { return false; }

 private:
  ExposedXml SaveContentsState(const std::string& group) const;
  void WriteContentsState(pugi::xml_node contents, const std::string& group) const;
  void LoadContentsState(pugi::xml_node contents, const std::string& group);
  // Keeps a copy of a "contents" element to be read later with the group.
  void CacheContentsState(pugi::xml_node contents, const std::string& group);
  void DestroyChild(ExposedObject& child);

  std::vector<std::shared_ptr<ExposedObject>> m_Contents;
  // Taken from AreContentsLoadedByDefault on first use (a constructor cannot ask it).
  mutable std::optional<bool> m_ContentsLoaded;
  std::optional<ExposedXml> m_CachedContentsState;
};

}  // namespace qf
