/*
 * Builds the rows of the attack panel from which the player loads monsters and champions for a
 * drop. FlingerRow gives both kinds their background, picture, name and hover bubble;
 * CREATUREBUTTON adds plus and minus buttons that repeat while held, and CHAMPIONBUTTON adds send
 * and retreat. Adding and taking back go through the bucket shared in ATTACK, followed by
 * BucketUpdate, and a monster row reads its count back from that bucket. Rows must come from
 * create, which stores the id before construct uses it and puts the row under a shared pointer
 * first. Outside attack mode the buttons are hidden.
 */
#include "ui/CREATUREBUTTON.hpp"

#include <algorithm>
#include <cmath>

#include "ai/ATTACK.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "monsters/CREEPS.hpp"
#include "buildings/GuardianTable.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/html_text.hpp"
#include "player/Player.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "ui/Button.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/bubblepopup.hpp"
#include "ui/markup.hpp"

namespace qf {

namespace {

constexpr int kRowPicturePriority = 1;
constexpr double kRowPictureSize = 40;
constexpr double kRowPlusWidth = 30, kRowSendWidth = 58, kRowButtonHeight = 20;
// Picked by parity_ - 1, so slot 0 takes the first colour, slot 1 the second, slot 2 the first
// again.
constexpr std::uint32_t kRowFill[] = {0x3A2A1A, 0x4A3622};
constexpr std::uint32_t kFullFill = 0x5A2020;

// A missing table and a missing entry both count as 0, which the row shows as nothing left.
std::int64_t rowAvailableCount(const std::string& id) {
  const value::Json& available = ATTACK::_curCreaturesAvailable();
  return available.is_object() && available.contains(id)
             ? static_cast<std::int64_t>(value::toNumber(available[id]))
             : 0;
}

std::shared_ptr<TextField> flingerRowText(double x, double y, double width) {
  auto field = std::make_shared<TextField>();
  field->setPosition(x, y);
  field->setWidth(width);
  field->setHeight(20);
  // The text is no pointer target, so it does not get between the pointer and the row under it.
  field->setMouseEnabled(false);
  return field;
}

std::shared_ptr<Button> flingerRowButton(const char* name, double x, double y) {
  auto b = Button::create();
  b->setName(name);
  b->setPosition(x, y);
  return b;
}

// A button scaled narrower than its art keeps its label's proportions.
void keepLabelShape(Button& b, const std::string& label, double width, double height) {
  b.Setup(label, false, width, height);
  const auto& text = b.labelField();
  if (!text || b.scaleX() <= 0) return;
  // Setup has to run first, as it sets the scales read here. A button scaled to 0.5 across and 1
  // down gives k = 2: the label is stretched twofold inside it, and 0.5 * 2 matches the height's
  // scale of 1.
  const double k = b.scaleY() / b.scaleX();
  const double span = text->width();
  text->setScaleX(k);
  // Divides the width by the same factor, so the stretched field still spans the button as before.
  text->setWidth(span / k);
}

std::string flingerNameLine(const std::string& name, std::int64_t level, int size) {
  // The name goes into markup, so it is escaped; otherwise a "<" or "&" in it would be read as
  // part of the tags.
  return "<font size=\"" + std::to_string(size) + "\" color=\"#FFFFFF\"><b>" + escapeHtml(name) + " Level " +
         std::to_string(level) + "</b></font>";
}

// The attacker's academy level of a kind: 1 without a trained level.
std::int64_t flingerAcademyLevel(const std::string& id) {
  const auto& attacker = GLOBAL::attackingPlayer();
  if (!attacker) return 1;
  const auto it = attacker->m_upgrades.find(id);
  // A stored level of 0 is treated like a missing entry, and both give 1.
  return it != attacker->m_upgrades.end() && it->second.level != 0 ? it->second.level : 1;
}

void flingerBombDeselect() {
  if (const auto& top = UI2::_top()) top->BombDeselect();
}

}  // namespace

// --- what both rows share ---

FlingerRow::~FlingerRow() {
  // The hover handlers capture a bare this, so they must come off any target that outlives the
  // row.
  for (const auto& [target, id] : hooks_)
    if (auto t = target.lock()) t->removeEventListener(id);
  // The bubble is a child of the panel, not of the row, and would stay there after the row is
  // gone.
  if (_description) _description->removeFromParent();
}

void FlingerRow::buildRow(int slot, const std::string& nameHtml, const std::string& pictureKey,
                          const std::string& description, const std::shared_ptr<DisplayObjectContainer>& panel) {
  // Gives 1 for even slots and 2 for odd ones; showBackground uses it for the frame name and the
  // fill colour, so it is set before the first drawing.
  parity_ = slot % 2 + 1;
  _bg = std::make_shared<Sprite>();
  _bg->setName("_bg");
  addChild(_bg);
  _picture = std::make_shared<Sprite>();
  _picture->setPosition(4, 5);
  _picture->setMouseEnabled(false);
  addChild(_picture);
  _txtName = flingerRowText(48, 2, kWidth - 52);
  _txtName->setName("txtName");
  _txtName->setHtmlText(nameHtml);
  addChild(_txtName);

  // The picture may arrive after the row has been destroyed, so the callback holds its sprite
  // weakly and gives up when it is gone or no picture came.
  std::weak_ptr<Sprite> holder = _picture;
  ImageCache::GetImageWithCallBack(
      pictureKey,
      ImageCache::Plain([holder](const std::string&, const Picture& picture) {
        const auto h = holder.lock();
        if (!h || !picture) return;
        auto bitmap = std::make_shared<Bitmap>(picture, true);
        bitmap->setWidth(kRowPictureSize);
        bitmap->setHeight(kRowPictureSize);
        h->addChild(bitmap);
      }),
      true, kRowPicturePriority);

  _description = bubblepopup3::create();
  // The bubble hangs on the panel so that it can be raised above the other rows.
  if (panel) panel->addChild(_description);
  _description->Setup(kBubbleX, kBubbleY, description, 5);
  _description->setVisible(false);
  showBackground(false);
  // Needs a row already owned by a shared pointer, so buildRow cannot be called from a
  // constructor.
  hover(std::static_pointer_cast<DisplayObject>(shared_from_this()));
}

void FlingerRow::hover(const DisplayObjectPtr& target) {
  hooks_.emplace_back(target, target->addEventListener(events::kRollOver, [this](Event&) { Over(); }));
  hooks_.emplace_back(target, target->addEventListener(events::kRollOut, [this](Event&) { Out(); }));
}

void FlingerRow::showBackground(bool full) {
  const std::string frame = (full ? "full" : "bg") + std::to_string(parity_);
  // Update calls this on every change of the count, so an unchanged frame, such as "bg1" again, is
  // not redrawn.
  if (frame == bgFrame_) return;
  bgFrame_ = frame;
  Graphics& g = _bg->graphics();
  g.clear();
  g.beginFill(full ? kFullFill : kRowFill[parity_ - 1], 0.9);
  g.lineStyle(1, 0xE8C15A, 0.6);
  g.drawRoundRect(0, 0, kWidth, kHeight, 8);
  g.endFill();
}

void FlingerRow::Over() {
  if (!_description) return;
  // The panel's scroll bar is added after the rows: the bubble comes above it as it shows.
  if (DisplayObjectContainer* panel = _description->parent())
    panel->setChildIndex(_description.get(), panel->numChildren() - 1);
  _description->setVisible(true);
}

void FlingerRow::Out() {
  if (_description) _description->setVisible(false);
}

// --- a monster kind's row ---

int CREATUREBUTTON::nameSize(const std::string& name) {
  // The size is 12 for names up to 10 bytes and shrinks to a floor of 0.8: 11 bytes give 12 * 10 /
  // 11 = 10.9, cut to 10, and 13 give 9.6, cut to 9. An empty name counts as length 1, which
  // avoids dividing by zero.
  const double length = static_cast<double>(std::max<std::size_t>(1, name.size()));
  return static_cast<int>(std::trunc(12 * std::max(0.8, std::min(1.0, 10 / length))));
}

std::shared_ptr<CREATUREBUTTON> CREATUREBUTTON::create(const std::string& id, int slot,
                                                       const std::shared_ptr<DisplayObjectContainer>& panel) {
  auto row = std::make_shared<CREATUREBUTTON>();
  row->_creatureID = id;
  row->construct(slot, panel);
  return row;
}

// Ends a running repeat, whose handler also captures a bare this.
CREATUREBUTTON::~CREATUREBUTTON() { Clear(); }

void CREATUREBUTTON::construct(int slot, const std::shared_ptr<DisplayObjectContainer>& panel) {
  m_index = slot;
  // A kind missing from the locker's table still gets a row, with its id as the name and an empty
  // description.
  _creatureData = CREATURELOCKER::_creatures().find(_creatureID);
  const std::string name = _creatureData ? KEYS::Get(_creatureData->name) : _creatureID;
  const std::string description = _creatureData ? KEYS::Get(_creatureData->description) : "";
  buildRow(slot, flingerNameLine(name, flingerAcademyLevel(_creatureID), nameSize(name)), "monsters/" + _creatureID + "-small.png",
           description, panel);
  // The width is what remains between the picture and the two buttons, with 8 to spare.
  _txtNumber = flingerRowText(48, 26, kWidth - 48 - 2 * kRowPlusWidth - 8);
  _txtNumber->setName("txtNumber");
  addChild(_txtNumber);
  _bLess = flingerRowButton("bLess", kWidth - 2 * kRowPlusWidth - 6, 25);
  _bMore = flingerRowButton("bMore", kWidth - kRowPlusWidth - 4, 25);
  addChild(_bLess);
  addChild(_bMore);
  // Outside attack mode the press handlers are not attached at all, so the hidden buttons cannot
  // start a repeat.
  if (!GLOBAL::isInAttackMode()) {
    for (const auto& b : {_bMore, _bLess}) {
      b->setVisible(false);
      b->Enabled(false);
    }
  } else {
    keepLabelShape(*_bMore, "+", kRowPlusWidth, kRowButtonHeight);
    keepLabelShape(*_bLess, "-", kRowPlusWidth, kRowButtonHeight);
    _bMore->addEventListener(events::kMouseDown, [this](Event&) { More(); });
    _bLess->addEventListener(events::kMouseDown, [this](Event&) { Less(); });
    // Releasing over either button ends the repeat. A release elsewhere is not heard here; the
    // pointer test in the tick ends the repeat in that case.
    for (const auto& b : {_bMore, _bLess}) {
      b->addEventListener(events::kMouseUp, [this](Event&) { Clear(); });
      b->addEventListener(events::kMouseOver, [this](Event&) { Over(); });
    }
  }
  _tick = 0;
  Update();
}

// With 3 in the bucket and 12 available the text reads "3 / 12", the 3 in red; without a bucket
// entry it is just "12". At 0 available the plus button is disabled and the fill changes.
void CREATUREBUTTON::Update() {
  const std::int64_t available = rowAvailableCount(_creatureID);
  std::string html = "<b>";
  // An entry left at 0 by an emptying still shows.
  if (ATTACK::_flingerBucket().has(_creatureID))
    html += "<font color=\"#FF0000\">" + std::to_string(ATTACK::_flingerBucket().get(_creatureID)) + "</font> / ";
  html += std::to_string(available) + "</b>";
  _txtNumber->setHtmlText("<font color=\"#FFFFFF\">" + html + "</font>");
  _bMore->Enabled(available > 0);
  showBackground(available <= 0);
}

// The first step happens on the press itself, so a short click moves one monster; hold then takes
// care of the repeats.
void CREATUREBUTTON::More() {
  flingerBombDeselect();
  MoreTickB();
  hold(true);
}

void CREATUREBUTTON::Less() {
  flingerBombDeselect();
  LessTickB();
  hold(false);
}

void CREATUREBUTTON::hold(bool more) {
  // Drops an earlier frame handler first, so two can never run together and double the pace.
  Clear();
  _tick = 0;
  frameHook_ = addEventListener(events::kEnterFrame, [this, more](Event&) { more ? MoreTick() : LessTick(); });
}

// The pointer outside the button's rectangle, in the row's coordinates.
bool CREATUREBUTTON::pointerOff(const Button& b) const {
  const Stage* s = stage();
  // Without a stage the pointer counts as off, which ends the repeat for a row taken off the
  // screen.
  if (!s) return true;
  const Point p = globalToLocal({s->stageMouseX(), s->stageMouseY()});
  return p.x < b.x() || p.x > b.x() + b.width() || p.y < b.y() || p.y > b.y() + b.height();
}

// The count starts at 0 and rises once a frame, so the first repeat comes at 12, the thirteenth
// frame, and then on every second frame. The step comes before the pointer test, so one may still
// happen on the frame in which the pointer has left.
void CREATUREBUTTON::MoreTick() {
  if (_tick > 10 && _tick % 2 == 0) MoreTickB();
  if (pointerOff(*_bMore)) return Clear();
  ++_tick;
}

void CREATUREBUTTON::LessTick() {
  if (_tick > 10 && _tick % 2 == 0) LessTickB();
  if (pointerOff(*_bLess)) return Clear();
  ++_tick;
}

// The bucket changes first, because Update reads the row's numbers from it.
void CREATUREBUTTON::MoreTickB() {
  ATTACK::BucketAdd(_creatureID);
  Update();
  ATTACK::BucketUpdate();
}

void CREATUREBUTTON::LessTickB() {
  ATTACK::BucketRemove(_creatureID);
  Update();
  ATTACK::BucketUpdate();
}

// Harmless to call twice: the id is emptied after removal, so a second call finds nothing to
// remove.
void CREATUREBUTTON::Clear() {
  if (frameHook_) removeEventListener(frameHook_);
  frameHook_ = {};
}

// --- a champion's row ---

std::shared_ptr<CHAMPIONBUTTON> CHAMPIONBUTTON::create(const std::string& id, int level, int index, int slot,
                                                       const std::shared_ptr<DisplayObjectContainer>& panel) {
  auto row = std::make_shared<CHAMPIONBUTTON>();
  row->_creatureID = id;
  row->_index = index;
  row->construct(level, slot, panel);
  return row;
}

void CHAMPIONBUTTON::construct(int level, int slot, const std::shared_ptr<DisplayObjectContainer>& panel) {
  // A level of 0 or less shows as 1. The name carries the full level, while _level, which picks
  // the picture, stops at MAX_ICON_LEVEL.
  const int shown = level > 0 ? level : 1;
  _level = std::min(MAX_ICON_LEVEL, shown);
  const auto* entry = CHAMPIONCAGE::_guardians().find(_creatureID);
  const std::string name = entry ? entry->name : _creatureID;
  buildRow(slot, flingerNameLine(name, shown, 12),
           "monsters/" + _creatureID + "_L" + std::to_string(_level) + "-small.png",
           entry ? KEYS::Get(entry->description) : "", panel);
  _bSend = flingerRowButton("bSend", 48, 25);
  _bRetreat = flingerRowButton("bRetreat", 48 + kRowSendWidth + 4, 25);
  _bSend->SetupKey("btn_send", false, kRowSendWidth, kRowButtonHeight);
  _bRetreat->SetupKey("btn_retreat", false, kWidth - 48 - kRowSendWidth - 8, kRowButtonHeight);
  addChild(_bSend);
  addChild(_bRetreat);
  _bSend->addEventListener(events::kClick, [this](Event&) { Send(); });
  _bRetreat->addEventListener(events::kClick, [this](Event&) { Retreat(); });
  if (!GLOBAL::isInAttackMode()) {
    for (const auto& b : {_bSend, _bRetreat}) {
      b->setVisible(false);
      b->Enabled(false);
    }
  }
  std::vector<bool>& marks = CREEPS::_flungGuardian();
  // A new row clears the champion's mark, so it can be sent again. This must come before Update,
  // which would otherwise lock the send button at once.
  if (_index >= 0 && static_cast<std::size_t>(_index) < marks.size()) marks[static_cast<std::size_t>(_index)] = false;
  Update();
}

// An index outside the list counts as not flung.
bool CHAMPIONBUTTON::flung() const {
  const std::vector<bool>& marks = CREEPS::_flungGuardian();
  return _index >= 0 && static_cast<std::size_t>(_index) < marks.size() && marks[static_cast<std::size_t>(_index)];
}

// Works one way: it locks the send button and never unlocks it. Both settings matter, since Send
// tests mouseEnabled() and deSelectSend tests Enabled().
void CHAMPIONBUTTON::Update() {
  if (!flung()) return;
  _bSend->Enabled(false);
  _bSend->setMouseEnabled(false);
}

// One button does both jobs: the first press puts the champion in the bucket and relabels the
// button, the next takes it back through deSelectSend.
void CHAMPIONBUTTON::Send() {
  if (!_bSend->mouseEnabled()) return;
  if (!_sent) {
    ATTACK::BucketAdd(_creatureID);
    _bSend->SetupKey("btn_hold", false, kRowSendWidth, kRowButtonHeight);
    ATTACK::BucketUpdate();
    _sent = true;
  } else {
    deSelectSend();
  }
  Update();
}

void CHAMPIONBUTTON::deSelectSend() {
  // Once the champion is flung the button is disabled, so this returns early and leaves the
  // bucket, the label and _sent as they are. The catapult window also calls it after emptying the
  // bucket.
  if (!_bSend->Enabled()) return;
  ATTACK::BucketRemove(_creatureID);
  _bSend->SetupKey("btn_send", false, kRowSendWidth, kRowButtonHeight);
  ATTACK::BucketUpdate();
  _sent = false;
}

void CHAMPIONBUTTON::Retreat() {
  // The type is the digit in the second place of the id: a "3" there gives 3, by subtracting '0'.
  // Ids shorter than two characters give 0.
  const int type = _creatureID.size() > 1 ? _creatureID[1] - '0' : 0;
  const int at = CREEPS::getGuardianIndex(type);
  const auto& list = CREEPS::_guardianList();
  // A negative or too large index, or an empty place in the list, means there is no champion on
  // the field to call back, and the press does nothing.
  if (at < 0 || static_cast<std::size_t>(at) >= list.size() || !list[static_cast<std::size_t>(at)]) return;
  list[static_cast<std::size_t>(at)]->changeModeRetreat();
}

}  // namespace qf
