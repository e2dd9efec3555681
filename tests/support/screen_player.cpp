/*
 * Plays the part of a user at the stage: the reading methods work out what is drawn and which
 * point of an object the stage's hit test would give to a pointer, and the acting methods send
 * input there. An act aimed at an object first asks for a reachable point and fails the running
 * test when there is none. Acts then log a line, inject the input into the stage and run the step
 * callback, so a caller sees the state after that step. Searches walk the tree bottom first and
 * scan the result backwards to get the topmost match.
 */
#include "support/screen_player.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <typeinfo>

#include "platform/display/event.hpp"

namespace qf::test {

namespace {
bool inside(const DisplayObject* outer, const DisplayObject* o) {
  // The walk starts at o itself, so an object counts as inside itself; a null o gives false.
  for (; o; o = o->parent())
    if (o == outer) return true;
  return false;
}

std::string fmt(Point p) {
  std::ostringstream s;
  // Rounded for the log only: (12.5, 40.2) reads "(13,40)", while the injected input keeps its
  // fractions.
  s << "(" << std::lround(p.x) << "," << std::lround(p.y) << ")";
  return s.str();
}
}  // namespace

bool ScreenPlayer::takesPresses(const DisplayObject& o) {
  // A text field's own pointer handling (selection, links) makes it no control, unless a
  // player types into it.
  if (auto t = dynamic_cast<const TextField*>(&o)) return t->type() == TextFieldType::Input;
  return o.hasEventListener(events::kClick) || o.hasEventListener(events::kMouseDown) ||
         o.hasEventListener(events::kMouseUp);
}

ScreenPlayer::ScreenPlayer(StagePtr stage, std::function<void()> step)
    : stage_(std::move(stage)), step_(std::move(step)) {}

bool ScreenPlayer::shown(const DisplayObject& o) {
  if (!o.onStage()) return false;
  // A hidden or masking parent hides its whole subtree, so o's own flags are not enough.
  for (const DisplayObject* p = &o; p; p = p->parent())
    if (!p->visible() || p->isMask()) return false;
  return true;
}

bool ScreenPlayer::seen(const DisplayObject& o) {
  if (!shown(o)) return false;
  // One ancestor faded to nothing is enough to hide o, so the multipliers are tested one by one
  // and need not be combined.
  for (const DisplayObject* p = &o; p; p = p->parent())
    if (p->colorTransform().alphaMultiplier <= 0) return false;
  return true;
}

Rect ScreenPlayer::onScreen(const DisplayObject& o) const {
  const Rect screen{0, 0, static_cast<double>(stage_->stageWidth()), static_cast<double>(stage_->stageHeight())};
  return o.getBounds(stage_.get()).intersected(screen);
}

DisplayObject* ScreenPlayer::topAt(Point p) const { return stage_->hitTarget(p.x, p.y); }

bool ScreenPlayer::reachesAt(const DisplayObject& o, Point p) const { return inside(&o, topAt(p)); }

std::optional<Point> ScreenPlayer::reachPoint(const DisplayObject& o) const {
  if (!shown(o)) return std::nullopt;
  const Rect r = onScreen(o);
  if (r.empty()) return std::nullopt;
  const Point middle{r.x + r.width / 2, r.y + r.height / 2};
  if (reachesAt(o, middle)) return middle;
  // Odd steps keep clear of the middle already tried; the ring nearest the middle goes first.
  constexpr int kSteps = 9;
  std::optional<Point> best;
  double bestDistance = 0;
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      // Samples sit at cell centres, never on the edge of the bounds: a box 90 wide at x = 0 is
      // tried at 5, 15 and so on up to 85.
      const Point p{r.x + r.width * (i + 0.5) / kSteps, r.y + r.height * (j + 0.5) / kSteps};
      if (!reachesAt(o, p)) continue;
      const double d = std::hypot(p.x - middle.x, p.y - middle.y);
      // The comma keeps both assignments under the one if. On equal distances the first point
      // found stays, since the comparison is strict.
      if (!best || d < bestDistance) best = p, bestDistance = d;
    }
  return best;
}

std::string ScreenPlayer::describe(const DisplayObject* o) {
  if (!o) return "nothing";
  std::string path;
  // Built from the object upwards, each name put in front. The root has no parent and is left out,
  // so "label" in an unnamed holder in "shop" gives "shop.?.label".
  for (const DisplayObject* p = o; p && p->parent(); p = p->parent())
    path = (p->name().empty() ? std::string("?") : p->name()) + (path.empty() ? "" : "." + path);
  return path + " [" + typeid(*o).name() + "]";
}

std::string ScreenPlayer::whyNotReached(const DisplayObject& o) const {
  // Must come before the shown() test, which is also false off the stage and would report "hidden"
  // instead.
  if (!o.onStage()) return describe(&o) + " is not on the stage";
  if (!shown(o)) return describe(&o) + " is hidden";
  const Rect r = onScreen(o);
  if (r.empty()) return describe(&o) + " lies off the screen";
  const Point middle{r.x + r.width / 2, r.y + r.height / 2};
  // Only the middle is tested here. An empty answer means the middle is reachable; after
  // reachPoint() has failed, the middle is known to be blocked.
  if (reachesAt(o, middle)) return "";
  return describe(&o) + " is covered: at " + fmt(middle) + " the pointer reaches " + describe(topAt(middle));
}

void ScreenPlayer::visitShown(const std::function<void(const DisplayObjectPtr&)>& f) const {
  std::function<void(const DisplayObjectPtr&)> walk = [&](const DisplayObjectPtr& o) {
    // Returning here skips the children too. The stage itself is never handed to f.
    if (!o->visible() || o->isMask()) return;
    f(o);
    if (auto* c = o->asContainer()) {
      // A copy: what f reads must not be changed by it, but be safe against it anyway.
      const std::vector<DisplayObjectPtr> kids = c->children();
      for (const DisplayObjectPtr& k : kids) walk(k);
    }
  };
  const std::vector<DisplayObjectPtr> kids = stage_->children();
  for (const DisplayObjectPtr& k : kids) walk(k);
}

std::vector<DisplayObjectPtr> ScreenPlayer::controlsIn(const DisplayObject& o) const {
  std::vector<DisplayObjectPtr> out;
  // The walk below checks flags from o downwards only, so hidden parents of o have to be ruled out
  // first.
  if (!shown(o)) return out;
  std::function<void(const DisplayObjectPtr&)> walk = [&](const DisplayObjectPtr& d) {
    if (!d->visible() || d->isMask()) return;
    const bool takesPress = takesPresses(*d);
    // The reach test goes last because it can cost 82 hit tests, the middle plus a 9 by 9 grid.
    if (d->interactive() && d->mouseEnabled() && takesPress && reachable(*d)) out.push_back(d);
    if (auto* c = d->asContainer())
      for (const DisplayObjectPtr& k : c->children()) walk(k);
  };
  // The object must already be owned by a shared_ptr, or shared_from_this() throws.
  walk(std::const_pointer_cast<DisplayObject>(o.shared_from_this()));
  return out;
}

bool ScreenPlayer::pressControlIn(const DisplayObject& o, const std::vector<std::string>& names) {
  const auto found = controlsIn(o);
  // Backwards, so the topmost match wins whatever the order of `names`.
  for (auto it = found.rbegin(); it != found.rend(); ++it)
    if (names.empty() || std::find(names.begin(), names.end(), (*it)->name()) != names.end()) return press(**it);
  ADD_FAILURE() << "nothing to press in " << describe(&o);
  return false;
}

std::vector<std::shared_ptr<TextField>> ScreenPlayer::drawnTexts() const {
  std::vector<std::shared_ptr<TextField>> out;
  visitShown([&](const DisplayObjectPtr& o) {
    auto t = std::dynamic_pointer_cast<TextField>(o);
    if (t && !t->text().empty() && seen(*t) && !onScreen(*t).empty()) out.push_back(t);
  });
  return out;
}

std::shared_ptr<TextField> ScreenPlayer::findText(std::string_view content) const {
  const auto texts = drawnTexts();
  for (auto it = texts.rbegin(); it != texts.rend(); ++it)
    if ((*it)->text() == content) return *it;
  return nullptr;
}

// An empty part matches the topmost drawn text, whereas findText("") finds nothing because empty
// fields are never collected.
std::shared_ptr<TextField> ScreenPlayer::findTextContaining(std::string_view part) const {
  const auto texts = drawnTexts();
  for (auto it = texts.rbegin(); it != texts.rend(); ++it)
    if ((*it)->text().find(part) != std::string::npos) return *it;
  return nullptr;
}

void ScreenPlayer::note(std::string what) { presses_.push_back(std::move(what)); }

void ScreenPlayer::afterAct() {
  // Calling an empty std::function would throw, so having no step is checked for.
  if (step_) step_();
}

void ScreenPlayer::pressAt(Point p) {
  // Logged before the input goes in, since the click may change what lies at this point.
  note("press " + fmt(p) + " " + describe(topAt(p)));
  stage_->injectMouseMove(p.x, p.y);
  stage_->injectClick(p.x, p.y);
  afterAct();
}

bool ScreenPlayer::press(const DisplayObject& o) {
  const auto at = reachPoint(o);
  if (!at) {
    ADD_FAILURE() << "cannot press: " << whyNotReached(o);
    return false;
  }
  pressAt(*at);
  return true;
}

bool ScreenPlayer::press(const DisplayObjectPtr& o) {
  if (!o) {
    ADD_FAILURE() << "cannot press: there is no such object";
    return false;
  }
  return press(*o);
}

// Presses whatever is on top at the middle of the text's visible box. True means the text was
// found and the click sent, not that a particular control took it.
bool ScreenPlayer::pressText(std::string_view content) {
  const auto t = findText(content);
  if (!t) {
    ADD_FAILURE() << "cannot press \"" << content << "\": no such text is drawn";
    return false;
  }
  const Rect r = onScreen(*t);
  const Point middle{r.x + r.width / 2, r.y + r.height / 2};
  pressAt(middle);
  return true;
}

bool ScreenPlayer::hold(const DisplayObject& o) {
  const auto at = reachPoint(o);
  if (!at) {
    ADD_FAILURE() << "cannot hold: " << whyNotReached(o);
    return false;
  }
  note("hold " + fmt(*at) + " " + describe(topAt(*at)));
  stage_->injectMouseMove(at->x, at->y);
  stage_->injectMouseDown(at->x, at->y);
  // Kept so that release() lifts the button at the same point even if the object has moved since.
  held_ = *at;
  holding_ = true;
  afterAct();
  return true;
}

void ScreenPlayer::release() {
  if (!holding_) return;
  note("release " + fmt(held_));
  // Cleared before the input, so a release() called from a handler or the step does not send a
  // second button up.
  holding_ = false;
  stage_->injectMouseUp(held_.x, held_.y);
  afterAct();
}

bool ScreenPlayer::hover(const DisplayObject& o) {
  const auto at = reachPoint(o);
  if (!at) {
    ADD_FAILURE() << "cannot point at: " << whyNotReached(o);
    return false;
  }
  hoverAt(*at);
  return true;
}

void ScreenPlayer::hoverAt(Point p) {
  note("hover " + fmt(p));
  stage_->injectMouseMove(p.x, p.y);
  afterAct();
}

void ScreenPlayer::leave() {
  note("leave");
  stage_->injectMouseLeave();
  afterAct();
}

void ScreenPlayer::drag(Point from, Point to, int steps) {
  note("drag " + fmt(from) + " to " + fmt(to));
  // At least one step, which also keeps the division below from being by zero.
  steps = std::max(1, steps);
  stage_->injectMouseMove(from.x, from.y);
  stage_->injectMouseDown(from.x, from.y);
  afterAct();
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps from x = 0 to 100 the pointer stops at 25, 50, 75 and 100, so it is at the
    // target before the button goes up. The step callback runs 6 times in all.
    const double t = static_cast<double>(i) / steps;
    stage_->injectMouseMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    afterAct();
  }
  stage_->injectMouseUp(to.x, to.y);
  afterAct();
}

void ScreenPlayer::wheel(Point at, int delta) {
  note("wheel " + fmt(at) + " " + std::to_string(delta));
  stage_->injectMouseMove(at.x, at.y);
  stage_->injectWheel(at.x, at.y, delta);
  afterAct();
}

bool ScreenPlayer::type(const DisplayObject& field, std::string_view text) {
  if (!press(field)) return false;
  // Checked after the press and its step, so text is never typed into some other field that holds
  // the focus.
  if (stage_->focus() != &field) {
    ADD_FAILURE() << "pressing " << describe(&field) << " gave the keyboard to " << describe(stage_->focus());
    return false;
  }
  typeText(text);
  return true;
}

void ScreenPlayer::typeText(std::string_view text) {
  // The log keeps the full byte count but only the first 40 bytes of the text.
  note("type " + std::to_string(text.size()) + " bytes: " + std::string(text.substr(0, 40)));
  stage_->injectText(std::string(text));
  afterAct();
}

void ScreenPlayer::key(int keyCode, std::uint32_t charCode, KeyMods mods) {
  note("key " + std::to_string(keyCode));
  stage_->injectKey("keyDown", keyCode, charCode, mods);
  // Down and up both go in before the step runs, so no step falls while the key is down.
  stage_->injectKey("keyUp", keyCode, charCode, mods);
  afterAct();
}

}  // namespace qf::test
