#pragma once
// Whole yards as the devserver keeps them: one JSON object per yard in the store's free-form
// values, under "yard/<userid>/<baseid>" (base root) or "ashdeep/<userid>/<baseid>" (the
// Ashdeep yard root). The object holds the load reply's stored fields by their reply names;
// the load reply is built from it plus what the server computes (time, ids, defaults).
#include <cstdint>
#include <string>

#include "context.hpp"
#include "platform/core/json.hpp"

namespace qf::dev {

enum class YardRoot { Base, Ashdeep };

std::string yardKey(YardRoot root, std::int64_t userId, std::int64_t baseId);
// The stored object, or a new yard's when none is stored (a main yard with no buildings).
qf::json::Json readYard(Store& store, YardRoot root, std::int64_t userId, std::int64_t baseId);
void writeYard(Store& store, YardRoot root, std::int64_t userId, std::int64_t baseId,
               const qf::json::Json& record);

// The load reply of a yard: the defaults of a new yard, the stored fields over them (a stored
// null removes the field, so tests can leave a required key out), then the computed fields.
qf::json::Json loadReply(const qf::json::Json& record, std::int64_t userId, std::int64_t baseId,
                         std::int64_t now);

// "Incorrect map version" answered on the plain base root ("plain") or its API form ("api").
std::string mapVersionFaultKey(const std::string& form);

}  // namespace qf::dev
