#pragma once
// Plays a video file that arrives progressively (an HTTP download), on the game thread's
// schedule: update(nowMs) shows the frame that is due and decodes no further ahead than
// the next one. Frames land in one opaque BitmapData (premultiplied ARGB).
//
// The demuxer reads from the bytes appended so far; only endOfData() ends the file, and a
// container that its first bytes name is opened without waiting for more. When it needs
// bytes that have not arrived, decoding waits (once playing, the stream reports an empty
// buffer); playback time stands still until more data comes. Decoding runs on a helper
// thread strictly in turn with the game thread (the game thread waits while it decodes),
// so the results are the same as inline decoding and nothing happens between update() calls.
//
// Reports (started, buffer empty, stopped, failed) are posted to the game thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/display/bitmap_data.hpp"
#include "platform/media/audio_device.hpp"

namespace qf::media {

enum class VideoStatus {
  Started,      // the first frame is shown
  BufferEmpty,  // playing, and the next frame is waiting for data
  Stopped,      // the last frame has been shown for its time: the end of the stream
  Failed,       // the data cannot be played; what was shown stays
};

class VideoDecoder {
 public:
  using Listener = std::function<void(VideoStatus status, const std::string& detail)>;

  VideoDecoder(PostFn post, Listener listener);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  void appendData(std::span<const std::uint8_t> bytes);
  // No more data will come; a stream cut short ends where its data ends.
  void endOfData();

  // Advances playback to the game time nowMs.
  void update(std::int64_t nowMs);
  // Plays again from the first frame, from the data already received.
  void restart();

  // The frame on show: null until the first one. Overwritten in place by later frames.
  ConstBitmapDataPtr frame() const { return bitmap_; }
  // How many frames have been shown since the start (a new value means a new picture).
  std::uint64_t framesShown() const { return framesShown_; }
  int width() const;
  int height() const;
  bool failed() const { return failed_; }
  bool stopped() const { return stoppedReported_; }
  std::size_t bytesReceived() const;

 private:
  struct Worker;

  void report(VideoStatus status, const std::string& detail = {});
  void fail(const std::string& detail);
  void show();
  void resetPlayback();

  PostFn post_;
  std::shared_ptr<Listener> listener_;
  std::unique_ptr<Worker> worker_;
  BitmapDataPtr bitmap_;
  std::uint64_t framesShown_ = 0;

  // Playback clock, in stream milliseconds since the first frame.
  bool clockStarted_ = false;
  std::int64_t lastNowMs_ = 0;
  double clockMs_ = 0;
  double firstPtsMs_ = 0;
  double shownPtsMs_ = 0;  // relative to the first frame
  bool havePending_ = false;
  double pendingPtsMs_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  bool waitingReported_ = false;
  bool startedReported_ = false;
  bool stoppedReported_ = false;
};

}  // namespace qf::media
