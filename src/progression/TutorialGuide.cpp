/*
 * Creates the guide's two clips, binding each class to its art on first use, and lays a bubble out
 * from top to bottom: text, optional button, then a background sized to hold both.
 */
#include "progression/TutorialGuide.hpp"

#include <cmath>

#include "platform/clips/clip_library.hpp"
#include "platform/display/event.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"

namespace qf {

namespace {

template <class T>
std::shared_ptr<T> createBound(const char* art) {
  clips::ClipLibrary& lib = clips::ClipLibrary::shared();
  if (!lib.bound(art)) lib.bind<T>(art);
  return lib.create<T>(art);
}

}  // namespace

std::shared_ptr<TutorialBubble> TutorialBubble::create() { return createBound<TutorialBubble>(kArt); }

std::shared_ptr<Button> TutorialBubble::bNext() const { return child<Button>("bNext"); }

bool TutorialBubble::hasNext() const {
  const auto next = bNext();
  return next && next->visible();
}

void TutorialBubble::Setup(const std::string& text, std::function<void()> onNext) {
  auto field = tText();
  field->setHtmlText(text);
  // With the text at y 10 and 33.2 high this gives 10 + 34 + 12 = 56. A button 20 high then sits
  // at 56 and the background ends at 88.
  double height = field->y() + std::ceil(field->textHeight()) + kPadding;
  auto next = bNext();
  if (next) {
    // Without a handler the button is hidden, which is what makes hasNext report false.
    next->setVisible(static_cast<bool>(onNext));
    if (onNext) {
      next->SetupKey("btn_next");
      next->setY(height);
      height += next->height() + kPadding;
      next->addEventListener(events::kClick, [onNext = std::move(onNext)](Event&) { onNext(); });
    }
  }
  mcBG()->resizeArt(mcBG()->artWidth(), height);
}

std::shared_ptr<TutorialArrow> TutorialArrow::create() { return createBound<TutorialArrow>(kArt); }

}  // namespace qf
