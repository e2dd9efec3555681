#pragma once
// Sound effects and music, behind one interface so the game can run with a real mixer,
// without one (headless, no sound card) and under test.
//
// Everything here is called on the game thread. Completion reports that the mixer raises
// on its own thread are handed to `post` and so run on the game thread, between frames.
//
// Loop counts follow the game's convention: `loops` is the number of times the sound is
// played in all; 0, 1 and negative values play it once, kLoopForever (2,147,483,647, the
// largest whole number) never ends by itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace qf::media {

// Hands work to the game thread (the main loop's thread-safe post).
using PostFn = std::function<void(std::function<void()>)>;

using SoundId = std::uint32_t;    // a loaded sound or music track; 0 is none
using ChannelId = std::uint64_t;  // one start of a sound; never reused; 0 is none

inline constexpr int kLoopForever = 2147483647;

struct PlayOptions {
  double volume = 1.0;  // 0..1
  double pan = 0.0;     // -1 (left) .. 1 (right)
  int loops = 1;        // see the loop convention above
  double startMs = 0;   // where playback (and every loop) starts in the sound
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // False when no sound can be heard (no device); calls still work and do nothing audible.
  virtual bool available() const = 0;

  // Decodes a whole effect from file bytes (WAV, OGG; MP3 when the mixer has it).
  // Returns 0 on failure and, when given, fills `error`.
  virtual SoundId loadSound(const std::string& name, std::span<const std::uint8_t> bytes,
                            std::string* error = nullptr) = 0;
  // Keeps a music track's bytes and streams it while it plays (one track at a time).
  virtual SoundId loadMusic(const std::string& name, std::span<const std::uint8_t> bytes,
                            std::string* error = nullptr) = 0;
  // Length of one pass through the sound in milliseconds (0 when unknown).
  virtual double lengthMs(SoundId sound) const = 0;

  // Starts an effect, or the music track (replacing the one playing), on a new channel.
  // `onFinished` runs on the game thread when the channel ends by itself (never after
  // stop()). Returns 0 when nothing starts.
  virtual ChannelId play(SoundId sound, const PlayOptions& options,
                         std::function<void()> onFinished = {}) = 0;

  virtual void stop(ChannelId channel) = 0;
  virtual void stopAll() = 0;
  virtual void setVolume(ChannelId channel, double volume) = 0;
  // Music is not panned by the mixer; its pan is kept and read back only.
  virtual void setPan(ChannelId channel, double pan) = 0;
  // The volume and pan last set on a channel (0 for channels that are gone).
  virtual double volume(ChannelId channel) const = 0;
  virtual double pan(ChannelId channel) const = 0;
  virtual bool playing(ChannelId channel) const = 0;

  // Called once a frame with the game clock; devices that simulate playback end sounds here.
  virtual void update(std::int64_t nowMs) { (void)nowMs; }
};

// A headless run, or a machine whose sound device cannot be opened, gets the recording
// device (silent, same channel behaviour); otherwise the mixer.
std::unique_ptr<AudioDevice> makeAudioDevice(bool headless, PostFn post);

// The mixer's loop argument (extra repeats, -1 forever) for a loop count of the game.
int mixerRepeats(int loops);
// Clamps to the accepted ranges; NaN becomes 0.
double clampVolume(double v);
double clampPan(double p);

}  // namespace qf::media
