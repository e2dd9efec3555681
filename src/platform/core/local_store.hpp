#pragma once
// A small key/value store that survives restarts: one JSON file per store name in the data
// dir (<dataDir>/<name>.json), readable by the user only. Writes go to a temporary file in
// the same dir, are synced, then renamed over the old file, so a crash mid-write leaves the
// last good store in place.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

namespace qf {

struct LocalStoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class LocalStore {
 public:
  using Json = qf::value::Json;

  // Opens (creating the data dir, mode 0700, if needed) and reads the store. A store file
  // that cannot be read as a JSON object (also one over 16 MiB, or one that cannot be read at
  // all) gives an empty store and loadError() says why; the file is kept beside it as
  // <name>.json.bad. Raises LocalStoreError for a bad
  // store name or a data dir that cannot be made.
  static LocalStore open(const std::string& dataDir, const std::string& name);

  const std::string& loadError() const { return loadError_; }
  const std::string& path() const { return path_; }

  bool has(const std::string& key) const { return data_.contains(key); }
  // The stored value, or null.
  Json get(const std::string& key) const;
  void set(const std::string& key, Json value);
  void remove(const std::string& key);
  std::vector<std::string> keys() const;

  // Writes the store to disk when it changed. Raises LocalStoreError on failure; the file
  // on disk is then the one from before.
  void flush();

 private:
  LocalStore(std::string dir, std::string path) : dir_(std::move(dir)), path_(std::move(path)) {}
  void load();

  std::string dir_, path_;
  Json data_ = Json::object();
  std::string loadError_;
  bool dirty_ = false;
};

}  // namespace qf
