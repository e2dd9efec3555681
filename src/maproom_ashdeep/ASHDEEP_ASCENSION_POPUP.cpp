/*
 * Lets the player move monsters from the realm's ascension data into the yard's housing. A press
 * on a row's button changes _queuedForAscension through QueueMonster or UnqueueMonster, and each
 * successful change runs Update, which recomputes the space the queue would take and redraws rows,
 * buttons and storage bar. Nothing is housed until AscendQueuedMonsters empties the queue through
 * ASHDEEPPORTAL, whose ascension data also sets how many of a kind may be queued. Because setup
 * fills the rows and the bar width that Update reads, it has to run first.
 */
#include "maproom_ashdeep/ASHDEEP_ASCENSION_POPUP.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {

namespace {

// The number after a kind's two letters ("IC10" → 10), for the rows' order.
std::int64_t kindNumber(const std::string& id) { return id.size() > 2 ? value::textToInt64(id.substr(2)) : 0; }

}  // namespace

// The art is tied to this class once, on the first call; later calls find it bound and only build
// another window.
std::shared_ptr<ASHDEEP_ASCENSION_POPUP> ASHDEEP_ASCENSION_POPUP::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<ASHDEEP_ASCENSION_POPUP>(kArt);
  return lib.create<ASHDEEP_ASCENSION_POPUP>(kArt);
}

std::shared_ptr<Button> ASHDEEP_ASCENSION_POPUP::addButton(int i) const {
  return _monsterUi[static_cast<std::size_t>(i)]->child<Button>("bAdd");
}
std::shared_ptr<Button> ASHDEEP_ASCENSION_POPUP::removeButton(int i) const {
  return _monsterUi[static_cast<std::size_t>(i)]->child<Button>("bRemove");
}
std::shared_ptr<TextField> ASHDEEP_ASCENSION_POPUP::available(int i) const {
  return _monsterUi[static_cast<std::size_t>(i)]->child<TextField>("tAvailable");
}

void ASHDEEP_ASCENSION_POPUP::setup() {
  child<TextField>("title_txt")->setHtmlText(KEYS::Get("ascdlg_title"));
  child<TextField>("capacity_desc_txt")->setHtmlText(KEYS::Get("ascdlg_capacity_desc"));
  child<TextField>("transfer_action_txt")->setHtmlText(KEYS::Get("ascdlg_transfer_action"));
  child<TextField>("transfer_desc_txt")->setHtmlText(KEYS::Get("ascdlg_transfer_desc"));
  // The buttons are children of the window and keep their listeners, so a shared pointer captured
  // there would form a cycle and the window would never be freed. With a weak one, a press after
  // the window is gone does nothing.
  std::weak_ptr<ASHDEEP_ASCENSION_POPUP> weak = std::static_pointer_cast<ASHDEEP_ASCENSION_POPUP>(shared_from_this());
  auto transfer = child<Button>("bTransfer");
  transfer->SetupKey("ascdlg_transfer_btn");
  transfer->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->AscendQueuedMonsters();
  });
  for (int i = 0; i < NUM_MONSTER_ENTRIES; ++i) {
    _monsterUi[static_cast<std::size_t>(i)] = child<clips::LibraryClip>("m" + std::to_string(i + 1));
    removeButton(i)->SetupKey("ascdlg_unqueue_btn");
    addButton(i)->SetupKey("ascdlg_queue_btn");
    // The buttons act on the kind the row shows when pressed.
    removeButton(i)->addEventListener(events::kClick, [weak, i](Event&) {
      if (auto w = weak.lock()) w->UnqueueMonster(w->_monsterUiIds[static_cast<std::size_t>(i)]);
    });
    addButton(i)->addEventListener(events::kClick, [weak, i](Event&) {
      if (auto w = weak.lock()) w->QueueMonster(w->_monsterUiIds[static_cast<std::size_t>(i)]);
    });
  }
  const auto storage = child<DisplayObject>("mcStorage");
  // Bar width in the storage clip's own units, because Update sizes the bars inside that clip. A
  // clip 300 wide at scale 1.5 gives 200. A scale of 0 can't be divided by, so the plain width
  // stands in.
  _storageWidth = storage->scaleX() != 0 ? storage->width() / storage->scaleX() : storage->width();
  Update();
}

// Returns 0 both when there is no ascension data and when the kind isn't listed, so callers need
// no separate test for either.
std::int64_t ASHDEEP_ASCENSION_POPUP::mayAscend(const std::string& id) {
  const auto& data = ASHDEEPPORTAL::_ascensionData();
  if (!data) return 0;
  const auto it = data->find(id);
  return it == data->end() ? 0 : static_cast<std::int64_t>(it->second.Get());
}

double ASHDEEP_ASCENSION_POPUP::sizeOf(const std::string& id) { return CREATURES::GetProperty(id, "cStorage", 0, true); }

// Recomputes the total from the housed space plus the whole queue instead of adjusting the last
// one, so repeated calls don't drift. With 200 of 300 in use and 5 queued monsters of size 10, the
// total is 250, the first bar ends at two thirds and the text gives 83%.
void ASHDEEP_ASCENSION_POPUP::Update() {
  _newHousingUsed.Set(HOUSING::_housingUsed().Get());
  std::vector<std::string> kinds;
  if (const auto& data = ASHDEEPPORTAL::_ascensionData())
    for (const auto& [id, count] : *data) {
      if (count.Get() <= 0) continue;
      const auto q = _queuedForAscension.find(id);
      const double queued = q == _queuedForAscension.end() ? 0 : q->second.Get();
      _newHousingUsed.Add(queued * sizeOf(id));
      kinds.push_back(id);
    }
  // Orders by number, so "IC2" comes before "IC10", which a text comparison would reverse. Kinds
  // with equal numbers keep the order of the data.
  std::stable_sort(kinds.begin(), kinds.end(),
                   [](const std::string& a, const std::string& b) { return kindNumber(a) < kindNumber(b); });
  const double capacity = HOUSING::_housingCapacity().Get();
  for (int i = 0; i < NUM_MONSTER_ENTRIES; ++i) {
    const auto n = static_cast<std::size_t>(i);
    const clips::LibraryClipPtr& row = _monsterUi[n];
    if (n >= kinds.size()) {
      row->setVisible(false);
      continue;
    }
    const std::string& id = kinds[n];
    // Name and picture are renewed only when the row changes kind, so a press on a queue button
    // doesn't request the picture again. The counts below are refreshed each time.
    if (_monsterUiIds[n] != id) {
      const CreatureRow* kind = CREATURELOCKER::_creatures().find(id);
      row->child<TextField>("tName")->setText(kind ? KEYS::Get(kind->name) : id);
      _monsterUiIds[n] = id;
      const clips::LibraryClipPtr icon = row->child<clips::LibraryClip>("mcIcon");
      ImageCache::GetImageWithCallBack("monsters/" + id + "-medium.jpg", ImageCache::WithExtra(&IconLoaded), true, 1,
                                       "", ImageCache::Extra{std::weak_ptr<clips::LibraryClip>(icon)});
    }
    row->setVisible(true);
    const auto q = _queuedForAscension.find(id);
    const std::int64_t queued = q == _queuedForAscension.end() ? 0 : static_cast<std::int64_t>(q->second.Get());
    const std::int64_t may = mayAscend(id);
    available(i)->setText(std::to_string(queued) + " / " + std::to_string(may));
    // The same two limits that QueueMonster tests, count and space; change them together or an
    // enabled button will do nothing.
    addButton(i)->Enabled(queued < may && _newHousingUsed.Get() + sizeOf(id) <= capacity);
    removeButton(i)->Enabled(queued > 0);
  }
  // The bar: space in use, then what the queue would take. With no housing at all both are empty.
  const double used = HOUSING::_housingUsed().Get(), wanted = _newHousingUsed.Get();
  const double usedShare = capacity > 0 ? used / capacity : 0, queuedShare = capacity > 0 ? wanted / capacity : 0;
  const auto storage = child<clips::LibraryClip>("mcStorage");
  const auto bar = storage->child<DisplayObject>("mcBar"), barB = storage->child<DisplayObject>("mcBarB");
  bar->setWidth(_storageWidth * usedShare);
  barB->setX(_storageWidth * usedShare);
  // The second bar starts where the first ends and covers only the queue's share; the clamp keeps
  // its width from going negative.
  barB->setWidth(std::max(0.0, _storageWidth * (queuedShare - usedShare)));
  child<TextField>("tStorage")->setHtmlText(
      boldMarkup(GLOBAL::FormatNumber(wanted) + " / " + GLOBAL::FormatNumber(capacity) + " (" +
                 std::to_string(static_cast<long long>(std::floor(queuedShare * 100))) + "%)"));
}

// Tests against the space total left by the last Update. The lookup creates an entry even when the
// monster is then refused; the other methods treat an entry of 0 as nothing queued.
bool ASHDEEP_ASCENSION_POPUP::QueueMonster(const std::string& id) {
  if (id.empty()) return false;
  const double size = sizeOf(id);
  SecNum& queued = _queuedForAscension[id];
  if (_newHousingUsed.Get() + size > HOUSING::_housingCapacity().Get()) return false;
  if (queued.Get() >= static_cast<double>(mayAscend(id))) return false;
  queued.Add(1);
  Update();
  return true;
}

bool ASHDEEP_ASCENSION_POPUP::UnqueueMonster(const std::string& id) {
  const auto q = _queuedForAscension.find(id);
  if (q == _queuedForAscension.end() || q->second.Get() <= 0) return false;
  q->second.Add(-1);
  Update();
  return true;
}

// The distance grows with ln n, so later monsters land ever closer in radius to one another. The
// first has ln 1 = 0 and lands on the centre; the second is shifted by about -4.6 in x and -4.0 in
// y. n must be at least 1, as the logarithm of 0 is infinite.
Point ASHDEEP_ASCENSION_POPUP::SpiralPoint(Point centre, int n) {
  const double ln = std::log(static_cast<double>(n));
  return {centre.x + ln * kSpiralStep * std::cos(static_cast<double>(n)), centre.y - ln * kSpiralStep * std::sin(4 * ln)};
}

void ASHDEEP_ASCENSION_POPUP::AscendQueuedMonsters() {
  Point centre{kSpawnOffset, kSpawnOffset};
  if (const BFOUNDATION* portal = ASHDEEPPORTAL::building())
    centre = {portal->_position.x + kSpawnOffset, portal->_position.y + kSpawnOffset};
  // Counts across all kinds, so two kinds don't start again from the same landing point.
  int n = 1;
  for (auto& [id, queued] : _queuedForAscension) {
    while (queued.Get() > 0) {
      // Taken off the queue before the housing attempt, so the loop ends even if HouseClimber
      // refuses. A refused monster stays in the ascension data, which drops only on success.
      queued.Add(-1);
      if (ASHDEEPPORTAL::HouseClimber(id, SpiralPoint(centre, n)))
        if (auto& data = ASHDEEPPORTAL::_ascensionData(); data && data->count(id)) (*data)[id].Add(-1);
      ++n;
    }
  }
  // Has to follow the loop, so that the counts it works from are already reduced.
  ASHDEEPPORTAL::PageAscensionData();
  Hide();
}

void ASHDEEP_ASCENSION_POPUP::IconLoaded(const std::string&, const Picture& picture, const ImageCache::Extra& extra) {
  if (!picture || extra.empty()) return;
  // The pointer form of any_cast gives null for another type instead of throwing. The weak pointer
  // inside it covers a picture that arrives after the row's icon is gone, which is then dropped.
  const auto* holder = std::any_cast<std::weak_ptr<clips::LibraryClip>>(&extra.front());
  if (!holder) return;
  if (const auto h = holder->lock())
    if (auto image = h->findChild<clips::ImageSlot>("mcImage")) image->setPicture(picture, true);
}

void ASHDEEP_ASCENSION_POPUP::Hide() { ASHDEEPPORTAL::HideAscendMonstersDialog(); }

void ASHDEEP_ASCENSION_POPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void ASHDEEP_ASCENSION_POPUP::ScaleUp() {
  POPUPSETTINGS::ScaleUp(std::static_pointer_cast<DisplayObject>(shared_from_this()));
}

}  // namespace qf
