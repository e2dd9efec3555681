/*
 * Builds a strip of champion slots from the cage's records, shows the stats of one champion at a
 * time and passes freeze and thaw clicks on to the yard's chamber. create makes the slots before
 * the mask, since createScrollBar works on the strip that createSlots makes. A slot's name holds
 * its kind, and that is the only link from an event back to a champion: the handlers call kindOf
 * and hand the result to SelectGuard, FreezeGuard or ThawGuard. Freezing and thawing close the
 * window, so the slots are not redrawn afterwards.
 */
#include "windows/CHAMPIONCHAMBERPOPUP.hpp"

#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/CHAMPIONCHAMBER.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"

namespace qf {

using Json = value::Json;
using namespace champion_window;

namespace {

// Ties this class to its art on first use, so that create can build the window as this type; the
// check keeps a second window from binding it again.
clips::ClipLibrary& chamberLibrary() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(CHAMPIONCHAMBERPOPUP::kArt)) lib.bind<CHAMPIONCHAMBERPOPUP>(CHAMPIONCHAMBERPOPUP::kArt);
  return lib;
}

constexpr int kSlotPicturePriority = 4;

std::string idOf(int kind) { return "G" + std::to_string(kind); }

// Kind 3 at level 2 gives "monsters/G3_L2-150.png".
std::string pictureOf(int kind, std::int64_t level) {
  return "monsters/G" + std::to_string(kind) + "_L" + std::to_string(level) + "-150.png";
}

// May give null for a kind the table does not hold; the callers then show the id, such as "G3", in
// place of a name.
const GuardianTable::Entry* rowOf(int kind) { return CHAMPIONCAGE::_guardians().find(idOf(kind)); }

}  // namespace

std::shared_ptr<CHAMPIONCHAMBERPOPUP> CHAMPIONCHAMBERPOPUP::create() {
  auto window = chamberLibrary().create<CHAMPIONCHAMBERPOPUP>(kArt);
  window->child<frame>("mcFrame")->Setup(true);
  window->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get("chamber_title")));
  window->createSlots();
  window->createScrollBar();
  return window;
}

void CHAMPIONCHAMBERPOPUP::createSlots() {
  strip_ = std::make_shared<Sprite>();
  const DisplayObjectPtr mask = child<DisplayObject>("mcMask");
  strip_->setPosition(mask->x(), mask->y());
  addChild(strip_);
  std::weak_ptr<CHAMPIONCHAMBERPOPUP> weak = std::static_pointer_cast<CHAMPIONCHAMBERPOPUP>(shared_from_this());
  double x = 0;
  // The records come keyed by kind; the slots follow the kinds upwards.
  for (const auto& [kind, record] : CHAMPIONCAGE::GetAllGuardianData()) {
    if (!record) continue;
    auto slot = chamberLibrary().create<clips::LibraryClip>(kSlotArt);
    // kindOf reads the kind back from this name, so it has to stay the plain number.
    slot->setName(std::to_string(kind));
    const GuardianTable::Entry* row = rowOf(kind);
    slot->child<TextField>("tName")->setHtmlText(boldMarkup(row ? KEYS::Get(row->title) : idOf(kind)) + "<br>" +
                                                KEYS::Get("chamber_level", Json{{"v1", record->l.Get()}}));
    // Held weakly, because the picture can arrive after the slot has gone.
    std::weak_ptr<clips::ImageSlot> image = slot->child<clips::ImageSlot>("mcImage");
    ImageCache::GetImageWithCallBack(pictureOf(kind, record->l.Get()),
                                     ImageCache::Plain([image](const std::string&, const Picture& got) {
                                       if (auto s = image.lock(); s && got) s->setPicture(got, true);
                                     }),
                                     true, kSlotPicturePriority);
    slot->addEventListener(events::kRollOver, [weak](Event& e) {
      if (auto w = weak.lock()) w->rollOverChampion(&e);
    });
    slot->child<Button>("bFreeze")->addEventListener(events::kClick, [weak](Event& e) {
      auto w = weak.lock();
      if (!w) return;
      const int k = w->kindOf(&e);
      // Whether the champion is frozen is asked at the click, not remembered from when the slot
      // was built.
      if (CHAMPIONCHAMBER::HasFrozen(k)) w->clickedThaw(&e);
      else w->clickedFreeze(&e);
    });
    slot->setX(x);
    x += slot->width();
    strip_->addChild(slot);
    // The first slot, the lowest kind, fills the stats when the window opens. The test has to come
    // before the push, or the list would no longer be empty.
    if (slots_.empty()) SelectGuard(kind);
    slots_.push_back(slot);
    updateSlot(slot, kind);
  }
}

void CHAMPIONCHAMBERPOPUP::createScrollBar() {
  // Every kind the chamber can hold fits the mask side by side: the strip needs no scroll bar.
  strip_->setMask(child<DisplayObject>("mcMask"));
}

// Frame and button label come from the same frozen state, so a frozen champion offers thawing and
// the others freezing.
void CHAMPIONCHAMBERPOPUP::updateSlot(const clips::LibraryClipPtr& slot, int kind) {
  const GuardianTable::Entry* row = rowOf(kind);
  const Json name{{"v1", row ? row->name : idOf(kind)}};
  const bool frozen = CHAMPIONCHAMBER::HasFrozen(kind);
  slot->gotoAndStop(frozen ? "frozen" : "thaw");
  slot->child<Button>("bFreeze")->Setup(KEYS::Get(frozen ? "btn_thawname" : "btn_freezename", name));
}

// Climbs from the part that has the listener, the slot or its button, to the direct child of the
// strip and turns the last character of its name into a number: "3" gives 3. This holds for
// one-digit kinds. Without an event or a slot the result is 0.
int CHAMPIONCHAMBERPOPUP::kindOf(Event* e) const {
  for (auto* at = e ? dynamic_cast<DisplayObject*>(e->currentTarget()) : nullptr; at; at = at->parent())
    if (at->parent() == strip_.get() && !at->name().empty()) return at->name().back() - '0';
  return 0;
}

// A kind without a record leaves the earlier selection and its stats in place.
void CHAMPIONCHAMBERPOPUP::SelectGuard(int kind) {
  const GuardianRecord* record = CHAMPIONCAGE::GetGuardianData(kind);
  if (!record) return;
  selected_ = kind;
  const int level = static_cast<int>(record->l.Get());
  const int foodBonus = static_cast<int>(record->fb.Get());
  auto picture = child<clips::LibraryClip>("selectedImage");
  // The last champion's picture is taken out first, as the new one is added as a child and would
  // lie over it.
  picture->removeChildren();
  ImageCache::loadImageAndAddChild(pictureOf(kind, level), picture);
  showLabels(*this);
  const GuardianTable::Entry* row = rowOf(kind);
  child<TextField>("tEvoStage")->setHtmlText(boldMarkup(row ? row->name : idOf(kind)) + " " +
                                             KEYS::Get("chamber_level", Json{{"v1", level}}));
  child<TextField>("tEvoDesc")->setHtmlText(row ? KEYS::Get(row->description) : std::string());
  showStats(*this, bars_, statsAt(idOf(kind), level, foodBonus), "", "", false);
}

void CHAMPIONCHAMBERPOPUP::rollOverChampion(Event* e) {
  // Kind 0 means no slot was found, and the selection stays.
  if (const int kind = kindOf(e)) SelectGuard(kind);
}

void CHAMPIONCHAMBERPOPUP::clickedFreeze(Event* e) { FreezeGuard(kindOf(e)); }

void CHAMPIONCHAMBERPOPUP::clickedThaw(Event* e) { ThawGuard(kindOf(e)); }

// The kind is not used: the chamber's FreezeGuardian takes none. The window closes even when the
// yard has no chamber.
void CHAMPIONCHAMBERPOPUP::FreezeGuard(int) {
  if (CHAMPIONCHAMBER* chamber = CHAMPIONCHAMBER::yardChamber()) chamber->FreezeGuardian();
  Hide();
}

void CHAMPIONCHAMBERPOPUP::ThawGuard(int kind) {
  if (CHAMPIONCHAMBER* chamber = CHAMPIONCHAMBER::yardChamber()) chamber->ThawGuardian(kind);
  Hide();
}

void CHAMPIONCHAMBERPOPUP::Hide() { CHAMPIONCHAMBER::Hide(); }

void CHAMPIONCHAMBERPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void CHAMPIONCHAMBERPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
