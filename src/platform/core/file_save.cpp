/*
 * Finds a default folder, vets a typed name and writes a file so that it appears under its name
 * complete or not at all. The folder lookup reads the desktop's user-dirs file and falls back
 * quietly at each missing piece. write repeats the name check itself, so it does not depend on
 * callers having used checkedFileName, and reports failures as text instead of throwing them on
 * purpose.
 */
#include "platform/core/file_save.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace qf {

namespace fs = std::filesystem;

namespace {

// Counted in bytes, so a UTF-8 letter outside ASCII uses up more than one.
constexpr std::size_t kMaxNameBytes = 255;

std::string envOr(const EnvLookup& env, const char* name) {
  if (!env) return "";
  return env(name).value_or("");
}

// The value of XDG_PICTURES_DIR in a user-dirs file: a quoted path, absolute or starting
// with $HOME; "" when the file does not name one.
std::string picturesEntry(const std::string& file, const std::string& home) {
  // A file that cannot be opened yields no lines, and so the empty result.
  std::ifstream in(file);
  std::string line, found;
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    if (line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value = line.substr(start + kKey.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // With HOME set to /home/me, "$HOME/Images" becomes /home/me/Images. Without HOME the entry is
    // passed over and an earlier valid one stands.
    if (value.rfind("$HOME", 0) == 0) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    }
    if (value.empty() || value.front() != '/') continue;
    found = value;  // the last entry wins, as the desktop reads the file
  }
  return found;
}

// Reads errno, so it has to run before another system call can overwrite it.
std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Compares the folders themselves, so a symlink or a trailing slash does not hide a match; an
// error counts as different.
bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

}  // namespace

std::string FileSaveService::picturesFolder(const EnvLookup& env, const std::string& fallbackDir) {
  const std::string home = envOr(env, "HOME");
  std::string config = envOr(env, "XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (!config.empty()) {
    const std::string dir = picturesEntry(config + "/user-dirs.dirs", home);
    std::error_code ec;
    // A pictures folder set to the home folder means the desktop has none.
    if (!dir.empty() && fs::is_directory(dir, ec) && !(home.size() && sameFolder(dir, home))) return dir;
  }
  return fallbackDir;
}

std::optional<std::string> FileSaveService::checkedFileName(std::string_view typed, std::string_view extension) {
  const std::size_t first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t last = typed.find_last_not_of(" \t");
  std::string name(typed.substr(first, last - first + 1));
  // Runs after trimming, so leading blanks cannot hide a dot.
  if (name.front() == '.' || name.find("..") != std::string::npos) return std::nullopt;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return std::nullopt;
  // Compares bytes from the tail, ignoring ASCII case: "Yard.PNG" already ends with ".png". An
  // empty extension matches any name, so nothing is appended for it.
  auto endsWith = [&](std::string_view ext) {
    if (name.size() < ext.size()) return false;
    for (std::size_t i = 0; i < ext.size(); ++i) {
      const unsigned char a = static_cast<unsigned char>(name[name.size() - ext.size() + i]);
      const unsigned char b = static_cast<unsigned char>(ext[i]);
      if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
  };
  if (!endsWith(extension)) name += extension;
  // Checked last, because the added extension counts toward the limit.
  if (name.size() > kMaxNameBytes) return std::nullopt;
  return name;
}

bool FileSaveService::exists(const std::string& folder, const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::path(folder) / name, ec);
}

std::string FileSaveService::write(const std::string& folder, const std::string& name,
                                   std::span<const std::uint8_t> bytes) {
  if (!checkedFileName(name, "").has_value()) return "not a plain file name: " + name;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) return "no folder " + folder;
  const std::string target = (fs::path(folder) / name).string();
  // In the target's own folder, because rename replaces a file atomically only within one file
  // system. mkstemp fills in the X's in place, so tmp then holds the real name.
  std::string tmp = (fs::path(folder) / ("." + name + ".tmp-XXXXXX")).string();
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return errnoText("cannot create a file in " + folder);
  std::string error;
  // mkstemp creates the file readable by its owner alone; this lets others read the saved file
  // too.
  if (::fchmod(fd, 0644) != 0) error = errnoText("cannot set the file's mode");
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  // write may accept fewer bytes than asked, so the loop goes on from where it stopped. An
  // interrupted call is repeated, not treated as a failure.
  while (error.empty() && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errnoText("cannot write " + target);
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (error.empty() && ::fsync(fd) != 0) error = errnoText("cannot sync " + target);
  // Closes even after an earlier error, but keeps that first message.
  if (::close(fd) != 0 && error.empty()) error = errnoText("cannot close " + target);
  if (error.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) error = errnoText("cannot replace " + target);
  if (!error.empty()) {
    ::unlink(tmp.c_str());
    return error;
  }
  // Syncs the folder so the rename itself survives a crash. The new file is already in place, so a
  // failure here is not reported.
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

}  // namespace qf
