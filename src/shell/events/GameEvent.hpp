#pragma once
// A game happening: a type text, by which listeners subscribe, and the payload of the
// subclass. Payloads are fixed at construction.
#include <string>
#include <string_view>

namespace qf {

class GameEvent {
 public:
  explicit GameEvent(std::string_view type) : type_(type) {}
  virtual ~GameEvent() = default;
  const std::string& type() const { return type_; }

 private:
  std::string type_;
};

}  // namespace qf
