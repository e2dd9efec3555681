/*
 * Gives two category kinds their own treatment of saved records, beyond what the base class
 * applies.
 */
#include "frontPage/categories/CategoryKinds.hpp"

namespace qf::frontPage {

void ReplayableEventsCategory::setup(const Json& saved) {
  m_importedData = saved;
  applyRecord(saved);
}

Category::Json ReplayableEventsCategory::exportData() const {
  Json record = m_importedData.is_object() ? m_importedData : Json::object();
  record["name"] = name;
  // Written over the imported copy, so current entries replace old ones of the same name.
  writeEntries(record);
  return record;
}

void WhatsAvailable::setup(const Json& saved) {
  applyRecord(saved);
  for (const MessagePtr& m : _messages) m->markAsUnseenIfOlderThan(_TIME_UNTIL_RESET);
}

}  // namespace qf::frontPage
