#pragma once
// Stand-in pictures: a flat colour taken from a hash of the path, with a darker 1-pixel
// border, so every address gives the same picture every time and different addresses
// mostly differ.
#include <string>

namespace qf::dev {

std::string placeholderPng(const std::string& path, int width = 32, int height = 32);

}  // namespace qf::dev
