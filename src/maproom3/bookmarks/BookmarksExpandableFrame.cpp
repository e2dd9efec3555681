/*
 * Lays out a framed strip and moves it between an open and a collapsed state, at once or with
 * tweens. The build draws it as open and then collapses it without a move. Expand and Collapse
 * flip the state, work out where the footer and the frame must end, and hand the figures to
 * tweenTo, which sets them together. In an upward frame the change of y cancels the footer's own
 * travel, so the footer ends at the same place in the parent either way.
 */
#include "maproom3/bookmarks/BookmarksExpandableFrame.hpp"

#include <cmath>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

DisplayObjectPtr framePart(const clips::LibraryClip& art, const char* name) { return art.child<DisplayObject>(name); }

}  // namespace

std::shared_ptr<BookmarksExpandableFrame> BookmarksExpandableFrame::Create(DisplayObjectPtr contents,
                                                                           const std::string& headerText,
                                                                           int maxExpandedHeight, bool expandUp) {
  std::shared_ptr<BookmarksExpandableFrame> f(new BookmarksExpandableFrame());
  f->m_Contents = std::move(contents);
  f->m_ExpandUp = expandUp;
  // Measured once, here: contents that grow later do not raise it. A height of 120.7 becomes 120,
  // and no contents gives 0, which hides the button.
  f->m_MaxExpandedHeight =
      maxExpandedHeight != -1 ? maxExpandedHeight
                              : (f->m_Contents ? static_cast<int>(std::trunc(f->m_Contents->height())) : 0);
  f->build(headerText);
  return f;
}

BookmarksExpandableFrame::~BookmarksExpandableFrame() = default;

DisplayObjectPtr BookmarksExpandableFrame::frameHeader() const { return framePart(*m_Art, "frameHeader"); }
std::shared_ptr<clips::LibraryClip> BookmarksExpandableFrame::collapseExpandButton() const {
  return m_Art->child<clips::LibraryClip>("collapseExpandButton");
}
std::shared_ptr<TextField> BookmarksExpandableFrame::headerText() const { return m_Art->child<TextField>("headerText"); }

void BookmarksExpandableFrame::build(const std::string& text) {
  m_Art = uiLibrary().build(kArt);
  addChild(m_Art);
  headerText()->setHtmlText(text);
  headerText()->setMouseEnabled(false);
  auto container = m_Art->child<Sprite>("contentsContainer");
  if (m_Contents) container->addChild(m_Contents);
  // The background is the mask, so its height decides how much of the contents shows.
  container->setMask(framePart(*m_Art, "background"));

  // Placed as if open, so that the collapse below brings an upward frame back to its place.
  if (m_ExpandUp) setY(y() - upShift());

  const int look = BASE::isAshdeepMainYardOrOutpost() ? ASHDEEP_LOOK_FRAME : SURFACE_LOOK_FRAME;
  for (const char* name : {"frameHeader", "frameBorders", "frameFooter"})
    m_Art->child<clips::LibraryClip>(name)->gotoAndStop(look);
  framePart(*m_Art, "frameBorders")->setMouseEnabled(false);

  Collapse(false);

  auto button = collapseExpandButton();
  button->setVisible(m_MaxExpandedHeight > 0);
  button->setButtonMode(true);
  button->setUseHandCursor(true);
  // A weak pointer, since the frame holds the art, the art the button and the button this handler;
  // a strong one would close the ring and keep the frame alive.
  std::weak_ptr<BookmarksExpandableFrame> weak = std::static_pointer_cast<BookmarksExpandableFrame>(shared_from_this());
  m_onButton = button->addEventListener(events::kClick, [weak](Event&) {
    if (auto self = weak.lock()) self->Toggle();
  });
}

// Equal to footerY(true) - footerY(false). With a header from 0 to 30, a footer 10 high and an
// open height of 200, the footer goes from 20 to 230 and the frame moves up by 210.
double BookmarksExpandableFrame::upShift() const { return m_MaxExpandedHeight + framePart(*m_Art, "frameFooter")->height(); }

// Collapsed, the footer lies over the lower edge of the header and ends where the header ends.
double BookmarksExpandableFrame::footerY(bool open) const {
  const DisplayObjectPtr header = frameHeader();
  const double below = header->y() + header->height();
  return open ? below + m_MaxExpandedHeight : below - framePart(*m_Art, "frameFooter")->height();
}

// The place the frame is on or on its way to, so that a toggle during a move keeps count.
double BookmarksExpandableFrame::restingY() const {
  // For a frame resting at 400 with a shift of 210, Expand heads for 190; a Collapse at 300 on the
  // way then aims at 190 + 210 = 400, not 510.
  return GLOBAL::tweener().isActive(m_yTween) ? m_TargetY : y();
}

void BookmarksExpandableFrame::Expand(bool animate) {
  if (m_Expanded) return;
  m_Expanded = true;
  // Worked out before tweenTo, which resets m_yTween and so ends the use of m_TargetY.
  const double frameY = m_ExpandUp ? restingY() - upShift() : restingY();
  tweenTo(m_MaxExpandedHeight, footerY(true), frameY, animate);
  collapseExpandButton()->gotoAndStop(BUTTON_EXPANDED_FRAME);
}

void BookmarksExpandableFrame::Collapse(bool animate) {
  if (!m_Expanded) return;
  m_Expanded = false;
  const double frameY = m_ExpandUp ? restingY() + upShift() : restingY();
  tweenTo(0, footerY(false), frameY, animate);
  collapseExpandButton()->gotoAndStop(BUTTON_COLLAPSED_FRAME);
}

void BookmarksExpandableFrame::Toggle() {
  if (m_Expanded)
    Collapse();
  else
    Expand();
}

void BookmarksExpandableFrame::tweenTo(double bodyHeight, double footer, double frameY, bool animate) {
  m_tweens.clear();
  m_yTween = 0;
  const DisplayObjectPtr background = framePart(*m_Art, "background"), borders = framePart(*m_Art, "frameBorders"),
                         frameFooter = framePart(*m_Art, "frameFooter");
  if (!animate) {
    background->setHeight(bodyHeight);
    borders->setHeight(bodyHeight);
    frameFooter->setY(footer);
    setY(frameY);
    return;
  }
  fx::TweenOptions options;
  options.scope = &m_tweens;
  auto& tweener = GLOBAL::tweener();
  for (const DisplayObjectPtr& body : {background, borders})
    tweener.to(body, EXPAND_TWEEN_TIME, {fx::prop(body, "height", &DisplayObject::height, &DisplayObject::setHeight, bodyHeight)},
               options);
  tweener.to(frameFooter, EXPAND_TWEEN_TIME, {fx::prop(frameFooter, "y", &DisplayObject::y, &DisplayObject::setY, footer)},
             options);
  // A frame that opens downward keeps its y, so no move starts here and m_yTween stays 0.
  if (frameY != y()) {
    const DisplayObjectPtr self = shared_from_this();
    m_TargetY = frameY;
    m_yTween = tweener.to(self, EXPAND_TWEEN_TIME, {fx::prop(self, "y", &DisplayObject::y, &DisplayObject::setY, frameY)},
                          options);
  }
}

// The reset id lets a second call pass over the button.
void BookmarksExpandableFrame::Clear() {
  m_tweens.clear();
  if (m_onButton) collapseExpandButton()->removeEventListener(m_onButton);
  m_onButton = {};
  if (m_Contents) m_Contents->removeFromParent();
}

}  // namespace qf
