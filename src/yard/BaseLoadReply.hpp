#pragma once
// Reading the "load" reply in its fixed order: every step stores into the yard model, the hub
// or the subsystem that owns the value; the last step builds the yard.
#include <stdexcept>
#include <string>
#include <vector>

#include "monsters/GuardianRecord.hpp"
#include "platform/core/value.hpp"

namespace qf::yardload {

// A required key missing or of the wrong kind: the reading stops where it is.
struct Unreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void readReply(const value::Json& reply);
// After a success and after every error reply.
void closingStatistics();

// The reply's "champion" (JSON text of one record or of a list): the records taken, with at
// most one champion other than type 5 left unfrozen.
std::vector<GuardianRecord> readChampions(const value::Json& champion);

}  // namespace qf::yardload
