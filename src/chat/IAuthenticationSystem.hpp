#pragma once
// Where the chat login's credentials come from.
#include "chat/UserRecord.hpp"

namespace qf {

class IAuthenticationSystem {
 public:
  virtual ~IAuthenticationSystem() = default;
  // Prepares the credentials; whether they are ready.
  virtual bool authenticate() = 0;
  // The user to log in.
  virtual const UserRecord& User() const = 0;
};

}  // namespace qf
