/*
 * Chooses between the mixer and the silent recording device, and brings loop counts, volumes and
 * pans into the accepted ranges.
 */
#include "platform/media/audio_device.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/media/recording_audio.hpp"
#include "platform/media/sdl_mixer_audio.hpp"

namespace qf::media {

int mixerRepeats(int loops) {
  if (loops >= kLoopForever) return -1;
  // The first play is not a repeat: 3 gives 2, while 0 and -5 give 0.
  return std::max(loops, 1) - 1;
}

double clampVolume(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

double clampPan(double p) { return std::isnan(p) ? 0 : std::clamp(p, -1.0, 1.0); }

std::unique_ptr<AudioDevice> makeAudioDevice(bool headless, PostFn post) {
  if (!headless) {
    // Copied, not moved: the silent fallback below still needs it.
    auto mixer = std::make_unique<SdlMixerAudio>(post);
    if (mixer->available()) return mixer;
    std::fprintf(stderr, "audio: no sound device (%s); playing silently\n", mixer->openError().c_str());
  }
  return std::make_unique<RecordingAudio>(std::move(post));
}

}  // namespace qf::media
