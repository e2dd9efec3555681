#pragma once
// Password hashing and token generation (libcrypto).
#include <string>

namespace qf::dev {

// Random bytes as lower-case hex (2 characters per byte).
std::string randomHex(std::size_t bytes);
std::string sha256Hex(const std::string& text);
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" with a fresh salt.
std::string hashPassword(const std::string& password);
// Constant-time check of a password against hashPassword's output.
bool checkPassword(const std::string& password, const std::string& stored);

}  // namespace qf::dev
