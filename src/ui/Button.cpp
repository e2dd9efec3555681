/*
 * Drives the library's buttons and checkbox by turning state flags into frame numbers. Button's
 * setters change a flag and call Update, while Over and Out pick the frames for the pointer; its
 * label is shrunk or wrapped to fit the face, and the cached drawing is invalidated when frame or
 * label changes. ButtonBrown adds a label colour to each of these steps. SmallButton has four
 * frames and one flag, and Checkbox combines four flags and dispatches CHECK_EVENT when it flips.
 */
#include "ui/Button.hpp"

#include <cmath>

#include "platform/fx/display_filters.hpp"
#include "platform/text/text_layout.hpp"
#include "shell/KEYS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {
constexpr const char* kLabelChild = "tLabel";
constexpr double kLabelX = 1, kLabelHeight = 20, kLabelRise = 8, kTabLabelY = 2, kDisabledAlpha = 0.5;
// A label too long for its field steps down in size (to two lines below kOneLineLabelSize)
// rather than lose its ends.
constexpr double kLabelSize = 9, kOneLineLabelSize = 7, kSmallestLabelSize = 6, kLabelSizeStep = 0.5;

TextFormat labelFormat(std::uint32_t colour) {
  TextFormat f("DejaVu Sans", kLabelSize, colour);
  f.align = TextAlign::Center;
  return f;
}
}  // namespace

// ---- Button ----

std::shared_ptr<Button> Button::create() { return uiLibrary().create<Button>(kArt); }

Button::Button() {
  addEventListener(events::kRollOver, [this](Event& e) { Over(&e); });
  addEventListener(events::kRollOut, [this](Event& e) { Out(&e); });
  // Windows hold many buttons: each is drawn once and reused until its frame or label changes.
  fx::setCacheAsBitmap(*this, true);
}

// The label comes first, because the steps that format, place and colour it do nothing without
// _txt.
void Button::setup() {
  makeLabel();
  ButtonClip::setup();
  Update();
}

// A text field already in the art under the label's name is reused; otherwise one is added. It
// ignores the mouse, so the pointer acts on the button and not on the text.
void Button::makeLabel() {
  _txt = findChild<TextField>(kLabelChild);
  if (!_txt) {
    _txt = std::make_shared<TextField>();
    _txt->setName(kLabelChild);
    addChild(_txt);
  }
  _txt->setSelectable(false);
  _txt->setMouseEnabled(false);
  const std::string shown = label();
  // The default format applies to text set after it; the setTextFormat call below covers the
  // characters already in the field. A button without a label shows "xxxx" until Setup gives it
  // one.
  _txt->setDefaultTextFormat(labelFormat(kLabelColour));
  _txt->setText(shown.empty() ? "xxxx" : shown);
  _txt->setTextFormat(labelFormat(kLabelColour));
  centreLabel();
}

// On a face 100 wide the field is 98 wide and starts 1 in from the left edge; the lower bound of 1
// keeps the width positive on a very narrow face.
void Button::centreLabel() {
  if (!_txt) return;
  const Rect face = artBox();
  _txt->setSize(std::max(1.0, face.width - 2 * kLabelX), kLabelHeight);
  _txt->setX(face.x + kLabelX);
  fitLabel();
}

// _txt must exist here; fitLabel tests it before calling. The line count decides the height, so
// this runs after the size has been fitted.
void Button::placeLabel() {
  const Rect face = artBox();
  if (_tab) {
    _txt->setY(face.y + kTabLabelY);
  } else if (_txt->numLines() > 1) {
    // Two lines fill the face: set at one line's place the lower one would sit on the rim.
    _txt->setY(std::trunc(face.y + (face.height - _txt->textHeight()) / 2) - kTextGutter);
  } else {
    // On a face 30 high the label sits 7 below the top: 30 / 2 - 8. Truncating keeps the offset a
    // whole number.
    _txt->setY(face.y + std::trunc(face.height / 2 - kLabelRise));
  }
}

void Button::fitLabel() {
  if (!_txt) return;
  // A centred line wider than its field loses both ends ("iew hatcher"): the type gets smaller
  // until the whole label shows, and a label still too long at a small size takes two lines.
  _txt->setWordWrap(false);
  // An earlier, longer label may have left the field in two-line mode, so both settings are turned
  // off before the width is measured again.
  _txt->setMultiline(false);
  fitLabelSize();
  placeLabel();
}

void Button::fitLabelSize() {
  TextFormat size;
  double s = kLabelSize;
  // maxScrollH above 0 means the line is wider than the field. The size goes 9, 8.5, 8, 7.5, 7 and
  // stops there, even if the line is still too wide.
  while (_txt->maxScrollH() > 0 && s > kOneLineLabelSize) {
    s -= kLabelSizeStep;
    size.size = s;
    _txt->setTextFormat(size);
  }
  if (_txt->maxScrollH() <= 0) return;
  _txt->setMultiline(true);
  _txt->setWordWrap(true);
  // With two lines allowed the size starts again at 9 and goes down to 6. maxScrollV of 1 means
  // that all the lines are visible; if even 6 is too large, the label stays at 6.
  for (s = kLabelSize; s >= kSmallestLabelSize; s -= kLabelSizeStep) {
    size.size = s;
    _txt->setTextFormat(size);
    if (_txt->maxScrollV() <= 1) return;
  }
}

// A width or height of 0 or less leaves that scale alone; otherwise the scale is the wanted size
// over the art's, so 120 on art 80 wide gives 1.5. An empty text keeps the present label but still
// places it again, since the tab flag may have changed.
void Button::Setup(const std::string& text, bool tab, double width, double height) {
  _tab = tab;
  if (width > 0 && artWidth() > 0) setScaleX(width / artWidth());
  if (height > 0 && artHeight() > 0) setScaleY(height / artHeight());
  if (!text.empty() && _txt) {
    rememberLabel(text);
    _txt->setText(text);
    TextFormat bold = labelFormat(kLabelColour);
    bold.bold = true;
    _txt->setTextFormat(bold);
  }
  centreLabel();
  // Update invalidates the cached drawing only when the frame changes, so a new text on the same
  // frame needs this call.
  labelChanged();
  Update();
}

void Button::SetupKey(const std::string& key, bool tab, double width, double height) {
  rememberKey(key);
  Setup(KEYS::Get(key), tab, width, height);
}

// Highlight wins over the other flags, so a highlighted button shows frame 4 even when disabled.
// Next comes disabled with 3; an enabled button shows 2 when selected, else 1.
int Button::stateFrame(bool highlight, bool enabled, bool selected) {
  if (highlight) return 4;
  if (enabled) return selected ? 2 : 1;
  return 3;
}

// 0 means "keep the present frame", which showFrame honours: a disabled button does not react to
// the pointer unless it is highlighted.
int Button::overFrame(bool highlight, bool enabled) {
  if (highlight) return 5;
  return enabled ? 2 : 0;
}

int Button::outFrame(bool highlight, bool enabled, bool selected) {
  if (highlight) return 4;
  if (enabled) return selected ? 2 : 1;
  return 0;
}

void Button::showFrame(int frame) {
  if (frame <= 0) return;
  // The comparison must come before gotoAndStop, which changes currentFrame.
  const bool changed = frame != currentFrame();
  gotoAndStop(frame);
  if (changed) fx::invalidateCache(*this);
}

void Button::labelChanged() { fx::invalidateCache(*this); }

void Button::Update() { showFrame(stateFrame(_highlight, _enabled, _selected)); }

void Button::Over(Event*) { showFrame(overFrame(_highlight, _enabled)); }

void Button::Out(Event*) { showFrame(outFrame(_highlight, _enabled, _selected)); }

void Button::Enabled(bool on) {
  if (on == _enabled) return;
  _enabled = on;
  if (_txt) _txt->setAlpha(on ? 1 : kDisabledAlpha);
  setUseHandCursor(on);
  // The alpha has changed even where the frame has not, as on a highlighted button that stays on
  // frame 4, so the cached drawing is dropped here.
  labelChanged();
  Update();
}

void Button::Highlight(bool on) {
  if (on == _highlight) return;
  _highlight = on;
  Update();
}

void Button::Selected(bool on) {
  if (on == _selected) return;
  _selected = on;
  Update();
}

void Button::Counter(int n) {
  if (n == _counter) return;
  _counter = n;
  Update();
}

// ---- ButtonBrown ----

std::shared_ptr<ButtonBrown> ButtonBrown::create() { return uiLibrary().create<ButtonBrown>(kArt); }

void ButtonBrown::SetupColour(const std::string& text, bool tab, double width, double height,
                              const std::string& colour) {
  // The given colour shows only until the state colour replaces it as Setup ends.
  Button::Setup(text, tab, width, height);
  (void)colour;
}

void ButtonBrown::SetupKeyColour(const std::string& key, bool tab, double width, double height,
                                 const std::string& colour) {
  rememberKey(key);
  SetupColour(KEYS::Get(key), tab, width, height, colour);
}

std::uint32_t ButtonBrown::updateColour(bool highlight, bool, bool) { return highlight ? _onColor : _offColor; }

// Rolling over swaps the colours: a highlighted label takes the off colour, an enabled plain one
// the on colour. 0 means that the label keeps its colour, as with frame 0.
std::uint32_t ButtonBrown::overColour(bool highlight, bool enabled) {
  if (highlight) return _offColor;
  return enabled ? _onColor : 0;
}

std::uint32_t ButtonBrown::outColour(bool highlight, bool enabled, bool selected) {
  if (highlight) return _onColor;
  if (enabled) return selected ? _onColor : _offColor;
  return 0;
}

// 0 is reserved for "no change", so pure black cannot be set this way. The new format also puts
// the type back to its full size, so the label has to be fitted again.
void ButtonBrown::applyColour(std::uint32_t colour) {
  if (colour == 0 || !_txt) return;
  TextFormat f = labelFormat(colour);
  _txt->setTextFormat(f);
  fitLabel();
  labelChanged();
}

void ButtonBrown::Update() {
  Button::Update();
  applyColour(updateColour(_highlight, _enabled, _selected));
}

void ButtonBrown::Over(Event* e) {
  Button::Over(e);
  applyColour(overColour(_highlight, _enabled));
}

void ButtonBrown::Out(Event* e) {
  Button::Out(e);
  applyColour(outColour(_highlight, _enabled, _selected));
}

// ---- SmallButton ----

std::shared_ptr<SmallButton> SmallButton::create() { return uiLibrary().create<SmallButton>(kArt); }

SmallButton::SmallButton() {
  setButtonMode(true);
  setUseHandCursor(true);
  // The button's parts are no mouse targets of their own, so the pointer events come from the
  // button as a whole.
  setMouseChildren(false);
  addEventListener(events::kRollOver, [this](Event& e) { Over(&e); });
  addEventListener(events::kRollOut, [this](Event& e) { Out(&e); });
}

// Frames 1 and 2 are the plain pair, 3 and 4 the highlighted one; the second of each pair is for
// the pointer over the button.
void SmallButton::Highlight(bool on) {
  highlight_ = on;
  gotoAndStop(on ? 3 : 1);
}

void SmallButton::Over(Event*) { gotoAndStop(highlight_ ? 4 : 2); }

void SmallButton::Out(Event*) { gotoAndStop(highlight_ ? 3 : 1); }

// ---- Checkbox ----

std::shared_ptr<Checkbox> Checkbox::create() { return uiLibrary().create<Checkbox>(kArt); }

Checkbox::Checkbox() {
  setMouseChildren(false);
  // The ids are kept so that Remove can take off these four listeners.
  hooks_ = {addEventListener(events::kMouseDown, [this](Event& e) { onDown(&e); }),
            addEventListener(events::kMouseUp, [this](Event& e) { onUp(&e); }),
            addEventListener(events::kRollOver, [this](Event& e) { onOver(&e); }),
            addEventListener(events::kRollOut, [this](Event& e) { onOut(&e); })};
}

// Disabled wins over pressed, and pressed over rolled over. A ticked, enabled box that is pressed
// with the pointer on it shows 8, not 4.
int Checkbox::frameFor(bool ticked, bool enabled, bool pressed, bool over) {
  if (!enabled) return ticked ? 6 : 5;
  if (pressed) return ticked ? 8 : 7;
  if (over) return ticked ? 4 : 3;
  return ticked ? FRAME_SELECT : FRAME_DESELECT;
}

void Checkbox::Update() { gotoAndStop(frameFor(checked_, enabled_, pressed_, over_)); }

// The flag changes before the event goes out, so a listener that reads the box sees the new state.
void Checkbox::flip() {
  checked_ = !checked_;
  Event changed(CHECK_EVENT);
  dispatchEvent(changed);
}

void Checkbox::onDown(Event*) {
  pressed_ = true;
  Update();
}

// A disabled box drops its pressed state but does not flip. The redraw comes last, after the
// listeners have run, so it includes anything they changed.
void Checkbox::onUp(Event*) {
  pressed_ = false;
  if (enabled_) flip();
  Update();
}

void Checkbox::onOver(Event*) {
  over_ = true;
  Update();
}

void Checkbox::onOut(Event*) {
  over_ = false;
  Update();
}

void Checkbox::onClick(Event*) {
  if (enabled_) flip();
}

// Setting the state from code dispatches no CHECK_EVENT; only a flip does.
void Checkbox::Checked(bool on) {
  checked_ = on;
  Update();
}

void Checkbox::Enabled(bool on) {
  enabled_ = on;
  Update();
}

void Checkbox::toggle() { flip(); }

// The list is emptied, so a second call removes nothing.
void Checkbox::Remove() {
  for (ListenerId id : hooks_) removeEventListener(id);
  hooks_.clear();
}

// Puts a new box where a placeholder stands, with its position, scale, frame and name, so lookups
// by name now find the box. Without a placeholder, the caller gets a plain box that has no parent
// yet.
std::shared_ptr<Checkbox> Checkbox::Replace(const DisplayObjectPtr& placeholder) {
  std::shared_ptr<Checkbox> box = create();
  if (!placeholder) return box;
  box->setPosition(placeholder->x(), placeholder->y());
  box->setScaleX(placeholder->scaleX());
  box->setScaleY(placeholder->scaleY());
  if (auto* shown = dynamic_cast<Clip*>(placeholder.get())) box->gotoAndStop(shown->currentFrame());
  box->setName(placeholder->name());
  if (DisplayObjectContainer* parent = placeholder->parent()) {
    // The index is read before the removal, because afterwards the parent no longer knows the
    // placeholder. Adding the box at the same index keeps the order: a placeholder at 3 gives way
    // to a box at 3, and later children keep their places.
    const int index = parent->getChildIndex(placeholder.get());
    parent->removeChild(placeholder);
    parent->addChildAt(box, index);
  }
  return box;
}

}  // namespace qf
