/*
 * Works out what an attack on one cell costs in resources and in Radud, shows both offers and
 * turns the player's choice into a payment. The constructor settles the cost, the shortfall and
 * the Radud price in fill(), then wire() joins the two buttons to their handlers. A handler that
 * accepts the click ends in pay(); otherwise it shows a shortage message or the Radud top-up, or
 * ignores the click. The shortfall is computed once, so later changes in the held amounts do not
 * alter the offer.
 */
#include "maproom3/Maproom3AttackCostPopup.hpp"

#include <string>

#include "maproom3/MapRoom3Cell.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Keys count from 1 while indexes count from 0: index 0 gives "r1", index 3 gives "r4".
std::string resourceKey(std::size_t i) { return "r" + std::to_string(i + 1); }

// With no record of held resources the amount is 0, so the whole cost then counts as missing.
std::int64_t attackersAmount(std::size_t i) {
  const auto& held = GLOBAL::_attackersResources();
  return held ? held->get(resourceKey(i)) : 0;
}

std::string coloured(const std::string& text, bool short_) {
  return boldMarkup("<font color=\"#" + std::string(short_ ? "FF0000" : "000000") + "\">" + text + "</font>");
}

// The Radud button and the top-off both stop while a purchase waits for its save, and send
// the player to the Radud top-up when the price is more than the balance.
bool affordable(std::int64_t price) { return !(price > 0 && price > BASE::_credits().Get()); }

}  // namespace

Maproom3AttackCostPopup::Maproom3AttackCostPopup(const MapRoom3Cell& cell) : m_cell(&cell) {
  m_graphic = uiLibrary().build(kArt);
  graphic = m_graphic;
  fill();
  wire();
}

Maproom3AttackCostPopup::~Maproom3AttackCostPopup() = default;

void Maproom3AttackCostPopup::fill() {
  m_cost = m_cell->attackCost();
  std::int64_t total = 0, needed = 0;
  // Each resource is compared on its own, so a surplus of one never covers a lack of another. A
  // cost of 100, 200, 0, 0 against 150, 50, 0, 0 held gives needed = 150 and total = 300.
  for (std::size_t i = 0; i < m_cost.size(); ++i) {
    const std::int64_t shortfall = m_cost[i] - attackersAmount(i);
    if (shortfall > 0) needed += shortfall;
    total += m_cost[i];
  }
  m_totalNeededResources = static_cast<std::uint32_t>(value::toUint32(static_cast<double>(needed)));
  // The instant offer converts the full cost, whatever the player holds; only the top-off is
  // priced from the shortfall.
  m_radudCost = static_cast<double>(STORE::GetRadudCostFromTotalResources(static_cast<double>(total)));

  m_graphic->child<TextField>("tBody")->setHtmlText(
      KEYS::Get("msg_attackcost", Json{{"v1", escapeHtml(m_cell->name())}}));
  m_graphic->path<TextField>("mcInstant.tDescription")->setHtmlText(KEYS::Get("msg_attackinstant"));
  m_graphic->path<Button>("mcInstant.bAction")->Setup(KEYS::Get("btn_useradud", Json{{"v1", m_radudCost}}));
  m_graphic->path<Button>("mcResources.bAction")->SetupKey("btn_useresources");

  const auto& names = GLOBAL::_resourceNames();
  for (std::size_t i = 0; i < m_cost.size(); ++i) {
    auto icon = m_graphic->path<clips::LibraryClip>("mcResources.mcR" + std::to_string(i + 1));
    icon->gotoAndStop(static_cast<int>(i + 1));
    // A name list shorter than the costs leaves the title blank instead of being read past its
    // end.
    const std::string name = i < names.size() ? KEYS::Get(names[i]) : std::string();
    icon->child<TextField>("tTitle")->setHtmlText(boldMarkup(name));
    icon->child<TextField>("tValue")->setHtmlText(
        coloured(GLOBAL::FormatNumber(static_cast<double>(m_cost[i])), attackersAmount(i) < m_cost[i]));
    // A resource the attack does not cost stays in place but is faded to a quarter.
    icon->setAlpha(m_cost[i] == 0 ? 0.25 : 1);
  }
  m_graphic->path<DisplayObject>("mcResources.mcTime")->setVisible(false);
  m_graphic->child<frame>("mcFrame")->Setup(true);
}

void Maproom3AttackCostPopup::wire() {
  // The window is shared with the popup queue and can outlive this object, so a click may arrive
  // when `this` is gone. The flag dies with the object, and the handlers test it before they touch
  // any member.
  std::weak_ptr<bool> alive = m_alive;
  auto on = [this, alive](const std::string& button, void (Maproom3AttackCostPopup::*action)()) {
    m_graphic->path<Button>(button)->addEventListener(events::kClick, [this, alive, action](Event&) {
      if (!alive.expired()) (this->*action)();
    });
  };
  on("mcInstant.bAction", &Maproom3AttackCostPopup::onRadudClicked);
  on("mcResources.bAction", &Maproom3AttackCostPopup::onResourcesClicked);
}

void Maproom3AttackCostPopup::pay(const value::Json& payment) {
  // Stored before the event goes out, because listeners read the payment while it is being
  // dispatched.
  addtionalLoadParameters = payment;
  Event e(k_LOAD_ATTACK);
  dispatchEvent(e);
}

void Maproom3AttackCostPopup::onRadudClicked() {
  if (BASE::_pendingPurchase()) return;
  const auto price = static_cast<std::int64_t>(m_radudCost);
  // A price equal to the balance passes, and so does a price of 0. When it fails, the queue moves
  // on from this window before the top-up is shown.
  if (!affordable(price)) {
    POPUPS::Next();
    POPUPS::DisplayGetRadud();
    return;
  }
  pay(Json{{"radud", price}});
}

void Maproom3AttackCostPopup::onResourcesClicked() {
  // Any shortfall stops the payment here, before a single resource is taken; the message offers to
  // cover the gap in Radud instead.
  if (m_totalNeededResources > 0) {
    std::weak_ptr<bool> alive = m_alive;
    m_shortage = GLOBAL::Message(
        KEYS::Get("msg_needresourcesattack",
                  Json{{"v1", GLOBAL::FormatNumber(m_totalNeededResources)},
                       {"v2", GLOBAL::FormatNumber(static_cast<double>(
                                  STORE::GetRadudCostFromTotalResources(m_totalNeededResources)))}}),
        KEYS::Get("btn_getresources"), [this, alive](const Json&) {
          if (!alive.expired()) onTopOffClicked();
        });
    return;
  }
  auto& held = GLOBAL::_resources();
  Json paid = Json::array();
  for (std::size_t i = 0; i < m_cost.size(); ++i) {
    // Without a record of the player's resources nothing is deducted, yet the payment still lists
    // the full cost.
    if (held) {
      const std::int64_t left = held->get(resourceKey(i)) - m_cost[i];
      (*held)[resourceKey(i)] = SecNum(static_cast<double>(left));
    }
    // Zero costs are listed too, since the position in the array tells which resource an amount
    // belongs to.
    paid.push_back(m_cost[i]);
  }
  pay(Json{{"resources", paid}});
}

void Maproom3AttackCostPopup::onTopOffClicked() {
  // Prices the missing part alone: with 150 short out of a total of 300, this converts 150 where
  // the instant button converts 300.
  const std::int64_t price = STORE::GetRadudCostFromTotalResources(m_totalNeededResources);
  if (BASE::_pendingPurchase()) return;
  if (!affordable(price)) {
    POPUPS::DisplayGetRadud();
    return;
  }
  pay(Json{{"radud", price}});
}

}  // namespace qf
