#pragma once
// An exposed structure with an id, which other structures may hold by reference: a holder
// writes only the id, and a load resolves it once the whole load is done.
#include <string>

#include "utils/exposed/ExposedStructure.hpp"

namespace qf {

class ExposedObject : public ExposedStructure {
 public:
  static const ExposedType& Type();
  const ExposedType& exposedType() const override { return Type(); }

  // The registry id (the element's `id` attribute), not a property; set only by the facility.
  const std::string& id() const { return m_Id; }

  void LoadState(pugi::xml_node element, const std::string& group) override;
  void WriteState(pugi::xml_node element, const std::string& group) const override;

 protected:
  // Loads the properties unless the state's id is another; answers whether it loaded.
  bool LoadObjectState(pugi::xml_node element, const std::string& group);

 private:
  friend class ExposedCollection;
  void setId(const std::string& id) { m_Id = id; }
  std::string m_Id;
};

}  // namespace qf
