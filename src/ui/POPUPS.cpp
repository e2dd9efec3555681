#include "ui/POPUPS.hpp"

#include <algorithm>
#include <optional>

#include "buildings/ACADEMY.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "frontPage/FrontPageGraphic.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "store/STORE.hpp"
#include "ui/NewPopupSystem.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {

namespace {
constexpr int kCloseDelayMs = 200, kRecheckMs = 100, kFrontPageDelayMs = 100, kWaitDelayMs = 500;
constexpr int kPictureFirst = 0;  // the image cache's top priority
constexpr std::size_t kMostShowValues = 4;

std::string picturePath(const std::string& image) { return "popups/" + image; }

bool delayedGroup(const std::string& group) { return group == "alerts" || group == "wait" || group == "tip"; }

// The values a show function gets: none for an absent list, the list's elements, or one value.
PopupShowFunction::Values showValues(const value::Json& args) {
  PopupShowFunction::Values values;
  if (args.is_null()) return values;
  if (!args.is_array()) return {args};
  for (const auto& v : args) {
    if (values.size() == kMostShowValues) break;
    values.push_back(v);
  }
  return values;
}

DisplayObjectContainer* containerOf(const DisplayObjectPtr& obj) { return obj ? obj->asContainer() : nullptr; }

// The window's message field gets the keyboard with its whole text selected.
void focusMessage(const DisplayObjectPtr& window) {
  try {
    DisplayObjectContainer* c = containerOf(window);
    auto field = c ? std::dynamic_pointer_cast<TextField>(c->getChildByName("bMessage")) : nullptr;
    if (!field) return;
    field->setSelectable(true);
    if (const StagePtr& stage = GLOBAL::stage()) stage->setFocus(field);
    field->setSelection(0, field->length());
  } catch (...) {
    // A window is shown all the same when its field cannot take the focus.
  }
}

// An object the player presses: a button, or anything listening for the pointer's press.
bool pressable(const DisplayObject& o) {
  return o.interactive() && o.mouseEnabled() &&
         (o.buttonMode() || o.hasEventListener(events::kClick) || o.hasEventListener(events::kMouseDown) ||
          o.hasEventListener(events::kMouseUp));
}

bool within(const DisplayObject* target, const DisplayObject& root) {
  for (const DisplayObject* o = target; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

// Whether a visible part of the window the player can press lies under the pointer at its own
// middle: a button or close box that the stage's hit test reaches, inside the stage. Off the
// stage only the drawing and the button are asked for.
bool reachablePress(const DisplayObject& o, Stage* stage) {
  if (!o.visible()) return false;
  if (pressable(o)) {
    const Rect r = o.getBounds(stage);
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    if (r.width > 0 && r.height > 0) {
      if (!stage) return true;
      if (x >= 0 && y >= 0 && x < stage->stageWidth() && y < stage->stageHeight() && within(stage->hitTarget(x, y), o))
        return true;
    }
  }
  const DisplayObjectContainer* c = o.asContainer();
  if (!c || !c->mouseChildren()) return false;
  for (int i = c->numChildren() - 1; i >= 0; --i)
    if (reachablePress(*c->getChildAt(i), stage)) return true;
  return false;
}

// On the stage, shown and not faded out along the whole chain, with some of it on the screen.
bool drawn(const DisplayObject& o) {
  const Stage* stage = o.stage();
  if (!stage) return false;
  for (const DisplayObject* p = &o; p; p = p->parent())
    if (!p->visible() || p->alpha() <= 0) return false;
  const Rect r = o.getBounds(stage);
  const double left = std::max(r.x, 0.0), top = std::max(r.y, 0.0);
  const double right = std::min(r.x + r.width, static_cast<double>(stage->stageWidth()));
  const double bottom = std::min(r.y + r.height, static_cast<double>(stage->stageHeight()));
  return right > left && bottom > top;
}

// A window the player can see and close: it draws something, and something in it takes a press.
bool closable(const DisplayObject& window) {
  if (!window.visible()) return false;
  const Rect drawn = window.getBounds(window.stage());
  return drawn.width > 0 && drawn.height > 0 && reachablePress(window, window.stage());
}

// A blocker stays while something drawn lies above it in its layer (its window); one left on
// an old yard's layer, or with nothing above it, goes. The list keeps the order the windows
// give them back in.
void dropUncoveredBlockers() {
  auto& list = GLOBAL::_blockerList();
  std::erase_if(list, [](const DisplayObjectPtr& blocker) {
    if (!blocker) return true;
    DisplayObjectContainer* layer = blocker->parent();
    if (!layer) return true;
    for (int i = layer->getChildIndex(blocker.get()) + 1; i < layer->numChildren(); ++i)
      if (drawn(*layer->getChildAt(i))) return false;
    blocker->removeFromParent();
    return true;
  });
}

// The shown window taken off the screen by anything but the queue (the map's opening drops the
// window layers with it, a window may take itself away) is forgotten a moment later with its
// dim background, and the queue goes on: held, it would keep every later window back, and a
// background left behind would catch every press. One back on the screen by then stays.
struct LeftCheck {
  TimerHandle timer;
  ~LeftCheck() { timer.destroy(); }
};

void watchLeaving(const DisplayObjectPtr& window, std::function<void()> goOn) {
  if (!window->stage()) return;  // without a screen there is nothing to leave
  std::weak_ptr<DisplayObject> weak = window;
  auto id = std::make_shared<ListenerId>();
  *id = window->addEventListener(events::kRemovedFromStage, [weak, id, goOn](Event&) {
    auto w = weak.lock();
    if (!w) return;
    if (POPUPS::currentWindow() != w) {
      w->removeEventListener(*id);  // closed through the queue
      return;
    }
    TimerHandle& check = GameContext::current().service<LeftCheck>().timer;
    check.destroy();
    check = GLOBAL::timers().create(0, 1, [weak, goOn] {
      auto left = weak.lock();
      if (left && left == POPUPS::currentWindow() && !left->stage() && !GLOBAL::_halt()) goOn();
    });
    check.start();
  });
}

}  // namespace

POPUPS::Queue::Queue() {
  for (const char* g : kGroups) groups[g];
}

POPUPS::Queue::~Queue() {
  for (TimerHandle& t : pending) t.destroy();
}

void POPUPS::Setup() {
  Queue& q = queue();
  for (auto& [name, list] : q.groups) list.clear();
  q._open = false;
  // A step armed for the yard that is going away has nothing to show in the next one.
  cancelPending();
  // A window still on the screen as the next yard loads keeps its dim background. One the
  // player no longer sees (the yard's load drops the old layers with their windows) is
  // forgotten with its background: held as the current window it would keep the delayed
  // groups waiting for ever. A halting window's background stays until the restart.
  if (q.current && !drawn(*q.current)) {
    q.current->removeFromParent();
    q.current = nullptr;
  }
  if (!q.current && !GLOBAL::_halt()) RemoveBG();
  dropUncoveredBlockers();
}

void POPUPS::prefetch(const std::string& image) {
  if (!image.empty()) ImageCache::GetImageWithCallBack(picturePath(image), {}, true, kPictureFirst);
}

void POPUPS::Push(const DisplayObjectPtr& window, PopupShowFunction onShow, value::Json args,
                  const std::string& sound, const std::string& image, bool immediate, const std::string& group) {
  prefetch(image);
  Queue& q = queue();
  std::string target = group;
  if (GLOBAL::_catchup() && target == "now" && !immediate) target = "alerts";
  if (target == "now") q._lastGroup = "now";
  q.groups[target].push_back({window, std::move(onShow), std::move(args), sound, image});
  if (immediate) {
    Next();
  } else if (!q._open && !NewPopupSystem::dialogShowing()) {
    Show("now");
  }
}

void POPUPS::waitStep() {
  Queue& q = queue();
  auto& wait = q.groups["wait"];
  if (wait.empty()) return;
  q._lastGroup = "wait";
  const bool frontPage = std::dynamic_pointer_cast<FrontPageGraphic>(wait.front().window) != nullptr;
  NextDelayed(frontPage ? kFrontPageDelayMs : kWaitDelayMs);
}

void POPUPS::Show(const std::string& group) {
  if (GLOBAL::_catchup() && group != "tip") {
    waitStep();
    return;
  }
  Queue& q = queue();
  q._lastGroup = group;
  if (!q._open && standingWindowOpen()) {
    // Nothing is taken from the group: it is shown once the standing window has gone.
    if (q.pending.empty()) NextDelayed(kRecheckMs);
    return;
  }
  auto& list = q.groups[group];
  std::optional<PopupEntry> entry;
  if (!list.empty()) {
    entry = std::move(list.front());
    list.pop_front();
  }
  // An entry taken while a window is open is dropped.
  if (entry && !q._open) {
    showEntry(std::move(*entry));
    return;
  }
  if (group == "now" && q.groups["now"].empty() && !q.groups["wait"].empty()) {
    waitStep();
    return;
  }
  cancelPending();
  waitStep();
}

void POPUPS::showEntry(PopupEntry entry) {
  Queue& q = queue();
  q._open = true;
  AddBG();
  if (const auto& top = GLOBAL::_layerTop()) top->addChild(entry.window);
  q.current = entry.window;
  POPUPSETTINGS::AlignToCenter(*entry.window);
  POPUPSETTINGS::ScaleUp(entry.window);
  focusMessage(entry.window);
  if (!entry.sound.empty()) SOUNDS::Play(entry.sound);
  if (entry.onShow) entry.onShow(showValues(entry.args));
  // A window that draws nothing, or nothing the pointer can close, would leave the dim layer
  // catching every press: it is taken down again in the same frame and the queue goes on.
  // (Without a screen to draw on there is no dim layer to be caught under.)
  if (q.background && q.background->parent() && !closable(*entry.window)) {
    refuse(entry);
    return;
  }
  watchLeaving(entry.window, [] { HideB(); });
  placePicture(entry.window, entry.image);
}

void POPUPS::refuse(const PopupEntry& entry) {
  const DisplayObject& w = *entry.window;
  std::string kind = w.name();
  if (const auto* clip = dynamic_cast<const clips::LibraryClip*>(&w); clip && !clip->artName().empty())
    kind = clip->artName() + (kind.empty() || kind == clip->artName() ? "" : " '" + kind + "'");
  LOGGER::Log("err", "POPUPS: refused a window that cannot be seen or closed: " + (kind.empty() ? "unnamed" : kind) +
                         (entry.image.empty() ? "" : " (" + entry.image + ")"));
  HideB();
}

void POPUPS::placePicture(const DisplayObjectPtr& window, const std::string& image) {
  if (image.empty()) return;
  std::weak_ptr<DisplayObject> weak = window;
  ImageCache::Plain arrived = [weak](const std::string&, const Picture& picture) {
    auto shown = weak.lock();
    if (!picture || !shown || shown != queue().current) return;
    DisplayObjectContainer* c = containerOf(shown);
    DisplayObjectPtr holder = c ? c->getChildByName("mcImage") : nullptr;
    DisplayObjectContainer* mcImage = containerOf(holder);
    if (!mcImage) return;
    mcImage->removeChildren();
    mcImage->addChild(std::make_shared<Bitmap>(picture));
    mcImage->setMouseEnabled(false);
    mcImage->setMouseChildren(false);
    if (DisplayObjectPtr area = c->getChildByName("mcImageFrame")) {
      holder->setX(area->x() + (area->width() - holder->width()) / 2);
      holder->setY(area->y() + (area->height() - holder->height()) / 2);
    }
  };
  ImageCache::GetImageWithCallBack(picturePath(image), arrived, true, kPictureFirst);
}

void POPUPS::Next(Event*) {
  if (GLOBAL::_halt()) GLOBAL::CallJS("reloadPage");
  Queue& q = queue();
  if (GLOBAL::_catchup() && q._lastGroup != "tip") return;
  if (q.current) {
    Hide();
  } else {
    Show("now");
  }
}

void POPUPS::Hide() { HideB(); }

void POPUPS::HideB() {
  Queue& q = queue();
  q._open = false;
  RemoveBG();
  if (DisplayObjectPtr closing = std::move(q.current)) closing->removeFromParent();
  q.current = nullptr;
  if (delayedGroup(q._lastGroup)) {
    if (q._lastGroup == "tip") q._lastGroup = "now";
    NextDelayed(kCloseDelayMs);
    return;
  }
  Show(q._lastGroup);
}

void POPUPS::NextDelayed(int ms) {
  TimerHandle timer = GLOBAL::timers().create(ms, 1, [] { TimerDone(); });
  timer.start();
  queue().pending.push_back(timer);
}

void POPUPS::cancelPending() {
  std::vector<TimerHandle> armed = std::move(queue().pending);
  queue().pending.clear();
  for (TimerHandle& t : armed) t.destroy();
}

void POPUPS::TimerDone(Event*) {
  cancelPending();
  if (hasPopupsOpen()) {
    NextDelayed(kRecheckMs);
    return;
  }
  Show(queue()._lastGroup);
}

int POPUPS::QueueCount(const std::string& group) {
  const Queue& q = queue();
  auto it = q.groups.find(group);
  return it == q.groups.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<DisplayObjectPtr> POPUPS::queuedWindows(const std::string& group) {
  std::vector<DisplayObjectPtr> out;
  const Queue& q = queue();
  if (auto it = q.groups.find(group); it != q.groups.end())
    for (const PopupEntry& e : it->second) out.push_back(e.window);
  return out;
}

void POPUPS::StandAside(const DisplayObjectPtr& window) {
  if (!window) return;
  auto& list = queue().standing;
  std::erase_if(list, [](const std::weak_ptr<DisplayObject>& w) { return w.expired(); });
  list.push_back(window);
}

bool POPUPS::standingWindowOpen() {
  auto& list = queue().standing;
  std::erase_if(list, [](const std::weak_ptr<DisplayObject>& w) { return w.expired(); });
  for (const auto& weak : list)
    if (auto w = weak.lock(); w && w->stage() && w->visible()) return true;
  return false;
}

bool POPUPS::hasPopupsOpen() {
  const Queue& q = queue();
  if (q.current || q._open) return true;
  if (standingWindowOpen()) return true;
  if (BFOUNDATION* placing = GLOBAL::_newBuilding().get(); placing && placing->_placing) return true;
  // A window a yard load took away no longer holds the queue (the locker's flag clears at the load).
  return BUILDINGS::shown() || BUILDINGOPTIONS::shown() || STORE::shown() || ACADEMY::shown() ||
         CREATURELOCKER::_open();
}

void POPUPS::AddBG() {
  Queue& q = queue();
  if (q.background) q.background->removeFromParent();
  GLOBAL::RefreshScreen();
  const Rect& screen = GLOBAL::_SCREEN();
  clips::LibraryClipPtr bg = uiLibrary().build("popup_bg");
  bg->setName("popup_bg");
  bg->setPosition(screen.x, screen.y);
  bg->resizeArt(screen.width, screen.height);
  if (const auto& top = GLOBAL::_layerTop()) top->addChild(bg);
  q.background = bg;
}

void POPUPS::RemoveBG(const DisplayObjectPtr&) {
  Queue& q = queue();
  if (DisplayObjectPtr bg = std::move(q.background)) bg->removeFromParent();
  q.background = nullptr;
}

void POPUPS::Add(const DisplayObjectPtr& object, int align) {
  if (!object) return;
  if (const auto& top = GLOBAL::_layerTop()) top->addChild(object);
  if (align == k_TOP_LEFT) assignAlignToUpperLeft(object);
  if (align == k_CENTER) assignAlignToCenter(object);
}

void POPUPS::Remove(const DisplayObjectPtr& object) {
  if (!object || !object->parent()) return;
  stopAligning(*object);
  object->removeFromParent();
}

void POPUPS::assignAlignToUpperLeft(const DisplayObjectPtr& object) { keepAligned(object, false); }

void POPUPS::assignAlignToCenter(const DisplayObjectPtr& object) { keepAligned(object, true); }

void POPUPS::keepAligned(const DisplayObjectPtr& object, bool centre) {
  if (!object) return;
  auto align = [centre](DisplayObject& o) {
    if (centre) {
      POPUPSETTINGS::AlignToCenter(o);
    } else {
      POPUPSETTINGS::AlignToUpperLeft(o, true);
    }
  };
  align(*object);
  std::weak_ptr<DisplayObject> weak = object;
  ListenerId id = object->addEventListener(events::kEnterFrame, [weak, align](Event&) {
    if (auto o = weak.lock()) align(*o);
  });
  queue().alignments.push_back({weak, id});
}

void POPUPS::stopAligning(const DisplayObject& object) {
  auto& list = queue().alignments;
  std::erase_if(list, [&object](const Queue::Aligned& a) {
    auto o = a.object.lock();
    if (o.get() == &object) o->removeEventListener(a.listener);
    return !o || o.get() == &object;
  });
}

}  // namespace qf
