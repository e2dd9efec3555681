#pragma once
// The audio device over SDL2_mixer. Effects are decoded whole when loaded and play on
// mixer channels; music tracks stream from their bytes, one at a time.
//
// The mixer reports channel and music ends on its own thread; those reports are posted
// to the game thread and only there touch this object. A mixer channel stays reserved
// until its end report has arrived, so a late report can never be taken for the end of
// a newer sound that reused the channel.
//
// Only one instance can hold the mixer at a time; a second one reports unavailable.
#include <memory>
#include <string>
#include <vector>

#include "platform/media/audio_device.hpp"

struct Mix_Chunk;
struct _Mix_Music;

namespace qf::media {

class SdlMixerAudio final : public AudioDevice {
 public:
  explicit SdlMixerAudio(PostFn post, int frequency = 44100);
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  bool available() const override { return open_; }
  // Why the device could not be opened (empty when it is open).
  const std::string& openError() const { return openError_; }

  // A sound (not music) is decoded whole into the device's format, so its length is capped:
  // 30 s, 5.3 MB at 44.1 kHz 16-bit stereo. The game's effects last a few seconds; music
  // streams and has no cap. A longer sound loads nothing.
  static constexpr double kMaxSoundMs = 30'000;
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

  // Called on the game thread by the posted end reports.
  void channelDone(int mixerChannel);
  void musicDone();

 private:
  struct Sound {
    std::string name;
    Mix_Chunk* chunk = nullptr;
    _Mix_Music* music = nullptr;
    std::shared_ptr<std::vector<std::uint8_t>> bytes;  // music streams from these
    double lengthMs = 0;
  };
  struct Slot {                 // one mixer channel
    ChannelId id = 0;           // 0: free
    bool stopped = false;       // stopped by the game: its end is not reported
    Mix_Chunk* view = nullptr;  // a chunk starting inside the sound (startMs), owned here
    double volume = 0, pan = 0;
    std::function<void()> onFinished;
  };
  struct Music {
    ChannelId id = 0;
    double volume = 0, pan = 0;
    std::function<void()> onFinished;
  };

  bool validSound(SoundId s) const { return s >= 1 && s <= sounds_.size(); }
  Slot* slotOf(ChannelId id);
  const Slot* slotOf(ChannelId id) const;
  int freeSlot();
  ChannelId playEffect(const Sound& s, const PlayOptions& o, std::function<void()> onFinished);
  ChannelId playMusic(const Sound& s, const PlayOptions& o, std::function<void()> onFinished);
  void applyPan(int mixerChannel, double pan);
  double bytesPerMs() const;

  bool open_ = false;
  bool ownsHooks_ = false;
  std::string openError_;
  int frequency_ = 0, channels_ = 0, sampleBytes_ = 0;
  std::vector<Sound> sounds_;
  std::vector<Slot> slots_;
  Music music_;
  ChannelId nextChannel_ = 1;
};

}  // namespace qf::media
