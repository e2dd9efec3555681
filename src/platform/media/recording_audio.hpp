#pragma once
// A silent audio device that records what the game asks of it. Used headless, where there
// is no sound card, and in tests. Channels end after the sound's length in game time
// (driven by update()), and their end is reported through `post` like the mixer's.
#include <cstdint>
#include <utility>
#include <span>
#include <string>
#include <vector>

#include "platform/media/audio_device.hpp"

namespace qf::media {

struct AudioEvent {
  enum class Kind { Start, Stop, Volume, Pan, Finished };
  Kind kind = Kind::Start;
  std::string sound;  // the name the sound was loaded under
  ChannelId channel = 0;
  bool music = false;
  double volume = 0, pan = 0;
  int loops = 0;
  double startMs = 0;
  std::int64_t atMs = 0;  // game time of the event
};

class RecordingAudio final : public AudioDevice {
 public:
  explicit RecordingAudio(PostFn post);
  ~RecordingAudio() override;

  bool available() const override { return true; }
  SoundId loadSound(const std::string& name, std::span<const std::uint8_t> bytes,
                    std::string* error = nullptr) override;
  SoundId loadMusic(const std::string& name, std::span<const std::uint8_t> bytes,
                    std::string* error = nullptr) override;
  double lengthMs(SoundId sound) const override;
  ChannelId play(SoundId sound, const PlayOptions& options, std::function<void()> onFinished = {}) override;
  void stop(ChannelId channel) override;
  void stopAll() override;
  void setVolume(ChannelId channel, double volume) override;
  void setPan(ChannelId channel, double pan) override;
  double volume(ChannelId channel) const override;
  double pan(ChannelId channel) const override;
  bool playing(ChannelId channel) const override;
  void update(std::int64_t nowMs) override;

  // A sound of a known length without file bytes (tests, stand-in tables).
  SoundId addSound(const std::string& name, double lengthMs, bool music = false);

  // The latest events, oldest first: a long session keeps the newer ones of a bounded log.
  std::span<const AudioEvent> events() const { return {events_.data(), eventCount_}; }
  void clearEvents() { eventCount_ = 0; }
  std::vector<AudioEvent> eventsOf(AudioEvent::Kind kind) const;
  std::int64_t nowMs() const { return now_; }

 private:
  struct Sound {
    std::string name;
    double lengthMs = 0;
    bool music = false;
  };
  struct Channel {
    SoundId sound = 0;
    double volume = 0, pan = 0;
    double endMs = 0;        // game time the channel ends by itself (infinity: never)
    bool finishing = false;  // the end is posted, not yet delivered
    std::function<void()> onFinished;
  };
  using Channels = std::vector<std::pair<ChannelId, Channel>>;  // by id, oldest first

  SoundId add(const std::string& name, double lengthMs, bool music);
  Channels::iterator findChannel(ChannelId id);
  Channels::const_iterator findChannel(ChannelId id) const;
  void record(AudioEvent::Kind kind, ChannelId id, const Channel& c, int loops = 0, double startMs = 0);
  void finish(ChannelId id);

  PostFn post_;
  std::uint64_t serial_;  // names this device in its posted reports, which may outlive it
  std::vector<Sound> sounds_;  // SoundId - 1
  // Kept in one reused block: ids only grow, so a start goes at the end.
  Channels channels_;
  ChannelId nextChannel_ = 1;
  ChannelId musicChannel_ = 0;
  std::int64_t now_ = 0;
  // The log's slots, made with the device (names included) and written over in place, so that
  // recording an event allocates nothing; past the last slot the older half is dropped.
  std::vector<AudioEvent> events_;
  std::size_t eventCount_ = 0;
};

}  // namespace qf::media
