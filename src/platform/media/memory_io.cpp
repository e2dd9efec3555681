/*
 * Lets FFmpeg read a container from a span of bytes, through a read and a seek callback that share
 * one position. The duration probe silences FFmpeg's log, builds such an input and opens a format
 * context over it. The context is closed before the input is destroyed, since it reads through it.
 */
#include "platform/media/memory_io.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace qf::media {

namespace {
constexpr int kMemoryIoBufferSize = 32 * 1024;
}

MemoryInput::MemoryInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
  auto* buf = static_cast<unsigned char*>(av_malloc(kMemoryIoBufferSize));
  if (!buf) return;
  io_ = avio_alloc_context(buf, kMemoryIoBufferSize, 0, this, &MemoryInput::read, nullptr, &MemoryInput::seek);
  if (!io_) av_free(buf);
}

MemoryInput::~MemoryInput() {
  if (io_) {
    // libavformat may have swapped the buffer, so the context's current one is freed, not the one
    // first allocated.
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
}

int MemoryInput::read(void* opaque, std::uint8_t* buf, int size) {
  auto* self = static_cast<MemoryInput*>(opaque);
  // seek() keeps pos_ within the span, so this cannot wrap.
  std::size_t left = self->bytes_.size() - self->pos_;
  if (left == 0) return AVERROR_EOF;
  std::size_t n = std::min(left, static_cast<std::size_t>(size));
  std::memcpy(buf, self->bytes_.data() + self->pos_, n);
  self->pos_ += n;
  return static_cast<int>(n);
}

std::int64_t MemoryInput::seek(void* opaque, std::int64_t offset, int whence) {
  auto* self = static_cast<MemoryInput*>(opaque);
  auto size = static_cast<std::int64_t>(self->bytes_.size());
  whence &= ~AVSEEK_FORCE;
  // A size query leaves the position alone.
  if (whence == AVSEEK_SIZE) return size;
  std::int64_t base = whence == SEEK_CUR   ? static_cast<std::int64_t>(self->pos_)
                      : whence == SEEK_END ? size
                                           : 0;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return AVERROR(EINVAL);
  std::int64_t target = base + offset;
  // The end itself is allowed; a read there reports end of file.
  if (target < 0 || target > size) return AVERROR(EINVAL);
  self->pos_ = static_cast<std::size_t>(target);
  return target;
}

double probeDurationMs(std::span<const std::uint8_t> bytes) {
  quietFfmpegLog();
  MemoryInput input(bytes);
  if (!input.io()) return 0;
  AVFormatContext* fmt = avformat_alloc_context();
  if (!fmt) return 0;
  fmt->pb = input.io();
  // Marks pb as the caller's, so closing fmt leaves it to input's destructor.
  fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (avformat_open_input(&fmt, nullptr, nullptr, nullptr) < 0) return 0;  // frees fmt
  double ms = 0;
  // An unknown duration is negative and gives 0.
  if (avformat_find_stream_info(fmt, nullptr) >= 0 && fmt->duration > 0) {
    ms = static_cast<double>(fmt->duration) * 1000.0 / AV_TIME_BASE;
  }
  avformat_close_input(&fmt);
  return ms;
}

void quietFfmpegLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace qf::media
