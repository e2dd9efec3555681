/*
 * Drives SOUNDS against a recording audio device and checks the starts, stops and volume changes
 * it noted. Time moves by frame(), which advances a fake clock, ticks the sound step and runs the
 * work posted to the game thread, so start limits and music fades can be counted frame by frame.
 * Tests that need fetched files run a devserver and call setupAndLoad first; others use the
 * built-in click or check state alone. The switches and the clock are shared state, so a loop that
 * resets the context must set again what its case needs.
 */
#include "shell/SOUNDS.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/sprite.hpp"
#include "platform/media/recording_audio.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameThread.hpp"
#include "shell_net_fixture.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"

namespace qf {
namespace {

using media::AudioEvent;
using Kind = media::AudioEvent::Kind;

// The frame the top bar's icon shows.
int iconFrame(const char* icon) { return UI2::_top()->child<clips::LibraryClip>(icon)->currentFrame(); }

class SoundsTest : public test::ShellFixture {
 protected:
  // The base resets the context, so the clock and the mode have to be set after it. Build mode is
  // the one in which the mute switches are stored.
  void SetUp() override {
    ShellFixture::SetUp();
    GLOBAL::setClock(clock);
    GLOBAL::setMode("build");
  }

  // Asks for the device on each call instead of keeping it, since tests reset the context midway
  // and then count events from zero.
  media::RecordingAudio& rec() { return *SOUNDS::recording(); }

  // One frame of the game: time moves on, the frame clock's sound step runs, then the
  // work the device posted to the game thread.
  void frame() {
    // The clock moves before the tick, so what the tick causes carries the new time; the fade test
    // picks out a frame's events by that time.
    clock->advance(25);
    SOUNDS::Tick();
    GameThread::runPending();
  }

  std::vector<AudioEvent> eventsOf(Kind kind, const std::string& sound) {
    std::vector<AudioEvent> out;
    for (const auto& e : rec().eventsOf(kind))
      if (e.sound == sound) out.push_back(e);
    return out;
  }
  // Counts from the last clearEvents or context reset, not from the start of the test.
  int startsOf(const std::string& sound) { return static_cast<int>(eventsOf(Kind::Start, sound).size()); }

  // Shared with GLOBAL, so advancing it here moves the game's time as well.
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(1000);
};

// Sounds fetched from a devserver's sound root.
class SoundsServerTest : public SoundsTest {
 protected:
  void SetUp() override {
    SoundsTest::SetUp();
    useServer(server);
    GLOBAL::_soundPathURL() = server.baseUrl() + "assets/sounds/";
    GameContext::current().http().setErrorSink([this](const std::string& m) { uncaught.push_back(m); });
    // Starts out empty, so a message box put up because of a failed load would show as a child.
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
  }

  // Setup only begins the transfers, and drain polls until none is pending. A failed assertion
  // here leaves this helper but not the calling test.
  void setupAndLoad() {
    SOUNDS::Setup();
    ASSERT_TRUE(drain());
  }

  test::DevServer server;
  std::vector<std::string> uncaught;
};

TEST_F(SoundsServerTest, SetupFetchesEveryTableFileFromTheSoundRoot) {
  EXPECT_TRUE(SOUNDS::loaded("click1")) << "the built-in click plays before anything is fetched";
  EXPECT_FALSE(SOUNDS::loaded("hit1"));
  setupAndLoad();
  EXPECT_TRUE(uncaught.empty()) << uncaught.front();

  auto fetched = requestsTo(server, ".mp3");
  EXPECT_EQ(fetched.size(), 80u) << "every entry but the built-in click, once";
  std::vector<std::string> paths;
  for (const auto& r : fetched) paths.push_back(r["path"]);
  // These paths span five folders under the sound root, so a wrong folder for one group of sounds
  // shows up.
  for (const char* p :
       {"/assets/sounds/attacksounds/sound_hit1.mp3", "/assets/sounds/uisounds/sound_purchasepop.mp3",
        "/assets/sounds/attacksounds/building_destroy_4.mp3",
        "/assets/sounds/ashdeepsounds/ashdeep_monster3.mp3", "/assets/sounds/ashdeepmusic/Music_IDefense.mp3",
        "/assets/sounds/music/Music_Building.mp3"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), p), paths.end()) << p;
  for (const char* id : {"hit1", "wmbstart", "destroytownhall", "isniper", "musicbuild", "musicipanic"})
    EXPECT_TRUE(SOUNDS::loaded(id)) << id;

  SOUNDS::Setup();  // once only
  drain();
  EXPECT_EQ(requestsTo(server, ".mp3").size(), 80u);
}

TEST_F(SoundsServerTest, OneIdStartsThreeTimesInAFrameThenOncePerFrame) {
  setupAndLoad();
  std::vector<SoundChannel> started;
  // No frame passes between these four calls, so they share one limit.
  for (int i = 0; i < 4; ++i) started.push_back(SOUNDS::Play("hit1", 0.5, -0.25, 3));
  EXPECT_TRUE(started[0] && started[1] && started[2]);
  EXPECT_FALSE(started[3]) << "the fourth start in one frame is refused";
  auto starts = eventsOf(Kind::Start, "hit1");
  ASSERT_EQ(starts.size(), 3u);
  for (const auto& e : starts) {
    EXPECT_DOUBLE_EQ(e.volume, 0.5);
    EXPECT_DOUBLE_EQ(e.pan, -0.25);
    EXPECT_EQ(e.loops, 3);
    EXPECT_FALSE(e.music);
  }
  EXPECT_TRUE(SOUNDS::Play("hit2")) << "the limit is per id";

  // Asked twice in every later frame, the id settles at one start per frame.
  for (int f = 0; f < 4; ++f) {
    // A frame gives back one start, not all three. After three starts the tick makes room for one,
    // the first Play takes it and the second is refused.
    frame();
    int before = startsOf("hit1");
    EXPECT_TRUE(SOUNDS::Play("hit1")) << "frame " << f;
    EXPECT_FALSE(SOUNDS::Play("hit1")) << "frame " << f;
    EXPECT_EQ(startsOf("hit1"), before + 1);
  }
  auto later = eventsOf(Kind::Start, "hit1").back();
  EXPECT_DOUBLE_EQ(later.volume, 0.8) << "default volume";
  EXPECT_DOUBLE_EQ(later.pan, 0);
  EXPECT_EQ(later.loops, 1);
}

TEST_F(SoundsTest, NothingStartsOrCountsWhileCatchingUpOrMuted) {
  struct Case {
    const char* name;
    std::function<void(bool)> set;
  };
  const std::vector<Case> cases = {
      {"catch-up", [](bool on) { GLOBAL::_catchup() = on; }},
      {"muted", [](bool on) { SOUNDS::MuteUnmute(on, "snd"); }},
  };
  for (const auto& c : cases) {
    GameContext::reset();
    GLOBAL::setClock(clock);
    c.set(true);
    // Five refused calls are more than the limit of three, so if they were counted, nothing could
    // start once the switch is off.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(SOUNDS::Play("click1")) << c.name;
    EXPECT_EQ(SOUNDS::state().concurrent["click1"], 0) << c.name;
    c.set(false);
    int played = 0;
    for (int i = 0; i < 5; ++i) played += SOUNDS::Play("click1") ? 1 : 0;
    EXPECT_EQ(played, 3) << c.name << ": the refused calls left no count behind";
    EXPECT_EQ(startsOf("click1"), 3) << c.name;
  }
}

// Unlike a call made while muted, a call with an unknown id is counted although nothing starts. An
// id from the table whose file is not loaded yet is refused as well.
TEST_F(SoundsTest, UnknownIdsAndFilePathsPlayNothingButCount) {
  for (const char* id : {"nosuchsound", "attacksounds/sound_hit1.mp3", ""}) {
    EXPECT_FALSE(SOUNDS::Play(id)) << id;
    EXPECT_EQ(SOUNDS::state().concurrent[id], 1) << id;
  }
  EXPECT_FALSE(SOUNDS::Play("hit1")) << "not fetched before Setup";
  EXPECT_TRUE(rec().eventsOf(Kind::Start).empty());
}

TEST_F(SoundsServerTest, MusicFadesOverFramesIntoTheNextTrack) {
  SOUNDS::PlayMusic("musicbuild");  // asked for by the first mode, before anything is fetched
  frame();
  EXPECT_TRUE(rec().eventsOf(Kind::Start).empty()) << "not loaded: nothing starts, Tick tries again";
  setupAndLoad();
  frame();
  auto first = eventsOf(Kind::Start, "musicbuild");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_DOUBLE_EQ(first[0].volume, 0.7) << "Setup reset the volume after the first track was asked for";
  EXPECT_TRUE(first[0].music);
  EXPECT_EQ(first[0].loops, media::kLoopForever);

  SOUNDS::PlayMusic("musicbuild");  // the track already playing: nothing changes
  frame();
  frame();
  // The one event is the start: asking again for the running track neither restarts it nor sets
  // its volume.
  EXPECT_EQ(rec().events().size(), 1u);

  rec().clearEvents();
  SOUNDS::PlayMusic("musicattack");
  double last = 0.7;
  // The fade takes 13 frames before the switch, so the bound of 30 merely ends the loop if the new
  // track never starts.
  for (int f = 0; f < 30 && startsOf("musicattack") == 0; ++f) {
    frame();
    for (const auto& v : rec().eventsOf(Kind::Volume)) {
      // The recorder still holds the steps of earlier frames, so only those stamped with the
      // present time are compared.
      if (v.atMs != clock->nowMs()) continue;
      EXPECT_NEAR(v.volume, last - 0.05, 1e-9) << "one step of the fade per frame";
      last = v.volume;
    }
  }
  EXPECT_LT(last, 0.1);
  // From 0.7 in steps of 0.05 the recorded volumes are 0.65, 0.60 and so on to 0.05, which makes
  // 13.
  EXPECT_EQ(rec().eventsOf(Kind::Volume).size(), 13u) << "0.65 down to 0.05, then the switch";
  ASSERT_EQ(eventsOf(Kind::Stop, "musicbuild").size(), 1u);
  auto next = eventsOf(Kind::Start, "musicattack");
  ASSERT_EQ(next.size(), 1u);
  EXPECT_DOUBLE_EQ(next[0].volume, 0.7) << "the new track starts at its table volume";
  EXPECT_EQ(SOUNDS::_currentMusic(), "musicattack");
}

TEST_F(SoundsServerTest, MutingMusicSilencesTheTrackAndUnmutingPlaysItAtFullVolume) {
  setupAndLoad();
  // The toggles are checked through the icons on this bar, so it must exist before the first one.
  UI2::_top() = UI_TOP::Create();
  SOUNDS::PlayMusic("musicbuild");
  frame();
  // The same channel is held through both toggles, which shows that unmuting raises the running
  // track and does not start a new one.
  SoundChannel music = SOUNDS::_musicChannel();
  ASSERT_TRUE(music);

  SOUNDS::ToggleMusic();
  EXPECT_EQ(SOUNDS::_mutedMusic(), 1);
  EXPECT_TRUE(music.playing()) << "muting silences without stopping";
  EXPECT_DOUBLE_EQ(music.volume(), 0);
  EXPECT_EQ(iconFrame("mcMusic"), 2);
  EXPECT_EQ(GLOBAL::StatGet("mutemusic"), 1) << "kept for the next run in build mode";

  SOUNDS::ToggleMusic();
  EXPECT_EQ(SOUNDS::_mutedMusic(), 0);
  EXPECT_DOUBLE_EQ(music.volume(), 0.7) << "0.7, not the track's 0.6";
  EXPECT_EQ(iconFrame("mcMusic"), 1);
  EXPECT_EQ(GLOBAL::StatGet("mutemusic"), 0);
  EXPECT_TRUE(rec().eventsOf(Kind::Stop).empty());
}

TEST_F(SoundsTest, SwitchesShowTheirFramesAndStoreStatsOnlyInBuildMode) {
  struct Case {
    const char* mode;
    int mutedFrame, onFrame;
    bool stored;
  };
  // The muted icon is one frame after the normal one: 2 and 1 in build and view, 4 and 3 in the
  // attack modes. Outside build mode the stat must still read 0 after muting.
  for (const Case& c : {Case{"build", 2, 1, true}, Case{"view", 2, 1, false}, Case{"attack", 4, 3, false},
                        Case{"wmattack", 4, 3, false}}) {
    GameContext::reset();
    GLOBAL::setClock(clock);
    GLOBAL::setMode(c.mode);
    GLOBAL::_loadmode() = c.mode;
    UI2::_top() = UI_TOP::Create();
    SOUNDS::Toggle();
    EXPECT_EQ(SOUNDS::_muted(), 1) << c.mode;
    EXPECT_EQ(iconFrame("mcSound"), c.mutedFrame) << c.mode;
    EXPECT_EQ(GLOBAL::StatGet("mute"), c.stored ? 1 : 0) << c.mode;
    EXPECT_FALSE(SOUNDS::Play("click1")) << c.mode;
    SOUNDS::ToggleMusic();
    EXPECT_EQ(iconFrame("mcMusic"), c.mutedFrame) << c.mode;
    EXPECT_EQ(GLOBAL::StatGet("mutemusic"), c.stored ? 1 : 0) << c.mode;

    SOUNDS::Toggle();
    EXPECT_EQ(iconFrame("mcSound"), c.onFrame) << c.mode;
    EXPECT_TRUE(SOUNDS::Play("click1")) << c.mode;
  }
}

TEST_F(SoundsTest, UnmutingWithNoTrackAsksForTheModesTrack) {
  for (auto [mode, track] : {std::pair{"attack", "musicattack"}, {"view", "musicbuild"}}) {
    GameContext::reset();
    GLOBAL::setMode(mode);
    // Leaves music muted with no track queued, so the unmute below has to choose one from the
    // mode. The queue alone is checked, as no file is loaded and no frame runs.
    SOUNDS::TutorialStopMusic();
    EXPECT_EQ(SOUNDS::_queuedMusic(), "");
    EXPECT_EQ(SOUNDS::_mutedMusic(), 1);
    SOUNDS::MuteUnmute(false, "music");
    EXPECT_EQ(SOUNDS::_queuedMusic(), track) << mode;
  }
}

TEST_F(SoundsServerTest, StoredMuteStatsApplyAtSetup) {
  // Both stats are stored before Setup, which is what reads them. Muted effects are refused
  // outright, while muted music still starts, at volume 0.
  GLOBAL::StatSet("mute", 1);
  GLOBAL::StatSet("mutemusic", 1);
  SOUNDS::PlayMusic("musicbuild");
  setupAndLoad();
  EXPECT_EQ(SOUNDS::_muted(), 1);
  EXPECT_FALSE(SOUNDS::Play("hit1"));
  frame();
  auto music = eventsOf(Kind::Start, "musicbuild");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_DOUBLE_EQ(music[0].volume, 0) << "the track runs silently while music is muted";
}

TEST_F(SoundsServerTest, AfterStopAllTheMusicStaysSilentUntilAnotherTrackIsAskedFor) {
  setupAndLoad();
  SOUNDS::PlayMusic("musicbuild");
  frame();
  SOUNDS::Play("hit1", 0.8, 0, 2);
  SOUNDS::StopAll();
  // One stop is for hit1 and one for musicbuild.
  EXPECT_EQ(rec().eventsOf(Kind::Stop).size(), 2u) << "effects and music at once";
  // Tick starts a track that was asked for but is not yet playing, so several frames must pass to
  // show that it doesn't bring this one back.
  for (int f = 0; f < 5; ++f) frame();
  EXPECT_EQ(startsOf("musicbuild"), 1);
  SOUNDS::PlayMusic("musicpanic");
  frame();
  EXPECT_EQ(startsOf("musicpanic"), 1);
}

TEST_F(SoundsServerTest, TutorialStopMusicStartsNothing) {
  setupAndLoad();
  SOUNDS::PlayMusic("musicbuild");
  // PlayMusic only queues the track and a tick starts it. Stopping before the first frame
  // therefore leaves nothing for the three ticks to start.
  SOUNDS::TutorialStopMusic();
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_TRUE(rec().eventsOf(Kind::Start).empty());
}

TEST_F(SoundsServerTest, AFileThatCannotBeLoadedStaysSilentAndIsReported) {
  // The faults must be in place before Setup asks for the files. One file is missing and the other
  // arrives with unusable content; both must end up not loaded.
  server.inject("assets/sounds/attacksounds/sound_hit1.mp3", {.status = 404});
  server.inject("assets/sounds/attacksounds/sound_hit2.mp3", {.garbage = true});
  setupAndLoad();
  EXPECT_FALSE(SOUNDS::loaded("hit1"));
  EXPECT_FALSE(SOUNDS::loaded("hit2"));
  EXPECT_TRUE(SOUNDS::loaded("hit3"));
  EXPECT_FALSE(SOUNDS::Play("hit1"));
  EXPECT_TRUE(SOUNDS::Play("hit3"));
  ASSERT_EQ(uncaught.size(), 2u);
  for (const char* file : {"sound_hit1.mp3", "sound_hit2.mp3"}) {
    // Each file name is looked for in both messages, so the order in which the failures arrive
    // doesn't matter.
    bool found = false;
    for (const auto& m : uncaught) found = found || m.find(file) != std::string::npos;
    EXPECT_TRUE(found) << file;
  }
  EXPECT_EQ(GLOBAL::_layerTop()->numChildren(), 0) << "no box was shown";
}

// The levels sit on both sides of each band's edge. Damage changes at 3 and 6, destruction at 2, 5
// and 8, so level 5 gives damage2 but destroy3. Higher levels stay in the last band.
TEST(SoundIdsForLevel, FollowTheLevelBands) {
  const std::vector<std::pair<int, const char*>> damage = {{0, "damage1"}, {2, "damage1"}, {3, "damage2"},
                                                           {5, "damage2"}, {6, "damage3"}, {10, "damage3"}};
  for (auto [level, id] : damage) EXPECT_EQ(SOUNDS::DamageSoundIDForLevel(level), id) << level;
  const std::vector<std::pair<int, const char*>> destroy = {{0, "destroy1"}, {1, "destroy1"}, {2, "destroy2"},
                                                            {4, "destroy2"}, {5, "destroy3"}, {7, "destroy3"},
                                                            {8, "destroy4"}, {20, "destroy4"}};
  for (auto [level, id] : destroy) EXPECT_EQ(SOUNDS::DestroySoundIDForLevel(level), id) << level;
}

}  // namespace
}  // namespace qf
