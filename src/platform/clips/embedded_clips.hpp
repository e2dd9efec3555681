#pragma once
// The clip layout files of assets/clips/, compiled into the binary.
#include "platform/core/embedded_text.hpp"

namespace qf::clips {

std::span<const qf::EmbeddedText> embeddedClipFiles();

}  // namespace qf::clips
