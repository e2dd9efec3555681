#pragma once
// A player at the screen: it points, presses, holds, drags, hovers and types at stage points,
// through the stage's own hit test and input calls, as a pointer and a keyboard do, and it
// reads what is drawn. It never calls a handler or dispatches onto a control: what it presses
// is what the hit test gives the pointer at that point.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"

namespace qf::test {

class ScreenPlayer {
 public:
  // `step` runs after every act (a frame of the game, for a whole client); none by default.
  explicit ScreenPlayer(StagePtr stage, std::function<void()> step = {});

  Stage& stage() const { return *stage_; }
  void setStep(std::function<void()> step) { step_ = std::move(step); }

  // --- Reading the screen.
  // On the stage and visible along the whole chain of parents: the hit test may reach it
  // (a hit shape drawn at no opacity takes presses too).
  static bool shown(const DisplayObject& o);
  // Shown and not faded out to nothing: the player sees it.
  static bool seen(const DisplayObject& o);
  // The object's bounds on the stage, cut to the stage's area (empty when off it).
  Rect onScreen(const DisplayObject& o) const;
  // The object the hit test gives a pointer at this point (the stage when nothing takes it).
  DisplayObject* topAt(Point p) const;
  // The hit test at p reaches o: it gives o or something inside it, so a press there is o's.
  bool reachesAt(const DisplayObject& o, Point p) const;
  // A point of o's drawn area where the hit test reaches it: the middle of its bounds first,
  // then a grid over them. None when o is not shown or something covers all of it.
  std::optional<Point> reachPoint(const DisplayObject& o) const;
  bool reachable(const DisplayObject& o) const { return reachPoint(o).has_value(); }
  // Shown with some of it on the screen: the player sees it.
  bool draws(const DisplayObject& o) const { return seen(o) && !onScreen(o).empty(); }
  // Why o cannot be pressed: not on the stage, hidden, off screen, or what covers its middle.
  std::string whyNotReached(const DisplayObject& o) const;

  // Every text field seen with some text and some of its box on the screen, bottom first.
  std::vector<std::shared_ptr<TextField>> drawnTexts() const;
  // The topmost drawn text equal to `content` (or holding it), or none.
  std::shared_ptr<TextField> findText(std::string_view content) const;
  std::shared_ptr<TextField> findTextContaining(std::string_view part) const;
  bool seesText(std::string_view content) const { return findText(content) != nullptr; }
  // Everything of that type that is shown, bottom first.
  template <class T>
  std::vector<std::shared_ptr<T>> shownOfType() const {
    std::vector<std::shared_ptr<T>> out;
    visitShown([&](const DisplayObjectPtr& o) {
      if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(t);
    });
    return out;
  }
  // Something a press acts on: a handler of presses, or a field to type into.
  static bool takesPresses(const DisplayObject& o);
  // The controls inside o (o too) that take a press and that the hit test reaches, bottom
  // first: what a player could press there.
  std::vector<DisplayObjectPtr> controlsIn(const DisplayObject& o) const;
  // Presses the topmost such control whose name is one of `names` (any, when empty).
  bool pressControlIn(const DisplayObject& o, const std::vector<std::string>& names = {});
  // Calls f on every shown object, parents before children, bottom first.
  void visitShown(const std::function<void(const DisplayObjectPtr&)>& f) const;
  // A short name for an object: its name path from the stage and its class.
  static std::string describe(const DisplayObject* o);

  // --- Acting. Each act is kept in presses(); each press of an object fails the running test
  // (and returns false) when the object is not shown or something covers it everywhere.
  bool press(const DisplayObject& o);
  bool press(const DisplayObjectPtr& o);
  // Presses the drawn text's place, which is the control that holds it.
  bool pressText(std::string_view content);
  void pressAt(Point p);
  // The button goes down on o and stays down until release().
  bool hold(const DisplayObject& o);
  void release();
  bool hover(const DisplayObject& o);
  void hoverAt(Point p);
  // The pointer goes away from everything: out of the window.
  void leave();
  void drag(Point from, Point to, int steps = 4);
  void wheel(Point at, int delta);
  // Presses the field (which takes the keyboard's focus there) and types the text.
  bool type(const DisplayObject& field, std::string_view text);
  // Text at whatever has the focus now.
  void typeText(std::string_view text);
  // A key down and up at whatever has the focus.
  void key(int keyCode, std::uint32_t charCode = 0, KeyMods mods = {});

  const std::vector<std::string>& presses() const { return presses_; }

 private:
  void note(std::string what);
  void afterAct();
  StagePtr stage_;
  std::function<void()> step_;
  std::vector<std::string> presses_;
  Point held_{};
  bool holding_ = false;
};

}  // namespace qf::test
