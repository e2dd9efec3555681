#pragma once
// Data files compiled into the binary (see qf_embed_text in cmake/QfHelpers.cmake).
#include "platform/core/embedded_text.hpp"

namespace qf {

// assets/sounds/sound_table.json: sound id to file path under the sound root.
std::span<const qf::EmbeddedText> embeddedSoundTable();

}  // namespace qf
