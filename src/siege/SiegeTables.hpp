#pragma once
// assets/siege/siege_weapons.json as compiled into the binary: the per-level values and
// costs of the three weapons, read once.
#include <span>

#include "platform/core/embedded_text.hpp"
#include "platform/core/value.hpp"

namespace qf {

std::span<const EmbeddedText> embeddedSiegeFiles();

// The weapons' tables keyed by weapon id; never changed.
const value::Json& siegeTables();

}  // namespace qf
