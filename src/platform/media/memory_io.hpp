#pragma once
// Reading FFmpeg containers from bytes in memory.
#include <cstdint>
#include <span>

struct AVIOContext;

namespace qf::media {

// An AVIOContext over a fixed span (read and seek). The span must outlive it.
class MemoryInput {
 public:
  explicit MemoryInput(std::span<const std::uint8_t> bytes);
  ~MemoryInput();
  MemoryInput(const MemoryInput&) = delete;
  MemoryInput& operator=(const MemoryInput&) = delete;
  AVIOContext* io() const { return io_; }

 private:
  static int read(void* opaque, std::uint8_t* buf, int size);
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  AVIOContext* io_ = nullptr;
};

// The playing time of an audio or video file in milliseconds; 0 when it cannot be read.
double probeDurationMs(std::span<const std::uint8_t> bytes);

// Keeps FFmpeg from writing to the console (failures are reported to callers instead).
void quietFfmpegLog();

}  // namespace qf::media
