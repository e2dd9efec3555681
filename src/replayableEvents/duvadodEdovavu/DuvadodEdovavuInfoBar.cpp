/*
 * Draws the event's bar and keeps it current while it is on screen. start() sets up the button and
 * background, then hooks Update() to the display frame; from then on each frame picks the clip's
 * frame, rewrites the countdown and progress, swaps the icon if needed and places the bar again.
 * Phase and score are read from DuvadodEdovavu each time, so the bar keeps only its listeners and
 * the current icon path.
 */
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavuInfoBar.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "replayableEvents/EventBarParts.hpp"
#include "replayableEvents/duvadodEdovavu/DuvadodEdovavu.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr const char* kIconFolder = "specialevent/duvadodedovavu/";

// whole is the distance from the previous goal, not the goal itself: stage 3 runs from 42,000,000
// and asks for 52,500,000 more.
struct Goal {
  double from, whole;
  const char* labelKey;
};

// The goal a stage works on: where its count starts and how much it asks for.
std::optional<Goal> goalOf(std::uint32_t stage) {
  switch (stage) {
    case 2: return Goal{0, DuvadodEdovavu::POINTS_GOAL1, "mm_infobar_progressbar"};
    case 3: return Goal{DuvadodEdovavu::POINTS_GOAL1, DuvadodEdovavu::POINTS_GOAL2 - DuvadodEdovavu::POINTS_GOAL1, "mm_infobar_progressbar2"};
    case 4: return Goal{DuvadodEdovavu::POINTS_GOAL2, DuvadodEdovavu::POINTS_GOAL3 - DuvadodEdovavu::POINTS_GOAL2, "mm_infobar_progressbar3"};
    default: return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<DuvadodEdovavuInfoBar> DuvadodEdovavuInfoBar::create() {
  return createBoundClip<DuvadodEdovavuInfoBar>(kArt);
}

DuvadodEdovavuInfoBar::~DuvadodEdovavuInfoBar() { stop(); }

void DuvadodEdovavuInfoBar::start() {
  Setup();
  place();
  // A second start() refreshes the bar but must not add another frame listener, which would run
  // Update() twice a frame.
  if (updating()) return;
  // The bar is reached only from the event's state, which outlives it: raw this is safe.
  frameListener_ = addEventListener(events::kEnterFrame, [this](Event&) { Update(); });
}

void DuvadodEdovavuInfoBar::stop() {
  // The destructor calls this too, so stopping a bar that is not running does nothing.
  if (!updating()) return;
  removeEventListener(frameListener_);
  frameListener_ = {};
}

void DuvadodEdovavuInfoBar::Setup() {
  // At stage 0, before the first event date, the bar is not added to the layer.
  if (DuvadodEdovavu::stage() == 0) return;
  // Setup() runs again with each start(); the kept id stops one click from opening several
  // windows.
  if (clickListener_ == ListenerId{}) {
    // The bar is one button: its parts take no pointer of their own.
    setButtonMode(true);
    setMouseChildren(false);
    clickListener_ = addEventListener(events::kClick, [](Event&) { DuvadodEdovavu::showPopup(true); });
  }
  path<TextField>("bActionTxt")->setHtmlText(KEYS::Get("btn_info"));
  const int ground = BASE::isAshdeepMainYardOrOutpost() ? 2 : 1;
  child<clips::LibraryClip>("mcBG")->gotoAndStop(ground);
  child<clips::LibraryClip>("bAction")->gotoAndStop(ground);
  Update();
  if (const auto& layer = GLOBAL::_layerUI()) layer->addChild(shared_from_this());
}

void DuvadodEdovavuInfoBar::Update() {
  gotoAndStop(DuvadodEdovavu::stage() > 1 ? 2 : 1);
  updateTexts();
  updateIcon();
  place();
}

void DuvadodEdovavuInfoBar::updateTexts() {
  child<TextField>("tLabel")->setHtmlText(
      "<b>" + GLOBAL::ToTime(static_cast<double>(DuvadodEdovavu::timeUntilNextPhase())) + "</b>");
  const std::optional<Goal> goal = goalOf(DuvadodEdovavu::stage());
  // Stages 0, 1 and 5 have no goal, so only the countdown is written.
  if (!goal) return;
  // With 55,125,000 points at stage 3, part is 13,125,000 of 52,500,000: the text says 25 % and
  // the bar is 25 wide. Both are capped, so a score beyond the last goal stays at 100.
  const double part = static_cast<double>(DuvadodEdovavu::points()) - goal->from;
  const double percent = std::min(100.0, std::trunc(part / goal->whole * 100));
  child<TextField>("barProgressTxt")->setHtmlText(KEYS::Get(goal->labelKey) + value::numberToText(percent) + " %");
  path<DisplayObject>("barProgress.mcBar")->setWidth(std::min(kFullWidth, kFullWidth / goal->whole * part));
}

void DuvadodEdovavuInfoBar::updateIcon() {
  const std::uint32_t stage = DuvadodEdovavu::stage();
  const char* suffix = stage == 3 ? "2.v4" : stage == 4 ? "3.v3" : "1.v3";
  const std::string icon = std::string(kIconFolder) + "mm_infoicon_" + suffix + ".png";
  // This runs every frame, so the image is requested only when its path changes.
  if (icon == iconPath_) return;
  iconPath_ = icon;
  eventBar::loadInto(icon, child<DisplayObjectContainer>("mcImage"));
}

void DuvadodEdovavuInfoBar::place() {
  // The screen rectangle is refreshed before it is read, so the bar follows a resized window. On a
  // screen 600 high starting at 0, a hit area 70 high puts the bar at 520; a chat box replaces
  // that height but leaves the left edge alone.
  GLOBAL::RefreshScreen();
  const Rect& s = GLOBAL::_SCREEN();
  const double height = child<DisplayObject>("mcHit")->height();
  double y = std::trunc(s.y + s.height - height - kBottomGap);
  if (const std::optional<double> chat = eventBar::chatTop()) y = eventBar::aboveChat(*chat, kAboveChat, height);
  setPosition(std::trunc(s.x + kLeft), y);
}

}  // namespace qf
