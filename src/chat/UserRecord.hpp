#pragma once
// The local chat user: the server knows it by Name (the player's id in decimal); Id is the
// short name display names are made from.
#include <optional>
#include <string>
#include <utility>

namespace qf {

class UserRecord {
 public:
  explicit UserRecord(std::string id, std::optional<std::string> name = std::nullopt)
      : id_(std::move(id)), name_(std::move(name)) {}
  const std::string& Id() const { return id_; }
  // Absent (null) when the record was made without one.
  const std::optional<std::string>& Name() const { return name_; }
  bool operator==(const UserRecord&) const = default;

 private:
  std::string id_;
  std::optional<std::string> name_;
};

}  // namespace qf
