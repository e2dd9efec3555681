#include "buildings/BUILDING27.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "ai/CUSTOMATTACKS.hpp"
#include "ai/WMATTACK.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/random.hpp"
#include "platform/text/html_text.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenWindows.hpp"

namespace qf {

namespace {

constexpr double kSide = 140;
constexpr int kGridCost = 200;
// Where the monsters leave the horse, from its drawn position.
constexpr double kMouthX = -80, kMouthY = 108;

struct HorseState {
  bool exists = false;
};

}  // namespace

bool& BUILDING27::_exists() { return GameContext::current().service<HorseState>().exists; }

BUILDING27::BUILDING27() {
  _type = TYPE;
  _footprint = {Rect{0, 0, kSide, kSide}};
  _gridCost = {{Rect{0, 0, kSide, kSide}, kGridCost}};
  _exists() = true;
}

bool BUILDING27::drawsInMode() const {
  const std::string& mode = GLOBAL::mode();
  return mode != "wmattack" && mode != "wmview";
}

void BUILDING27::SetProps() {
  BFOUNDATION::SetProps();
  if (drawsInMode()) Render();
}

void BUILDING27::Tick(int /*seconds*/) {}

void BUILDING27::Update(bool /*force*/) {
  // No redraw by state. A horse restored by a yard load was made while the catch-up held
  // all drawing back, so it draws here once; without it the horse would stay invisible and
  // could not be clicked.
  if (!_renderState && drawsInMode()) Render();
}

std::optional<BFOUNDATION::Json> BUILDING27::Export() {
  if (_spewed) return std::nullopt;
  return BFOUNDATION::Export();
}

void BUILDING27::clear() {
  detachSpew();
  BFOUNDATION::clear();
}

// --- the letter ---

void BUILDING27::Click(Event* /*event*/) {
  if (GLOBAL::mode() != "build") return;
  if (ASHDEEP_EMERGENCE_EVENT::isAttackActive()) return;
  if (_clicked || _spewed) return;
  CUSTOMATTACKS::_started() = true;
  _clicked = true;

  auto letter = std::make_shared<YardWindow>();
  letter->kind = "popup_horse";
  letter->title = "<b>" + KEYS::Get("ai_trojan_headline") + "</b>";
  // The name comes from the server: it goes into the letter's markup as plain text.
  letter->text = KEYS::Get("ai_trojan_letter", Json{{"v1", escapeHtml(LOGIN::_playerName())}});
  std::weak_ptr<BFOUNDATION*> token = m_token;
  auto open = [token] {
    if (auto self = token.lock(); self && *self) static_cast<BUILDING27*>(*self)->StartAttack();
  };
  letter->buttons.push_back({KEYS::Get("ai_trojan_sendback_btn"), false, open});
  letter->buttons.push_back({KEYS::Get("ai_trojan_accept_btn"), false, open});
  // Closed without an answer: a later click shows the letter again.
  const EventDispatcher* window = letter.get();
  letter->addEventListener(events::kRemoved, [token, window](Event& e) {
    if (e.target() != window) return;
    if (auto self = token.lock(); self && *self) {
      auto* horse = static_cast<BUILDING27*>(*self);
      if (!horse->_spewed) horse->_clicked = false;
    }
  });
  POPUPS::Push(letter);
}

// --- opening ---

void BUILDING27::StartAttack(Event* /*event*/) {
  if (GLOBAL::mode() != "build" || _spewed) return;
  SOUNDS::PlayMusic(BASE::isAshdeepMainYardOrOutpost() ? "musicipanic" : "musicpanic");
  _spewed = true;
  POPUPS::Next();
  UI2::Show("warning");
  if (const auto& banner = UI2::_warning()) banner->Update(KEYS::Get("ai_trojan_trap"));

  if (m_spewListener.value == 0) {
    std::weak_ptr<BFOUNDATION*> token = m_token;
    m_spewListener = _mc->addEventListener(events::kEnterFrame, [token](Event& e) {
      if (auto self = token.lock(); self && *self) static_cast<BUILDING27*>(*self)->Spew(&e);
    });
  }
  Spew();

  CUSTOMATTACKS::_started() = true;
  WMATTACK::_isAI() = false;
  WMATTACK::_inProgress() = true;
  WMATTACK::AttackB();
  WMATTACK::AttackC();
  WMATTACK::ResetWait();
}

// --- the monster stream ---

double BUILDING27::powerFactor(double points) {
  if (points > 8000000) return 1;
  if (points > 5000000) return 0.8;
  if (points > 3000000) return 0.6;
  return 0.4;
}

int BUILDING27::monsterOnFrame(int frame) {
  if (frame != 1 && (frame <= 0 || frame % 20 != 0)) return 0;
  const int n = (frame + 99) / 100;  // ceil(frame / 100)
  return n == 5 || n > 11 ? 0 : n;
}

void BUILDING27::Spew(Event* /*event*/) {
  ++_spewNumber;
  const double worth = std::trunc(BASE::_basePoints()) + std::trunc(BASE::_baseValue());
  const double factor = powerFactor(worth);
  if (_spewNumber == 1 || _spewNumber % 20 == 0) {
    if (const int n = monsterOnFrame(_spewNumber)) {
      showCell(CELL_OPEN);
      SOUNDS::Play("bankland");
      CREEPS::Spawn("C" + std::to_string(n), MAP::_BUILDINGTOPS(), "bounce", Point{x + kMouthX, y + kMouthY},
                    simulationRandom().rangeReal(0, 360), factor);
    }
  } else if (_spewNumber % 10 == 0) {
    showCell(CELL_CLOSED);
  }
  if (_spewNumber >= SPEW_FRAMES) detachSpew();
}

void BUILDING27::detachSpew() {
  if (m_spewListener.value == 0) return;
  if (_mc) _mc->removeEventListener(m_spewListener);
  m_spewListener = {};
}

// --- the picture: two cells, closed and open ---

void BUILDING27::showCell(int cell) {
  _cell = cell;
  AnimFrame(false);
}

void BUILDING27::AnimFrame(bool /*advance*/) {
  // The strip never runs on its own: it shows the cell the stream chose.
  _anims[0].tick = _cell;
  BFOUNDATION::AnimFrame(false);
}

}  // namespace qf
