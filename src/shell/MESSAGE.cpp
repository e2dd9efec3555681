/*
 * Builds a modal message box from library art, lays it out around its text and runs a button's
 * callback once the box is closed. Show stores the callbacks and their arguments, sizes the
 * background, then adds a blocker and the box to the top layer. A click goes to Action or Action2,
 * which copy what they need, call Hide and only then call back. The shown flag pairs the blocker
 * added by Show with the one Hide removes.
 */
#include "shell/MESSAGE.hpp"

#include <cmath>

#include "platform/clips/clip_library.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/Console.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"

namespace qf {

using value::Json;

namespace {
constexpr std::size_t kMostArgs = 4, kMostArgs2 = 3;

// The list's elements, as the callback takes them; null and non-lists give none.
Json elements(const Json& args) {
  if (args.is_array()) return args;
  return Json::array();
}
}  // namespace

std::shared_ptr<MESSAGE> MESSAGE::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<MESSAGE>(kArt);
  return lib.create<MESSAGE>(kArt);
}

std::shared_ptr<MESSAGE> MESSAGE::Show(const std::string& text, const std::string& label1,
                                       MessageAction action1, Json args1, const std::string& label2,
                                       MessageAction action2, Json args2, int /*unused*/, bool closable) {
  auto self = std::static_pointer_cast<MESSAGE>(shared_from_this());
  std::weak_ptr<MESSAGE> weak = self;
  action_ = std::move(action1);
  args_ = std::move(args1);
  action2_ = std::move(action2);
  args2_ = std::move(args2);

  auto message = child<TextField>("tMessage");
  message->setAutoSize(TextFieldAutoSize::Center);
  message->setHtmlText(text);
  auto bg = child<frame>("mcBG");
  double height = message->height() + 45;

  struct Slot {
    std::shared_ptr<clips::ButtonClip> button;
    const std::string& label;
    void (MESSAGE::*handler)(Event*);
  };
  int shownButtons = 0;
  for (const Slot& s :
       {Slot{bAction(), label1, &MESSAGE::Action}, Slot{bAction2(), label2, &MESSAGE::Action2}}) {
    if (s.label.empty()) {
      s.button->setVisible(false);
      continue;
    }
    s.button->setLabel(s.label);
    // The box holds its buttons, so a listener owning the box would keep both alive for ever; the
    // weak pointer avoids that cycle.
    s.button->addEventListener(events::kClick, [weak, handler = s.handler](Event& e) {
      if (auto box = weak.lock()) ((*box).*handler)(&e);
    });
    height += 30;
    ++shownButtons;
  }

  // The art is centred on its origin. A text 40 high with two buttons gives 40 + 45 + 60 = 145, so
  // the background starts at -72, the text at -52 and the buttons at 28.
  bg->resizeArt(bg->artWidth(), height);
  bg->setY(-std::trunc(height / 2));
  bg->Setup(closable, [weak] {
    if (auto box = weak.lock()) box->Hide();
  });
  message->setY(bg->y() + 20);
  const double buttonsY = bg->y() + height - 45;
  for (const auto& button : {bAction(), bAction2()}) button->setY(buttonsY);
  // A lone button sits in the middle rather than on its side of the pair.
  if (shownButtons == 1) {
    auto lone = label1.empty() ? bAction2() : bAction();
    lone->setX(-std::trunc(lone->artWidth() / 2));
  }

  // The blocker goes in before the box, so that the box is added above it and still takes clicks.
  GLOBAL::BlockerAdd(GLOBAL::_layerTop());
  if (const auto& top = GLOBAL::_layerTop()) top->addChild(self);
  shown_ = true;
  Center();
  ScaleUp();
  return self;
}

void MESSAGE::Action(Event*) {
  // Hide takes the box off its parent, which may hold the last reference; this one keeps the
  // object alive until the handler returns.
  auto keep = shared_from_this();
  MessageAction action = action_;
  Json args = elements(args_);
  Hide();
  if (!action) return;
  if (args.size() > kMostArgs) {
    Console::print("ERROR: MESSAGE.Action only handles up to 4 parameters! (cause its programmed funky)");
    return;
  }
  try {
    action(args);
  } catch (const std::exception& e) {
    Console::warning(std::string(e.what()) + " MESSAGE.Action (invalid action and/or arguments)");
  } catch (...) {
    Console::warning("unknown failure MESSAGE.Action (invalid action and/or arguments)");
  }
}

void MESSAGE::Action2(Event*) {
  auto keep = shared_from_this();
  MessageAction action = action2_;
  Json args = elements(args2_);
  Hide();
  if (action && args.size() <= kMostArgs2) action(args);
}

void MESSAGE::Hide(Event*) {
  // Only an open box gives back a blocker: a second close would take another box's.
  if (!shown_) return;
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  removeFromParent();
  shown_ = false;
}

void MESSAGE::Resize() {
  Point centre = GLOBAL::_SCREENCENTER();
  // A centre of exactly 0,0 counts as not yet known, and the middle of the initial screen
  // rectangle is used: 800 by 600 at 0,0 gives 400,300.
  if (centre.x == 0 && centre.y == 0) {
    const Rect& init = GLOBAL::_SCREENINIT();
    centre = {init.x + init.width / 2, init.y + init.height / 2};
  }
  setPosition(centre.x, centre.y);
}

void MESSAGE::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void MESSAGE::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
