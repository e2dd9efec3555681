/*
 * Plays effects and music through SDL_mixer and turns its end-of-play callbacks into jobs for the
 * game's queue. Effects use slots whose index is the mixer's channel number; music has one record
 * of its own. When a channel ends or is halted, the hook posts its number, and channelDone() or
 * musicDone() later clears the record and calls the game's callback. A slot stays taken until that
 * job runs, so a late report cannot hit a newer sound. The hooks are shared with the mixer thread
 * under a mutex; slots and sounds are not locked and belong to the game thread.
 */
#include "platform/media/sdl_mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>
#include <mutex>

namespace qf::media {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

// The mixer's callbacks are plain functions, so the one open device is found here.
struct Hooks {
  // Guards post and owner, which the mixer thread reads while a device may be opening or closing.
  std::mutex mu;
  PostFn post;
  std::shared_ptr<SdlMixerAudio*> owner;  // reset when the device closes
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

// Runs on the mixer thread (or inside a halt on the game thread): only posts.
void SDLCALL onChannelFinished(int channel) {
  Hooks& h = hooks();
  std::lock_guard lock(h.mu);
  if (!h.post || !h.owner) return;
  // The job may run after the device has closed. It holds a weak reference, which then no longer
  // locks, so the job does nothing.
  std::weak_ptr<SdlMixerAudio*> owner = h.owner;
  h.post([owner, channel] {
    if (auto o = owner.lock()) (*o)->channelDone(channel);
  });
}

void SDLCALL onMusicFinished() {
  Hooks& h = hooks();
  std::lock_guard lock(h.mu);
  if (!h.post || !h.owner) return;
  std::weak_ptr<SdlMixerAudio*> owner = h.owner;
  h.post([owner] {
    if (auto o = owner.lock()) (*o)->musicDone();
  });
}

// While the audio device is probed, ALSA's own error printer stays quiet: a machine without
// a sound card would otherwise get a screen of "ALSA lib ..." lines before our one line says
// the game plays silently. The library is reached through the loader, as SDL reaches it, so
// nothing links against it.
class QuietAlsa {
 public:
  using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
  using SetHandler = int (*)(Handler);

  QuietAlsa() {
    // The loader hands out the same loaded copy that SDL gets, so a handler set here also covers
    // SDL's calls.
    lib_ = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib_) return;
    set_ = reinterpret_cast<SetHandler>(::dlsym(lib_, "snd_lib_error_set_handler"));
    if (set_) set_(&silent);
  }
  ~QuietAlsa() {
    // The handler goes back before the library is let go, since set_ points into it.
    if (set_) set_(nullptr);  // ALSA's own printer again
    if (lib_) ::dlclose(lib_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  static void silent(const char*, int, const char*, int, const char*, ...) {}
  void* lib_ = nullptr;
  SetHandler set_ = nullptr;
};

// MIX_MAX_VOLUME is 128, so a volume of 0.5 gives 64.
int mixVolume(double v) { return static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME)); }

}  // namespace

SdlMixerAudio::SdlMixerAudio(PostFn post, int frequency) {
  {
    std::lock_guard lock(hooks().mu);
    // The mixer and its hooks are global to the process, so a second device stays closed and only
    // keeps the error text.
    if (hooks().owner) {
      openError_ = "the mixer is in use by another device";
      return;
    }
  }
  {
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      openError_ = SDL_GetError();
      return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      openError_ = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
  }
  Uint16 format = 0;
  // The opened format can differ from the one asked for, and lengths and offsets are computed from
  // these real values.
  Mix_QuerySpec(&frequency_, &format, &channels_);
  sampleBytes_ = SDL_AUDIO_BITSIZE(format) / 8;
  // Sized by what the mixer really allocated, so that each slot has a channel behind it.
  slots_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
  {
    std::lock_guard lock(hooks().mu);
    hooks().post = std::move(post);
    hooks().owner = std::make_shared<SdlMixerAudio*>(this);
  }
  ownsHooks_ = true;
  Mix_ChannelFinished(&onChannelFinished);
  Mix_HookMusicFinished(&onMusicFinished);
  open_ = true;
}

SdlMixerAudio::~SdlMixerAudio() {
  // A device that failed to open must not shut down the mixer, which another device may be using.
  if (!ownsHooks_) return;
  {
    // Done before the halts below: they call the hooks, which then find no owner and post nothing,
    // and jobs already queued lose their device.
    std::lock_guard lock(hooks().mu);
    hooks().post = nullptr;
    hooks().owner.reset();
  }
  Mix_ChannelFinished(nullptr);
  Mix_HookMusicFinished(nullptr);
  // Playback stops before the samples are freed, as the mixer thread would otherwise still be
  // reading them.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (Slot& s : slots_)
    if (s.view) Mix_FreeChunk(s.view);
  for (Sound& s : sounds_) {
    if (s.chunk) Mix_FreeChunk(s.chunk);
    if (s.music) Mix_FreeMusic(s.music);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// For 44100 Hz, two channels and 2-byte samples this is 44100 * 2 * 2 / 1000 = 176.4 bytes.
double SdlMixerAudio::bytesPerMs() const {
  return static_cast<double>(frequency_) * channels_ * sampleBytes_ / 1000.0;
}

SoundId SdlMixerAudio::loadSound(const std::string& name, std::span<const std::uint8_t> bytes,
                                 std::string* error) {
  if (!open_) {
    if (error) *error = "no audio device";
    return 0;
  }
  const auto tooLong = [&] {
    if (error) *error = name + ": longer than a sound may be (" + std::to_string(int(kMaxSoundMs / 1000)) + " s)";
    return SoundId{0};
  };
  // Its length first, from a streaming open that decodes nothing ahead.
  if (SDL_RWops* probe = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
    // Mix_LoadWAV_RW decodes the whole file into memory, so an overlong one is turned away before
    // that. A file that does not open here, or whose duration is unknown, goes on to the decoder.
    if (Mix_Music* music = Mix_LoadMUS_RW(probe, 1)) {
      const double seconds = Mix_MusicDuration(music);
      Mix_FreeMusic(music);
      if (seconds * 1000.0 > kMaxSoundMs) return tooLong();
    }
  }
  // A new stream is needed, because the argument 1 made the mixer close the first.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    if (error) *error = name + ": " + Mix_GetError();
    return 0;
  }
  // A length the file did not tell is known once decoded.
  if (chunk->alen / bytesPerMs() > kMaxSoundMs) {
    Mix_FreeChunk(chunk);
    return tooLong();
  }
  Sound s;
  s.name = name;
  s.chunk = chunk;
  // The chunk is already in the device's format, so its bytes give the time: 176400 bytes at 176.4
  // per ms are 1000 ms.
  s.lengthMs = chunk->alen / bytesPerMs();
  sounds_.push_back(std::move(s));
  return static_cast<SoundId>(sounds_.size());
}

SoundId SdlMixerAudio::loadMusic(const std::string& name, std::span<const std::uint8_t> bytes,
                                 std::string* error) {
  if (!open_) {
    if (error) *error = "no audio device";
    return 0;
  }
  // Music is decoded while it plays, so its file bytes must live as long as the track. The shared
  // pointer keeps them at one address when sounds_ grows.
  auto copy = std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
  SDL_RWops* rw = SDL_RWFromConstMem(copy->data(), static_cast<int>(copy->size()));
  Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music) {
    if (error) *error = name + ": " + Mix_GetError();
    return 0;
  }
  Sound s;
  s.name = name;
  s.music = music;
  s.bytes = std::move(copy);
  double seconds = Mix_MusicDuration(music);
  // The mixer gives a negative duration when it cannot tell; that is kept as 0.
  s.lengthMs = seconds > 0 ? seconds * 1000.0 : 0;
  sounds_.push_back(std::move(s));
  return static_cast<SoundId>(sounds_.size());
}

double SdlMixerAudio::lengthMs(SoundId sound) const {
  return validSound(sound) ? sounds_[sound - 1].lengthMs : 0;
}

SdlMixerAudio::Slot* SdlMixerAudio::slotOf(ChannelId id) {
  // Free slots have id 0, so without this check 0 would match one of them.
  if (id == 0) return nullptr;
  for (Slot& s : slots_)
    if (s.id == id) return &s;
  return nullptr;
}

const SdlMixerAudio::Slot* SdlMixerAudio::slotOf(ChannelId id) const {
  return const_cast<SdlMixerAudio*>(this)->slotOf(id);
}

// Takes the first free slot or doubles the channels, from 16 up to 256, and gives -1 when no more
// can be had. Growing may move slots_, so pointers and references to slots do not survive this
// call.
int SdlMixerAudio::freeSlot() {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id == 0) return static_cast<int>(i);
  if (slots_.size() >= kMaxChannels) return -1;
  int first = static_cast<int>(slots_.size());
  slots_.resize(static_cast<std::size_t>(Mix_AllocateChannels(first * 2)));
  return first < static_cast<int>(slots_.size()) ? first : -1;
}

ChannelId SdlMixerAudio::play(SoundId sound, const PlayOptions& options, std::function<void()> onFinished) {
  if (!open_ || !validSound(sound)) return 0;
  const Sound& s = sounds_[sound - 1];
  return s.music ? playMusic(s, options, std::move(onFinished))
                 : playEffect(s, options, std::move(onFinished));
}

ChannelId SdlMixerAudio::playEffect(const Sound& s, const PlayOptions& o, std::function<void()> onFinished) {
  int ch = freeSlot();
  if (ch < 0) return 0;
  Mix_Chunk* chunk = s.chunk;
  Mix_Chunk* view = nullptr;
  if (o.startMs > 0 && std::isfinite(o.startMs)) {
    // A chunk over the tail of the samples; looping then restarts at the same place.
    int frame = channels_ * sampleBytes_;
    // Rounded down to a whole frame, or left and right would swap or samples split. At 176.4 bytes
    // per ms and 4 bytes a frame, 1 ms is 44.1 frames, so the offset is 44 * 4 = 176.
    auto offset =
        static_cast<Uint32>(std::floor(o.startMs * bytesPerMs() / frame)) * static_cast<Uint32>(frame);
    if (offset >= s.chunk->alen) return 0;
    // The view shares the sound's samples without copying them, so the sound must outlive it;
    // freeing the view leaves the samples alone.
    view = Mix_QuickLoad_RAW(s.chunk->abuf + offset, s.chunk->alen - offset);
    if (!view) return 0;
    chunk = view;
  }
  // Volume and pan are set before the start, so that the first samples are already heard with
  // them.
  Mix_Volume(ch, mixVolume(o.volume));
  applyPan(ch, o.pan);
  if (Mix_PlayChannel(ch, chunk, mixerRepeats(o.loops)) < 0) {
    if (view) Mix_FreeChunk(view);
    return 0;
  }
  // The slot is filled after the start. Even if the sound ends at once, its report waits in the
  // queue and finds the slot complete.
  Slot& slot = slots_[static_cast<std::size_t>(ch)];
  slot.id = nextChannel_++;
  slot.stopped = false;
  slot.view = view;
  slot.volume = clampVolume(o.volume);
  slot.pan = clampPan(o.pan);
  slot.onFinished = std::move(onFinished);
  return slot.id;
}

ChannelId SdlMixerAudio::playMusic(const Sound& s, const PlayOptions& o, std::function<void()> onFinished) {
  // The old track's halt report arrives later and finds the new track still playing.
  music_ = Music{};
  Mix_VolumeMusic(mixVolume(o.volume));
  if (Mix_PlayMusic(s.music, mixerRepeats(o.loops)) != 0) return 0;
  // The position applies to the music now playing, so it can only be set after the start; the
  // mixer takes seconds.
  if (o.startMs > 0 && std::isfinite(o.startMs)) Mix_SetMusicPosition(o.startMs / 1000.0);
  music_.id = nextChannel_++;
  music_.volume = clampVolume(o.volume);
  music_.pan = clampPan(o.pan);
  music_.onFinished = std::move(onFinished);
  return music_.id;
}

// Lowers the side away from the pan and leaves the other full: 0.5 gives left 128 and right 255,
// and 0 gives 255 on both.
void SdlMixerAudio::applyPan(int ch, double pan) {
  double p = clampPan(pan);
  auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 - p)));
  auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 + p)));
  Mix_SetPanning(ch, left, right);
}

void SdlMixerAudio::stop(ChannelId channel) {
  if (channel != 0 && channel == music_.id) {
    // Cleared before the halt, so the report that the halt posts finds no track.
    music_ = Music{};
    Mix_HaltMusic();
    return;
  }
  if (Slot* s = slotOf(channel); s && !s->stopped) {
    // The slot keeps its id and view until channelDone() runs from the halt's report; the mark
    // makes that pass silent and a second stop harmless.
    s->stopped = true;
    s->onFinished = nullptr;
    Mix_HaltChannel(static_cast<int>(s - slots_.data()));
  }
}

void SdlMixerAudio::stopAll() {
  // stop() leaves slots_ at its size and the ids in place, so looping over it directly is fine.
  for (Slot& s : slots_)
    if (s.id) stop(s.id);
  if (music_.id) stop(music_.id);
}

void SdlMixerAudio::setVolume(ChannelId channel, double volume) {
  if (channel != 0 && channel == music_.id) {
    music_.volume = clampVolume(volume);
    Mix_VolumeMusic(mixVolume(volume));
  } else if (Slot* s = slotOf(channel)) {
    s->volume = clampVolume(volume);
    Mix_Volume(static_cast<int>(s - slots_.data()), mixVolume(volume));
  }
}

void SdlMixerAudio::setPan(ChannelId channel, double pan) {
  if (channel != 0 && channel == music_.id) {
    // The pan is only remembered for pan(); no mixer call follows for music.
    music_.pan = clampPan(pan);
  } else if (Slot* s = slotOf(channel)) {
    s->pan = clampPan(pan);
    applyPan(static_cast<int>(s - slots_.data()), pan);
  }
}

double SdlMixerAudio::volume(ChannelId channel) const {
  if (channel != 0 && channel == music_.id) return music_.volume;
  const Slot* s = slotOf(channel);
  return s ? s->volume : 0;
}

double SdlMixerAudio::pan(ChannelId channel) const {
  if (channel != 0 && channel == music_.id) return music_.pan;
  const Slot* s = slotOf(channel);
  return s ? s->pan : 0;
}

bool SdlMixerAudio::playing(ChannelId channel) const {
  if (channel != 0 && channel == music_.id) return Mix_PlayingMusic() != 0;
  const Slot* s = slotOf(channel);
  // An ended sound keeps its slot until its report is handled, so the mixer is asked as well.
  return s && !s->stopped && Mix_Playing(static_cast<int>(s - slots_.data())) != 0;
}

// Frees the view here, on the game's side, because the mixer's callback must not call mixer
// functions.
void SdlMixerAudio::channelDone(int ch) {
  if (ch < 0 || ch >= static_cast<int>(slots_.size())) return;
  Slot& slot = slots_[static_cast<std::size_t>(ch)];
  if (slot.id == 0) return;
  bool report = !slot.stopped;
  auto callback = std::move(slot.onFinished);
  if (slot.view) Mix_FreeChunk(slot.view);
  // The slot is emptied before the callback, which may start a sound that takes this slot or makes
  // slots_ grow; slot is not used after that.
  slot = Slot{};
  if (report && callback) callback();
}

void SdlMixerAudio::musicDone() {
  // A report that comes after a newer track started belongs to the old one.
  if (music_.id == 0 || Mix_PlayingMusic()) return;
  auto callback = std::move(music_.onFinished);
  // Cleared first, so that a track started by the callback is not wiped afterwards.
  music_ = Music{};
  if (callback) callback();
}

}  // namespace qf::media
