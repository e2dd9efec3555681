// The local store file as the game finds it at start-up (<data dir>/qfnz_data.json): read, its
// values looked up, a value set and flushed, and the store opened again. A file that is not a
// JSON object gives an empty store and is kept aside unchanged; either way the store is usable
// after and what was flushed reads back.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/core/local_store.hpp"

QF_FUZZ_TARGET(local_store_file) {
  using namespace qf;
  namespace fs = std::filesystem;
  static const fs::path dir = fs::temp_directory_path() / ("qf-fuzz-store-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string input = fuzz::text(data, size);
  const fs::path file = dir / "qfnz_data.json";
  std::ofstream(file, std::ios::binary) << input;

  LocalStore store = LocalStore::open(dir.string(), "qfnz_data");
  const std::vector<std::string> keys = store.keys();
  if (store.loadError().empty()) {
    for (const std::string& key : keys)
      if (!store.has(key)) std::abort();  // a listed key that is not there
  } else {
    if (!keys.empty()) std::abort();  // an unreadable store reads as empty
    std::ifstream kept(file.string() + ".bad", std::ios::binary);
    if (std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()) != input)
      std::abort();  // not kept aside as it was
  }
  (void)store.get("language");
  (void)store.get("token");

  store.set("token", "fuzz-token");
  store.flush();
  LocalStore again = LocalStore::open(dir.string(), "qfnz_data");
  if (!again.loadError().empty() || again.get("token") != "fuzz-token") std::abort();  // the flush did not read back
  for (const std::string& key : keys)
    if (key != "token" && again.get(key) != store.get(key)) std::abort();  // a kept value changed
  return 0;
}
