// The monster transfer between two of the player's own cells: choose the monsters (the
// picker), pick the target on the map (the select-target bubble stands on the window), and
// confirm. The cells' counts change only once the server took "transferassets".
#include <algorithm>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CreatureTable.hpp"
#include "maproom_advanced/MapReply.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomOverlays.hpp"
#include "platform/text/html_text.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/URLLoaderApi.hpp"

namespace qf {

using Json = value::Json;

namespace {

void takeOffBubble() {
  if (const auto& bubble = MapRoom::_bubbleSelectTarget()) bubble->removeFromParent();
}

// The chosen kinds in the creature table's order (its "index"), unknown kinds last in
// name order, so that a short space serves the kinds the way the picker lists them.
std::vector<std::pair<std::string, std::int64_t>> servingOrder(const MapRoom::Choice& choice) {
  std::vector<std::pair<std::string, std::int64_t>> out(choice.begin(), choice.end());
  const CreatureTable& table = CREATURELOCKER::_creatures();
  auto rank = [&](const std::string& id) {
    const CreatureRow* row = table.find(id);
    // An unknown kind gets the rank 1 << 30 (1073741824), which puts it behind table rows with
    // smaller indexes. The stable sort leaves equal ranks in the order the choice had them.
    return row ? row->index : 1 << 30;
  };
  std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
  return out;
}

// Kinds at zero or below are left out, so {A: 5, B: 0} is written as {A: 5}.
Json countsJson(const std::vector<std::pair<std::string, std::int64_t>>& counts) {
  Json out = Json::object();
  for (const auto& [id, n] : counts)
    if (n > 0) out[id] = n;
  return out;
}

// Copies the counts out of the cell. The transfer is worked out on such copies, and the cell keeps
// its own counts if the request fails.
std::vector<std::pair<std::string, std::int64_t>> housedOf(MapRoomCell& cell) {
  std::vector<std::pair<std::string, std::int64_t>> out;
  for (const auto& [id, count] : cell.monsters().entries()) out.emplace_back(id, count.Get());
  return out;
}

// Finds the count of a kind, adding it at 0 when the target houses none yet. The reference points
// into the vector, so it must be used before the next call, whose append may move the elements.
std::int64_t& countOf(std::vector<std::pair<std::string, std::int64_t>>& counts, const std::string& id) {
  for (auto& [k, n] : counts)
    if (k == id) return n;
  counts.emplace_back(id, 0);
  return counts.back().second;
}

// The housing record as the request carries it: the hatchery fields as received, the
// final counts and the time of the confirmation.
Json transferRecord(MapRoomCell& cell, const std::vector<std::pair<std::string, std::int64_t>>& counts) {
  const Json& m = cell.hpMonsterData();
  // A field the cell's record lacks is sent as an empty array.
  auto field = [&](const char* k) { return m.contains(k) ? m[k] : Json::array(); };
  return Json{{"hcc", field("hcc")},
              {"h", field("h")},
              {"housed", countsJson(counts)},
              {"hid", field("hid")},
              {"hstage", field("hstage")},
              {"saved", GLOBAL::Timestamp()}};
}

}  // namespace

// First step: keeps the choice and its source and waits for a target. A choice with no count above
// zero, or no source, ends the transfer instead.
void MapRoom::TransferMonstersA(const std::shared_ptr<MapRoomCell>& source, const Choice& choice) {
  State& s = state();
  s.monsterTransfer = choice;
  const bool any = std::any_of(choice.begin(), choice.end(), [](const auto& e) { return e.second > 0; });
  if (!any || !source) {
    s.monsterTransfer.clear();
    s.monsterTransferInProgress = false;
    return;
  }
  s.monsterSource = source;
  takeOffBubble();
  if (s.mc && s.bubbleSelectTarget) s.mc->mc->addChild(s.bubbleSelectTarget);
  s.monsterTransferInProgress = true;
}

// Second step, for a cell picked on the map. It does nothing unless a transfer is waiting and the
// cell is the player's own. Picking the source again reopens the picker with the choice kept; any
// other own cell opens the confirmation.
void MapRoom::TransferMonstersB(const std::shared_ptr<MapRoomCell>& cell) {
  State& s = state();
  if (!s.monsterTransferInProgress || !cell || cell->mine() == 0) return;
  if (s.monsterSource && cell->baseID() == s.monsterSource->baseID()) {
    takeOffBubble();
    ShowMonstersA(s.monsterSource, true);
  } else {
    ShowMonstersB(s.monsterTransfer, cell);
  }
}

// Last step: works out what fits, then sends the request. It returns the refusal's text, or an
// empty string once the request is on its way; the outcome itself arrives later through the
// callbacks.
std::string MapRoom::TransferMonstersC(const std::shared_ptr<MapRoomCell>& target) {
  State& s = state();
  if (!s.monsterTransferInProgress) {
    GLOBAL::WaitHide();
    return KEYS::Get("newmap_tr_err3");
  }
  if (!target || target->mine() == 0) {
    GLOBAL::Message(KEYS::Get("newmap_tr_err2"));
    GLOBAL::WaitHide();
    return KEYS::Get("newmap_tr_err2");
  }
  GLOBAL::WaitShow(KEYS::Get("wait_processing"));
  HideMonstersB();
  const std::shared_ptr<MapRoomCell> source = s.monsterSource;
  CreatureStatCache sizes;
  const std::int64_t space = target->monsterData().space.Get();
  std::int64_t spaceLeft = space;
  // Space is counted in storage units, not in monsters. With 200 in all, 10 monsters of size 5 and
  // 3 of size 20 leave 200 - 50 - 60 = 90.
  for (const auto& [id, count] : target->monsters().entries()) spaceLeft -= count.Get() * sizes.storage(id);
  // A target already at or over its space takes nothing, and is told so as one without.
  if (!source || space <= 0 || spaceLeft <= 0) {
    GLOBAL::Message(KEYS::Get("newmap_tr_err1"));
    GLOBAL::WaitHide();
    return KEYS::Get("newmap_tr_err1");
  }
  takeOffBubble();
  // Cleared before the request goes out, so a second confirmation during the wait is refused at
  // the top instead of sending the monsters twice.
  s.monsterTransferInProgress = false;

  auto targetCounts = housedOf(*target), sourceCounts = housedOf(*source);
  std::int64_t transferred = 0;
  bool allTaken = true;
  for (const auto& [id, chosen] : servingOrder(s.monsterTransfer)) {
    if (chosen <= 0) continue;
    const std::int64_t size = sizes.storage(id);
    std::int64_t taken = chosen;
    // A kind that doesn't fit whole is cut to what does. With 90 left, 10 chosen of size 20 would
    // need 200, so 90 / 20 = 4 go and 10 units remain for the next kind. A size of 0 skips the
    // division and takes the full number.
    if (size > 0 && spaceLeft < chosen * size) {
      allTaken = false;
      taken = spaceLeft / size;
    }
    transferred += taken;
    countOf(targetCounts, id) += taken;
    // The test keeps countOf from adding a kind the source doesn't house and taking it below zero.
    if (source->monsters().has(id)) countOf(sourceCounts, id) -= taken;
    spaceLeft -= taken * size;
    if (spaceLeft <= 0) break;
  }
  // Kept in the state because the reply's message is built from them after this call has returned.
  s.monstersTransferred = transferred;
  s.allMonstersTransferred = allTaken;

  const Json monsters = Json::array({transferRecord(*source, sourceCounts), transferRecord(*target, targetCounts)});
  // The callback holds its own shared pointers and copies of the counts, since the locals here are
  // gone when the reply comes.
  auto done = [source, target, sourceCounts, targetCounts](const Json& reply) {
    State& st = state();
    GLOBAL::WaitHide();
    if (map_reply::succeeded(reply)) {
      GLOBAL::Message(st.allMonstersTransferred
                          ? KEYS::Get("newmap_tr_done")
                          : KEYS::Get("newmap_tr_space", Json{{"v1", st.monstersTransferred}}));
      // These are final totals, not differences: a target with 3 that takes 4 is set to 7.
      for (const auto& [id, n] : targetCounts) target->setMonsterCount(id, n);
      for (const auto& [id, n] : sourceCounts) source->setMonsterCount(id, n);
    } else {
      GLOBAL::Message(KEYS::Get("msg_err_transfer") + escapeHtml(map_reply::errorText(reply)));
    }
    // The choice is dropped on success and on a server error alike, and the failure callback below
    // does the same, so a new attempt begins at the picker.
    st.monsterTransfer.clear();
  };
  URLLoaderApi().load(GLOBAL::_mapURL() + "transferassets",
                      {{"frombaseid", source->baseID()}, {"tobaseid", target->baseID()}, {"monsters", monsters.dump()}},
                      done, [](const std::string& failure) {
                        GLOBAL::WaitHide();
                        GLOBAL::Message(KEYS::Get("msg_err_transfer") + failure);
                        state().monsterTransfer.clear();
                      });
  return "";
}

// Ends the waiting for a target. The source cell stays remembered, but nothing uses it until the
// next choice sets it anew.
void MapRoom::TransferCancel() {
  State& s = state();
  takeOffBubble();
  s.monsterTransfer.clear();
  s.monsterTransferInProgress = false;
}

void MapRoom::ShowMonstersA(const std::shared_ptr<MapRoomCell>& cell, bool keepChoice) {
  TransferPopups& p = state().transferPopups;
  p.pickerCell = cell;
  p.pickerKeepsChoice = keepChoice;
  // Goes up with each call, so showing the picker twice for the same cell can still be told apart.
  // The state is recorded even when there is no window.
  ++p.pickerShown;
  if (const auto& window = _mc()) window->ShowMonstersA(cell.get(), keepChoice);
}

void MapRoom::ShowMonstersB(const Choice& monsters, const std::shared_ptr<MapRoomCell>& cell) {
  TransferPopups& p = state().transferPopups;
  p.confirmChoice = monsters;
  p.confirmCell = cell;
  // The state is set before the window is asked to show the popup, so code run from there already
  // sees the confirmation as open, with its choice and cell.
  p.confirmOpen = true;
  if (const auto& window = _mc()) window->ShowMonstersB(cell.get());
}

void MapRoom::HideMonstersB() {
  state().transferPopups.confirmOpen = false;
  if (const auto& window = _mc()) window->HideMonstersB();
}

}  // namespace qf
