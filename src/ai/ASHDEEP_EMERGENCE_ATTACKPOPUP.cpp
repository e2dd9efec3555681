/*
 * Builds the raid warning window, fills its cards and starts the raid. create merges the spawn
 * rows into one card a kind and stores them in _attackArray; setup wires the art and the listeners
 * without reading those rows. Show fills the cards when the window reaches the stage, by which
 * time create must have stored the rows. Engage then triggers the event's attack and has the popup
 * manager hide the window. Pictures arrive through cache callbacks that hold weak references only,
 * so a late one finds either a live slot or nothing.
 */
#include "ai/ASHDEEP_EMERGENCE_ATTACKPOPUP.hpp"

#include <algorithm>

#include "buildings/CREATURELOCKER.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "platform/display/event.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"

namespace qf {
namespace {

// Where a card's description bubble stands inside the card, and the lines it is fitted to.
constexpr double kCardBubbleX = 6, kCardBubbleY = 40;
constexpr int kCardBubbleLines = 3;

}  // namespace

std::shared_ptr<ASHDEEP_EMERGENCE_ATTACKPOPUP> ASHDEEP_EMERGENCE_ATTACKPOPUP::create(std::vector<RaidSpawnRow> rows) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<ASHDEEP_EMERGENCE_ATTACKPOPUP>(kArt);
  auto popup = lib.create<ASHDEEP_EMERGENCE_ATTACKPOPUP>(kArt);
  // One card a kind: rows of a kind that comes from two sides show as one card with their sum,
  // where two cards of one name and count read as a mistake. The raid still spawns each row.
  std::vector<RaidSpawnRow> cards;
  // The first row of a kind keeps its place and its other fields; later ones add only their count.
  // Rows of IC1 25, IC1 25 and IC2 50 become two cards, IC1 50 and IC2 50.
  for (RaidSpawnRow& row : rows) {
    auto same = std::find_if(cards.begin(), cards.end(), [&row](const RaidSpawnRow& c) { return c.id == row.id; });
    if (same != cards.end())
      same->count += row.count;
    else
      cards.push_back(std::move(row));
  }
  popup->_attackArray = std::move(cards);
  return popup;
}

void ASHDEEP_EMERGENCE_ATTACKPOPUP::setup() {
  bAction()->SetupKey("ai_engage_btn");
  // Held weakly because the picture may come after the window is gone.
  std::weak_ptr<clips::ImageSlot> portrait = mcImage();
  ImageCache::GetImageWithCallBack(kPortrait, ImageCache::Plain([portrait](const std::string&, const Picture& picture) {
                                     if (auto slot = portrait.lock(); slot && picture) slot->setPicture(picture, true);
                                   }));
  // Engage is the window's only way out: no close button.
  child<frame>("mcFrame")->Setup(false);
  for (int i = 0; i < kCards; ++i) {
    // The array counts from 0 while the clips are named c1 to c5, hence the + 1.
    const auto n = static_cast<std::size_t>(i);
    _clips[n] = card(i + 1);
    _descriptions[n] = bubblepopup3::create();
  }
  tTitle()->setHtmlText(KEYS::Get("ai_ashdeep_popupwarning_title"));
  tName()->setText("");

  // The listeners live on this window and its button, so a shared pointer captured here would keep
  // the window alive through itself. shared_from_this also needs the window to be owned by a
  // shared_ptr before setup runs.
  std::weak_ptr<ASHDEEP_EMERGENCE_ATTACKPOPUP> weak =
      std::static_pointer_cast<ASHDEEP_EMERGENCE_ATTACKPOPUP>(shared_from_this());
  addEventListener(events::kAddedToStage, [weak](Event&) {
    if (auto w = weak.lock()) w->Show();
  });
  bAction()->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->Engage();
  });
  Resize();
}

void ASHDEEP_EMERGENCE_ATTACKPOPUP::Resize() { POPUPSETTINGS::AlignToCenter(*this); }

// Centring is repeated on each arrival on the stage, but filling happens once: a second pass would
// add every card's listeners again.
void ASHDEEP_EMERGENCE_ATTACKPOPUP::Show() {
  Resize();
  if (filled_) return;
  filled_ = true;
  // Three merged rows fill c1 to c3 and take c4 and c5 off the window. Rows beyond the fifth card
  // are not shown.
  for (std::size_t i = 0; i < _clips.size(); ++i) {
    if (!_clips[i]) continue;
    if (i < _attackArray.size())
      FillCard(i);
    else
      _clips[i]->removeFromParent();
  }
}

// The index must lie inside _attackArray and name a card that exists; Show checks both. A kind
// missing from the creature table falls back to its raw id for the name and the description key.
void ASHDEEP_EMERGENCE_ATTACKPOPUP::FillCard(std::size_t index) {
  const RaidSpawnRow& row = _attackArray[index];
  const clips::LibraryClipPtr& c = _clips[index];
  const std::shared_ptr<bubblepopup3>& bubble = _descriptions[index];
  const CreatureRow* kind = CREATURELOCKER::_creatures().find(row.id);

  const clips::LibraryClipPtr holder = c->child<clips::LibraryClip>("mcIcon");
  ImageCache::GetImageWithCallBack("monsters/" + row.id + "-medium.jpg", ImageCache::WithExtra(&IconLoaded), true, 4,
                                   "", ImageCache::Extra{std::weak_ptr<clips::LibraryClip>(holder)});
  c->child<TextField>("tInfo")->setText("x" + std::to_string(row.count));
  c->child<TextField>("tName")->setHtmlText(boldMarkup(kind ? KEYS::Get(kind->name) : row.id));
  c->addChild(bubble);
  bubble->Setup(kCardBubbleX, kCardBubbleY, KEYS::Get("emerge_mondesc_" + (kind ? kind->description : row.id)),
                kCardBubbleLines);
  bubble->setVisible(false);
  c->setMouseChildren(false);

  std::weak_ptr<ASHDEEP_EMERGENCE_ATTACKPOPUP> weak =
      std::static_pointer_cast<ASHDEEP_EMERGENCE_ATTACKPOPUP>(shared_from_this());
  // The card stores these listeners, so it and its bubble are captured weakly to avoid a cycle of
  // ownership.
  std::weak_ptr<clips::LibraryClip> cardRef = c;
  std::weak_ptr<bubblepopup3> bubbleRef = bubble;
  c->addEventListener(events::kMouseOver, [weak, cardRef, bubbleRef](Event&) {
    const auto w = weak.lock();
    const auto over = cardRef.lock();
    if (!w || !over) return;
    if (auto b = bubbleRef.lock()) b->setVisible(true);
    // The pointed card's bubble lies over its neighbours.
    w->setChildIndex(over.get(), w->numChildren() - 1);
  });
  c->addEventListener(events::kMouseOut, [bubbleRef](Event&) {
    if (auto b = bubbleRef.lock()) b->setVisible(false);
  });
}

// The holder comes as the first extra entry, packed by FillCard as a weak pointer to the clip. The
// pointer form of any_cast gives null on another type instead of throwing, so a wrong entry is
// ignored.
void ASHDEEP_EMERGENCE_ATTACKPOPUP::IconLoaded(const std::string&, const Picture& picture,
                                               const ImageCache::Extra& extra) {
  if (!picture || extra.empty()) return;
  const auto* holder = std::any_cast<std::weak_ptr<clips::LibraryClip>>(&extra.front());
  if (!holder) return;
  if (const auto h = holder->lock())
    if (auto image = h->findChild<clips::ImageSlot>("mcImage")) image->setPicture(picture, true);
}

// The flag is set before the attack is triggered, so a click arriving meanwhile does nothing.
// Hiding comes last; the click listener's locked pointer keeps the window alive until this
// returns.
void ASHDEEP_EMERGENCE_ATTACKPOPUP::Engage() {
  if (engaged_) return;  // one raid per warning
  engaged_ = true;
  SOUNDS::Play("click1");
  ASHDEEP_EMERGENCE_EVENT::TriggerAttack();
  SOUNDS::Play("close");
  ASHDEEP_EMERGENCE_POPUPS::HideWarning();
}

}  // namespace qf
