#pragma once
// A seeded player that plays the whole client through the screen: at each step it picks one
// thing a player can do (a control the hit test reaches, a text field, a drag, a key, the
// wheel, a press anywhere), does it through the stage's input calls and runs some frames,
// then checks that the game is still playable. Every choice comes from the seed, so a seed
// and a step count replay a run.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/display/stage.hpp"
#include "support/screen_player.hpp"

namespace qf::test {

class Monkey {
 public:
  struct Hooks {
    // One frame of the game as the executable runs it, with its tweens; the game's seconds
    // come from its own timers.
    std::function<void()> frame;
    // What the server logged, for a failure's report.
    std::function<std::string()> serverReport;
    // Keeps the screen in test-shots under this name.
    std::function<void(const std::string&)> shot;
    // What the server did wrong since the last call: a picture answered with a placeholder (a
    // key no art rule draws), a request refused or answered with an error status.
    std::function<std::vector<std::string>()> serverFaults;
  };
  struct Limits {
    int steps = 150;
    // When above 0, steps go on until this many seconds of real time have passed (by hand).
    int seconds = 0;
    // By hand: faults that have their mends on the way are noted and play goes on: a queued
    // window that draws nothing is taken down, as the queue is to refuse such windows, and a
    // language key drawn as text is noted once.
    bool goOn = false;
  };

  Monkey(StagePtr stage, std::uint64_t seed, std::string yard, Hooks hooks);

  // Plays until the limits or the first failure; the failure's report, or none.
  std::optional<std::string> play(Limits limits);
  // The failure was a dimmed screen over a queued window that draws nothing at all.
  bool lockedByUndrawnWindow() const { return undrawnLock_; }
  // What was noted on the way (goOn), with its step.
  const std::vector<std::string>& passedLocks() const { return passed_; }
  int stepsTaken() const { return step_; }
  // Resident memory in MiB at each game minute.
  std::vector<std::uint64_t> memoryMiB() const {
    std::vector<std::uint64_t> out;
    for (std::uint64_t b : memory_) out.push_back(b >> 20);
    return out;
  }
  const ScreenPlayer& player() const { return player_; }
  // Frames as a step runs them, its memory noted each game minute.
  void runFrames(int n);

  // The texts typed into fields: markup, a long line, right-to-left scripts, emoji, and the
  // placeholders and escapes the game's own texts use.
  static const std::vector<std::string>& hostileTexts();
  // A drawn text that is a language key, or is shaped like one, instead of its text.
  static bool looksLikeKey(const std::string& text, const std::set<std::string>& keys);
  // The keys of the English language file.
  static const std::set<std::string>& languageKeys();

 private:
  struct Control {
    DisplayObjectPtr object;
    Point at;
    int weight = 1;
  };
  std::vector<Control> controls() const;
  void act();
  std::optional<std::string> check();
  std::optional<std::string> dimmedWithoutWindow();
  std::optional<std::string> keyDrawn() const;
  // A text of a window cut by its box, or drawn below 3:1 against what lies under it.
  std::optional<std::string> unreadableText();
  std::optional<std::string> serverFault() const;
  std::string failure(const std::string& what);

  StagePtr stage_;
  ScreenPlayer player_;
  std::uint64_t seed_;
  std::string yard_;
  Hooks hooks_;
  std::mt19937_64 rng_;
  int step_ = 0;
  std::int64_t frames_ = 0;
  std::int64_t framesSeen_ = 0;  // enterFrame events the stage sent
  std::size_t errorsBefore_ = 0;
  std::vector<std::uint64_t> memory_;  // resident bytes, one a game minute
  bool undrawnLock_ = false;
  bool goOn_ = false;
  std::set<std::string> keysNoted_;
  std::vector<std::string> passed_;
};

}  // namespace qf::test
