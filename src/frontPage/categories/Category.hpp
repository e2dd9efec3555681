#pragma once
// An ordered list of front-page messages that offers the next one to show, in rotation after
// the one the player last saw, honouring what has been seen; and its saved record.
#include <memory>
#include <string>
#include <vector>

#include "frontPage/messages/Message.hpp"
#include "platform/core/value.hpp"

namespace qf::frontPage {

class Category : public std::enable_shared_from_this<Category> {
 public:
  using Json = value::Json;

  Category(std::string name, unsigned priority, bool doesViewRepeatedly)
      : priority(priority), name(std::move(name)), _doesViewRepeatedly(doesViewRepeatedly) {}
  virtual ~Category() = default;
  Category(const Category&) = delete;
  Category& operator=(const Category&) = delete;

  unsigned priority = 0;
  std::string name;
  MessagePtr lastMessageSeen;
  bool _doesViewRepeatedly = true;

  MessagePtr getNextQualifiedMessage();
  // A message added twice is held twice.
  void addMessage(const MessagePtr& message);
  virtual void setup(const Json& saved);
  virtual Json exportData() const;
  MessagePtr getMessageByName(const std::string& messageName) const;

  const std::vector<MessagePtr>& messages() const { return _messages; }

 protected:
  // Applies a record: the last message seen, then each message's entry.
  void applyRecord(const Json& saved);
  // Writes "lastMessage" and the message entries into `record`; true when it wrote any.
  bool writeEntries(Json& record) const;

  std::vector<MessagePtr> _messages;
};

using CategoryPtr = std::shared_ptr<Category>;

}  // namespace qf::frontPage
