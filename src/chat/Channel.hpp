#pragma once
// A chat room ("system") or a direct conversation ("private"), as an immutable pair.
#include <string>
#include <utility>

namespace qf {

class Channel {
 public:
  static constexpr const char* SYSTEM = "system";
  static constexpr const char* PRIVATE = "private";

  Channel(std::string name, std::string type) : name_(std::move(name)), type_(std::move(type)) {}
  const std::string& Name() const { return name_; }
  const std::string& Type() const { return type_; }
  bool operator==(const Channel&) const = default;

 private:
  std::string name_;
  std::string type_;
};

}  // namespace qf
