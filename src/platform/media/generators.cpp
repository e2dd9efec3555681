/*
 * Makes media files in memory: a sine tone as WAV or MP3, and a clip whose frames step through
 * four known colours. The WAV is written field by field, while the MP3 and the clip share a base
 * class that joins an FFmpeg encoder to a muxer writing into a byte vector. A run has a fixed
 * order: begin, encoder settings, open, the frames through send, finish, then take. A failing step
 * ends the run with false, and the destructors free what was allocated by then.
 */
#include "platform/media/generators.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/media/memory_io.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace qf::media {

namespace {

// Lowest byte first, whatever the machine's byte order: 44100 (0xAC44) in 4 bytes gives 44 AC 00
// 00.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A growing in-memory output file for the muxer (it seeks back to patch sizes).
struct MemoryOutput {
  std::vector<std::uint8_t> bytes;
  std::size_t pos = 0;

  static int write(void* opaque, std::uint8_t* buf, int size) {
    auto* o = static_cast<MemoryOutput*>(opaque);
    // Grows only when the write passes the end, so patching after a seek back keeps the length: 4
    // bytes at 98 of 100 make it 102, at 4 it stays 100.
    if (o->bytes.size() < o->pos + size) o->bytes.resize(o->pos + size);
    std::memcpy(o->bytes.data() + o->pos, buf, static_cast<std::size_t>(size));
    o->pos += static_cast<std::size_t>(size);
    return size;
  }
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto* o = static_cast<MemoryOutput*>(opaque);
    whence &= ~AVSEEK_FORCE;
    auto size = static_cast<std::int64_t>(o->bytes.size());
    if (whence == AVSEEK_SIZE) return size;
    std::int64_t target = whence == SEEK_SET   ? offset
                          : whence == SEEK_CUR ? static_cast<std::int64_t>(o->pos) + offset
                          : whence == SEEK_END ? size + offset
                                               : -1;
    // Catches an unknown whence too, through its -1. A target past the end is allowed; the next
    // write fills the gap with zeros.
    if (target < 0) return AVERROR(EINVAL);
    o->pos = static_cast<std::size_t>(target);
    return target;
  }
};

// One encoder writing one stream into an in-memory file: what both generators share.
class MemoryMuxer {
 public:
  MemoryMuxer() = default;
  // No copies: FFmpeg holds the address of out_, and the raw pointers have one owner.
  MemoryMuxer(const MemoryMuxer&) = delete;
  MemoryMuxer& operator=(const MemoryMuxer&) = delete;
  ~MemoryMuxer() {
    av_packet_free(&pkt_);
    avcodec_free_context(&enc_);
    if (io_) {
      // The buffer is read back from the context because FFmpeg may have replaced the one it was
      // given. Freeing the format context does not free a custom io_.
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
    avformat_free_context(oc_);
  }

  // Call once, after finish(): the trailer step may still patch earlier bytes, and the vector is
  // moved out.
  std::vector<std::uint8_t> take() {
    out_.bytes.resize(std::max(out_.bytes.size(), out_.pos));
    return std::move(out_.bytes);
  }

 protected:
  // Allocates the container and the encoder context; the caller then sets the encoder up.
  bool begin(const AVCodec* codec, const char* container) {
    if (!codec || avformat_alloc_output_context2(&oc_, nullptr, container, nullptr) < 0 || !oc_) return false;
    enc_ = avcodec_alloc_context3(codec);
    return enc_ != nullptr;
  }

  // Opens the encoder, adds its stream, points the muxer at memory and writes the header.
  bool open(const AVCodec* codec) {
    if (avcodec_open2(enc_, codec, nullptr) < 0) return false;
    st_ = avformat_new_stream(oc_, nullptr);
    if (!st_ || avcodec_parameters_from_context(st_->codecpar, enc_) < 0) return false;
    // Only a wish: writing the header may change it, which is why send() rescales.
    st_->time_base = enc_->time_base;
    auto* buf = static_cast<unsigned char*>(av_malloc(4096));
    if (!buf) return false;
    io_ = avio_alloc_context(buf, 4096, 1, &out_, nullptr, &MemoryOutput::write, &MemoryOutput::seek);
    if (!io_) {
      av_free(buf);
      return false;
    }
    oc_->pb = io_;
    oc_->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_write_header(oc_, nullptr) < 0) return false;
    pkt_ = av_packet_alloc();
    return pkt_ != nullptr;
  }

  // Encodes one frame (none drains the encoder) and writes what comes out.
  bool send(AVFrame* f) {
    // The encoder may hold frames back, so one frame in can give no packet or several; the loop
    // takes all that are ready.
    if (avcodec_send_frame(enc_, f) < 0) return false;
    for (;;) {
      int ret = avcodec_receive_packet(enc_, pkt_);
      if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) return true;
      if (ret < 0) return false;
      // At 25 fps, a pts of 1 becomes 40 in a stream that counts milliseconds.
      av_packet_rescale_ts(pkt_, enc_->time_base, st_->time_base);
      pkt_->stream_index = st_->index;
      // Takes over the packet's data and leaves pkt_ blank for the next round.
      if (av_interleaved_write_frame(oc_, pkt_) < 0) return false;
    }
  }

  bool finish() { return send(nullptr) && av_write_trailer(oc_) >= 0; }
  bool wantsGlobalHeader() const { return (oc_->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

  AVCodecContext* enc_ = nullptr;

 private:
  MemoryOutput out_;
  AVFormatContext* oc_ = nullptr;
  AVIOContext* io_ = nullptr;
  AVStream* st_ = nullptr;
  AVPacket* pkt_ = nullptr;
};

struct Encoding {
  const char* container;
  const char* codec;
  AVPixelFormat pixels;
};

// Encoders that Debian's libavcodec carries natively, best first.
constexpr Encoding kEncodings[] = {
    {"matroska", "mpeg4", AV_PIX_FMT_YUV420P},
    {"matroska", "mjpeg", AV_PIX_FMT_YUVJ420P},
    {"avi", "mjpeg", AV_PIX_FMT_YUVJ420P},
};

// Owns everything one encoding run allocates.
class ClipWriter : public MemoryMuxer {
 public:
  ~ClipWriter() {
    sws_freeContext(sws_);
    av_frame_free(&rgb_);
    av_frame_free(&yuv_);
  }

  bool run(const Encoding& e, int w, int h, int frames, int fps) {
    const AVCodec* codec = avcodec_find_encoder_by_name(e.codec);
    if (!begin(codec, e.container)) return false;
    enc_->width = w;
    enc_->height = h;
    enc_->time_base = {1, fps};
    enc_->framerate = {fps, 1};
    enc_->pix_fmt = e.pixels;
    enc_->gop_size = 1;  // every frame a key frame: exact colours, any frame decodable alone
    enc_->flags |= AV_CODEC_FLAG_QSCALE;
    enc_->global_quality = FF_QP2LAMBDA * 2;
    // Must be set before open(), as the encoder makes its header data while opening.
    if (wantsGlobalHeader()) enc_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!open(codec)) return false;

    rgb_ = av_frame_alloc();
    yuv_ = av_frame_alloc();
    if (!rgb_ || !yuv_) return false;
    rgb_->format = AV_PIX_FMT_RGB32;
    yuv_->format = e.pixels;
    rgb_->width = yuv_->width = w;
    rgb_->height = yuv_->height = h;
    if (av_frame_get_buffer(rgb_, 0) < 0 || av_frame_get_buffer(yuv_, 0) < 0) return false;
    sws_ = sws_getContext(w, h, AV_PIX_FMT_RGB32, w, h, e.pixels, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return false;

    for (int i = 0; i < frames; ++i) {
      // The encoder may still refer to the last frame's pixels, so yuv_ gets a buffer of its own
      // before they are overwritten. rgb_ never reaches the encoder and needs no such step.
      if (av_frame_make_writable(yuv_) < 0) return false;
      paint(i);
      sws_scale(sws_, rgb_->data, rgb_->linesize, 0, h, yuv_->data, yuv_->linesize);
      yuv_->pts = i;
      if (!send(yuv_)) return false;
    }
    return finish();
  }

 private:
  void paint(int i) {
    std::uint32_t top = 0xFF000000u | testClipColour(i);
    // Height 6 gives 2: rows 0 and 1 are coloured, rows 2 to 5 black.
    int half = (rgb_->height / 2) & ~1;  // on a chroma row boundary
    for (int y = 0; y < rgb_->height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(rgb_->data[0] +
                                                   static_cast<std::ptrdiff_t>(y) * rgb_->linesize[0]);
      std::fill(row, row + rgb_->width, y < half ? top : 0xFF000000u);
    }
  }

  AVFrame* rgb_ = nullptr;
  AVFrame* yuv_ = nullptr;
  SwsContext* sws_ = nullptr;
};

// Encodes a mono sine tone as MP3 (LAME through libavcodec).
class ToneMp3Writer : public MemoryMuxer {
 public:
  ~ToneMp3Writer() { av_frame_free(&frame_); }

  bool run(double freqHz, int ms) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libmp3lame");
    if (!begin(codec, "mp3")) return false;
    enc_->sample_rate = 44100;
    enc_->sample_fmt = AV_SAMPLE_FMT_S16P;
    enc_->bit_rate = 64000;
    av_channel_layout_default(&enc_->ch_layout, 1);
    enc_->time_base = {1, enc_->sample_rate};
    if (!open(codec)) return false;
    frame_ = av_frame_alloc();
    if (!frame_) return false;

    std::int64_t total = static_cast<std::int64_t>(std::max(0, ms)) * enc_->sample_rate / 1000;
    for (std::int64_t done = 0; done < total;) {
      // frame_size is known only once the encoder is open. The last frame takes the rest: at 1152
      // a frame, 100 ms (4410 samples) goes as three full frames and one of 954.
      int n = static_cast<int>(std::min<std::int64_t>(enc_->frame_size, total - done));
      frame_->nb_samples = n;
      frame_->format = enc_->sample_fmt;
      frame_->sample_rate = enc_->sample_rate;
      if (av_channel_layout_copy(&frame_->ch_layout, &enc_->ch_layout) < 0 ||
          av_frame_get_buffer(frame_, 0) < 0)
        return false;
      auto* samples = reinterpret_cast<std::int16_t*>(frame_->data[0]);
      // done + i counts from the start of the tone, not of the frame, so the wave runs on without
      // a jump between frames.
      for (int i = 0; i < n; ++i)
        samples[i] = static_cast<std::int16_t>(
            std::lround(std::sin(2 * std::numbers::pi * freqHz * (done + i) / enc_->sample_rate) * 16000));
      frame_->pts = done;
      done += n;
      bool ok = send(frame_);
      // Drops the frame's buffer and fields, which is why they are set anew each round; an encoder
      // that still needs the samples holds its own reference.
      av_frame_unref(frame_);
      if (!ok) return false;
    }
    return finish();
  }

 private:
  AVFrame* frame_ = nullptr;
};

}  // namespace

std::vector<std::uint8_t> generateToneMp3(double freqHz, int ms) {
  if (ms <= 0) return {};
  quietFfmpegLog();
  ToneMp3Writer writer;
  return writer.run(freqHz, ms) ? writer.take() : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> generateToneWav(double freqHz, int ms) {
  constexpr std::uint32_t kRate = 22050;
  // 1000 ms gives 22050 samples and 44100 data bytes; zero or negative ms gives a bare 44-byte
  // header.
  auto samples = static_cast<std::uint32_t>(std::max(0, ms)) * kRate / 1000;
  std::uint32_t dataBytes = samples * 2;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The size leaves out the tag and itself, 8 of the 44 header bytes.
  putLe(out, 36 + dataBytes, 4);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putLe(out, 16, 4);
  putLe(out, 1, 2);  // PCM
  putLe(out, 1, 2);  // mono
  putLe(out, kRate, 4);
  putLe(out, kRate * 2, 4);
  putLe(out, 2, 2);
  putLe(out, 16, 2);
  putTag(out, "data");
  putLe(out, dataBytes, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    double v = std::sin(2 * std::numbers::pi * freqHz * i / kRate) * 0.5;
    putLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))), 2);
  }
  return out;
}

std::uint32_t testClipColour(int frame) {
  static constexpr std::uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // The unsigned cast keeps the index in range for negative frames: -1 gives 3, white.
  return kColours[static_cast<unsigned>(frame) % 4];
}

std::vector<std::uint8_t> generateTestClip(int width, int height, int frames, int fps) {
  if (width <= 0 || height <= 0 || frames <= 0 || fps <= 0) return {};
  quietFfmpegLog();
  // Rounds up to even, as a 4:2:0 chroma sample covers two pixels each way: 5 becomes 6, 6 stays
  // 6.
  int w = (width + 1) & ~1, h = (height + 1) & ~1;
  for (const Encoding& e : kEncodings) {
    // A new writer for each attempt, since a failed run leaves its contexts half set up.
    ClipWriter writer;
    if (writer.run(e, w, h, frames, fps)) return writer.take();
  }
  return {};
}

}  // namespace qf::media
