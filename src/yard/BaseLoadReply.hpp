#pragma once
// Reading the "load" reply in its fixed order: every step stores into the yard model, the hub
// or the subsystem that owns the value; the last step builds the yard.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

namespace qf::yardload {

// A required key missing or of the wrong kind: the reading stops where it is.
struct Unreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void readReply(const value::Json& reply);
// After a success and after every error reply.
void closingStatistics();

}  // namespace qf::yardload
