/*
 * Runs SdlMixerAudio on SDL's dummy driver with tones made on the spot. Tests load bytes to get a
 * sound id, play that id to get a channel id, and pass play a callback that is due when the sound
 * ends by itself. Reports travel through a test queue that the test pumps on its own thread, so
 * the state between a stop and its report can be examined. An id of 0 means failure, for loading
 * and playing alike.
 */
#include "platform/media/sdl_mixer_audio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/media/generators.hpp"
#include "platform/media/post_queue.hpp"

namespace qf::media {
namespace {

// The dummy driver mixes on its own thread at real speed without any sound hardware.
class SdlMixerAudioTest : public ::testing::Test {
 protected:
  // The variable must be set before the first fixture object exists, because the audio member
  // opens its device while it is being constructed. The last argument replaces a value already in
  // the environment.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void SetUp() override { ASSERT_TRUE(audio.available()) << audio.openError(); }

  // Declared before the audio, which is built from its poster: members are destroyed in reverse
  // order, so the queue outlives the object that posts to it.
  test::PostQueue queue;
  SdlMixerAudio audio{queue.poster()};
};

TEST_F(SdlMixerAudioTest, PlaysAGeneratedWavAndReportsItsEndOnTheGameThread) {
  auto wav = generateToneWav(440, 40);
  std::string error;
  SoundId s = audio.loadSound("tone", wav, &error);
  ASSERT_NE(s, 0u) << error;
  EXPECT_NEAR(audio.lengthMs(s), 40, 1);

  // A default thread id matches no running thread, so the comparison below can only hold if the
  // callback really set it.
  std::thread::id ranOn;
  bool finished = false;
  ChannelId ch = audio.play(s, {.volume = 0.5, .pan = 0.5}, [&] {
    finished = true;
    ranOn = std::this_thread::get_id();
  });
  ASSERT_NE(ch, 0u);
  EXPECT_DOUBLE_EQ(audio.volume(ch), 0.5);
  EXPECT_DOUBLE_EQ(audio.pan(ch), 0.5);
  ASSERT_TRUE(queue.runUntil([&] { return finished; }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(audio.playing(ch));
  EXPECT_EQ(audio.volume(ch), 0) << "a finished channel is gone";
}

TEST_F(SdlMixerAudioTest, StoppedChannelReportsNothingAndIsReusedSafely) {
  SoundId s = audio.loadSound("long", generateToneWav(220, 2000));
  ASSERT_NE(s, 0u);
  bool firstFinished = false;
  // Looped forever, this sound can end only through stop, so a set flag would mean that stopping
  // was reported as finishing.
  ChannelId first = audio.play(s, {.loops = kLoopForever}, [&] { firstFinished = true; });
  audio.setVolume(first, 0.25);
  EXPECT_DOUBLE_EQ(audio.volume(first), 0.25);
  EXPECT_TRUE(audio.playing(first));
  audio.stop(first);
  EXPECT_FALSE(audio.playing(first));

  // Started before the halt report of the first is processed: must not be taken for it.
  SoundId shortTone = audio.loadSound("short", generateToneWav(880, 200));
  bool secondFinished = false;
  // Starting 10 ms into a 200 ms tone leaves about 190 ms, enough for the sound to be still
  // playing when the queue is run once below.
  ChannelId second = audio.play(shortTone, {.startMs = 10}, [&] { secondFinished = true; });
  ASSERT_NE(second, 0u);
  EXPECT_NE(second, first);
  queue.run();
  EXPECT_FALSE(firstFinished);
  EXPECT_FALSE(secondFinished) << "the first channel's halt report ended the second sound";
  EXPECT_TRUE(audio.playing(second));
  ASSERT_TRUE(queue.runUntil([&] { return secondFinished; }));
  EXPECT_FALSE(firstFinished);
}

TEST_F(SdlMixerAudioTest, MusicStreamsOneTrackAndReportsItsEnd) {
  auto bytes = generateToneWav(330, 40);
  std::string error;
  SoundId track = audio.loadMusic("musicbuild", bytes, &error);
  ASSERT_NE(track, 0u) << error;
  SoundId other = audio.loadMusic("musicattack", generateToneWav(550, 3000));
  ASSERT_NE(other, 0u);

  bool replacedFinished = false;
  // The endless loop rules out a natural end: only the start of the next track can silence this
  // one, and that must not call its callback.
  ChannelId a = audio.play(other, {.volume = 0.7, .loops = kLoopForever}, [&] { replacedFinished = true; });
  ASSERT_NE(a, 0u);
  bool finished = false;
  ChannelId b = audio.play(track, {.volume = 0.6}, [&] { finished = true; });
  ASSERT_NE(b, 0u);
  EXPECT_FALSE(audio.playing(a));
  EXPECT_DOUBLE_EQ(audio.volume(b), 0.6);
  // SDL_mixer counts volume in whole steps up to 128, and 0.55 would be step 70.4. Exact equality
  // therefore needs the value that was set, not one read back from the mixer.
  audio.setVolume(b, 0.55);
  EXPECT_DOUBLE_EQ(audio.volume(b), 0.55);
  ASSERT_TRUE(queue.runUntil([&] { return finished; }));
  EXPECT_FALSE(replacedFinished);
}

TEST_F(SdlMixerAudioTest, StoppedMusicReportsNothing) {
  SoundId track = audio.loadMusic("m", generateToneWav(330, 3000));
  bool finished = false;
  ChannelId m = audio.play(track, {}, [&] { finished = true; });
  audio.stopAll();
  EXPECT_FALSE(audio.playing(m));
  // A short sound played after it reports its end only after the mixer had its chance.
  bool laterFinished = false;
  audio.play(audio.loadSound("blip", generateToneWav(440, 20)), {}, [&] { laterFinished = true; });
  ASSERT_TRUE(queue.runUntil([&] { return laterFinished; }));
  EXPECT_FALSE(finished);
}

TEST_F(SdlMixerAudioTest, LoadsMp3AsEffectAndAsMusic) {
  auto mp3 = generateToneMp3(440, 300);
  if (mp3.empty()) GTEST_SKIP() << "no MP3 encoder to make a sample";
  std::string error;
  SoundId effect = audio.loadSound("hit1", mp3, &error);
  ASSERT_NE(effect, 0u) << error;
  EXPECT_NEAR(audio.lengthMs(effect), 300, 60);  // encoder padding
  SoundId music = audio.loadMusic("musicbuild", mp3, &error);
  ASSERT_NE(music, 0u) << error;
  // The endless track is never stopped, so the fixture is also torn down with music still playing.
  EXPECT_NE(audio.play(music, {.loops = kLoopForever}), 0u);
  EXPECT_NE(audio.play(effect, {}), 0u);
}

TEST_F(SdlMixerAudioTest, UnreadableBytesLoadNothing) {
  std::vector<std::uint8_t> junk(512, 0x33);
  std::string error;
  EXPECT_EQ(audio.loadSound("junk", junk, &error), 0u);
  // The message has to carry the name given to loadSound, so that a failed load can be traced to
  // its asset.
  EXPECT_NE(error.find("junk"), std::string::npos);
  EXPECT_EQ(audio.loadMusic("junk", junk, &error), 0u);
  EXPECT_EQ(audio.play(0, {}), 0u);
}

// A sound is decoded whole, so one longer than the cap loads nothing, whether its file tells
// its length (WAV) or not; music streams and takes any length.
TEST_F(SdlMixerAudioTest, SoundsPastTheLengthCapLoadNothing) {
  // The WAV cases lie one second to either side of the cap: over is the cap plus 1000 ms, and over
  // - 2000 is the cap minus 1000 ms.
  const int over = static_cast<int>(SdlMixerAudio::kMaxSoundMs) + 1000;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool loads;
  } cases[] = {
      {"WAV within the cap", generateToneWav(440, over - 2000), true},
      {"WAV past the cap", generateToneWav(440, over), false},
      {"MP3 past the cap", generateToneMp3(440, over), false},
  };
  for (auto& c : cases) {
    if (c.bytes.empty()) continue;  // no MP3 encoder here
    std::string error;
    const SoundId id = audio.loadSound(c.what, c.bytes, &error);
    EXPECT_EQ(id != 0, c.loads) << c.what << ": " << error;
    // Checking the text tells a refusal for length from a file that merely could not be decoded.
    if (!c.loads) {
      EXPECT_NE(error.find("longer than a sound may be"), std::string::npos) << c.what;
    }
  }
  EXPECT_NE(audio.loadMusic("long music", generateToneWav(330, over)), 0u);
}

TEST_F(SdlMixerAudioTest, ManyChannelsAtOnce) {
  SoundId s = audio.loadSound("tone", generateToneWav(440, 500));
  std::vector<ChannelId> ids;
  // Forty is well past the 8 channels SDL_mixer has by default, and at 500 ms each the first is
  // still sounding when the last has started.
  for (int i = 0; i < 40; ++i) ids.push_back(audio.play(s, {}));
  for (ChannelId id : ids) EXPECT_TRUE(audio.playing(id));
  audio.stopAll();
  queue.run();
  for (ChannelId id : ids) EXPECT_FALSE(audio.playing(id));
}

TEST_F(SdlMixerAudioTest, SecondDeviceIsUnavailableWhileTheFirstIsOpen) {
  // Failure to open does not throw: the object exists, says why through openError and answers
  // loads with 0. The last check makes sure the failed attempt left the first device open.
  SdlMixerAudio second(queue.poster());
  EXPECT_FALSE(second.available());
  EXPECT_FALSE(second.openError().empty());
  EXPECT_EQ(second.loadSound("tone", generateToneWav(440, 10)), 0u);
  EXPECT_TRUE(audio.available());
}

}  // namespace
}  // namespace qf::media
