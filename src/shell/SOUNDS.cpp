/*
 * Loads the sound table, fetches its files into an audio device and plays effects and one music
 * track at a time. Setup applies the saved mutes and starts the downloads, which run through a
 * queue with a limited number in flight. Play starts effects at once, while PlayMusic only names
 * the wanted track; Tick, called regularly, fades the old track out and lets PlayMusicB start the
 * new one. An entry's sound id stays 0 until its file is decoded, and playing it before then does
 * nothing. Replacing the device renews a token that makes callbacks from the old one harmless.
 */
#include "shell/SOUNDS.hpp"

#include <stdexcept>

#include "platform/core/json.hpp"
#include "platform/media/generators.hpp"
#include "platform/media/recording_audio.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameThread.hpp"
#include "shell/embedded_sounds.hpp"
#include "ui/UI2.hpp"

namespace qf {

namespace {

// Taken off once per Tick, so a track at 0.7 is silent after fourteen calls.
constexpr double kFadeStep = 0.05;
// A fade lands on 0 up to rounding: 0.7 less fourteen steps is not exactly 0.
constexpr double kSilent = 1e-9;
// The limit on a sound's start counter. Tick lowers the counter by one rather than clearing it, so
// after a burst of three effects one more may start per Tick.
constexpr int kStartsPerFrame = 3;
constexpr double kUnmutedMusicVolume = 0.7;

// The built-in click: a short high blip, made once per device.
std::vector<std::uint8_t> clickBytes() { return media::generateToneWav(1800, 40); }

std::map<std::string, SOUNDS::Entry> readTable() {
  auto files = embeddedSoundTable();
  if (files.empty()) throw std::logic_error("the sound table is not compiled in");
  json::Json table = json::decode(std::string(files.front().text));
  std::map<std::string, SOUNDS::Entry> out;
  for (const auto& [id, path] : table.items()) {
    // An id whose value is not a string still gets an entry, but with an empty path, so it is
    // never fetched.
    SOUNDS::Entry e;
    if (path.is_string()) e.path = path.get<std::string>();
    e.music = SOUNDS::music_volumes().count(id) != 0;
    out.emplace(id, std::move(e));
  }
  return out;
}

bool inAttackMode() {
  const std::string& m = GLOBAL::mode();
  return m == GLOBAL::e_BASE_MODE().ATTACK || m == GLOBAL::e_BASE_MODE().WMATTACK;
}

int& counter(const std::string& id) { return SOUNDS::state().concurrent[id]; }

SOUNDS::Entry* entry(const std::string& id) {
  auto& sounds = SOUNDS::state().sounds;
  auto it = sounds.find(id);
  return it == sounds.end() ? nullptr : &it->second;
}

void loadBuiltIn(SOUNDS::State& s) {
  // Giving the click its sound here also keeps startLoads from queueing a file for it.
  if (SOUNDS::Entry* e = entry(SOUNDS::kBuiltInClick)) {
    auto bytes = clickBytes();
    e->sound = s.audio->loadSound(SOUNDS::kBuiltInClick, bytes);
  }
}

// Decodes an arrived file into the device; a failure goes to the uncaught-error handler.
void received(const std::string& id, const std::string& url, int status, const std::string& body) {
  if (status < 200 || status >= 300) {
    throw std::runtime_error("Error #2032: Stream Error. URL: " + url + " (HTTP " + std::to_string(status) +
                             ")");
  }
  SOUNDS::Entry* e = entry(id);
  if (!e) return;
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  std::string why;
  media::AudioDevice& device = SOUNDS::audio();
  media::SoundId sound = e->music ? device.loadMusic(id, bytes, &why) : device.loadSound(id, bytes, &why);
  if (!sound) throw std::runtime_error("Error #2032: Stream Error. URL: " + url + " (" + why + ")");
  e->sound = sound;
}

// Files are fetched a few at a time, as a browser does per host: a server that keeps
// connections open for reuse would otherwise stall the rest behind them.
constexpr int kParallelLoads = 6;

void pumpLoads() {
  SOUNDS::State& s = SOUNDS::state();
  const std::string root = GLOBAL::_soundPathURL();
  // With twenty files queued, six go out and fourteen wait; each outcome then lets the next one
  // go. Entries that have no path or are already loaded are dropped without taking a slot.
  while (s.loading < kParallelLoads && !s.toLoad.empty()) {
    std::string id = std::move(s.toLoad.front());
    s.toLoad.pop_front();
    const SOUNDS::Entry* e = entry(id);
    if (!e || e->path.empty() || e->sound) continue;
    std::string url = root + e->path;
    std::weak_ptr<int> alive = s.alive;
    // Frees the slot and starts the next file before the outcome is handled (which may throw).
    auto next = [alive] {
      // The token is gone once the device was replaced or the state destroyed. Such a late reply
      // must not lower the new count of running loads, and false tells the callback to drop its
      // result.
      if (!alive.lock()) return false;
      --SOUNDS::state().loading;
      pumpLoads();
      return true;
    };
    net::HttpCallbacks cb;
    cb.onComplete = [next, id, url](int status, const std::string& body) {
      if (next()) received(id, url, status, body);
    };
    cb.onIoError = [next, url](const std::string& why) {
      if (next()) throw std::runtime_error("Error #2032: Stream Error. URL: " + url + " (" + why + ")");
    };
    cb.onSecurityError = [next, url](const std::string& why) {
      if (next())
        throw std::runtime_error("Error #2048: Security sandbox violation: " + url + " (" + why + ")");
    };
    // Counted before the request is sent, so that a reply arriving during the send already has a
    // slot to give back.
    ++s.loading;
    s.loads.push_back(GameContext::current().http().send(net::HttpRequest::get(url, net::RequestKind::Media),
                                                         std::move(cb)));
  }
}

void startLoads(SOUNDS::State& s) {
  for (const auto& [id, e] : s.sounds)
    if (!e.path.empty() && !e.sound) s.toLoad.push_back(id);
  pumpLoads();
}

void showSoundSwitch(bool muted) {
  // Frames 1 and 2 are on and muted; attack modes use the same pair two further on, so muted in an
  // attack is 2 + 2 = 4.
  int frame = muted ? 2 : 1;
  UI2::soundButtonGotoAndStop(inAttackMode() ? frame + 2 : frame);
}

void showMusicSwitch(bool muted) {
  int frame = muted ? 2 : 1;
  UI2::musicButtonGotoAndStop(inAttackMode() ? frame + 2 : frame);
}

}  // namespace

// --- channels ---

void SoundChannel::stop() const { SOUNDS::audio().stop(id_); }
double SoundChannel::volume() const { return SOUNDS::audio().volume(id_); }
void SoundChannel::setVolume(double v) const { SOUNDS::audio().setVolume(id_, v); }
double SoundChannel::pan() const { return SOUNDS::audio().pan(id_); }
void SoundChannel::setPan(double p) const { SOUNDS::audio().setPan(id_, p); }
bool SoundChannel::playing() const { return SOUNDS::audio().playing(id_); }

// --- state and device ---

SOUNDS::State::State() : sounds(readTable()) {
  // Every sound's start counter is made with the table, so a battle's first play of one makes none.
  for (const auto& [id, e] : sounds) concurrent.emplace_hint(concurrent.end(), id, 0);
}

SOUNDS::State::~State() {
  for (auto& t : loads) t.cancel();
}

const std::map<std::string, double>& SOUNDS::music_volumes() {
  static const std::map<std::string, double> volumes = {
      {"musicattack", 0.7}, {"musicbuild", 0.6},  {"musicpanic", 0.7},
      {"musicibuild", 0.6}, {"musicipanic", 0.7}, {"musiciattack", 0.7},
  };
  return volumes;
}

media::AudioDevice& SOUNDS::audio() {
  State& s = state();
  // Without a device set, the first use makes a recording one, so callers can rely on the
  // reference.
  if (!s.audio) {
    s.audio = std::make_unique<media::RecordingAudio>(GameThread::poster());
    loadBuiltIn(s);
  }
  return *s.audio;
}

void SOUNDS::setAudio(std::unique_ptr<media::AudioDevice> device) {
  State& s = state();
  for (auto& t : s.loads) t.cancel();
  s.loads.clear();
  s.toLoad.clear();
  s.loading = 0;
  s.alive = std::make_shared<int>(0);
  // Sound ids belong to the device that made them, so they are zeroed and the files fetched again
  // for the new one. The queued track is kept, which lets Tick restart the music once its file has
  // arrived.
  for (auto& [id, e] : s.sounds) e.sound = 0;
  s.musicChannel = {};
  s.currentMusic.clear();
  s.audio = std::move(device);
  if (!s.audio) return;
  loadBuiltIn(s);
  if (s.setup) startLoads(s);
}

media::RecordingAudio* SOUNDS::recording() { return dynamic_cast<media::RecordingAudio*>(&audio()); }

bool SOUNDS::loaded(const std::string& id) {
  audio();
  const Entry* e = entry(id);
  return e && e->sound;
}

// --- the sound service's operations ---

void SOUNDS::Setup() {
  State& s = state();
  if (s.setup) return;
  s.setup = true;
  s.musicVolume = s.mutedMusic ? 0 : kUnmutedMusicVolume;
  // The saved mutes are applied before any loading, so nothing starts at full volume first.
  if (GLOBAL::StatGet("mute") == 1) MuteUnmute(true, "snd");
  if (GLOBAL::StatGet("mutemusic") == 1) MuteUnmute(true, "music");
  try {
    audio();
    startLoads(s);
  } catch (const std::exception& e) {
    GLOBAL::Message(std::string("There was a problem setting up audio ") + e.what());
  }
}

SoundChannel SOUNDS::Play(const std::string& id, double volume, double pan, int loops) {
  State& s = state();
  // An empty channel comes back during catch-up, when muted or at the start limit. Below, the
  // start is counted even if the file has not arrived yet.
  if (GLOBAL::_catchup() || s.muted || counter(id) >= kStartsPerFrame) return {};
  ++counter(id);
  media::AudioDevice& device = audio();
  const Entry* e = entry(id);
  if (!e || !e->sound) return {};
  return SoundChannel(device.play(e->sound, {volume, pan, loops, 0}));
}

void SOUNDS::PlayMusic(const std::string& id) {
  State& s = state();
  // Only the wish is recorded here; Tick makes the change. While music is muted the volume stays
  // 0, so a new track starts silent.
  s.queuedMusic = id;
  if (!s.mutedMusic) {
    auto it = music_volumes().find(id);
    // An id without a table volume keeps the last one.
    if (it != music_volumes().end()) s.musicVolume = it->second;
  }
}

void SOUNDS::PlayMusicB(const std::string& id, double volume, double pan, double startMs) {
  State& s = state();
  if (id == s.currentMusic) return;
  int& starts = counter(id);
  if (starts >= kStartsPerFrame) return;
  // A first start counts as two, so direct calls go 0, 2, 3 and are then refused. Retries from
  // Tick are not: it lowers 2 to 1 before asking, and the count returns to 2.
  starts = starts == 0 ? 2 : starts + 1;
  media::AudioDevice& device = audio();
  const Entry* e = entry(id);
  if (!e || !e->sound) return;  // not arrived yet: Tick asks again next frame

  if (s.musicChannel) device.stop(s.musicChannel.id());  // a stopped channel reports no end
  std::weak_ptr<int> alive = s.alive;
  media::ChannelId channel = device.play(e->sound, {volume, pan, media::kLoopForever, startMs}, [alive, id] {
    if (!alive.lock()) return;
    // The track ended by itself: forget it so the same track can start again.
    State& st = state();
    st.musicChannel = {};
    st.currentMusic.clear();
    PlayMusicB(id, kUnmutedMusicVolume, 0);
  });
  s.musicChannel = SoundChannel(channel);
  // If the device gave no channel the name is left alone, so Tick still sees a difference from the
  // queued track and tries again.
  if (channel) s.currentMusic = id;
}

void SOUNDS::Tick() {
  State& s = state();
  audio().update(GLOBAL::clock().nowMs());
  // Lowered before the music is handled, so a retry below finds room under the start limit.
  for (auto& [id, n] : s.concurrent)
    if (n > 0) --n;
  if (s.currentMusic == s.queuedMusic) return;
  if (s.musicChannel) {
    double faded = s.musicChannel.volume() - kFadeStep;
    // Muted music is at volume 0, so the first step already falls below the limit and the tracks
    // change without a fade.
    if (faded <= kSilent) {
      PlayMusicB(s.queuedMusic, s.musicVolume, s.musicPan);
    } else {
      s.musicChannel.setVolume(faded);
      s.musicChannel.setPan(s.musicPan);
    }
  } else {
    PlayMusicB(s.queuedMusic, s.musicVolume, s.musicPan);
  }
}

void SOUNDS::MuteUnmute(bool mute, const std::string& kind) {
  State& s = state();
  if (kind == "snd") {
    s.muted = mute ? 1 : 0;
    showSoundSwitch(mute);
    return;
  }
  if (kind != "music") return;
  showMusicSwitch(mute);
  if (mute) {
    // Muting leaves the track running at volume 0, so unmuting picks it up where it has got to
    // instead of from the start.
    s.musicVolume = 0;
    s.mutedMusic = 1;
  } else {
    s.musicVolume = kUnmutedMusicVolume;
    // Must be cleared before PlayMusic, which takes a track's table volume only when music is not
    // muted.
    s.mutedMusic = 0;
    if (s.currentMusic.empty() && s.queuedMusic.empty())
      PlayMusic(inAttackMode() ? "musicattack" : "musicbuild");
  }
  if (s.musicChannel) s.musicChannel.setVolume(s.musicVolume);
}

void SOUNDS::Toggle() {
  try {
    MuteUnmute(!state().muted, "snd");
    // The switch works in every mode, but the choice is saved only in build mode; Setup reads it
    // back in the next run.
    if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD) GLOBAL::StatSet("mute", state().muted);
  } catch (const std::exception&) {
    GLOBAL::Message("There was a problem turning sounds on ");
  }
}

void SOUNDS::ToggleMusic() {
  try {
    MuteUnmute(!state().mutedMusic, "music");
    if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD) GLOBAL::StatSet("mutemusic", state().mutedMusic);
  } catch (const std::exception&) {
    GLOBAL::Message("There was a problem turning the music on ");
  }
}

void SOUNDS::TutorialStopMusic() {
  MuteUnmute(true, "music");
  State& s = state();
  // With both names empty Tick sees nothing to change and starts no track. The muted channel
  // itself is not stopped; the next queued track replaces it.
  s.queuedMusic.clear();
  s.currentMusic.clear();
}

void SOUNDS::StopAll() { audio().stopAll(); }

std::string SOUNDS::DamageSoundIDForLevel(int level) {
  // Levels up to 2 give the first sound, 3 to 5 the second, 6 and above the third.
  if (level < 3) return "damage1";
  if (level < 6) return "damage2";
  return "damage3";
}

std::string SOUNDS::DestroySoundIDForLevel(int level) {
  // The steps differ from the damage sounds: up to 1, 2 to 4, 5 to 7, then 8 and above.
  if (level < 2) return "destroy1";
  if (level < 5) return "destroy2";
  if (level < 8) return "destroy3";
  return "destroy4";
}

}  // namespace qf
