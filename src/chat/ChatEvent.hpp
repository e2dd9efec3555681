#pragma once
// Every outcome of the chat system, as an event carrying a key map. The map's values are of
// any type (text, bool, Channel, UserRecord, the client library's users and rooms, JSON lists);
// an empty std::any is null.
#include <any>
#include <map>
#include <optional>
#include <string>

#include "platform/display/event.hpp"

namespace qf {

class ChatEvent : public Event {
 public:
  using KeyMap = std::map<std::string, std::any>;

  static constexpr const char* CONNECT = "connect";
  static constexpr const char* LOGIN = "login";
  static constexpr const char* JOIN = "join";
  static constexpr const char* LEAVE = "leave";
  static constexpr const char* SAY = "say";
  static constexpr const char* LIST = "list";
  static constexpr const char* MEMBERS = "members";
  static constexpr const char* IGNORE = "ignore";
  static constexpr const char* IGNOREERROR = "ignoreerror";
  static constexpr const char* UPDATE_NAME = "update_name";
  static constexpr const char* USER_ENTER = "user_enter";
  static constexpr const char* USER_EXIT = "user_exit";

  // The success flag is written under "success", over any value the map brings.
  explicit ChatEvent(std::string type, bool success = true, std::optional<KeyMap> keys = std::nullopt,
                     bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), keys_(keys ? std::move(*keys) : KeyMap{}) {
    keys_["success"] = success;
  }

  // The value under "success"; false when it is missing or not a bool.
  bool Success() const {
    const auto* flag = std::any_cast<bool>(&Get("success"));
    return flag && *flag;
  }
  // The value under the key; null (empty) when the key is absent.
  const std::any& Get(const std::string& key) const {
    static const std::any null;
    auto it = keys_.find(key);
    return it == keys_.end() ? null : it->second;
  }
  // The text under the key, or none when it is absent or not text.
  std::optional<std::string> text(const std::string& key) const {
    const auto* s = std::any_cast<std::string>(&Get(key));
    return s ? std::optional<std::string>(*s) : std::nullopt;
  }
  const KeyMap& keys() const { return keys_; }

 private:
  KeyMap keys_;
};

}  // namespace qf
