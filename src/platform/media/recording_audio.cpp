/*
 * Simulates playback on a clock that update() moves, and logs starts, stops, changes and ends.
 * play() works out when a channel will end; update() marks channels past that time and posts a
 * report holding the device's serial and the channel id; finish(), run from that report, removes
 * the channel and calls its callback. stop() removes a channel at once, so a report still on its
 * way finds nothing. The registry of live devices has a lock, but a device's own state has none,
 * so its calls belong on one thread.
 */
#include "platform/media/recording_audio.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/media/memory_io.hpp"

namespace qf::media {

namespace {

// The devices alive, by serial: a posted end report finds its device here, or nothing once the
// device is gone. The report carries two numbers only, so posting it allocates nothing.
struct Registry {
  std::mutex mu;
  std::uint64_t next = 1;
  std::vector<std::pair<std::uint64_t, RecordingAudio*>> live;
};
Registry& registry() {
  static Registry r;
  return r;
}

constexpr std::size_t kChannelRoom = 64;
// The events the log holds, and the room of each slot's sound name.
constexpr std::size_t kEventRoom = 2048;
constexpr std::size_t kNameRoom = 32;

}  // namespace

RecordingAudio::RecordingAudio(PostFn post) : post_(std::move(post)) {
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  // Serials are not reused, so an old report cannot reach a newer device, even one built at the
  // same address.
  serial_ = r.next++;
  r.live.emplace_back(serial_, this);
  channels_.reserve(kChannelRoom);
  events_.resize(kEventRoom);
  for (AudioEvent& e : events_) e.sound.reserve(kNameRoom);
}

RecordingAudio::~RecordingAudio() {
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  std::erase_if(r.live, [this](const auto& e) { return e.first == serial_; });
}

// A binary search, which relies on channels_ being sorted by id; play() keeps it so by appending
// growing ids.
RecordingAudio::Channels::iterator RecordingAudio::findChannel(ChannelId id) {
  auto it = std::lower_bound(channels_.begin(), channels_.end(), id,
                             [](const auto& c, ChannelId v) { return c.first < v; });
  return it != channels_.end() && it->first == id ? it : channels_.end();
}

RecordingAudio::Channels::const_iterator RecordingAudio::findChannel(ChannelId id) const {
  return const_cast<RecordingAudio*>(this)->findChannel(id);
}

SoundId RecordingAudio::add(const std::string& name, double lengthMs, bool music) {
  sounds_.push_back({name, lengthMs, music});
  // Ids are the index plus one, which leaves 0 free to mean failure.
  return static_cast<SoundId>(sounds_.size());
}

// A negative length becomes 0, because play() clamps the start between 0 and the length and
// std::clamp needs its bounds in order.
SoundId RecordingAudio::addSound(const std::string& name, double lengthMs, bool music) {
  return add(name, std::max(0.0, lengthMs), music);
}

SoundId RecordingAudio::loadSound(const std::string& name, std::span<const std::uint8_t> bytes,
                                  std::string* error) {
  double ms = probeDurationMs(bytes);
  if (ms <= 0) {
    if (error) *error = "unreadable sound: " + name;
    return 0;
  }
  return add(name, ms, false);
}

SoundId RecordingAudio::loadMusic(const std::string& name, std::span<const std::uint8_t> bytes,
                                  std::string* error) {
  double ms = probeDurationMs(bytes);
  if (ms <= 0) {
    if (error) *error = "unreadable music: " + name;
    return 0;
  }
  return add(name, ms, true);
}

double RecordingAudio::lengthMs(SoundId sound) const {
  return sound >= 1 && sound <= sounds_.size() ? sounds_[sound - 1].lengthMs : 0;
}

void RecordingAudio::record(AudioEvent::Kind kind, ChannelId id, const Channel& c, int loops,
                            double startMs) {
  // The channel must hold a valid sound id; play() checks it before a channel is made.
  const Sound& s = sounds_[c.sound - 1];
  if (eventCount_ == events_.size()) {
    // Full: the newer half moves to the front, the older half's slots are written over next.
    std::rotate(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kEventRoom / 2), events_.end());
    // With 2048 slots full, the newest 1024 now fill slots 0 to 1023 and the next event goes into
    // slot 1024.
    eventCount_ = kEventRoom / 2;
  }
  AudioEvent& e = events_[eventCount_++];
  e.kind = kind;
  // Copies into the string's reserved room, so a name of up to 32 characters allocates nothing.
  e.sound.assign(s.name);
  e.channel = id;
  e.music = s.music;
  e.volume = c.volume;
  e.pan = c.pan;
  e.loops = loops;
  e.startMs = startMs;
  e.atMs = now_;
}

ChannelId RecordingAudio::play(SoundId sound, const PlayOptions& options, std::function<void()> onFinished) {
  if (sound < 1 || sound > sounds_.size()) return 0;
  const Sound& s = sounds_[sound - 1];
  // One music track plays at a time. The old one is logged as stopped and its callback is dropped
  // uncalled.
  if (s.music && musicChannel_) stop(musicChannel_);

  Channel c;
  c.sound = sound;
  c.volume = clampVolume(options.volume);
  c.pan = clampPan(options.pan);
  c.onFinished = std::move(onFinished);
  // Infinity and NaN count as 0; a start past the end becomes the length, so without endless
  // repeats the channel ends at the next update().
  double start = std::clamp(std::isfinite(options.startMs) ? options.startMs : 0.0, 0.0, s.lengthMs);
  int repeats = mixerRepeats(options.loops);
  // Each repeat begins again at the start offset: a 1000 ms sound started at 200 with 2 repeats
  // lasts (1000 - 200) * 3 = 2400 ms. Negative repeats mean no end.
  c.endMs = repeats < 0 ? std::numeric_limits<double>::infinity()
                        : static_cast<double>(now_) + (s.lengthMs - start) * (repeats + 1.0);

  ChannelId id = nextChannel_++;
  // Logged before c is moved into the list, since record() reads its sound, volume and pan.
  record(AudioEvent::Kind::Start, id, c, options.loops, start);
  if (s.music) musicChannel_ = id;
  channels_.emplace_back(id, std::move(c));
  return id;
}

void RecordingAudio::stop(ChannelId channel) {
  auto it = findChannel(channel);
  if (it == channels_.end()) return;
  record(AudioEvent::Kind::Stop, channel, it->second);
  if (channel == musicChannel_) musicChannel_ = 0;
  channels_.erase(it);
}

void RecordingAudio::stopAll() {
  // The ids are copied first because stop() erases from channels_, which would break a loop over
  // it.
  std::vector<ChannelId> ids;
  for (const auto& [id, c] : channels_) ids.push_back(id);
  for (ChannelId id : ids) stop(id);
}

void RecordingAudio::setVolume(ChannelId channel, double volume) {
  auto it = findChannel(channel);
  if (it == channels_.end()) return;
  it->second.volume = clampVolume(volume);
  record(AudioEvent::Kind::Volume, channel, it->second);
}

void RecordingAudio::setPan(ChannelId channel, double pan) {
  auto it = findChannel(channel);
  if (it == channels_.end()) return;
  it->second.pan = clampPan(pan);
  record(AudioEvent::Kind::Pan, channel, it->second);
}

double RecordingAudio::volume(ChannelId channel) const {
  auto it = findChannel(channel);
  return it == channels_.end() ? 0 : it->second.volume;
}

double RecordingAudio::pan(ChannelId channel) const {
  auto it = findChannel(channel);
  return it == channels_.end() ? 0 : it->second.pan;
}

bool RecordingAudio::playing(ChannelId channel) const {
  auto it = findChannel(channel);
  return it != channels_.end() && !it->second.finishing;
}

void RecordingAudio::update(std::int64_t nowMs) {
  // The clock does not run backwards; an earlier time leaves it where it is.
  if (nowMs > now_) now_ = nowMs;
  for (auto& [id, c] : channels_) {
    // The finishing mark keeps a channel from being reported twice while its report waits in the
    // queue. The post function must not run the job at once, as finish() erases from the list
    // walked here.
    if (c.finishing || c.endMs > static_cast<double>(now_)) continue;
    c.finishing = true;
    // Like the mixer's report, the end reaches the game later, from the loop's queue.
    post_([serial = serial_, cid = id] {
      RecordingAudio* device = nullptr;
      {
        // The lock covers the lookup alone, so the sound's callback runs without it.
        Registry& r = registry();
        std::lock_guard lock(r.mu);
        for (const auto& [s, d] : r.live)
          if (s == serial) device = d;
      }
      if (device) device->finish(cid);
    });
  }
}

void RecordingAudio::finish(ChannelId id) {
  auto it = findChannel(id);
  if (it == channels_.end()) return;  // stopped while the report was on its way
  // The channel is taken out before its callback runs, so the callback may start or stop sounds,
  // which changes channels_, and already sees this one as gone.
  Channel c = std::move(it->second);
  channels_.erase(it);
  if (id == musicChannel_) musicChannel_ = 0;
  record(AudioEvent::Kind::Finished, id, c);
  if (c.onFinished) c.onFinished();
}

std::vector<AudioEvent> RecordingAudio::eventsOf(AudioEvent::Kind kind) const {
  std::vector<AudioEvent> out;
  for (const auto& e : events())
    if (e.kind == kind) out.push_back(e);
  return out;
}

}  // namespace qf::media
