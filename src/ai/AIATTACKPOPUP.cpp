/*
 * Warns the player of a queued raid and lets them start it now or keep it waiting. The raid lives
 * in WMATTACK's queued record, which the window reads when it is filled and again on each button
 * press, since it may be gone by then. Creation, wiring and filling are separate steps: setup
 * attaches the buttons and bubbles, and the slots are filled the first time the window reaches the
 * stage. Pictures arrive through callbacks that hold weak references, so the window can close
 * while they are still loading.
 */
#include "ai/AIATTACKPOPUP.hpp"

#include <vector>

#include "ai/TRIBES.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "platform/display/event.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

// Where a slot's description bubble stands inside the slot, and the rows it is fitted to.
constexpr double kRaidBubbleX = 8, kRaidBubbleY = 44;
constexpr int kRaidBubbleRows = 4;

struct RaidKind {
  std::string id;
  double count;
};

// The raid's monster kinds with a count above 0, in the raid's key order, at most three.
std::vector<RaidKind> queuedRaidKinds() {
  // A record without an attack object yields an empty list. Kinds with a count of 0 use up no
  // place: C1 0, C2 5, C3 2 gives C2 and C3. Once the list is full, later kinds are dropped.
  std::vector<RaidKind> kinds;
  const value::Json& queued = WMATTACK::_queued();
  if (!queued.is_object() || !queued.contains("attack") || !queued["attack"].is_object()) return kinds;
  for (const auto& [id, count] : queued["attack"].items()) {
    const double n = value::toNumber(count);
    if (n > 0 && kinds.size() < AIATTACKPOPUP::kSlots) kinds.push_back({id, n});
  }
  return kinds;
}

// Weaker than the test in queuedRaidKinds: an object without attack data still counts as a queued
// raid.
bool raidStillQueued() { return WMATTACK::_queued().is_object(); }

}  // namespace

std::shared_ptr<AIATTACKPOPUP> AIATTACKPOPUP::create(int type) {
  clips::ClipLibrary& lib = uiLibrary();
  // The art is bound to this class once, on first use, and must be bound before the library can
  // create it as an AIATTACKPOPUP.
  if (!lib.bound(kArt)) lib.bind<AIATTACKPOPUP>(kArt);
  auto popup = lib.create<AIATTACKPOPUP>(kArt);
  // Stored after lib.create returns, so code that runs during creation cannot rely on it.
  popup->_type = type;
  return popup;
}

void AIATTACKPOPUP::setup() {
  sendNow()->SetupKey("ai_engage_btn");
  waitBtn()->SetupKey("ai_preparedefenses_btn");
  title_txt()->setHtmlText(KEYS::Get("ai_popupwarning_title"));

  const auto tribe = TRIBES::TribeForBaseID(WMATTACK::_attackersBaseID());
  if (!tribe.splash.empty()) {
    // The picture may arrive after the window has gone; the weak reference then fails to lock and
    // the picture is ignored.
    std::weak_ptr<clips::ImageSlot> holder = mcImage();
    ImageCache::GetImageWithCallBack(tribe.splash,
                                     ImageCache::Plain([holder](const std::string&, const Picture& picture) {
                                       if (auto slot = holder.lock(); slot && picture) slot->setPicture(picture, true);
                                     }));
  }

  child<frame>("mcFrame")->Setup(false);
  for (int i = 0; i < kSlots; ++i) {
    // Slots are numbered from 1 and bubbles from 0, so slot 1 owns _bubbles[0]. Show relies on the
    // same pairing.
    _bubbles[static_cast<std::size_t>(i)] = bubblepopup3::create();
    if (const auto s = slot(i + 1)) s->addChild(_bubbles[static_cast<std::size_t>(i)]);
  }

  // The listeners are kept by the window and its own children, so a strong reference here would
  // form a cycle and the window would never be freed.
  std::weak_ptr<AIATTACKPOPUP> weak = std::static_pointer_cast<AIATTACKPOPUP>(shared_from_this());
  addEventListener(events::kAddedToStage, [weak](Event&) {
    if (auto w = weak.lock()) w->Show();
  });
  sendNow()->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->FightNow();
  });
  waitBtn()->addEventListener(events::kMouseDown, [weak](Event&) {
    if (auto w = weak.lock()) w->Prepare();
  });
  Resize();
}

void AIATTACKPOPUP::Resize() { POPUPSETTINGS::AlignToCenter(*this); }

void AIATTACKPOPUP::Show() {
  Resize();
  // The window is still centred again on each return to the stage, but a second filling would add
  // the hover listeners to each slot twice.
  if (filled_) return;  // the prepared raid's window is shown once; the bar takes over
  filled_ = true;
  const std::vector<RaidKind> kinds = queuedRaidKinds();
  // Slots without a kind are taken out: with one kind, removal starts at slot 2, and with none all
  // slots go.
  for (int n = static_cast<int>(kinds.size()) + 1; n <= kSlots; ++n)
    if (const auto s = slot(n)) s->removeFromParent();

  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const clips::LibraryClipPtr s = slot(static_cast<int>(i) + 1);
    const std::shared_ptr<bubblepopup3>& bubble = _bubbles[i];
    if (!s || !bubble) continue;
    // A creature id without a row still gets its slot, with the raw id as its name and an empty
    // description.
    const CreatureRow* row = CREATURELOCKER::_creatures().find(kinds[i].id);
    bubble->Setup(kRaidBubbleX, kRaidBubbleY, row ? KEYS::Get(row->description) : "", kRaidBubbleRows);
    bubble->setVisible(false);

    std::weak_ptr<clips::LibraryClip> holder = s->child<clips::LibraryClip>("mcIcon");
    ImageCache::GetImageWithCallBack("monsters/" + kinds[i].id + "-medium.jpg",
                                     ImageCache::Plain([holder](const std::string& key, const Picture& picture) {
                                       if (auto h = holder.lock()) IconLoaded(key, picture, *h);
                                     }));
    s->child<TextField>("tInfo")->setText("x" + value::numberToText(kinds[i].count));
    s->child<TextField>("tName")->setHtmlText(boldMarkup(row ? KEYS::Get(row->name) : kinds[i].id));
    // Makes the slot answer the mouse as a whole, so moving between its icon and texts does not
    // count as leaving it.
    s->setMouseChildren(false);

    std::weak_ptr<AIATTACKPOPUP> weak = std::static_pointer_cast<AIATTACKPOPUP>(shared_from_this());
    // The listener is stored on this same slot, so it refers to the slot weakly too.
    std::weak_ptr<clips::LibraryClip> slotRef = s;
    std::weak_ptr<bubblepopup3> bubbleRef = bubble;
    s->addEventListener(events::kMouseOver, [weak, slotRef, bubbleRef](Event&) {
      const auto w = weak.lock();
      const auto over = slotRef.lock();
      if (!w || !over) return;
      if (auto b = bubbleRef.lock()) b->setVisible(true);
      // The hovered slot's bubble overlaps its neighbours.
      w->setChildIndex(over.get(), w->numChildren() - 1);
    });
    s->addEventListener(events::kMouseOut, [bubbleRef](Event&) {
      if (auto b = bubbleRef.lock()) b->setVisible(false);
    });
  }

  const auto tribe = TRIBES::TribeForBaseID(WMATTACK::_attackersBaseID());
  const char* key = BASE::isAshdeepMainYardOrOutpost() ? "ash_ai_tribe_mapview" : "ai_tribe";
  name_txt()->setHtmlText(boldMarkup(KEYS::Get(key, value::Json{{"v1", tribe.name}})));
}

// The icon callback calls this without a window, so it must not depend on one. A failed load
// leaves the holder as it was.
void AIATTACKPOPUP::IconLoaded(const std::string& /*key*/, const std::shared_ptr<const BitmapData>& picture,
                               clips::LibraryClip& holder) {
  if (!picture) return;
  if (auto image = holder.findChild<clips::ImageSlot>("mcImage")) image->setPicture(picture, true);
}

// The raid may have gone while the window was open. Then nothing is launched and the window just
// closes.
void AIATTACKPOPUP::FightNow() {
  SOUNDS::Play("click1");
  if (raidStillQueued()) {
    WMATTACK::Attack();
    SOUNDS::Play("close");
  }
  WMATTACK::HideWarning();
}

void AIATTACKPOPUP::Prepare() {
  SOUNDS::Play("click1");
  if (!raidStillQueued()) {
    // Nothing left to prepare for: the window goes, and the next raid may warn again.
    WMATTACK::HideWarning();
    return;
  }
  // The mark goes into the queued raid and, if there is one, into the history's copy. Both are set
  // before Save, so the save is requested with the mark in place.
  WMATTACK::_queued()["warned"] = 1;
  value::Json& history = WMATTACK::_history();
  if (history.is_object() && history.contains("queued") && history["queued"].is_object())
    history["queued"]["warned"] = 1;
  BASE::Save(0, false, true);
  // The scheduler keeps its reference, so this raid is not announced twice; the bar follows.
  removeFromParent();
}

}  // namespace qf
