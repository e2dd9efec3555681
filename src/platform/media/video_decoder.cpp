#include "platform/media/video_decoder.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/memory_io.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace qf::media {

namespace {
constexpr int kDecoderIoBufferSize = 16 * 1024;
constexpr double kDefaultFrameMs = 40;
constexpr std::size_t kOwnProbeLimit = 2048;  // FFmpeg's smallest probe
// The only containers played: the game's videos are FLV, the devserver's clips Matroska, and
// the clip generator falls back to AVI. Anything else (a DASH or HLS manifest, a concat
// list, a playlist) could name other files or hosts, which FFmpeg would then open itself.
constexpr const char* kAllowedFormats = "flv,matroska,avi";

bool allowedFormat(const AVInputFormat* f) { return f && av_match_list(f->name, kAllowedFormats, ',') > 0; }

// No demuxer opens anything beyond the bytes handed in: a nested open is refused.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}
}  // namespace

// The demuxer and decoder, run on a thread that only works while the game thread waits
// for it. Everything below is touched by one side at a time, under `mu`.
struct VideoDecoder::Worker {
  enum class Result { Frame, Starved, End, Error };

  std::mutex mu;
  std::condition_variable cv;
  bool workerTurn = false;
  bool quit = false;
  std::thread thread;

  std::vector<std::uint8_t> data;
  bool endOfData = false;
  std::size_t pos = 0;

  Result result = Result::Starved;
  std::string error;
  AVFrame* frame = nullptr;  // the frame just decoded (worker side)
  AVFrame* due = nullptr;    // the frame to show next (game side)
  AVFrame* rgb = nullptr;    // its converted pixels (game side)
  SwsContext* sws = nullptr;
  double framePtsMs = 0;
  double frameMs = kDefaultFrameMs;
  int width = 0, height = 0;

  Worker() {
    frame = av_frame_alloc();
    due = av_frame_alloc();
    rgb = av_frame_alloc();
  }
  ~Worker() {
    if (thread.joinable()) {
      {
        std::lock_guard lock(mu);
        quit = true;
        workerTurn = true;
      }
      cv.notify_all();
      thread.join();
    }
    av_frame_free(&frame);
    av_frame_free(&due);
    av_frame_free(&rgb);
    sws_freeContext(sws);
  }

  // Game side: lets the worker run until it has a frame, needs data, ends or fails.
  Result next() {
    std::unique_lock lock(mu);
    if (!thread.joinable()) thread = std::thread([this] { run(); });
    workerTurn = true;
    cv.notify_all();
    cv.wait(lock, [this] { return !workerTurn; });
    return result;
  }

  // Worker side, lock held: hands the turn back and waits for the next one.
  bool yield(std::unique_lock<std::mutex>& lock, Result r) {
    result = r;
    workerTurn = false;
    cv.notify_all();
    cv.wait(lock, [this] { return workerTurn; });
    return !quit;
  }

  std::unique_lock<std::mutex>* lock = nullptr;  // the worker's lock, for the I/O callbacks

  static int read(void* opaque, std::uint8_t* buf, int size) {
    auto* w = static_cast<Worker*>(opaque);
    for (;;) {
      if (w->quit) return AVERROR_EXIT;
      if (w->pos < w->data.size()) {
        std::size_t n = std::min(w->data.size() - w->pos, static_cast<std::size_t>(size));
        std::memcpy(buf, w->data.data() + w->pos, n);
        w->pos += n;
        return static_cast<int>(n);
      }
      if (w->endOfData) return AVERROR_EOF;
      if (!w->yield(*w->lock, Result::Starved)) return AVERROR_EXIT;
    }
  }

  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto* w = static_cast<Worker*>(opaque);
    whence &= ~AVSEEK_FORCE;
    auto size = static_cast<std::int64_t>(w->data.size());
    if (whence == AVSEEK_SIZE) return w->endOfData ? size : -1;
    std::int64_t target;
    if (whence == SEEK_SET)
      target = offset;
    else if (whence == SEEK_CUR)
      target = static_cast<std::int64_t>(w->pos) + offset;
    else if (whence == SEEK_END && w->endOfData)
      target = size + offset;
    else
      return AVERROR(EINVAL);
    // Past the data received so far is allowed while more is coming: reads then wait.
    if (target < 0 || (w->endOfData && target > size)) return AVERROR(EINVAL);
    w->pos = static_cast<std::size_t>(target);
    return target;
  }

  void run() {
    std::unique_lock l(mu);
    cv.wait(l, [this] { return workerTurn; });
    lock = &l;
    if (!quit) decodeAll(l);
    lock = nullptr;
    // Answer every later request with the final result until told to quit.
    while (!quit) yield(l, result);
  }

  void decodeAll(std::unique_lock<std::mutex>& l) {
    AVIOContext* io = nullptr;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    AVPacket* pkt = av_packet_alloc();
    AVDictionary* opts = nullptr;

    auto* iobuf = static_cast<unsigned char*>(av_malloc(kDecoderIoBufferSize));
    io = iobuf ? avio_alloc_context(iobuf, kDecoderIoBufferSize, 0, this, &Worker::read, nullptr, &Worker::seek)
               : nullptr;
    if (!io) av_free(iobuf);
    // While the download runs, demuxers must not jump ahead to indexes at the end of the
    // file (that would wait for the whole file): the stream is then read front to back.
    if (io && !endOfData) io->seekable = 0;
    fmt = io ? avformat_alloc_context() : nullptr;
    int stream = -1;
    if (!pkt || !fmt) {
      finish(Result::Error, "out of memory");
    } else {
      fmt->pb = io;
      fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
      // Playback starts with the first data: look no further ahead than a few frames.
      fmt->max_analyze_duration = AV_TIME_BASE / 10;
      fmt->fps_probe_size = 1;
      fmt->io_open = refuseNestedOpen;
      // The container is named before anything opens it, so that only allowed demuxers run.
      const AVInputFormat* format = sureFormat(l);
      int ret = format || quit ? 0 : av_probe_input_buffer2(io, &format, "", nullptr, 0, 0);
      av_dict_set(&opts, "format_whitelist", kAllowedFormats, 0);
      // Our own reader is the only input; FFmpeg opens no protocol (file, http, ...) itself.
      av_dict_set(&opts, "protocol_whitelist", "none", 0);
      if (ret < 0 || !format) {
        finish(Result::Error, "unreadable video: " + avError(ret < 0 ? ret : AVERROR_INVALIDDATA));
      } else if (!allowedFormat(format)) {
        finish(Result::Error, std::string("refused video container: ") + format->name);
      } else if ((ret = avformat_open_input(&fmt, nullptr, format, &opts)) < 0) {
        fmt = nullptr;  // freed by the failed open
        finish(Result::Error, "unreadable video: " + avError(ret));
      } else if ((ret = avformat_find_stream_info(fmt, nullptr)) < 0) {
        finish(Result::Error, "no stream information: " + avError(ret));
      } else if ((stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)) < 0) {
        finish(Result::Error, "no video stream");
      } else {
        dec = openDecoder(fmt->streams[stream]);
        if (!dec) finish(Result::Error, "no decoder for the video");
      }
    }
    av_dict_free(&opts);
    if (dec && !quit) decodeFrames(l, fmt, dec, pkt, stream);

    avcodec_free_context(&dec);
    if (fmt) avformat_close_input(&fmt);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    av_packet_free(&pkt);
  }

  // FFmpeg's own probe reads 2 KB before it names a container, which for a short clip is
  // most of the file, so playback could not start with the first data. While the transfer
  // runs, the bytes so far are probed here and a container they name beyond doubt is opened
  // at once; otherwise (or once the transfer has ended) FFmpeg probes as usual.
  const AVInputFormat* sureFormat(std::unique_lock<std::mutex>& l) {
    std::vector<std::uint8_t> probe;
    while (!quit && !endOfData && data.size() < kOwnProbeLimit) {
      if (!data.empty()) {
        probe.assign(data.begin(), data.end());
        probe.resize(data.size() + AVPROBE_PADDING_SIZE, 0);
        AVProbeData pd{};
        pd.filename = "";
        pd.buf = probe.data();
        pd.buf_size = static_cast<int>(data.size());
        int score = 0;
        const AVInputFormat* f = av_probe_input_format3(&pd, 1, &score);
        if (f && score >= AVPROBE_SCORE_MAX) return f;
      }
      if (!yield(l, Result::Starved)) break;
    }
    return nullptr;
  }

  AVCodecContext* openDecoder(AVStream* st) {
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    if (!dec || avcodec_parameters_to_context(dec, st->codecpar) < 0 ||
        avcodec_open2(dec, codec, nullptr) < 0) {
      avcodec_free_context(&dec);
      return nullptr;
    }
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) frameMs = 1000.0 * rate.den / rate.num;
    timeBase = st->time_base;
    return dec;
  }

  AVRational timeBase{1, 1000};
  double lastPtsMs = -1;

  void decodeFrames(std::unique_lock<std::mutex>& l, AVFormatContext* fmt, AVCodecContext* dec, AVPacket* pkt,
                    int stream) {
    bool flushing = false;
    for (;;) {
      int ret = avcodec_receive_frame(dec, frame);
      if (ret == 0) {
        std::int64_t ts = frame->best_effort_timestamp;
        double ms = ts == AV_NOPTS_VALUE ? lastPtsMs + frameMs : ts * av_q2d(timeBase) * 1000.0;
        if (lastPtsMs >= 0 && ms <= lastPtsMs) ms = lastPtsMs + frameMs;  // keep time moving forward
        lastPtsMs = framePtsMs = ms;
        width = frame->width;
        height = frame->height;
        if (!yield(l, Result::Frame)) return;
        av_frame_unref(frame);
        continue;
      }
      if (ret == AVERROR_EOF) return finish(Result::End);
      if (ret != AVERROR(EAGAIN)) return finish(Result::Error, "decoding failed: " + avError(ret));
      if (flushing) return finish(Result::End);

      ret = av_read_frame(fmt, pkt);
      if (quit || ret == AVERROR_EXIT) return;
      if (ret < 0) {
        // Truncated or damaged data at the end still shows the frames before it.
        if (ret != AVERROR_EOF && !endOfData) return finish(Result::Error, "reading failed: " + avError(ret));
        avcodec_send_packet(dec, nullptr);
        flushing = true;
        continue;
      }
      if (pkt->stream_index == stream) avcodec_send_packet(dec, pkt);  // a bad packet only loses its frame
      av_packet_unref(pkt);
    }
  }

  void finish(Result r, const std::string& why = {}) {
    result = r;
    error = why;
  }
};

VideoDecoder::VideoDecoder(PostFn post, Listener listener)
    : post_(std::move(post)), listener_(std::make_shared<Listener>(std::move(listener))) {
  quietFfmpegLog();
  worker_ = std::make_unique<Worker>();
}

VideoDecoder::~VideoDecoder() { listener_.reset(); }

void VideoDecoder::appendData(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(worker_->mu);
  if (worker_->endOfData) return;
  worker_->data.insert(worker_->data.end(), bytes.begin(), bytes.end());
}

void VideoDecoder::endOfData() {
  std::lock_guard lock(worker_->mu);
  worker_->endOfData = true;
}

std::size_t VideoDecoder::bytesReceived() const {
  std::lock_guard lock(worker_->mu);
  return worker_->data.size();
}

int VideoDecoder::width() const { return bitmap_ ? bitmap_->width() : 0; }
int VideoDecoder::height() const { return bitmap_ ? bitmap_->height() : 0; }

void VideoDecoder::report(VideoStatus status, const std::string& detail) {
  std::weak_ptr<Listener> listener = listener_;
  post_([listener, status, detail] {
    if (auto l = listener.lock(); l && *l) (*l)(status, detail);
  });
}

void VideoDecoder::fail(const std::string& detail) {
  failed_ = true;
  report(VideoStatus::Failed, detail);
}

void VideoDecoder::update(std::int64_t nowMs) {
  if (failed_ || stoppedReported_) return;
  {
    std::lock_guard lock(worker_->mu);
    if (worker_->data.empty() && !worker_->endOfData) return;  // nothing asked of the decoder yet
  }
  if (clockStarted_) {
    clockMs_ += static_cast<double>(std::max<std::int64_t>(0, nowMs - lastNowMs_));
    // Without the next frame, playback time waits where that frame is due.
    if (!havePending_ && !atEnd_) clockMs_ = std::min(clockMs_, shownPtsMs_ + worker_->frameMs);
  }
  lastNowMs_ = nowMs;

  bool newFrame = false;
  for (;;) {
    if (!havePending_ && !atEnd_) {
      Worker::Result r = worker_->next();
      if (r == Worker::Result::Error) return fail(worker_->error);
      if (r == Worker::Result::End) {
        atEnd_ = true;
        if (!clockStarted_) return fail("the video has no frames");
      } else if (r == Worker::Result::Starved) {
        // Only a buffer that ran empty while playing is reported: before the first frame it
        // is still filling, and a stream restarted on that report would never start.
        if (!waitingReported_ && startedReported_) report(VideoStatus::BufferEmpty);
        waitingReported_ = startedReported_;
        break;
      } else {
        havePending_ = true;
        waitingReported_ = false;
        pendingPtsMs_ = worker_->framePtsMs;
        if (!clockStarted_) {
          clockStarted_ = true;
          firstPtsMs_ = pendingPtsMs_;
          clockMs_ = 0;
        }
      }
    }
    if (!havePending_ || pendingPtsMs_ - firstPtsMs_ > clockMs_) break;
    // Due: it replaces any earlier due frame, which is then never converted.
    shownPtsMs_ = pendingPtsMs_ - firstPtsMs_;
    havePending_ = false;
    av_frame_unref(worker_->due);
    av_frame_move_ref(worker_->due, worker_->frame);
    newFrame = true;
  }
  if (newFrame) show();
  if (atEnd_ && !havePending_ && clockMs_ >= shownPtsMs_ + worker_->frameMs) {
    stoppedReported_ = true;
    report(VideoStatus::Stopped);
  }
}

void VideoDecoder::show() {
  AVFrame* f = worker_->due;
  auto fmt = static_cast<AVPixelFormat>(f->format);
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(fmt);
  bool alpha = desc && (desc->flags & AV_PIX_FMT_FLAG_ALPHA);
  if (!bitmap_ || bitmap_->width() != f->width || bitmap_->height() != f->height ||
      bitmap_->transparent() != alpha) {
    bitmap_ = std::make_shared<BitmapData>(f->width, f->height, alpha, alpha ? 0x00000000u : 0xFF000000u);
  }
  // AV_PIX_FMT_RGB32 is 0xAARRGGBB in native order: the bitmap's own layout. swscale
  // writes whole vector blocks, so it converts into a padded frame first.
  AVFrame* rgb = worker_->rgb;
  if (rgb->width != f->width || rgb->height != f->height) {
    av_frame_unref(rgb);
    rgb->format = AV_PIX_FMT_RGB32;
    rgb->width = f->width;
    rgb->height = f->height;
    if (av_frame_get_buffer(rgb, 64) < 0) return fail("out of memory");
  }
  worker_->sws = sws_getCachedContext(worker_->sws, f->width, f->height, fmt, f->width, f->height,
                                      AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!worker_->sws) return fail("no conversion for the video's pixels");
  sws_scale(worker_->sws, f->data, f->linesize, 0, f->height, rgb->data, rgb->linesize);
  for (int y = 0; y < f->height; ++y)
    std::memcpy(bitmap_->row(y), rgb->data[0] + static_cast<std::ptrdiff_t>(y) * rgb->linesize[0],
                static_cast<std::size_t>(f->width) * 4);
  if (alpha) {
    std::uint32_t* p = bitmap_->data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(f->width) * f->height; i < n; ++i)
      p[i] = BitmapData::premultiply(p[i]);
  }
  bitmap_->markChanged();
  ++framesShown_;
  if (!startedReported_) {
    startedReported_ = true;
    report(VideoStatus::Started);
  }
}

void VideoDecoder::resetPlayback() {
  clockStarted_ = false;
  clockMs_ = 0;
  firstPtsMs_ = shownPtsMs_ = pendingPtsMs_ = 0;
  havePending_ = atEnd_ = failed_ = false;
  waitingReported_ = startedReported_ = stoppedReported_ = false;
}

void VideoDecoder::restart() {
  std::vector<std::uint8_t> data;
  bool end;
  {
    std::lock_guard lock(worker_->mu);
    data = std::move(worker_->data);
    end = worker_->endOfData;
  }
  worker_ = std::make_unique<Worker>();
  worker_->data = std::move(data);
  worker_->endOfData = end;
  resetPlayback();
}

}  // namespace qf::media
