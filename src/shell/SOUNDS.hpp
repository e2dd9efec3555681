#pragma once
// Sound effects and the one music track. Effects are played by id from the sound table
// (assets/sounds/sound_table.json, compiled in); every file of the table is fetched from
// the sound root once the first yard opens. Playback runs on the platform audio device:
// the mixer in a normal run, the silent recording device headless and in tests.
//
// The frame clock calls Tick() first in every frame while the game is not halted.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/audio_device.hpp"
#include "platform/net/http.hpp"
#include "shell/GameContext.hpp"

namespace qf {

namespace media {
class RecordingAudio;
}

// One start of a sound, through which its caller stops or adjusts it; empty when nothing
// started. Copies refer to the same start.
class SoundChannel {
 public:
  SoundChannel() = default;
  explicit SoundChannel(media::ChannelId id) : id_(id) {}
  explicit operator bool() const { return id_ != 0; }
  media::ChannelId id() const { return id_; }

  void stop() const;
  double volume() const;
  void setVolume(double volume) const;
  double pan() const;
  void setPan(double pan) const;
  bool playing() const;

 private:
  media::ChannelId id_ = 0;
};

class SOUNDS {
 public:
  SOUNDS() = delete;

  // Folders under the sound root.
  static constexpr const char* attacksounds = "attacksounds/";
  static constexpr const char* othersounds = "othersounds/";
  static constexpr const char* uisounds = "uisounds/";
  static constexpr const char* ashdeepsounds = "ashdeepsounds/";
  static constexpr const char* mainmusic = "music/";
  static constexpr const char* ashdeepmusic = "ashdeepmusic/";
  // The id of the sound built into the client, playable before anything is fetched.
  static constexpr const char* kBuiltInClick = "click1";

  // The volume of each music track.
  static const std::map<std::string, double>& music_volumes();

  struct Entry {
    std::string path;          // relative to the sound root; empty for the built-in click
    bool music = false;        // one of the music tracks
    media::SoundId sound = 0;  // 0 until the file has arrived and decoded
  };
  struct State {
    State();
    ~State();
    std::unique_ptr<media::AudioDevice> audio;
    std::map<std::string, Entry> sounds;    // the sound table, by id
    std::map<std::string, int> concurrent;  // starts per id, lowered each frame
    int muted = 0, mutedMusic = 0;
    bool setup = false;
    std::string currentMusic;  // empty: none
    std::string queuedMusic = "musicbuild";
    double musicVolume = 0.7, musicPan = 0;
    SoundChannel musicChannel;
    std::vector<net::TransferHandle> loads;
    std::deque<std::string> toLoad;                         // ids waiting for a free download slot
    int loading = 0;                                        // downloads in flight
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // guards late replies
  };
  static State& state() { return GameContext::current().service<State>(); }

  // The device sounds play on. Made on first use as the recording device unless start-up
  // installed one; installing drops what was loaded on the old device (fetched again when
  // Setup has run).
  static media::AudioDevice& audio();
  static void setAudio(std::unique_ptr<media::AudioDevice> device);
  // The recording device when that is the one in use (headless runs, tests), else null.
  static media::RecordingAudio* recording();

  // Fetches every file of the table from the sound root, once; the yard opening calls it.
  static void Setup();
  static SoundChannel Play(const std::string& id = "", double volume = 0.8, double pan = 0, int loops = 1);
  // Asks for a music track; the switch happens in Tick.
  static void PlayMusic(const std::string& id = "");
  // Starts a music track at once (Tick's step); `startMs` is where in the track.
  static void PlayMusicB(const std::string& id = "", double volume = 0.7, double pan = 0, double startMs = 0);
  // The per-frame step: start counters, the music fade, and the device's own frame work.
  static void Tick();
  static void Toggle();
  static void ToggleMusic();
  // kind "snd" (effects) or "music".
  static void MuteUnmute(bool mute = true, const std::string& kind = "snd");
  static void TutorialStopMusic();
  static void StopAll();
  static std::string DamageSoundIDForLevel(int level);
  static std::string DestroySoundIDForLevel(int level);

  // Reads of the switches and the music state.
  static int _muted() { return state().muted; }
  static int _mutedMusic() { return state().mutedMusic; }
  static bool _setup() { return state().setup; }
  static const std::string& _currentMusic() { return state().currentMusic; }
  static const std::string& _queuedMusic() { return state().queuedMusic; }
  static double _musicVolume() { return state().musicVolume; }
  static SoundChannel _musicChannel() { return state().musicChannel; }
  // Whether the file of an id has arrived and can play.
  static bool loaded(const std::string& id);
};

}  // namespace qf
