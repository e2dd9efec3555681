/*
 * Offers to move the main yard at a fixed price and carries the move out. A setup stores the cell
 * and the mode and wires the two buttons; a press then either passes the choice to the map (an
 * invitation) or checks the player's funds and posts the move. An accepted reply adjusts the local
 * caps, outposts, home and funds, marks the two cells as not updated, and starts a per-frame wait
 * that takes the wait box down once their data is in. That wait is kept in a service of the game
 * context, since the popup has left the screen by then.
 */
#include "maproom_advanced/PopupRelocateMe.hpp"

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/MapHome.hpp"
#include "shell/URLLoaderApi.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/TextFit.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {

using Json = value::Json;

namespace {

constexpr double kSmallestValueSize = 9;

struct Price {
  // The resource figure is charged for each of the four resources, so 30,000,000 means 120,000,000
  // in total.
  std::int64_t resources, radud;
  const char* warning;
};

// Any mode other than exactly "invite" gets the outpost price.
Price priceOf(const std::string& mode) {
  if (mode == "invite") return {10000000, 1200, "msg_moveyard_warn"};
  return {30000000, 1500, "msg_movetooutpost_warn"};
}

constexpr const char* kResourceKeys[] = {"r1", "r2", "r3", "r4"};

// The wait for the cells a move changed: it lives apart from the popup, whose map closes.
struct CompletionCheck {
  std::shared_ptr<Sprite> ticker;
};

CompletionCheck& completion() { return GameContext::current().service<CompletionCheck>(); }

void startCompletionCheck(std::shared_ptr<MapRoomCell> target, std::shared_ptr<MapRoomCell> old) {
  auto& check = completion();
  // A wait that is still running is dropped first, so at most one ticker exists and the latest
  // move decides when the wait box goes.
  if (check.ticker) check.ticker->removeEventListeners(events::kEnterFrame);
  check.ticker = std::make_shared<Sprite>();
  check.ticker->addEventListener(events::kEnterFrame, [target, old](Event&) {
    // Taken before the flag is forced below, so the first frame still sees the old cell's real
    // state. A null old cell counts as updated.
    const bool done = target->_updated && (!old || old->_updated);
    // From the second frame on only the target cell is waited for.
    if (old) old->_updated = true;
    if (!done) return;
    GLOBAL::WaitHide();
    auto& c = completion();
    if (c.ticker) c.ticker->removeEventListeners(events::kEnterFrame);
    // An empty ticker is what completionCheckRunning() reports as finished.
    c.ticker.reset();
  });
}

std::string moveErrorText(const Json& error) { return error.is_string() ? error.get<std::string>() : value::toText(error); }

}  // namespace

bool PopupRelocateMe::completionCheckRunning() { return completion().ticker != nullptr; }

std::shared_ptr<PopupRelocateMe> PopupRelocateMe::Create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<PopupRelocateMe>(kArt);
  return lib.create<PopupRelocateMe>(kArt);
}

std::shared_ptr<Button> PopupRelocateMe::bRadud() const { return path<Button>("mcInstant.bAction"); }
std::shared_ptr<Button> PopupRelocateMe::bResources() const { return path<Button>("mcResources.bAction"); }

void PopupRelocateMe::Setup(const std::shared_ptr<MapRoomCell>& cell, const std::string& mode) {
  _cell = cell;
  _mode = mode;
  const Price price = priceOf(mode);
  RESOURCECOST.Set(static_cast<double>(price.resources));
  RADUDCOST.Set(static_cast<double>(price.radud));
  child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get("map_relocate")));
  child<TextField>("tDescription")->setHtmlText("<font color=\"#CC0000\">" + KEYS::Get(price.warning) + "</font>");
  path<TextField>("mcInstant.tDescription")->setHtmlText(boldMarkup(KEYS::Get("map_relocateinstant")));
  bRadud()->SetupKey("btn_useradud");
  bRadud()->Setup(KEYS::Get("btn_useradud", Json{{"v1", GLOBAL::FormatNumber(static_cast<double>(price.radud))}}));
  const auto& names = GLOBAL::_resourceNames();
  for (int i = 1; i <= 4; ++i) {
    auto icon = path<clips::LibraryClip>("mcResources.mcR" + std::to_string(i));
    icon->gotoAndStop(i);
    // Rows count from 1 and the names from 0, so row 1 reads names[0]. The size check keeps a list
    // shorter than four from being read past its end.
    icon->child<TextField>("tTitle")->setHtmlText(
        boldMarkup(KEYS::Get(static_cast<std::size_t>(i) <= names.size() ? names[static_cast<std::size_t>(i - 1)] : "")));
    // "30,000,000" in bold is wider than the cell at the cell's own size.
    const auto value = icon->child<TextField>("tValue");
    value->setHtmlText(boldMarkup(GLOBAL::FormatNumber(static_cast<double>(price.resources))));
    fitOnOneLine(*value, kSmallestValueSize);
  }
  path<DisplayObject>("mcResources.mcTime")->setVisible(false);
  bResources()->SetupKey("btn_useresources");
  wire(bRadud(), true);
  wire(bResources(), false);
}

// A new setup replaces the actions of the last: one press is one move.
void PopupRelocateMe::wire(const std::shared_ptr<Button>& button, bool useRadud) {
  button->removeEventListeners(events::kClick);
  // The popup owns the button and the button owns this listener, so a strong pointer here would
  // form a cycle and keep the popup alive for good.
  std::weak_ptr<PopupRelocateMe> weak = std::static_pointer_cast<PopupRelocateMe>(shared_from_this());
  button->addEventListener(events::kClick, [weak, useRadud](Event&) {
    auto self = weak.lock();
    if (!self) return;
    if (self->_mode == "invite") {
      self->removeFromParent();
      MapRoom::AcceptInvitation(useRadud);
    } else {
      self->RelocateConfirm(useRadud);
    }
  });
}

void PopupRelocateMe::Cleanup() {
  bRadud()->removeEventListeners(events::kClick);
  bResources()->removeEventListeners(events::kClick);
}

void PopupRelocateMe::Hide() {
  // The flag is cleared along with the blocker, so a second Hide() cannot take away a blocker that
  // belongs to another window.
  if (blocked) {
    blocked = false;
    GLOBAL::BlockerRemove();
  }
  removeFromParent();
}

// Checks the funds locally, posts the move and leaves the bookkeeping to moveAccepted(). Nothing
// is deducted before the reply, so a refused move needs no refund here.
void PopupRelocateMe::RelocateConfirm(bool useRadud) {
  if (!_cell) return;
  URLLoaderApi::Pairs fields{{"type", "outpost"}, {"baseid", _cell->baseID()}};
  if (useRadud) {
    // A balance equal to the price is enough: at 1,500 Radud, 1,500 passes and 1,499 leads to the
    // offer to get more.
    if (GLOBAL::_credits().Get() < RADUDCOST.Get()) {
      Hide();
      POPUPS::DisplayGetRadud();
      return;
    }
    fields.emplace_back("radud", RADUDCOST.Get());
  } else {
    // One resource below the price is enough to stop the move, however much there is of the
    // others.
    for (const char* k : kResourceKeys)
      if (GLOBAL::_resources()->get(k) < RESOURCECOST.Get()) {
        Hide();
        GLOBAL::Message(KEYS::Get("map_relocate_notenoughresources"));
        return;
      }
    // The four amounts travel as one field holding JSON text, such as {"r1":30000000, ...}, not as
    // four fields.
    Json price = Json::object();
    for (const char* k : kResourceKeys) price[k] = RESOURCECOST.Get();
    fields.emplace_back("resources", price.dump());
  }
  GLOBAL::WaitShow(KEYS::Get("wait_relocating"));
  std::weak_ptr<PopupRelocateMe> weak = std::static_pointer_cast<PopupRelocateMe>(shared_from_this());
  URLLoaderApi().load(
      GLOBAL::_baseURL() + "migrate", fields,
      [weak, useRadud](const Json& reply) {
        GLOBAL::WaitHide();
        auto self = weak.lock();
        // A reply without an error field, or with a null one, counts as accepted; this default of
        // 0 covers the missing field.
        const Json error = reply.is_object() ? reply.value("error", Json(0)) : Json(0);
        if (!error.is_null() && !value::looseEqualsZero(error)) {
          // The popup stays open after a refusal, unlike after a failed request. The server's text
          // is escaped because the message is shown as markup.
          GLOBAL::Message(KEYS::Get("msg_err_relocate") + escapeHtml(moveErrorText(error)));
          return;
        }
        // A zero cantMoveTill is no wait.
        if (reply.contains("cantMoveTill") && !value::looseEqualsZero(reply["cantMoveTill"])) {
          MapRoom::warnCantMove(reply, false);
          if (self) self->Hide();
          return;
        }
        if (self) self->moveAccepted(reply, useRadud);
      },
      [weak](const std::string& failure) {
        GLOBAL::WaitHide();
        if (auto self = weak.lock()) self->Hide();
        GLOBAL::Message(KEYS::Get("msg_err_relocate") + failure);
      });
}

void PopupRelocateMe::moveAccepted(const Json& reply, bool useRadud) {
  // Hide() below detaches the popup from its parent, which may hold the last other reference; this
  // one keeps the members valid to the end of the method.
  const std::shared_ptr<PopupRelocateMe> keep = std::static_pointer_cast<PopupRelocateMe>(shared_from_this());
  const std::shared_ptr<MapRoomCell> target = _cell;
  const double capacity = static_cast<double>(GLOBAL::_outpostCapacity().Get());
  auto& resources = *GLOBAL::_resources();
  // The yard moved onto stops being an outpost, so its storage leaves the four caps, and the
  // second table is kept equal to the first.
  for (const char* k : {"r1max", "r2max", "r3max", "r4max"}) {
    resources[k].Set(resources.get(k) - capacity);
    GLOBAL::_hpResources()[k] = resources.get(k);
  }
  LOGGER::Stat(Json::array({45, useRadud ? RADUDCOST.Get() : 0}));
  Hide();
  MapRoom::HideInfoMine();
  MapRoomManager::instance().BookmarksClear();
  // The outpost moved onto leaves the list, wherever it stands in it.
  auto& outposts = GLOBAL::_mapOutpost();
  auto& ids = GLOBAL::_mapOutpostIDs();
  // Positions and ids are parallel lists, so the same index is erased from both. The bounds check
  // allows for a shorter id list, and the loop ends at the first match because the erase has
  // shifted what follows.
  for (std::size_t i = 0; i < outposts.size(); ++i) {
    if (outposts[i].x != target->X || outposts[i].y != target->Y) continue;
    outposts.erase(outposts.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < ids.size()) ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  if (const auto home = MapRoom::coordsOf(reply)) {
    GLOBAL::_mapHome() = *home;
    MapHome::_known() = true;
    MapRoom::_Setup(*home);
  }
  if (useRadud) {
    GLOBAL::_credits().Set(GLOBAL::_credits().Get() - RADUDCOST.Get());
  } else {
    for (const char* k : kResourceKeys) resources[k].Set(resources.get(k) - RESOURCECOST.Get());
  }
  // Both flags must be false before the wait starts; left true from earlier data, they would end
  // it on its first frame.
  target->_updated = false;
  target->isDirty = true;
  _oldCell = MapRoom::state().homeCell.lock();
  if (_oldCell) {
    _oldCell->_updated = false;
    _oldCell->isDirty = false;
  } else {
    // The move still goes through without an old home cell; the wait then watches the target
    // alone.
    LOGGER::Log("err", "Null home cell when transfering base");
  }
  MapRoom::ClearCells();
  // This wait box is taken down by the completion check, not by this method.
  GLOBAL::WaitShow(KEYS::Get("wait_packingyard"));
  startCompletionCheck(target, _oldCell);
  MapRoomManager::instance().Tick();
  if (const auto& window = MapRoom::_mc()) window->CloseMapRoomAfterMigration();
}

}  // namespace qf
