// A deliberately faulty parser, kept to show that the fuzz run catches faults: it reads a
// "name:count:" record, and trusts the count when it copies the name into a buffer of its own
// size. Its corpus holds only well-formed records; the fuzzer has to find the overflow. The
// test run expects this target to fail within its time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_target.hpp"

namespace {

std::string lastName;  // what the parser read last; keeps its work observable

// The fault: `count` comes from the input and is never checked against the name's length.
void parseRecord(const char* text, std::size_t size) {
  const char* colon = static_cast<const char*>(std::memchr(text, ':', size));
  if (!colon) return;
  const std::size_t nameLength = static_cast<std::size_t>(colon - text);
  std::size_t count = 0;
  for (const char* p = colon + 1; p < text + size && *p >= '0' && *p <= '9'; ++p)
    count = count * 10 + static_cast<std::size_t>(*p - '0');
  if (count > 64) return;
  auto name = std::make_unique<char[]>(nameLength + 1);
  std::memcpy(name.get(), text, count);
  lastName.assign(name.get(), count);
}

}  // namespace

QF_FUZZ_TARGET(faulty_toy) {
  if (size > 0) parseRecord(reinterpret_cast<const char*>(data), size);
  return 0;
}
