/*
 * Holds messages in the order they were added, picks the next one to offer and converts the seen
 * state to and from JSON keyed by message name. A saved record can only reach messages already in
 * the list, so they must be added before setup runs.
 */
#include "frontPage/categories/Category.hpp"

#include <algorithm>

namespace qf::frontPage {

MessagePtr Category::getNextQualifiedMessage() {
  const std::size_t n = _messages.size();
  if (n == 0) return nullptr;
  std::size_t start = 0;
  if (lastMessageSeen) {
    auto it = std::find(_messages.begin(), _messages.end(), lastMessageSeen);
    // With four messages and the last seen at index 3, start is (3 + 1) % 4 = 0. The last one seen
    // is therefore tried last; one that is not in the list leaves start at 0.
    if (it != _messages.end()) start = (static_cast<std::size_t>(it - _messages.begin()) + 1) % n;
  }
  // A copy: a requirement test may add to the category.
  const std::vector<MessagePtr> list = _messages;
  for (std::size_t i = 0; i < n; ++i) {
    const MessagePtr& m = list[(start + i) % n];
    // The seen test first: some requirement tests refresh the message's texts.
    if (m->hasBeenSeen() && !_doesViewRepeatedly) continue;
    if (m->areRequirementsMet()) return m;
  }
  return nullptr;
}

void Category::addMessage(const MessagePtr& message) {
  _messages.push_back(message);
  // The category owns its messages, so the link back is weak to avoid an ownership cycle.
  message->category = weak_from_this();
}

MessagePtr Category::getMessageByName(const std::string& messageName) const {
  for (const MessagePtr& m : _messages)
    if (m->name == messageName) return m;
  return nullptr;
}

void Category::applyRecord(const Json& saved) {
  if (!saved.is_object()) return;
  lastMessageSeen = saved.contains("lastMessage") && saved["lastMessage"].is_string()
                        ? getMessageByName(saved["lastMessage"].get<std::string>())
                        : nullptr;
  for (const auto& [key, entry] : saved.items())
    if (MessagePtr m = getMessageByName(key)) m->setup(entry);
}

void Category::setup(const Json& saved) { applyRecord(saved); }

bool Category::writeEntries(Json& record) const {
  bool wrote = false;
  if (lastMessageSeen) {
    record["lastMessage"] = lastMessageSeen->name;
    wrote = true;
  }
  for (const MessagePtr& m : _messages) {
    Json entry = m->exportData();
    if (entry.is_null()) continue;
    record[m->name] = std::move(entry);
    wrote = true;
  }
  return wrote;
}

Category::Json Category::exportData() const {
  Json record{{"name", name}};
  // A record holding just the name carries no state, so null is returned instead.
  return writeEntries(record) ? record : Json();
}

}  // namespace qf::frontPage
