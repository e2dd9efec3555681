/*
 * Makes and removes scratch directories, and reads whole files as raw bytes.
 */
#include "support/support.hpp"

#include <fstream>
#include <random>
#include <sstream>

namespace qf::test {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("qf-test-" + std::to_string(rd()));
    // False means the name is already taken, so another number is drawn.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace qf::test
