#pragma once
// The yard's housing record ("monsters": h, hid, hstage, hcc, saved) laid over the hatcheries'
// and the control centre's building records at load, before their Setup: it wins over what
// the building records hold.
#include "platform/core/value.hpp"

namespace qf {

// Puts the record's entry for the building (a listed hatchery, or the control centre) over
// its building record; other types are left as they are.
void overlayHousingRecord(value::Json& record, int type, const value::Json& monsters);

// A stored queue as the hatcheries take it: [id, count] stacks with whole counts of at least
// 0; a stack counting past the roster's bound is logged and left out, the others kept.
value::Json boundedQueue(const value::Json& queue);

}  // namespace qf
