/*
 * Prices a destroyed cell, shows the price in resources and in Radud, and sends the purchase. The
 * popup gets its cell first and then computes both costs, the Radud one from the final resource
 * one; the buttons lead to a funds check and a single request that differs only in its payment
 * field. A successful reply updates the outposts and storage caps, closes the map and loads the
 * new outpost. Whatever the reply, the popup then closes, and a flag makes closing it twice
 * harmless.
 */
#include "maproom_advanced/PopupTakeover.hpp"

#include <cmath>

#include "alliances/POWERUPS.hpp"
#include "maproom_advanced/MapReply.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/hud_pictures.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

// Tribe prices follow a straight line in the level. Level 30 gives 30 * 562,500 - 14,750,000 =
// 2,125,000 before rounding.
constexpr double kTribeSlope = 562500, kTribeIntercept = -14750000;
// Player cells are priced on the natural logarithm of their value. A value of 10,000,000 gives
// about 27,916,555, which rounds to 28,000,000.
constexpr double kValueSlope = 15820570.7, kValueIntercept = -227080916.9;

// The altitude bonus text: tower range above the average height, production below it.
std::string altitudeBonus(double height) {
  // With an average of 100, a height of 125 gives a 25 percent tower range bonus and a height of
  // 80 a 25 percent production bonus. A height equal to the average, or one below it that is not
  // above 0, gives no text; the latter also keeps 0 from being a divisor.
  const double average = static_cast<double>(GLOBAL::_averageAltitude().Get());
  if (height > average) return KEYS::Get("bonus_towerrange", Json{{"v1", std::trunc(height * 100 / average - 100)}});
  if (height < average && height > 0)
    return KEYS::Get("bonus_resourceproduction", Json{{"v1", std::trunc(100 * average / height - 100)}});
  return "";
}

}  // namespace

// The order of steps matters: round, raise to the minimum, cap, then halve. Halving comes last, so
// a price beside home can be below the minimum and off the step: a level 30 tribe costs 2,250,000,
// or 1,125,000 beside home, and the lowest price there is 500,000.
double PopupTakeover::BasePrice(int base, double level, double value, bool besideHome) {
  double price;
  if (base == 1) {
    price = static_cast<double>(value::toInt32(level)) * kTribeSlope + kTribeIntercept;
  } else if (!(value > 0)) {
    // The logarithm of 0 is minus infinity and of a negative value not a number; either
    // would make the price meaningless (not a number used to make the cell free).
    price = kMinimumPrice;
  } else {
    price = std::log(value) * kValueSlope + kValueIntercept;
  }
  // Rounds to the nearest step, with halves going up: 2,125,000 is 8.5 steps and becomes 9, or
  // 2,250,000.
  price = std::floor(price / kPriceStep + 0.5) * kPriceStep;
  price = std::max(price, kMinimumPrice);
  // Tribes have no upper limit. A player's cell worth 1,000,000,000 would come to about
  // 100,750,000 and is held at 65,000,000.
  if (base != 1) price = std::min(price, TAKEOVER_CAP);
  if (besideHome) price /= 2;
  return price;
}

// Odd columns sit half a cell lower than even ones, so the rows touched in the side columns depend
// on the home column's parity. Home (10, 20) touches rows 19 and 20 in columns 9 and 11; home (11,
// 20) touches rows 20 and 21 in columns 10 and 12. The home cell itself is not adjacent.
bool PopupTakeover::AdjacentToHome(int x, int y, Point home) {
  const int hx = static_cast<int>(home.x), hy = static_cast<int>(home.y);
  if (x == hx) return y == hy - 1 || y == hy + 1;
  if (x != hx - 1 && x != hx + 1) return false;
  return y == hy || y == (hx % 2 == 0 ? hy - 1 : hy + 1);
}

// Grows more slowly than the resource price: doubling the resources adds about 30 percent. For
// 2,000,000 the root of half is 1,000, its 0.75th power about 177.8, and four times that rounds up
// to 712.
double PopupTakeover::RadudPrice(double resources) {
  return std::ceil(std::pow(std::sqrt(resources / 2), 0.75) * 4);
}

std::shared_ptr<PopupTakeover> PopupTakeover::create(std::shared_ptr<MapRoomCell> cell) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<PopupTakeover>(kArt);
  auto popup = lib.create<PopupTakeover>(kArt);
  // The cell has to be set before fill(), which dereferences it without a check, so callers must
  // pass a real cell.
  popup->_cell = std::move(cell);
  POPUPSETTINGS::AlignToCenter(*popup);
  popup->fill();
  return popup;
}

void PopupTakeover::fill() {
  const MapRoomCell& c = *_cell;
  hud::fillSlots(*this);
  const bool beside = AdjacentToHome(c.X, c.Y, GLOBAL::_mapHome());
  _resourceCost.Set(BasePrice(c.baseType(), c.level(), c.value(), beside));
  if (POWERUPS::CheckPowers(POWERUPS::ALLIANCE_CONQUEST, "NORMAL"))
    _resourceCost.Set(POWERUPS::Apply(POWERUPS::ALLIANCE_CONQUEST, {static_cast<double>(_resourceCost.Get())}));
  // Derived after the alliance power has been applied, so a changed resource price carries over to
  // the Radud price.
  _radudCost.Set(RadudPrice(static_cast<double>(_resourceCost.Get())));

  child<TextField>("tTitle")->setHtmlText(
      boldMarkup(c.baseType() == 1 ? KEYS::Get("takeover_wildmonsteryard")
                           : KEYS::Get("takeover_outpost", Json{{"v1", escapeHtml(c.name())}})));
  const std::string bonus = altitudeBonus(c.cellHeight());
  child<TextField>("tDescription")->setHtmlText(boldMarkup(KEYS::Get("takeover_expand")) + (bonus.empty() ? "" : " " + bonus));
  fillRows();
  child<TextField>("tRadudDescription")->setHtmlText(KEYS::Get("takeover_instant"));

  const std::weak_ptr<PopupTakeover> weak = std::static_pointer_cast<PopupTakeover>(shared_from_this());
  auto wire = [&](const char* name, bool radud) {
    auto button = child<Button>(name);
    button->removeEventListeners(events::kClick);
    button->addEventListener(events::kClick, [weak, radud](Event&) {
      if (auto p = weak.lock()) p->TakeOverConfirm(radud);
    });
  };
  child<Button>("bResources")->SetupKey("btn_useresources");
  child<Button>("bRadud")->Setup(
      KEYS::Get("btn_useradud", Json{{"v1", GLOBAL::FormatNumber(static_cast<double>(_radudCost.Get()))}}));
  wire("bResources", false);
  wire("bRadud", true);
}

// One row per resource; the price in red where the player holds less.
void PopupTakeover::fillRows() {
  const HolderSet& stock = *GLOBAL::_resources();
  const std::int64_t price = _resourceCost.Get();
  for (int i = 1; i <= 4; ++i) {
    const std::string key = "r" + std::to_string(i);
    auto row = child<Sprite>("mcR" + std::to_string(i));
    row->getChild<TextField>("tName")->setHtmlText(boldMarkup(GLOBAL::getResourceName(key)));
    const char* colour = stock.get(key) < price ? "FF0000" : "000000";
    row->getChild<TextField>("tCost")->setHtmlText(std::string("<font color=\"#") + colour + "\">" +
                                                   boldMarkup(GLOBAL::FormatNumber(static_cast<double>(price))) + "</font>");
    row->getChild<DisplayObject>("tTime")->setVisible(false);
  }
}

void PopupTakeover::TakeOverConfirm(bool useRadud) {
  // A press that arrives after the popup has closed must not send a request.
  if (hidden_) return;
  if (useRadud) {
    if (GLOBAL::_credits().Get() < _radudCost.Get()) {
      POPUPS::DisplayGetRadud();
      return;
    }
    return send("radud", value::toText(static_cast<double>(_radudCost.Get())));
  }
  fillRows();
  const HolderSet& stock = *GLOBAL::_resources();
  const std::int64_t price = _resourceCost.Get();
  for (const char* key : {"r1", "r2", "r3", "r4"})
    if (stock.get(key) < price) {
      GLOBAL::Message(KEYS::Get("newmap_take4"));
      return;
    }
  send("resources", Json{{"r1", price}, {"r2", price}, {"r3", price}, {"r4", price}}.dump());
}

void PopupTakeover::send(const std::string& field, const std::string& value) {
  PLEASEWAIT::Show(KEYS::Get("plsw_taking"));
  // The request keeps the popup until its reply.
  const std::shared_ptr<PopupTakeover> self = std::static_pointer_cast<PopupTakeover>(shared_from_this());
  auto close = [self] {
    PLEASEWAIT::Hide();
    self->Hide();
  };
  URLLoaderApi().load(
      GLOBAL::_mapURL() + "takeovercell", {{"baseid", _cell->baseID()}, {field, value}},
      [self, close](const Json& reply) {
        // The success work runs before the popup closes. A refusal closes it as well, so another
        // try needs a new popup.
        if (map_reply::succeeded(reply))
          self->succeeded();
        else
          GLOBAL::Message(KEYS::Get("err_takeoverproblem") + escapeHtml(map_reply::errorText(reply)));
        close();
      },
      [close](const std::string& failure) {
        close();
        GLOBAL::Message(KEYS::Get("err_takeoverproblem") + failure);
      });
}

void PopupTakeover::succeeded() {
  const std::shared_ptr<MapRoomCell> cell = _cell;
  // Must be read before the cell's type is overwritten with 3 below: 1 marks a former tribe yard,
  // 2 any other cell.
  BASE::_takeoverFirstOpen() = cell->baseType() == 1 ? 1 : 2;
  BASE::_takeoverPreviousOwnersName() = cell->name();
  MapRoom::GetCell(cell->X, cell->Y, true);
  GLOBAL::_mapOutpost().push_back(Point{static_cast<double>(cell->X), static_cast<double>(cell->Y)});
  HolderSet& stock = *GLOBAL::_resources();
  // The new outpost raises the four storage caps, not the amounts held.
  const double more = static_cast<double>(GLOBAL::_outpostCapacity().Get());
  for (const char* key : {"r1max", "r2max", "r3max", "r4max"})
    stock[key].Set(static_cast<double>(stock.get(key)) + more);
  MapRoom::ClearCells();
  MapRoomManager::instance().Hide();
  GLOBAL::_attackerCellsInRange().clear();
  cell->_baseType = 3;
  GLOBAL::_currentCell() = CellRef(std::static_pointer_cast<IMapRoomCell>(cell));
  BASE::yardType() = EnumYardType::OUTPOST;
  BASE::LoadBase("", 0, cell->baseID(), "build", false, static_cast<int>(EnumYardType::OUTPOST));
  LOGGER::Stat(Json::array({37, BASE::_takeoverFirstOpen()}));
}

void PopupTakeover::Hide() {
  // Both the frame's close and the reply end here, and the blocker may be removed just once.
  if (hidden_) return;
  hidden_ = true;
  GLOBAL::BlockerRemove();
  for (const char* name : {"bResources", "bRadud"}) child<Button>(name)->removeEventListeners(events::kClick);
  removeFromParent();
}

}  // namespace qf
