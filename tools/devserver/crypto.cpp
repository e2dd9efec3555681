/*
 * Turns passwords into self-describing PBKDF2 strings and checks them, and makes random and
 * SHA-256 hex text. Hashing and checking share one derivation, so both must feed it the same salt
 * text and iteration count. Failures of the random source or the derivation throw, whereas a
 * malformed stored string just fails the check.
 */
#include "crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace qf::dev {

namespace {

constexpr int kIterations = 50'000;
constexpr std::size_t kHashBytes = 32;

std::string toHex(const unsigned char* p, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
  return out;
}

// The salt goes in as its hex characters, not decoded to bytes; decoding it would stop stored
// hashes from matching. The result is 64 characters for 32 bytes.
std::string derive(const std::string& password, const std::string& salt, int iterations) {
  unsigned char out[kHashBytes];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), sizeof out, out) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return toHex(out, sizeof out);
}

}  // namespace

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1)
    throw std::runtime_error("RAND_bytes failed");
  return toHex(buf.data(), buf.size());
}

std::string sha256Hex(const std::string& text) {
  unsigned char out[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out);
  return toHex(out, sizeof out);
}

std::string hashPassword(const std::string& password) {
  std::string salt = randomHex(16);
  return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + salt + "$" +
         derive(password, salt, kIterations);
}

bool checkPassword(const std::string& password, const std::string& stored) {
  auto a = stored.find('$');
  // A missing '$' makes `a + 1` wrap to 0, so these searches stay well defined until the test
  // below rejects the string.
  auto b = stored.find('$', a + 1);
  auto c = stored.find('$', b + 1);
  if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return false;
  if (stored.substr(0, a) != "pbkdf2-sha256") return false;
  int iterations = 0;
  try {
    // The count comes from the stored string, so changing kIterations leaves older hashes
    // checkable.
    iterations = std::stoi(stored.substr(a + 1, b - a - 1));
  } catch (const std::exception&) {
    return false;
  }
  if (iterations <= 0) return false;
  std::string expected = stored.substr(c + 1);
  std::string got = derive(password, stored.substr(b + 1, c - b - 1), iterations);
  // Sizes are compared first because CRYPTO_memcmp reads the same length from both buffers.
  return got.size() == expected.size() && CRYPTO_memcmp(got.data(), expected.data(), got.size()) == 0;
}

}  // namespace qf::dev
