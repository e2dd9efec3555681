/*
 * Turns server replies about saved yard templates into a fixed-length slot list and hands it to
 * listeners as an event. Loading and saving both end in dispatchList(), which passes the reply
 * through readSlotList() and sends the event only when the whole reply could be read. Callbacks
 * hold the service weakly, so a reply that arrives after the service is gone is dropped.
 */
#include "baseplanner/BasePlannerService.hpp"

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"
#include "shell/debug/Console.hpp"

namespace qf {

namespace {

// A slot index as a number or as decimal text.
std::optional<std::uint32_t> recordSlot(const value::Json& v) {
  if (v.is_number()) return value::toUint32(v.get<double>());
  if (!v.is_string()) return std::nullopt;
  const std::string& text = v.get_ref<const std::string&>();
  // At most ten digits fit stoull and a double exactly, so the conversion neither throws nor
  // rounds; signs, spaces and decimal points are refused.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return value::toUint32(static_cast<double>(std::stoull(text)));
}

// The nodes of a record's data: JSON text of an object whose members are numbers or nodes.
std::optional<value::Json> recordNodes(const value::Json& data) {
  if (!data.is_string()) return std::nullopt;
  value::Json decoded;
  try {
    decoded = JSON::decode(data.get_ref<const std::string&>());
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // A JSON array is refused here, although BaseTemplate::importData() would accept one.
  if (!decoded.is_object()) return std::nullopt;
  for (const value::Json& member : decoded)
    if (!member.is_number() && !member.is_object()) return std::nullopt;
  return decoded;
}

}  // namespace

std::optional<std::vector<BaseTemplate>> BasePlannerService::readSlotList(const value::Json& reply,
                                                                          std::uint32_t slots) {
  if (!reply.is_object() && !reply.is_array()) return std::nullopt;
  std::vector<std::optional<BaseTemplate>> entries(slots);
  for (const value::Json& member : reply) {
    // Plain numbers such as an error code of 0 sit beside the records and are passed over.
    if (member.is_number()) continue;
    if (!member.is_object() || !member.contains("slotid") || !member.contains("data")) return std::nullopt;
    const std::optional<std::uint32_t> slot = recordSlot(member["slotid"]);
    const std::optional<value::Json> nodes = recordNodes(member["data"]);
    // One bad record rejects the whole reply, even if its slot lies outside the list, so listeners
    // never get a partly read list.
    if (!slot || !nodes) return std::nullopt;
    BaseTemplate t(member.contains("name") ? value::toText(member["name"]) : "");
    t.slot = *slot;
    t.importData(*nodes);
    if (*slot < slots) entries[*slot] = std::move(t);  // a later record for the slot wins
  }
  std::vector<BaseTemplate> list(slots);
  // Gaps get a placeholder numbered from 1 while slot counts from 0: with 3 slots and a single
  // record for slot 1, the list is "Slot1", the record, "Slot3". Testing before the decrement lets
  // the unsigned counter stop at 0 without wrapping.
  for (std::uint32_t i = slots; i-- > 0;) {
    if (entries[i]) {
      list[i] = std::move(*entries[i]);
    } else {
      list[i] = BaseTemplate("Slot" + std::to_string(i + 1));
      list[i].slot = i;
    }
  }
  return list;
}

void BasePlannerService::dispatchList(const value::Json& reply) {
  std::optional<std::vector<BaseTemplate>> list = readSlotList(reply, BasePlanner::slots());
  if (!list) {
    LOGGER::Log("err", "BasePlannerService: unreadable slot list");
    return;
  }
  BasePlannerServiceEvent e(BasePlannerServiceEvent::LOADED_TEMPLATES_LIST, std::move(*list));
  dispatchEvent(e);
}

void BasePlannerService::loadTemplates() {
  std::weak_ptr<BasePlannerService> weak = weak_from_this();
  callServerMethod("gettemplates", {}, [weak](const value::Json& reply) {
    if (auto self = weak.lock()) self->dispatchList(reply);
  });
}

void BasePlannerService::saveTemplate(BaseTemplate& t, std::uint32_t slotId, std::function<void()> onSaved) {
  // The nodes travel as JSON text inside a field, the same form recordNodes() expects back. The
  // slot sent is slotId; t.slot is neither read nor changed.
  const std::string data = JSON::encode(t.exportData());
  std::weak_ptr<BasePlannerService> weak = weak_from_this();
  callServerMethod("savetemplate", {{"slotid", std::to_string(slotId)}, {"name", t.name}, {"data", data}},
                   [weak, onSaved](const value::Json& reply) {
                     auto self = weak.lock();
                     if (!self) return;
                     if (reply.is_object() && reply.contains("error") && !value::looseEqualsZero(reply["error"])) {
                       print(reply["error"]);
                       return;
                     }
                     // Needs an error member to be present: a reply without one can still be read
                     // as a slot list, but does not count as a confirmed save. The callback runs
                     // before the list event goes out.
                     if (onSaved && reply.is_object() && reply.contains("error")) onSaved();
                     self->dispatchList(reply);
                   });
}

void BasePlannerService::clearSlot(std::uint32_t slotIndex) {
  // No completion is passed, so no list event follows from a clear.
  callServerMethod("deletetemplate", {{"slotid", std::to_string(slotIndex)}});
}

void BasePlannerService::callServerMethod(const std::string& operation, const Fields& fields, Completion done) {
  URLLoaderApi().load(GLOBAL::_apiURL() + "qf/yardplanner/" + operation, fields, std::move(done));
}

}  // namespace qf
