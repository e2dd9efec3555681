#pragma once
// Draws one picture by the rules of its role and building kind; the result is PNG bytes.
#include <cstdint>
#include <string>

#include "pictures.hpp"

namespace qf::art {

std::string drawPng(const Picture& picture);

// A stable hash of a text, and a stable pseudo-random number in [0, 1) for the n-th detail
// of a picture seeded by it.
std::uint32_t hashOf(const std::string& s);
double jitter(std::uint32_t seed, int n);

}  // namespace qf::art
