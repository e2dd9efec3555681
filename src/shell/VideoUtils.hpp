#pragma once
// Short videos from the content server shown on the display tree: a Video display shows
// the frames of the VideoStream attached to it; VideoUtils opens streams and makes them
// loop. The file is decoded as it downloads, on the game thread's schedule (one step per
// frame, on "enterFrame"); when the next frame's bytes have not arrived the stream reports
// an empty buffer. Failures are ignored: the display stays as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"
#include "platform/media/video_decoder.hpp"
#include "platform/net/http.hpp"

namespace qf {

// A progressive-download stream: play(url) fetches the file and plays it from its start
// while it arrives.
class VideoStream : public EventDispatcher, public std::enable_shared_from_this<VideoStream> {
 public:
  using Status = media::VideoStatus;
  using StatusListener = std::function<void(Status status)>;

  static std::shared_ptr<VideoStream> create();
  ~VideoStream() override;

  // Drops what played before and plays the file at the address from its start.
  void play(const std::string& url);
  // Plays again from the first frame, from the data already received.
  void seekToStart();
  // Ends the download and playback; the last frame stays on show.
  void close();

  // Seconds of data wanted before playback starts; playback starts with the first frame
  // that can be decoded whatever it is, so only the value is kept.
  void setBufferTime(double seconds) { bufferTime_ = seconds; }
  double bufferTime() const { return bufferTime_; }

  // Status reports arrive on the game thread, between frames, in order.
  void addStatusListener(StatusListener listener) { listeners_.push_back(std::move(listener)); }

  // The frame on show (null until the first one); overwritten in place by later frames.
  ConstBitmapDataPtr frame() const;
  int videoWidth() const;
  int videoHeight() const;
  const std::string& url() const { return url_; }
  bool downloading() const { return download_.active(); }
  // Times a file was fetched for this stream.
  int downloads() const { return downloads_; }

 private:
  VideoStream() = default;
  void arrived(std::string_view bytes);
  void received(int status, const std::string& body);
  void report(Status status);
  void frameStep();
  void listenToFrames(bool on);

  std::unique_ptr<media::VideoDecoder> decoder_;
  std::uint64_t generation_ = 0;  // reports of an older decoder are dropped
  net::TransferHandle download_;
  std::vector<StatusListener> listeners_;
  std::string url_;
  double bufferTime_ = 0.1;
  int downloads_ = 0;
  ListenerId frameListener_;
};

using VideoStreamPtr = std::shared_ptr<VideoStream>;

// Shows the attached stream's frame scaled to the display's size (320 by 240 unless set).
class Video : public DisplayObject {
 public:
  explicit Video(int width = 320, int height = 240) : width_(width), height_(height) {}
  void attachNetStream(VideoStreamPtr stream) { stream_ = std::move(stream); }
  const VideoStreamPtr& stream() const { return stream_; }
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool s) { smoothing_ = s; }
  // The frame drawn now, or null when the display is empty.
  ConstBitmapDataPtr shownFrame() const;

  void renderSelf(RenderContext& ctx) const override;
  std::uint64_t contentKey() const override;
  Rect selfBounds() const override {
    return {0, 0, static_cast<double>(width_), static_cast<double>(height_)};
  }

 private:
  int width_, height_;
  bool smoothing_ = false;
  VideoStreamPtr stream_;
};

using VideoPtr = std::shared_ptr<Video>;

class VideoUtils {
 public:
  VideoUtils() = delete;
  // A new stream attached to the display, already playing the address when one is given.
  static VideoStreamPtr getVideoStream(const VideoPtr& video, const std::string& url = "");
  // From now on the stream plays again from its start whenever it ends.
  static void loopStream(const VideoStreamPtr& stream);

  // The stream opened last (null once it is gone) and the address opened last.
  static VideoStreamPtr lastStream();
  static const std::string& lastUrl();
};

}  // namespace qf
