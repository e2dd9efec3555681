#pragma once
// The message of an event stage with nothing to announce: it never qualifies in a category.
#include "frontPage/messages/Message.hpp"

namespace qf::frontPage {

class DebugMessage : public Message {
 public:
  static constexpr const char* kKey = "debug";
  DebugMessage() : Message(kKey, kKey) {}
  bool areRequirementsMet() override { return false; }
};

}  // namespace qf::frontPage
