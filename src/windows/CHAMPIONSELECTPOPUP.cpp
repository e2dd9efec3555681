/*
 * Offers the champions that can be raised as a strip of portraits and raises the one whose button
 * is clicked. create builds the strip first and masks it afterwards. Each portrait is named by its
 * kind; clickedRaise reads that name back and passes the number to RaiseGuard. There the yard, the
 * frozen champions and the record are dealt with in turn before the cage spawns the champion, and
 * the save comes after the spawn so that it includes the new champion.
 */
#include "windows/CHAMPIONSELECTPOPUP.hpp"

#include "buildings/BuildingClasses.hpp"
#include "buildings/CHAMPIONCAGE.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "platform/clips/image_slot.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

// Binds the class to its art the first time only, so that the library creates the window as this
// type.
clips::ClipLibrary& selectLibrary() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(CHAMPIONSELECTPOPUP::kArt)) lib.bind<CHAMPIONSELECTPOPUP>(CHAMPIONSELECTPOPUP::kArt);
  return lib;
}

constexpr int kPortraitPriority = 4;

}  // namespace

std::shared_ptr<CHAMPIONSELECTPOPUP> CHAMPIONSELECTPOPUP::create() {
  auto window = selectLibrary().create<CHAMPIONSELECTPOPUP>(kArt);
  window->child<frame>("mcFrame")->Setup(true);
  window->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get("popup_championselecttitle")));
  window->createSlots();
  window->createScrollBar();
  return window;
}

void CHAMPIONSELECTPOPUP::createSlots() {
  strip_ = std::make_shared<Sprite>();
  const DisplayObjectPtr mask = child<DisplayObject>("mcMask");
  strip_->setPosition(mask->x(), mask->y());
  addChild(strip_);
  std::weak_ptr<CHAMPIONSELECTPOPUP> weak = std::static_pointer_cast<CHAMPIONSELECTPOPUP>(shared_from_this());
  double x = 0;
  // Counts down, so the highest kind stands leftmost. The table's length serves as the highest
  // kind, which expects ids numbered from G1 without gaps.
  for (int kind = CHAMPIONCAGE::_guardians().length(); kind >= 1; --kind) {
    // Kinds that cannot be trained or have no row are skipped before x moves on, so they leave no
    // hole in the strip.
    if (!CHAMPIONCAGE::CanTrainGuardian(kind)) continue;
    const GuardianTable::Entry* row = CHAMPIONCAGE::_guardians().find("G" + std::to_string(kind));
    if (!row) continue;
    auto portrait = selectLibrary().create<clips::LibraryClip>(kPortraitArt);
    portrait->setName(std::to_string(kind));
    portrait->child<TextField>("tGuard_label")->setHtmlText(boldMarkup(KEYS::Get(row->title)));
    portrait->child<TextField>("tGuard_desc")->setHtmlText(boldMarkup(KEYS::Get(row->description)));
    auto raise = portrait->child<Button>("bAction");
    raise->Setup(KEYS::Get("btn_raisechampion", Json{{"v1", row->name}}));
    raise->addEventListener(events::kClick, [weak](Event& e) {
      if (auto w = weak.lock()) w->clickedRaise(&e);
    });
    // The slot is held weakly, as the picture may come after the window has closed.
    std::weak_ptr<clips::ImageSlot> image = portrait->child<clips::ImageSlot>("mcImage");
    ImageCache::GetImageWithCallBack(row->selectGraphic, ImageCache::Plain([image](const std::string&, const Picture& got) {
                                       if (auto slot = image.lock(); slot && got) slot->setPicture(got, true);
                                     }),
                                     true, kPortraitPriority);
    portrait->setX(x);
    // The gap is added after every portrait, so the next one starts at the sum of the widths and
    // gaps before it.
    x += portrait->width() + kPortraitGap;
    strip_->addChild(portrait);
    portraits_.push_back(portrait);
  }
}

void CHAMPIONSELECTPOPUP::createScrollBar() {
  // The kinds of the table fit the mask side by side: the strip needs no scroll bar.
  strip_->setMask(child<DisplayObject>("mcMask"));
}

void CHAMPIONSELECTPOPUP::clickedRaise(Event* e) {
  // The button's portrait is named by its kind.
  for (DisplayObject* at = e ? dynamic_cast<DisplayObject*>(e->currentTarget()) : nullptr; at; at = at->parent()) {
    // Parts between the button and the portrait are passed over: only a named direct child of the
    // strip counts. Its last character gives the kind, "4" becoming 4, which holds for one-digit
    // kinds.
    const std::string& name = at->name();
    if (at->parent() != strip_.get() || name.empty()) continue;
    RaiseGuard(name.back() - '0');
    return;
  }
}

void CHAMPIONSELECTPOPUP::RaiseGuard(int kind) {
  // Raising works only in build mode in the main yard; elsewhere the click does nothing and the
  // window stays open.
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD || !BASE::isMainYard()) return;
  const std::string id = "G" + std::to_string(kind);
  // A frozen champion of this kind has to be thawed instead, so the player gets a message and
  // neither record nor cage is touched.
  if (CHAMPIONCHAMBER::HasFrozen(kind)) {
    GLOBAL::Message(KEYS::Get("championchamber_alreadyfrozen", Json{{"v1", CHAMPIONCAGE::guardianName(id)}}));
    return;
  }
  // A record of this kind may already exist; it is set back to normal status before the spawn.
  if (GuardianRecord* record = guardians::find(BASE::_guardianData(), kind))
    record->status = ChampionBase::k_CHAMPION_STATUS_NORMAL;
  auto* cage = dynamic_cast<CHAMPIONCAGE*>(GLOBAL::_bCage().get());
  // The cast gives null when there is no cage or the building is of another class, and nothing is
  // spawned then.
  if (cage) {
    const auto health = static_cast<std::int32_t>(CHAMPIONCAGE::GetGuardianProperty(id, 1, "health").number());
    cage->SpawnGuardian(1, 0, 0, kind, health, "", 0, CHAMPIONCAGE::_guardians().powerLevel(id));
  }
  LOGGER::Stat(Json::array({kRaiseStat, id, kRaiseStatValue}));
  BASE::Save(0, false, true);
  Hide();
}

// Closing goes through the cage, which RaiseGuard also uses once the save has been asked for.
void CHAMPIONSELECTPOPUP::Hide() { CHAMPIONCAGE::Hide(); }

void CHAMPIONSELECTPOPUP::Center() { POPUPSETTINGS::AlignToCenter(*this); }

void CHAMPIONSELECTPOPUP::ScaleUp() { POPUPSETTINGS::ScaleUp(shared_from_this()); }

}  // namespace qf
