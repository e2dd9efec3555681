#pragma once
// MD5 digests (request signatures and content hashes the server expects).
#include <string>
#include <string_view>

namespace qf {

// The 32-character lower-case hex MD5 of the bytes.
std::string md5Hex(std::string_view bytes);

}  // namespace qf
