#pragma once
// Data files compiled into the binary (see qf_embed_text in cmake/QfHelpers.cmake).
#include "platform/core/embedded_text.hpp"

namespace qf {

// assets/chat/profanity.json: the profanity filter's entries.
std::span<const qf::EmbeddedText> embeddedProfanityFiles();

}  // namespace qf
