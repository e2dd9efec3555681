#pragma once

#include <algorithm>
#include <string_view>

namespace qf {

// A relative path of plain steps: no leading "/", no "\", no empty, "." or ".." step. Keys
// from outside that name files or addresses below a root must pass this before use.
inline bool isPlainRelativePath(std::string_view key) {
  if (key.empty() || key.front() == '/' || key.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= key.size()) {
    const std::size_t end = std::min(key.find('/', start), key.size());
    const std::string_view step = key.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace qf
