#include "ui/UI_ATTACKBAR.hpp"

#include <cmath>

#include "ai/ATTACK.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/display/stage.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"

namespace qf {

namespace {

constexpr double kButtonWidth = 118, kButtonHeight = 64, kButtonGap = 6;
constexpr int kRetreatAt = -120;

std::string championID(int type) { return "G" + std::to_string(type); }

std::int64_t bucketCount(const std::string& id) { return ATTACK::_flingerBucket().get(id); }

std::int64_t availableCount(const std::string& id) {
  const value::Json& available = ATTACK::_curCreaturesAvailable();
  return available.is_object() && available.contains(id)
             ? static_cast<std::int64_t>(value::toNumber(available[id]))
             : 0;
}

bool championReady(const GuardianRecord& g) { return g.normal() && g.hp.Get() > 0; }

bool championFlung(int type) {
  const int index = GLOBAL::getPlayerGuardianIndex(type);
  const std::vector<bool>& flung = CREEPS::_flungGuardian();
  return index >= 0 && static_cast<std::size_t>(index) < flung.size() && flung[static_cast<std::size_t>(index)];
}

std::shared_ptr<TextField> attackBarLabel(double x, double y, double width) {
  auto field = std::make_shared<TextField>();
  field->setX(x);
  field->setY(y);
  field->setWidth(width);
  field->setHeight(20);
  field->setMouseEnabled(false);
  return field;
}

void loadOne(const std::string& id, bool add) {
  if (add)
    ATTACK::BucketAdd(id);
  else
    ATTACK::BucketRemove(id);
  ATTACK::BucketUpdate();
}

// The bar's lines are made every second, appended to kept room.

// mm:ss of the attack clock; past 0 the seconds left to the forced retreat, in red.
void appendCountdownHtml(std::string& out) {
  const std::int64_t left = ATTACK::_countdown();
  const auto clock = [&out](std::int64_t s) {
    const std::int64_t m = s / 60, r = s % 60;
    out += std::to_string(m);
    out += ':';
    if (r < 10) out += '0';
    out += std::to_string(r);
  };
  if (left >= 0) {
    out += "<b>";
    clock(left);
    out += "</b>";
    return;
  }
  out += "<b><font color=\"#FF0000\">";
  clock(std::max<std::int64_t>(0, left - kRetreatAt));
  out += "</font></b>";
}

void appendLootHtml(std::string& out) {
  const std::vector<std::string>& names = GLOBAL::_resourceNames();
  static std::string name;  // one thread; kept for its room
  for (std::size_t n = 0; n < 4; ++n) {
    if (n > 0) out += "  ";
    if (n < names.size()) {
      KEYS::FillInto(name, names[n], {});
      out += name;
    }
    out += ' ';
    out += GLOBAL::FormatNumber(static_cast<double>(ATTACK::_loot().get("r" + std::to_string(n + 1))));
  }
}

}  // namespace

// --- the held repeat ---

HeldRepeat::HeldRepeat(const std::shared_ptr<Button>& button, std::function<void()> action)
    : button_(button), action_(std::move(action)) {
  ids_.push_back(button->addEventListener(events::kMouseDown, [this](Event&) {
    held_ = over_ = true;
    frames_ = 0;
    if (const auto stage = GLOBAL::stage(); stage && !stageUpId_)
      stageUpId_ = stage->addEventListener(events::kMouseUp, [this](Event&) { release(); });
    action_();
  }));
  ids_.push_back(button->addEventListener(events::kRollOver, [this](Event&) { over_ = true; }));
  ids_.push_back(button->addEventListener(events::kRollOut, [this](Event&) { over_ = false; }));
  ids_.push_back(button->addEventListener(events::kMouseUp, [this](Event&) { release(); }));
  frameId_ = button->addEventListener(events::kEnterFrame, [this](Event&) { frame(); });
}

HeldRepeat::~HeldRepeat() {
  release();
  if (const auto button = button_.lock()) {
    for (const ListenerId& id : ids_) button->removeEventListener(id);
    button->removeEventListener(frameId_);
  }
}

void HeldRepeat::frame() {
  if (!held_) return;
  ++frames_;
  const bool due = frames_ >= kFirstRepeatFrame && (frames_ - kFirstRepeatFrame) % kRepeatEvery == 0;
  if (due && over_) action_();
}

void HeldRepeat::release() {
  held_ = false;
  if (stageUpId_) {
    if (const auto stage = GLOBAL::stage()) stage->removeEventListener(stageUpId_);
    stageUpId_ = {};
  }
}

// --- a creature's button ---

std::shared_ptr<CREATUREBUTTON> CREATUREBUTTON::create(const std::string& id) {
  auto button = std::make_shared<CREATUREBUTTON>();
  button->_id = id;
  button->construct();
  return button;
}

void CREATUREBUTTON::addFace(std::uint32_t fill, double fillAlpha, std::uint32_t line, double lineAlpha) {
  Graphics& g = graphics();
  g.beginFill(fill, fillAlpha);
  g.lineStyle(1, line, lineAlpha);
  g.drawRoundRect(0, 0, kButtonWidth, kButtonHeight, 10);
  g.endFill();
  _name = attackBarLabel(4, 2, kButtonWidth - 8);
  _count = attackBarLabel(4, 20, kButtonWidth - 8);
  addChild(_name);
  addChild(_count);
}

void CREATUREBUTTON::construct() {
  addFace(0x2B2B2B, 0.75, 0xFFFFFF, 0.5);
  const CreatureRow* row = CREATURELOCKER::_creatures().find(_id);
  _name->setHtmlText("<font color=\"#FFFFFF\"><b>" + (row ? KEYS::Get(row->name) : _id) + "</b></font>");
  _minus = Button::create();
  _plus = Button::create();
  _minus->Setup("-", false, 40, 22);
  _plus->Setup("+", false, 40, 22);
  _minus->setPosition(6, 38);
  _plus->setPosition(kButtonWidth - 46, 38);
  addChild(_minus);
  addChild(_plus);
  const std::string id = _id;
  _plusHeld = std::make_unique<HeldRepeat>(_plus, [id] { loadOne(id, true); });
  _minusHeld = std::make_unique<HeldRepeat>(_minus, [id] { loadOne(id, false); });
  Update();
}

void CREATUREBUTTON::Update() {
  const std::int64_t loaded = bucketCount(_id), left = availableCount(_id);
  _count->setHtmlText("<b><font color=\"#FF0000\">" + std::to_string(loaded) + "</font> <font color=\"#FFFFFF\">" +
                      std::to_string(left) + "</font></b>");
  _plus->Enabled(left > 0);
  _minus->Enabled(loaded > 0);
}

// --- a champion's button ---

std::shared_ptr<CHAMPIONBUTTON> CHAMPIONBUTTON::create(int type) {
  auto button = std::make_shared<CHAMPIONBUTTON>();
  button->_id = championID(type);
  button->construct(type);
  return button;
}

void CHAMPIONBUTTON::construct(int type) {
  _type = type;
  addFace(0x3B2B4B, 0.8, 0xFFDD66, 0.7);
  _name->setHtmlText("<font color=\"#FFDD66\"><b>" + CHAMPIONCAGE::guardianName(_id) + "</b></font>");
  _send = Button::create();
  _send->SetupKey("btn_send", false, 90, 22);
  _send->setPosition((kButtonWidth - 90) / 2, 38);
  addChild(_send);
  std::weak_ptr<CHAMPIONBUTTON> weak = std::static_pointer_cast<CHAMPIONBUTTON>(shared_from_this());
  _send->addEventListener(events::kClick, [weak](Event&) {
    if (const auto self = weak.lock()) self->toggle();
  });
  Update();
}

void CHAMPIONBUTTON::toggle() {
  if (!_send->Enabled()) return;
  if (_sent) return deSelectSend();
  ATTACK::BucketAdd(_id);
  ATTACK::BucketUpdate();
  _sent = true;
  _send->SetupKey("btn_hold", false, 90, 22);
}

void CHAMPIONBUTTON::deSelectSend() {
  ATTACK::BucketRemove(_id);
  ATTACK::BucketUpdate();
  _sent = false;
  _send->SetupKey("btn_send", false, 90, 22);
}

void CHAMPIONBUTTON::Update() {
  const bool flung = championFlung(_type);
  // A fling empties the bucket: the button is then no longer holding its champion.
  if (_sent && bucketCount(_id) == 0) {
    _sent = false;
    _send->SetupKey("btn_send", false, 90, 22);
  }
  _count->setHtmlText(std::string("<font color=\"#FFFFFF\">") + (flung ? "-" : _sent ? "1" : "") + "</font>");
  _send->Enabled(!flung);
}

// --- the panel ---

std::shared_ptr<UI_ATTACKBAR> UI_ATTACKBAR::Create() {
  auto bar = std::make_shared<UI_ATTACKBAR>();
  bar->_countdownText = attackBarLabel(0, 0, 120);
  bar->_lootText = attackBarLabel(130, 0, 420);
  bar->_buttons = std::make_shared<Sprite>();
  bar->_buttons->setY(24);
  bar->addChild(bar->_countdownText);
  bar->addChild(bar->_lootText);
  bar->addChild(bar->_buttons);
  bar->Update();
  return bar;
}

void UI_ATTACKBAR::rebuildButtons() {
  static std::vector<std::string> ids;  // one thread; kept for its room
  ids.clear();
  for (const GuardianRecordPtr& g : GLOBAL::_playerGuardianData())
    if (g && (championReady(*g) || championFlung(g->t))) ids.push_back(championID(g->t));
  const value::Json& available = ATTACK::_curCreaturesAvailable();
  if (available.is_object())
    for (auto it = available.begin(); it != available.end(); ++it)
      if (CREATURELOCKER::_creatures().find(it.key()) &&
          (value::toNumber(it.value()) > 0 || bucketCount(it.key()) > 0))
        ids.push_back(it.key());
  if (ids == shownIDs_) return;
  shownIDs_ = ids;
  _buttons->removeChildren();
  _creatureButtons.clear();
  for (const std::string& id : ids) {
    std::shared_ptr<CREATUREBUTTON> button =
        id[0] == 'G' ? std::static_pointer_cast<CREATUREBUTTON>(CHAMPIONBUTTON::create(id[1] - '0'))
                     : CREATUREBUTTON::create(id);
    button->setX(static_cast<double>(_creatureButtons.size()) * (kButtonWidth + kButtonGap));
    _buttons->addChild(button);
    _creatureButtons.push_back(button);
  }
}

void UI_ATTACKBAR::Update() {
  static std::string line;  // one thread; kept for its room
  line.assign("<font color=\"#FFFFFF\">");
  appendCountdownHtml(line);
  line += "</font>";
  _countdownText->setHtmlText(line);
  line.assign("<font color=\"#FFFFFF\">");
  appendLootHtml(line);
  line += "</font>";
  _lootText->setHtmlText(line);
  rebuildButtons();
  for (const auto& button : _creatureButtons) button->Update();
  Resize();
}

void UI_ATTACKBAR::Resize() {
  const Rect& screen = GLOBAL::_SCREEN();
  setPosition(screen.x + 12, screen.y + 74);
}

}  // namespace qf
