/*
 * Shows a single wait box, refits it whenever its text changes, and after a long catch-up offers a
 * tip. The box pointer in the shared state tells whether one is open: Show does nothing when it is
 * set, the other box calls do nothing when it is null. Tips start from Update, which asks AddTips,
 * and they go out through the popup queue rather than the wait box.
 */
#include "shell/PLEASEWAIT.hpp"

#include <algorithm>
#include <cmath>

#include "platform/clips/clip_library.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {
// Needs an open box: callers check the pointer or, in Show, have just set it.
std::shared_ptr<TextField> messageField() { return PLEASEWAIT::_mc()->child<TextField>("tMessage"); }

// The box grows about its middle to hold a longer text on one line ("Heading to your next
// outpost..."), never narrower than its art.
void fitToText() {
  constexpr double kLeast = 240, kGutters = 4, kFrameBeside = 20, kMost = 700;
  const auto field = messageField();
  // A text 300.4 wide gives a field of 305 at x -152.5 and a frame of 345 at x -172.5; one 100
  // wide stays at 240.
  const double width = std::min(kMost, std::max(kLeast, std::ceil(field->textWidth() + kGutters)));
  field->setWidth(width);
  field->setX(-width / 2);
  if (auto f = PLEASEWAIT::_mc()->child<frame>("mcFrame")) {
    f->setLayoutSize(width + 2 * kFrameBeside, f->layoutRect().height);
    f->setX(-(width / 2 + kFrameBeside));
  }
}

// Keys count from 1: index 0 reads "tips_hint1", index 32 "tips_hint33".
std::string tipKey(int index) { return PLEASEWAIT::tipsLocalKey + std::to_string(index + 1); }

bool tipWanted() {
  const double replayed = BASE::_catchupTime();
  // The key check stands before HasTips, so tip texts are not read until the keys are set up. The
  // threshold of 43200 seconds is twelve hours.
  return GLOBAL::_giveTips() != 0 && KEYS::_setup() && PLEASEWAIT::HasTips() && replayed != 0 &&
         replayed >= PLEASEWAIT::processThreshold && PLEASEWAIT::state().lastTipTime == 0 &&
         GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD && BASE::isMainYard() &&
         GLOBAL::_whatsnewid() == GLOBAL::_lastWhatsNew();
}
}  // namespace

void PLEASEWAIT::Show(const std::string& text) {
  State& s = state();
  if (s.mc) return;
  s.mc = uiLibrary().build(kArt);
  if (const auto& top = GLOBAL::_layerTop()) top->addChild(s.mc);
  messageField()->setHtmlText("<b>" + text + "</b>");
  s.mc->child<frame>("mcFrame")->Setup(false);
  fitToText();
  POPUPSETTINGS::AlignToCenter(*s.mc);
}

void PLEASEWAIT::Update(const std::string& text) {
  if (!state().mc) return;
  messageField()->setHtmlText("<b>" + text + "</b>");
  fitToText();
  AddTips();
}

void PLEASEWAIT::MessageChange(const std::string& text) {
  if (!state().mc) return;
  messageField()->setText(text);
  fitToText();
}

void PLEASEWAIT::Hide() {
  State& s = state();
  if (!s.mc) return;
  // The state lets go of the box before it is detached, so a failure below still leaves the next
  // Show free to build a new one.
  clips::LibraryClipPtr mc = std::move(s.mc);
  s.mc = nullptr;
  try {
    mc->removeFromParent();
    if (auto f = mc->findChild<clips::LibraryClip>("mcFrame")) f->removeFromParent();
  } catch (...) {
    // Closing the wait box never stops what asked for it.
  }
}

void PLEASEWAIT::AddTips() {
  if (!tipWanted()) return;
  State& s = state();
  // The stat holds the index of the next tip: a stored 4 shows "tips_hint5" and stores 5. A stored
  // 0 keeps the index in memory, and from 33 on no tip is shown.
  if (std::int64_t stored = GLOBAL::StatGet("tipno")) s.tipIndex = static_cast<int>(stored);
  if (s.tipIndex < tipsAvailable) ShowTips(KEYS::Get(tipKey(s.tipIndex)));
  GLOBAL::StatSet("tipno", s.tipIndex + 1);
}

bool PLEASEWAIT::HasTips() {
  State& s = state();
  if (s.tipsInited) return true;
  s.tips.clear();
  bool complete = true;
  for (int i = 0; i < tipsAvailable; ++i) {
    s.tips.push_back(KEYS::Get(tipKey(i)));
    if (s.tips.back().empty()) complete = false;
  }
  // One empty text leaves this false, so the next call reads the whole list again.
  s.tipsInited = complete;
  return complete;
}

void PLEASEWAIT::ShowTips(const std::string& text) {
  auto tip = uiLibrary().build(kTipArt);
  GLOBAL::_proTip() = tip;
  tip->child<TextField>("tTitle")->setHtmlText(KEYS::Get("tips_title"));
  tip->child<TextField>("tDesc")->setHtmlText("<b>" + text + "</b>");
  POPUPS::Push(tip, {}, nullptr, "", "", true, "tip");
  POPUPS::Show("tip");
  state().lastTipTime = 1;
}

}  // namespace qf
