/*
 * Loads one JSON object from disk into memory, serves reads and edits from that copy, and writes
 * it back whole on request. Opening checks the name, makes the directory and then loads; edits
 * only mark the copy as changed, so nothing reaches the disk until a flush. A file that fails to
 * load is moved aside and leaves an empty store with a message, while failures in opening the
 * directory or flushing are raised.
 */
#include "platform/core/local_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/json.hpp"

namespace qf {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxStoreBytes = 16u * 1024u * 1024u;

// The name becomes a file name, so no slash is allowed and a leading dot is refused: "a.b" passes,
// ".a" and ".." do not.
bool validName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string errnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Reads a whole file; false when it does not exist. Raises on other failures.
bool readWhole(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    throw LocalStoreError(errnoText("cannot open", path));
  }
  out.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The text is built before close, which may change errno.
      std::string msg = errnoText("cannot read", path);
      ::close(fd);
      throw LocalStoreError(msg);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    // Checked after each append, so exactly 16 MiB passes and the buffer overshoots by at most one
    // 64 KiB read.
    if (out.size() > kMaxStoreBytes) {
      ::close(fd);
      throw LocalStoreError("store file too large: " + path);
    }
  }
  ::close(fd);
  return true;
}

void writeAll(int fd, const std::string& text, const std::string& path) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw LocalStoreError(errnoText("cannot write", path));
    }
    // A write may take only part of the text; the loop goes on from the first unwritten byte.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void syncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: by now the rename has happened, so failing here would misreport a store already
  // replaced.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

LocalStore LocalStore::open(const std::string& dataDir, const std::string& name) {
  if (!validName(name)) throw LocalStoreError("bad local store name: " + name);
  if (dataDir.empty()) throw LocalStoreError("no data dir for the local store");
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) throw LocalStoreError("cannot create data dir " + dataDir + ": " + ec.message());
  if (!fs::is_directory(dataDir, ec)) throw LocalStoreError("data dir is not a directory: " + dataDir);
  ::chmod(dataDir.c_str(), 0700);  // best effort: the dir may be shared on purpose
  LocalStore store(dataDir, (fs::path(dataDir) / (name + ".json")).string());
  store.load();
  return store;
}

void LocalStore::load() {
  std::string text;
  try {
    if (!readWhole(path_, text)) return;  // no store yet
    Json v = json::decode(text);
    if (!v.is_object()) throw json::DecodeError("store is not a JSON object");
    // Assigned only after both checks, so a failed load leaves data_ as the empty object.
    data_ = std::move(v);
    return;
  } catch (const LocalStoreError& e) {
    // Too large, or not readable at all.
    loadError_ = e.what();
  } catch (const json::DecodeError& e) {
    loadError_ = "corrupt local store " + path_ + ": " + e.what();
  }
  // Keep the file that was not read for inspection; the next flush replaces the main file.
  std::error_code ec;
  // An earlier .bad file is replaced, so only the latest one is kept.
  fs::rename(path_, path_ + ".bad", ec);
  if (ec) loadError_ += " (could not keep a copy: " + ec.message() + ")";
}

LocalStore::Json LocalStore::get(const std::string& key) const {
  auto it = data_.find(key);
  return it == data_.end() ? Json() : *it;
}

void LocalStore::set(const std::string& key, Json value) {
  auto it = data_.find(key);
  // Setting an equal value leaves the store unchanged and spares a flush. A missing key set to
  // null is still added: has() then tells it from an absent one, get() does not.
  if (it != data_.end() && *it == value) return;
  data_[key] = std::move(value);
  dirty_ = true;
}

void LocalStore::remove(const std::string& key) {
  if (data_.erase(key) > 0) dirty_ = true;
}

std::vector<std::string> LocalStore::keys() const {
  std::vector<std::string> out;
  for (auto it = data_.begin(); it != data_.end(); ++it) out.push_back(it.key());
  return out;
}

void LocalStore::flush() {
  if (!dirty_) return;
  std::string text;
  try {
    text = json::encode(data_);
  } catch (const json::EncodeError& e) {
    throw LocalStoreError(std::string("cannot encode local store: ") + e.what());
  }
  // Made beside the target so that the rename stays within one file system; mkstemp fills in the
  // X's in place.
  std::string tmp = path_ + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) throw LocalStoreError(errnoText("cannot create", tmp));
  try {
    // mkstemp already uses 0600; fchmod makes it so whatever the umask or libc did.
    if (::fchmod(fd, 0600) != 0) throw LocalStoreError(errnoText("cannot chmod", tmp));
    writeAll(fd, text, tmp);
    // Synced before the rename, or a crash could leave the new name on incomplete data.
    if (::fsync(fd) != 0) throw LocalStoreError(errnoText("cannot sync", tmp));
    if (::close(fd) != 0) {
      // The descriptor must not be closed a second time in the handler below.
      fd = -1;
      throw LocalStoreError(errnoText("cannot close", tmp));
    }
    fd = -1;
    if (::rename(tmp.c_str(), path_.c_str()) != 0) throw LocalStoreError(errnoText("cannot replace", path_));
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  syncDir(dir_);
  // Cleared last, so after a failed flush the next call tries again.
  dirty_ = false;
}

}  // namespace qf
