#pragma once
// Events and the dispatcher every display object derives from.
//
// Listeners are called in priority order (higher first, then registration order). A
// listener removed during a dispatch is not called afterwards, even in that dispatch, so
// an owner that clears its listeners while an event is in flight is never called back.
// A listener added during a dispatch first hears the next event.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.hpp"

namespace qf {

class EventDispatcher;
class DisplayObject;
class Guard;

// Event type names as the runtime spells them.
namespace events {
inline constexpr const char* kMouseDown = "mouseDown";
inline constexpr const char* kMouseUp = "mouseUp";
inline constexpr const char* kClick = "click";
inline constexpr const char* kDoubleClick = "doubleClick";
inline constexpr const char* kMouseOver = "mouseOver";
inline constexpr const char* kMouseOut = "mouseOut";
inline constexpr const char* kRollOver = "rollOver";
inline constexpr const char* kRollOut = "rollOut";
inline constexpr const char* kMouseMove = "mouseMove";
inline constexpr const char* kMouseWheel = "mouseWheel";
inline constexpr const char* kKeyDown = "keyDown";
inline constexpr const char* kKeyUp = "keyUp";
inline constexpr const char* kTextInput = "textInput";
inline constexpr const char* kEnterFrame = "enterFrame";
inline constexpr const char* kExitFrame = "exitFrame";
inline constexpr const char* kRender = "render";
inline constexpr const char* kAdded = "added";
inline constexpr const char* kRemoved = "removed";
inline constexpr const char* kAddedToStage = "addedToStage";
inline constexpr const char* kRemovedFromStage = "removedFromStage";
inline constexpr const char* kResize = "resize";
inline constexpr const char* kFullScreen = "fullScreen";
inline constexpr const char* kFocusIn = "focusIn";
inline constexpr const char* kFocusOut = "focusOut";
inline constexpr const char* kGestureZoom = "gestureZoom";
inline constexpr const char* kMouseLeave = "mouseLeave";
inline constexpr const char* kComplete = "complete";
inline constexpr const char* kChange = "change";
}  // namespace events

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
 public:
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
  virtual ~Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  EventPhase eventPhase() const { return phase_; }
  // Valid only during the dispatch (the dispatch keeps them alive).
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }

  void stopPropagation() { stopped_ = true; }
  void stopImmediatePropagation() { stopped_ = stoppedImmediate_ = true; }
  bool propagationStopped() const { return stopped_; }
  void preventDefault() {
    if (cancelable_) defaultPrevented_ = true;
  }
  bool isDefaultPrevented() const { return defaultPrevented_; }

  // Payload of custom events: a JSON value and/or any C++ value.
  value::Json data;
  std::any payload;

  template <class T>
  T* as() {
    return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* as() const {
    return dynamic_cast<const T*>(this);
  }

 private:
  friend class EventDispatcher;
  friend class DisplayObject;
  std::string type_;
  bool bubbles_, cancelable_;
  EventPhase phase_ = EventPhase::None;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool stopped_ = false, stoppedImmediate_ = false, defaultPrevented_ = false;
};

class MouseEvent : public Event {
 public:
  explicit MouseEvent(std::string type, bool bubbles = true) : Event(std::move(type), bubbles) {}
  double stageX = 0, stageY = 0;
  // In the coordinates of the current target when a listener runs.
  double localX = 0, localY = 0;
  int delta = 0;  // wheel steps, positive away from the user
  bool buttonDown = false, ctrlKey = false, shiftKey = false, altKey = false;
  // The object the pointer came from / went to (over/out/roll events), if still alive.
  std::weak_ptr<DisplayObject> relatedObject;
};

class KeyboardEvent : public Event {
 public:
  explicit KeyboardEvent(std::string type) : Event(std::move(type), true) {}
  int keyCode = 0;           // the runtime's key numbering (see keycodes.hpp)
  std::uint32_t charCode = 0;  // Unicode code point, 0 for keys without a character
  bool ctrlKey = false, shiftKey = false, altKey = false;
  int keyLocation = 0;
};

class TextEvent : public Event {
 public:
  explicit TextEvent(std::string type, std::string text) : Event(std::move(type), true), text(std::move(text)) {}
  std::string text;  // UTF-8
};

class FocusEvent : public Event {
 public:
  explicit FocusEvent(std::string type) : Event(std::move(type), true) {}
  std::weak_ptr<DisplayObject> relatedObject;
};

// The zoom gesture: scale changes since the previous gesture event (1 = no change).
class GestureEvent : public Event {
 public:
  explicit GestureEvent(std::string type) : Event(std::move(type), true) {}
  double scaleX = 1, scaleY = 1;
  double stageX = 0, stageY = 0;
};

using Listener = std::function<void(Event&)>;

// Returned by addEventListener; pass it to removeEventListener. 0 is "no listener".
struct ListenerId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const ListenerId&) const = default;
};

class EventDispatcher {
 public:
  EventDispatcher() = default;
  virtual ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  ListenerId addEventListener(const std::string& type, Listener fn, bool useCapture = false, int priority = 0);
  // Listener taking a derived event type; it is skipped for events of another class.
  template <class E, class F>
  ListenerId on(const std::string& type, F fn, bool useCapture = false, int priority = 0) {
    return addEventListener(
        type,
        [fn = std::move(fn)](Event& e) {
          if (auto* typed = dynamic_cast<E*>(&e)) fn(*typed);
        },
        useCapture, priority);
  }
  // True when a listener was removed. Safe during dispatch.
  bool removeEventListener(ListenerId id);
  void removeAllEventListeners();
  void removeEventListeners(const std::string& type);
  bool hasEventListener(const std::string& type) const;

  // Dispatches to this object's listeners (display objects add capture and bubbling).
  // Returns false when the event was cancelled with preventDefault.
  virtual bool dispatchEvent(Event& e);
  bool dispatchEvent(Event&& e) { return dispatchEvent(e); }

  // Broadcast events ("enterFrame", "exitFrame", "render") reach every dispatcher that
  // listens for them, on the stage or not, in the order they started listening.
  static void broadcast(const std::string& type);

  // Every listener runs inside this guard, so one that throws leaves the others to run
  // (nullptr: listeners run unguarded). Returns the guard it replaces.
  static Guard* setListenerGuard(Guard* guard);

 protected:
  // Runs this object's listeners for the event's current phase.
  void invokeListeners(Event& e, EventPhase phase);
  static void setPhase(Event& e, EventPhase p) { e.phase_ = p; }
  static void setTarget(Event& e, EventDispatcher* t) { e.target_ = t; }
  static void setCurrentTarget(Event& e, EventDispatcher* t) { e.currentTarget_ = t; }
  static bool immediateStopped(const Event& e) { return e.stoppedImmediate_; }
  // Hook for display objects to keep themselves alive during a broadcast dispatch.
  virtual std::shared_ptr<void> keepAlive() { return nullptr; }

 private:
  // A listener outlives its removal while a dispatch that snapshot it runs, so it is called
  // in place, never copied (a copy of a capturing function allocates).
  struct Slot {
    Listener fn;
    bool removed = false;  // in-flight snapshots skip it
  };
  struct Entry {
    std::uint64_t id;
    std::string type;
    bool useCapture;
    int priority;
    std::shared_ptr<Slot> slot;
  };
  void updateBroadcastRegistration();
  std::vector<Entry> listeners_;
  bool broadcastRegistered_ = false;
};

}  // namespace qf
