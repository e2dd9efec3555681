#include "progression/TUTORIALPOPUPMC.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/event.hpp"
#include "platform/display/stage.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {
constexpr double kFullScreenButtonLeftOfSound = 31;
// Room around a label on its face, beside the label's own margins.
constexpr double kLabelRoom = 12;

// A face wide enough to show the button's label whole, never narrower than `least`.
double faceFor(const Button& b, double least) {
  const auto& label = b.labelField();
  if (!label) return least;
  const double margins = b.artWidth() - label->width();
  return std::max(least, std::ceil(label->textWidth() + margins + kLabelRoom));
}
}  // namespace

std::shared_ptr<TUTORIALPOPUPMC> TUTORIALPOPUPMC::create(int posX, int posY) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<TUTORIALPOPUPMC>(kArt);
  auto bubble = lib.create<TUTORIALPOPUPMC>(kArt);
  bubble->SetPos(posX, posY);
  return bubble;
}

std::shared_ptr<Button> TUTORIALPOPUPMC::mcButton() const { return child<Button>("mcButton"); }

void TUTORIALPOPUPMC::setup() {
  const auto button = mcButton();
  // The tutorial tells a press from a polled advance by the event it is handed.
  button->addEventListener(events::kClick, [](Event& e) { TUTORIAL::Advance(&e); });
  button->Highlight(true);
  if (auto* blocker = mcBlocker()->asContainer()) blocker->setMouseChildren(false);
  mcBlocker()->setMouseEnabled(true);
  mcText()->setAutoSize(TextFieldAutoSize::Left);
  m_origButtonWidth = button->width();
  m_origButtonX = button->x();
}

double TUTORIALPOPUPMC::bubbleHeight() const { return mcBubble()->artHeight(); }

void TUTORIALPOPUPMC::Say(const std::string& html, bool block, bool button) {
  const auto text = mcText();
  text->setHtmlText(html);
  const auto main = mcButton();
  main->SetupKey(TUTORIAL::_stage() < TUTORIAL::kOverStage ? "tut_next_btn" : "tut_finish_btn");
  mcBlocker()->setVisible(block);
  double height = text->height();
  if (button) {
    mcArrow()->setVisible(TUTORIAL::_stage() <= kPointerLastStage);
    main->setScaleX(1);
    if (main->artWidth() != m_origButtonWidth) main->resizeArt(m_origButtonWidth, main->artHeight());
    main->setX(m_origButtonX);
    main->setVisible(true);
    height += kButtonRoom;
  } else {
    mcArrow()->setVisible(false);
    main->setVisible(false);
    height += kPlainRoom;
  }
  if (m_button2) m_button2->setVisible(false);
  removeFullScreenButton();
  mcBubble()->resizeArt(mcBubble()->artWidth(), height);
  text->setY(kTextTop - height);
}

void TUTORIALPOPUPMC::showTwoButtons(const std::string& firstKey, const std::string& secondKey,
                                     std::function<void(Event&)> second) {
  mcArrow()->setVisible(false);
  const auto main = mcButton();
  // The pair ends where the single button ends, inside the bubble.
  const double right = main->x() + main->width();
  const double least = main->width() / kTwoButtonShrink;
  main->Highlight(false);
  main->SetupKey(firstKey);
  if (m_button2) m_oldButtons.push_back(m_button2);
  m_button2 = Button::create();
  m_button2->Highlight(true);
  m_button2->SetupKey(secondKey);
  // Both faces are drawn at the width their labels need, side by side; a scale would squash
  // the labels with them.
  const double width = std::max(faceFor(*main, least), faceFor(*m_button2, least));
  const double height = main->artHeight();
  main->setScaleX(1);
  main->resizeArt(width, height);
  main->SetupKey(firstKey);
  m_button2->resizeArt(width, height);
  m_button2->SetupKey(secondKey);
  main->setX(right - 2 * width - kTwoButtonGap);
  m_button2->setPosition(right - width, main->y());
  m_button2->addEventListener(events::kClick, [second = std::move(second)](Event& e) {
    if (second) second(e);
  });
  addChild(m_button2);
}

void TUTORIALPOPUPMC::addFullScreenButton(std::function<void(Event&)> onClick) {
  removeFullScreenButton();
  const StagePtr& stage = GLOBAL::stage();
  if (!stage) return;
  m_fullScreenButton = uiLibrary().create<clips::LibraryClip>("buttonFullscreen");
  m_fullScreenButton->addEventListener(events::kClick, [onClick = std::move(onClick)](Event& e) {
    if (onClick) onClick(e);
  });
  stage->addChild(m_fullScreenButton);
  placeFullScreenButton();
}

void TUTORIALPOPUPMC::removeFullScreenButton() {
  if (!m_fullScreenButton) return;
  m_fullScreenButton->removeFromParent();
  m_fullScreenButton.reset();
}

void TUTORIALPOPUPMC::placeFullScreenButton() {
  if (!m_fullScreenButton) return;
  const auto& top = UI2::_top();
  if (!top) return;
  // The button stands on the stage itself, so the bar's place is read on the stage too.
  const Point bar = top->localToGlobal({0, 0});
  double soundX = bar.x;
  if (auto sound = top->findChild<DisplayObject>("mcSound")) soundX = sound->localToGlobal({0, 0}).x;
  m_fullScreenButton->setPosition(soundX - kFullScreenButtonLeftOfSound, bar.y);
}

void TUTORIALPOPUPMC::Resize() {
  const Rect& screen = GLOBAL::_SCREEN();
  const Rect& design = GLOBAL::_SCREENINIT();
  // Full screen centres the bubble on the design area, clear of the bottom menu only on a
  // window that has grown: a window the system kept at its size lays out as it is.
  const bool full = GLOBAL::isFullScreen() && GLOBAL::StageWidth() > design.width;
  const double width = mcBubble()->artWidth(), height = bubbleHeight();
  setX(full ? (design.right() - width) / 2 + posX : screen.x + posX);
  setY(design.y - screen.y + posY);
  const DisplayObjectPtr blocker = mcBlocker();
  blocker->setWidth(screen.width);
  blocker->setHeight(screen.height);
  blocker->setX(full ? -((screen.width - width) * 0.5 + posX) : -posX);
  blocker->setY(full ? -(screen.height * 0.5 - height * 1.5 + posY) : -posY);
  placeFullScreenButton();
}

}  // namespace qf
