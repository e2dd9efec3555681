#pragma once
// Draws one picture by the rules of its role and building kind; the result is PNG bytes.
#include <string>

#include "pictures.hpp"

namespace qf::art {

std::string drawPng(const Picture& picture);

}  // namespace qf::art
