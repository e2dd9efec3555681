#pragma once
// The language text of a key for the hub's own formatting and names.
#include <string>

namespace qf::hub {

std::string text(const std::string& key);

}  // namespace qf::hub
