/*
 * Tests the audio device that logs what it is asked to play and derives the end of each sound from
 * its length. Time moves only through audio.update, which takes an absolute time in milliseconds
 * rather than a step. Finish callbacks do not run inside update: they are posted to the queue and
 * run when the test calls queue.run, so a test can act in between.
 */
#include "platform/media/recording_audio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/media/generators.hpp"
#include "platform/media/post_queue.hpp"

namespace qf::media {
namespace {

using Kind = AudioEvent::Kind;

class RecordingAudioTest : public ::testing::Test {
 protected:
  // Declared before audio because the poster holds a pointer to this queue; in this order the
  // queue is built first and destroyed last.
  test::PostQueue queue;
  RecordingAudio audio{queue.poster()};
};

// The game counts total plays and the mixer counts repeats after the first, so 10 becomes 9. Zero
// and negative counts still play once, and looping forever becomes -1.
TEST(LoopCount, GameCountsMapToMixerRepeats) {
  struct Case {
    int loops, repeats;
  } cases[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 1}, {10, 9}, {kLoopForever, -1}};
  for (const auto& c : cases) EXPECT_EQ(mixerRepeats(c.loops), c.repeats) << "loops " << c.loops;
}

TEST(Ranges, VolumeAndPanAreClamped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    // NaN needs its own handling, since comparisons with it are false and an ordinary clamp would
    // let it through. Both functions turn it into 0.
    double in, volume, pan;
  } cases[] = {{0.5, 0.5, 0.5}, {-0.5, 0, -0.5}, {1.5, 1, 1}, {-3, 0, -1}, {nan, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(clampVolume(c.in), c.volume) << c.in;
    EXPECT_EQ(clampPan(c.in), c.pan) << c.in;
  }
}

TEST_F(RecordingAudioTest, LogsStartsAdjustmentsAndStops) {
  SoundId hit = audio.addSound("hit1", 300);
  audio.update(1000);
  ChannelId ch = audio.play(hit, {.volume = 0.8, .pan = -0.25, .loops = 3});
  ASSERT_NE(ch, 0u);
  audio.setVolume(ch, 0.3);
  audio.setPan(ch, 2);  // clamped
  audio.stop(ch);
  audio.stop(ch);  // a second stop of a gone channel is not an event

  const auto& ev = audio.events();
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].kind, Kind::Start);
  EXPECT_EQ(ev[0].sound, "hit1");
  EXPECT_EQ(ev[0].channel, ch);
  EXPECT_EQ(ev[0].volume, 0.8);
  EXPECT_EQ(ev[0].pan, -0.25);
  EXPECT_EQ(ev[0].loops, 3);
  EXPECT_EQ(ev[0].atMs, 1000);
  EXPECT_EQ(ev[1].kind, Kind::Volume);
  EXPECT_EQ(ev[1].volume, 0.3);
  EXPECT_EQ(ev[2].kind, Kind::Pan);
  // The log holds the value in force after clamping, not the 2 that was asked for.
  EXPECT_EQ(ev[2].pan, 1);
  EXPECT_EQ(ev[3].kind, Kind::Stop);
  EXPECT_FALSE(audio.playing(ch));
  EXPECT_EQ(audio.volume(ch), 0);
}

TEST_F(RecordingAudioTest, ALongSessionKeepsTheNewestEventsInOrder) {
  // Far more events than the log keeps: it stays bounded, oldest first, ending with the last.
  SoundId longName = audio.addSound("a_sound_name_past_the_short_room", 300);
  ChannelId ch = audio.play(longName, {});
  constexpr int kVolumes = 10000;
  // Each volume is higher than the last, so a lost order or a wrongly wrapped log breaks the
  // rising sequence checked below.
  for (int i = 1; i <= kVolumes; ++i) audio.setVolume(ch, i / static_cast<double>(kVolumes));
  const auto ev = audio.events();
  ASSERT_GT(ev.size(), 1000u);
  // Fewer entries than volume changes means the oldest were dropped, including the start event,
  // yet the remaining ones must still carry the sound's name.
  ASSERT_LT(ev.size(), static_cast<std::size_t>(kVolumes));
  EXPECT_EQ(ev.back().volume, 1);
  for (std::size_t i = 1; i < ev.size(); ++i) ASSERT_LT(ev[i - 1].volume, ev[i].volume) << i;
  EXPECT_EQ(ev.front().sound, "a_sound_name_past_the_short_room");
  audio.clearEvents();
  EXPECT_TRUE(audio.events().empty());
  // Clearing the log must not touch the channel: it still plays, and its stop is recorded as the
  // first new event.
  audio.stop(ch);
  ASSERT_EQ(audio.events().size(), 1u);
  EXPECT_EQ(audio.events()[0].kind, Kind::Stop);
}

TEST_F(RecordingAudioTest, UnknownSoundStartsNothing) {
  // Id 0 is what a failed load returns, and 42 was never handed out; both give channel 0 and leave
  // no event.
  EXPECT_EQ(audio.play(0, {}), 0u);
  EXPECT_EQ(audio.play(42, {}), 0u);
  EXPECT_TRUE(audio.events().empty());
}

TEST_F(RecordingAudioTest, FinishedArrivesThroughThePostedQueueAfterAllLoops) {
  SoundId s = audio.addSound("splat1", 100);
  int finished = 0;
  ChannelId ch = audio.play(s, {.loops = 2}, [&] { ++finished; });

  // Two passes of 100 ms end at 200, so at 199 nothing may be posted yet.
  audio.update(199);
  EXPECT_EQ(queue.pending(), 0u);
  audio.update(200);
  EXPECT_EQ(queue.pending(), 1u);
  EXPECT_EQ(finished, 0) << "the end must not be delivered synchronously";
  EXPECT_FALSE(audio.playing(ch));
  audio.update(500);  // no second report for the same channel
  queue.run();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(audio.eventsOf(Kind::Finished).size(), 1u);
  EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(RecordingAudioTest, StopWhileTheEndIsOnItsWaySuppressesTheCallback) {
  SoundId s = audio.addSound("trap", 50);
  bool finished = false;
  ChannelId ch = audio.play(s, {}, [&] { finished = true; });
  audio.update(60);
  // The end was already detected and posted at 60. Stopping before the queue runs must silence
  // both the callback and the Finished event.
  audio.stop(ch);
  queue.run();
  EXPECT_FALSE(finished);
  EXPECT_TRUE(audio.eventsOf(Kind::Finished).empty());
}

TEST_F(RecordingAudioTest, StartOffsetShortensEveryPassAndForeverNeverEnds) {
  SoundId s = audio.addSound("laser", 1000);
  bool shortDone = false, foreverDone = false;
  audio.play(s, {.loops = 2, .startMs = 600}, [&] { shortDone = true; });
  audio.play(s, {.loops = kLoopForever}, [&] { foreverDone = true; });
  // Each pass lasts 1000 - 600 = 400 ms, so two end at 800. If the offset applied only to the
  // first pass, the end would come at 1400.
  audio.update(800);
  queue.run();
  EXPECT_TRUE(shortDone);
  audio.update(std::numeric_limits<std::int32_t>::max());
  queue.run();
  EXPECT_FALSE(foreverDone);
}

TEST_F(RecordingAudioTest, CallbackFromDestroyedDeviceIsDropped) {
  bool finished = false;
  {
    RecordingAudio gone(queue.poster());
    gone.play(gone.addSound("x", 10), {}, [&] { finished = true; });
    gone.update(20);
  }
  // The posted work outlives the device, so it has to notice that its owner is gone before
  // touching it.
  queue.run();
  EXPECT_FALSE(finished);
}

TEST_F(RecordingAudioTest, OneMusicTrackAtATime) {
  SoundId build = audio.addSound("musicbuild", 60000, true);
  SoundId attack = audio.addSound("musicattack", 60000, true);
  SoundId effect = audio.addSound("hit2", 100);
  ChannelId a = audio.play(build, {.volume = 0.7, .loops = kLoopForever});
  ChannelId fx = audio.play(effect, {});
  // Starting a second music track stops the first and logs that stop, while the effect keeps its
  // channel.
  ChannelId b = audio.play(attack, {.volume = 0.6, .loops = kLoopForever});
  EXPECT_FALSE(audio.playing(a));
  EXPECT_TRUE(audio.playing(fx)) << "effects are not affected by a new track";
  EXPECT_TRUE(audio.playing(b));
  auto stops = audio.eventsOf(Kind::Stop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].sound, "musicbuild");
  EXPECT_TRUE(stops[0].music);

  // Lowers the volume relative to what the device reports, so the stored value must be the one
  // that was set: 0.6 - 0.05 = 0.55.
  audio.setVolume(b, audio.volume(b) - 0.05);
  EXPECT_DOUBLE_EQ(audio.volume(b), 0.55);
  audio.stopAll();
  EXPECT_FALSE(audio.playing(b));
  EXPECT_FALSE(audio.playing(fx));
}

TEST_F(RecordingAudioTest, LoadsLengthsFromFileBytes) {
  auto wav = generateToneWav(440, 250);
  std::string error;
  SoundId s = audio.loadSound("tone", wav, &error);
  ASSERT_NE(s, 0u) << error;
  // Length comes from the decoded bytes, with a little room for rounding to whole milliseconds.
  EXPECT_NEAR(audio.lengthMs(s), 250, 2);

  std::vector<std::uint8_t> junk(300, 0x5A);
  EXPECT_EQ(audio.loadSound("junk", junk, &error), 0u);
  // The message has to contain the name given to loadSound, so a failed load can be traced to its
  // sound.
  EXPECT_NE(error.find("junk"), std::string::npos);
  EXPECT_EQ(audio.loadMusic("empty", {}, &error), 0u);
}

TEST(AudioChoice, HeadlessRecords) {
  test::PostQueue queue;
  auto device = makeAudioDevice(true, queue.poster());
  EXPECT_NE(dynamic_cast<RecordingAudio*>(device.get()), nullptr);
}

}  // namespace
}  // namespace qf::media
