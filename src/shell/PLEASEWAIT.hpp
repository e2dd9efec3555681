#pragma once
// The wait box: the one modal box with a bold text shown while the client loads, saves or
// replays time. After a long absence it also shows one tip of the day per run.
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class PLEASEWAIT {
 public:
  PLEASEWAIT() = delete;
  static constexpr const char* kArt = "PLEASEWAITMC";
  static constexpr const char* kTipArt = "PROTIP_CLIP";
  // The catch-up time (seconds) from which a tip is shown.
  static constexpr double processThreshold = 43200;
  static constexpr int tipsAvailable = 33;
  static constexpr const char* tipsLocalKey = "tips_hint";

  struct State {
    clips::LibraryClipPtr mc;  // the wait box while shown
    std::vector<std::string> tips;
    bool tipsInited = false;
    int tipIndex = 0;
    int lastTipTime = 0;  // 1 once a tip was shown in this run
  };
  static State& state() { return GameContext::current().service<State>(); }
  static const clips::LibraryClipPtr& _mc() { return state().mc; }

  // Shows the box; one already shown keeps its text.
  static void Show(const std::string& text);
  // Re-texts a shown box (in bold) and offers a tip.
  static void Update(const std::string& text = "Processing...");
  static void Hide();
  // Re-texts a shown box with plain text (load percentages).
  static void MessageChange(const std::string& text);

  static void AddTips();
  static bool HasTips();
  static void ShowTips(const std::string& text);
  static void HideTips() {}
};

}  // namespace qf
