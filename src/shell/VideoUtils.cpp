/*
 * Feeds a downloading file into a decoder and draws the decoder's current frame on the display
 * tree. Arriving bytes go to the decoder and switch on a per-frame listener, which advances
 * decoding by the game clock; status reports then go out to the stream's listeners. Each play or
 * close raises a generation number, and callbacks carrying an older number are ignored. The stream
 * and address opened last are kept in the game context, where looping finds them.
 */
#include "shell/VideoUtils.hpp"

#include "platform/display/render.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/GameContext.hpp"
#include "shell/GameThread.hpp"

namespace qf {

namespace {

// The stream is held weakly, so remembering it does not keep it alive.
struct LastOpened {
  std::weak_ptr<VideoStream> stream;
  std::string url;
};

LastOpened& last() { return GameContext::current().service<LastOpened>(); }

}  // namespace

// --- stream ---

std::shared_ptr<VideoStream> VideoStream::create() { return std::shared_ptr<VideoStream>(new VideoStream()); }

// The transfer's callbacks hold the stream only weakly, so it can die in mid-download and must end
// the transfer itself.
VideoStream::~VideoStream() { download_.cancel(); }

void VideoStream::play(const std::string& url) {
  close();
  url_ = url;
  // The first play goes from 0 to 1 in close and to 2 here; its callbacks carry 2 and are heard
  // until the next play or close.
  ++generation_;
  // Needs an owning shared_ptr, which is why streams are made through create() and the constructor
  // is private.
  std::weak_ptr<VideoStream> self = weak_from_this();
  std::uint64_t gen = generation_;
  // Until this assignment frame() still gives the old decoder's last frame.
  decoder_ = std::make_unique<media::VideoDecoder>(
      GameThread::poster(), [self, gen](media::VideoStatus status, const std::string& detail) {
        auto s = self.lock();
        if (!s || s->generation_ != gen) return;
        // A video that is not shown says why in the run's own log (a refused container among
        // them); a failed video is no error to report to the server.
        if (status == media::VideoStatus::Failed)
          if (const auto& file = LOGGER::localSinks().file)
            file(LOGGER::formatLine(LOGGER::redact("VideoStream " + s->url_ + ": " + detail)));
        s->report(status);
      });
  net::HttpCallbacks cb;
  // The decoder reads the file as it arrives, so playback starts with the first data.
  cb.onData = [self, gen](std::string_view bytes) {
    auto s = self.lock();
    if (s && s->generation_ == gen) s->arrived(bytes);
  };
  cb.onComplete = [self, gen](int status, const std::string& body) {
    auto s = self.lock();
    if (s && s->generation_ == gen) s->received(status, body);
  };
  // An address that cannot be reached leaves the display as it is.
  cb.onIoError = [self, gen](const std::string&) {
    auto s = self.lock();
    if (s && s->generation_ == gen) s->report(Status::Failed);
  };
  // A refused address is treated like one that cannot be reached: listeners get Failed.
  cb.onSecurityError = cb.onIoError;
  ++downloads_;
  download_ =
      GameContext::current().http().send(net::HttpRequest::get(url, net::RequestKind::Media), std::move(cb));
}

void VideoStream::arrived(std::string_view bytes) {
  if (!decoder_) return;
  decoder_->appendData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  listenToFrames(true);
}

void VideoStream::received(int status, const std::string& body) {
  // Any status outside 200 to 299 fails, so the body of a 404 page never reaches the decoder.
  if (status < 200 || status >= 300 || !decoder_) return report(Status::Failed);
  // Bytes handed over with the completion must go in before endOfData closes the input.
  if (!body.empty()) arrived(body);
  decoder_->endOfData();
  listenToFrames(true);
}

// Leaves the frame listener alone. Only a failure or close switches it off, so after a normal end
// it still runs and drives the restarted decoder.
void VideoStream::seekToStart() {
  if (decoder_) decoder_->restart();
}

void VideoStream::close() {
  download_.cancel();
  listenToFrames(false);
  // Keep the decoder (and so the last frame) until the next play; its later reports are dropped.
  ++generation_;
}

void VideoStream::report(Status status) {
  if (status == Status::Failed) listenToFrames(false);
  // A listener may add listeners or play another address: iterate over a copy.
  auto snapshot = listeners_;
  for (auto& l : snapshot) l(status);
}

void VideoStream::frameStep() {
  if (decoder_) decoder_->update(GLOBAL::clock().nowMs());
}

void VideoStream::listenToFrames(bool on) {
  // Asking for the state already in force does nothing, so each chunk of data may ask again
  // without adding a second listener that would step the decoder twice a frame.
  if (on == static_cast<bool>(frameListener_)) return;
  if (on) {
    frameListener_ = addEventListener(events::kEnterFrame, [this](Event&) { frameStep(); });
  } else {
    removeEventListener(frameListener_);
    frameListener_ = {};
  }
}

ConstBitmapDataPtr VideoStream::frame() const { return decoder_ ? decoder_->frame() : nullptr; }
int VideoStream::videoWidth() const { return decoder_ ? decoder_->width() : 0; }
int VideoStream::videoHeight() const { return decoder_ ? decoder_->height() : 0; }

// --- display ---

ConstBitmapDataPtr Video::shownFrame() const { return stream_ ? stream_->frame() : nullptr; }

// Later frames overwrite the same bitmap, so its pointer alone would not show a change; the
// version does. Size and smoothing also alter the picture and are mixed in.
std::uint64_t Video::contentKey() const {
  ConstBitmapDataPtr f = shownFrame();
  std::uint64_t k = mixKey(reinterpret_cast<std::uintptr_t>(f.get()), f ? f->changes().version() : 0);
  return mixKey(mixKey(mixKey(k, std::uint64_t(width_)), std::uint64_t(height_)), smoothing_);
}

void Video::renderSelf(RenderContext& ctx) const {
  ConstBitmapDataPtr f = shownFrame();
  if (!f || f->disposed() || f->width() <= 0 || f->height() <= 0) return;
  RenderContext scaled = ctx;
  // A 640 by 480 frame on a 320 by 240 display is scaled by 0.5 both ways. Width and height scale
  // separately, so another shape is stretched to fit. The scaling comes before the display's own
  // matrix.
  scaled.matrix =
      Matrix().scale(static_cast<double>(width_) / f->width(), static_cast<double>(height_) / f->height());
  scaled.matrix.concat(ctx.matrix);
  scaled.drawBitmap(*f, smoothing_);
}

// --- utilities ---

VideoStreamPtr VideoUtils::getVideoStream(const VideoPtr& video, const std::string& url) {
  VideoStreamPtr stream = VideoStream::create();
  stream->setBufferTime(0);  // start with the first data
  if (!url.empty()) {
    stream->play(url);
    last().url = url;
  }
  // Recorded even without an address; the remembered address then stays that of an earlier stream.
  last().stream = stream;
  if (video) video->attachNetStream(stream);
  return stream;
}

void VideoUtils::loopStream(const VideoStreamPtr& stream) {
  if (!stream) return;
  // The stream owns this listener, so a strong pointer in it would keep the stream alive for ever.
  std::weak_ptr<VideoStream> self = stream;
  stream->addStatusListener([self](VideoStream::Status status) {
    if (status == VideoStream::Status::Stopped) {
      if (auto s = self.lock()) s->seekToStart();
    } else if (status == VideoStream::Status::BufferEmpty) {
      // Unlike the restart above, this downloads again: the stream opened last plays the last
      // address anew, whichever stream reported the empty buffer.
      if (auto s = last().stream.lock(); s && !last().url.empty()) s->play(last().url);
    }
  });
}

VideoStreamPtr VideoUtils::lastStream() { return last().stream.lock(); }
const std::string& VideoUtils::lastUrl() { return last().url; }

}  // namespace qf
