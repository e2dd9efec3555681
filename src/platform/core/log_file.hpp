#pragma once
// The run's own log in the data directory, for a player or developer whose game halted:
// "quillfen.log" is this run, "quillfen.log.1" the one before, and so on; only the last
// few runs are kept. The file is readable by its owner only, and every line is flushed as
// it is written, so a run that ends badly still leaves its lines behind.
#include <cstdio>
#include <mutex>
#include <string>

namespace qf {

class LogFile {
 public:
  static constexpr int kKeptRuns = 5;
  static constexpr const char* kName = "quillfen.log";

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Moves the older runs' files along (dropping the oldest) and starts a new file in dir,
  // which is made when missing. False, with the reason in `why`, when it cannot.
  bool open(const std::string& dir, std::string* why = nullptr, int keptRuns = kKeptRuns);
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  // One line; a line break is added.
  void write(const std::string& line);

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace qf
