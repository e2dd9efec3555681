/*
 * Builds the portal event's windows from library art, fills their texts by key and hands them to
 * the popup queue. A click on an action button does its errand and then calls POPUPS::Next, except
 * in the completion window, which enters the portal instead. The raid warning stands on the window
 * layer outside the queue; the pointer in State is both its owner and the mark that one is open,
 * so ShowWarning and HideWarning must be its only writers. ShowStagePassed ties the rest together
 * when a raid is over.
 */
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "ai/ASHDEEP_EMERGENCE_ATTACKPOPUP.hpp"
#include "ai/ASHDEEP_PORTAL_ATTACK.hpp"
#include "buildings/BuildingClasses.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "platform/core/settings.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"

namespace qf {

namespace {

using EmergePopups = ASHDEEP_EMERGENCE_POPUPS;
using clips::LibraryClipPtr;
using ButtonPtr = std::shared_ptr<Button>;

// Where the raid-over portrait stands in its holder: its left edge and its bottom edge.
constexpr double kRoundOverPortraitX = -100, kRoundOverPortraitBottom = 80;
constexpr Point kDialoguePortrait{-75, 50};
constexpr double kWarningRetrySeconds = 1;

LibraryClipPtr emergeWindow(const char* art) { return uiLibrary().build(art); }

void setText(const LibraryClipPtr& w, const char* field, const std::string& markup) {
  // The art must hold a text field of this name, as the child is used without a null test.
  w->child<TextField>(field)->setHtmlText(markup);
}

ButtonPtr actionButton(const LibraryClipPtr& w) { return w->child<Button>("bAction"); }

// Adds a listener and replaces none, so a button gets one call per window; a second would run both
// actions on a click.
void onActionClick(const ButtonPtr& b, std::function<void()> fn) {
  b->addEventListener(events::kClick, [fn = std::move(fn)](Event&) { fn(); });
}

// A hidden action button also stops taking the pointer; the frame's close still shows.
void hideAction(const ButtonPtr& b) {
  b->setVisible(false);
  b->setMouseEnabled(false);
  b->setMouseChildren(false);
}

bool townHallReady() {
  return ASHDEEP_EMERGENCE_EVENT::TownHallLevel() >= ASHDEEP_EMERGENCE_EVENT::TOWN_HALL_LEVEL_REQUIREMENT;
}

// The town hall's upgrade page, and the window closes.
void upgradeTownHall() {
  if (BFOUNDATION* hall = GLOBAL::townHall()) {
    // Selected before the page opens, so code that reads the selection while it opens finds the
    // hall.
    GLOBAL::_selectedBuilding() = hall;
    BUILDINGOPTIONS::Show(*hall, "upgrade");
  }
  // Outside the test: without a town hall the click still closes the window.
  POPUPS::Next();
}

void offerTownHallUpgrade(const ButtonPtr& b) {
  b->Setup(KEYS::Get("emerge_upgrade_btnaction"));
  onActionClick(b, upgradeTownHall);
}

std::string eventPage() {
  const value::Json& extra = GameContext::current().settings().extra;
  // The order matters: the lookup on a constant object needs the key to be there, and the string
  // test needs the lookup. A missing key or a number in its place both give an empty page.
  if (!extra.is_object() || !extra.contains(EmergePopups::kEventPageSetting) || !extra[EmergePopups::kEventPageSetting].is_string())
    return "";
  return extra[EmergePopups::kEventPageSetting].get<std::string>();
}

}  // namespace

std::string EmergePopups::DialogueKey(int stage) {
  static constexpr const char* kKeys[] = {"ai_zoviza_intro",  "ai_zoviza_taunt1", "ai_zoviza_taunt2",
                                          "ai_zoviza_taunt3", "ai_zoviza_taunt4", "ai_zoviza_taunt5"};
  // Stages outside the table take its nearest end: -1 gives the intro, 7 gives taunt5.
  return kKeys[std::clamp(stage, 0, 5)];
}

std::string EmergePopups::RsvpKey(int level) {
  // Level 3 gives cavern_pop3, levels 0 and 1 both give cavern_pop1, and from 5 up the text is the
  // fixed one.
  if (level >= 5) return "entercavernfail_popup";
  return "cavern_pop" + std::to_string(std::max(level, 1));
}

void EmergePopups::ShowUpgrade() {
  LibraryClipPtr w = emergeWindow(kUpgradeArt);
  setText(w, "tTitle", KEYS::Get("emerge_upgrade_title"));
  setText(w, "tBody", KEYS::Get("emerge_upgrade_body"));
  const ButtonPtr b = actionButton(w);
  offerTownHallUpgrade(b);
  // At town hall level 5 or above there is nothing left to upgrade for, so the button just set up
  // is hidden and only the text remains.
  if (townHallReady()) hideAction(b);
  POPUPS::Push(w);
}

LibraryClipPtr EmergePopups::ShowDialogue(int stage) {
  LibraryClipPtr dialogue =
      POPUPS::DisplayDialogue("", KEYS::Get(DialogueKey(stage)), "Next", kPortrait, kDialoguePortrait, [] { POPUPS::Next(); });
  // Without a dialogue there is nothing to listen on; callers must expect null.
  if (!dialogue) return dialogue;
  // Told once, when the dialogue leaves the screen.
  auto id = std::make_shared<ListenerId>();
  // A strong pointer held by the dialogue's own listener would keep the dialogue alive for good.
  // The id is shared because it is known only after addEventListener returns, when the listener
  // already holds its copy.
  std::weak_ptr<clips::LibraryClip> weak = dialogue;
  *id = dialogue->addEventListener(events::kRemovedFromStage, [weak, id](Event&) {
    auto d = weak.lock();
    if (!d) return;
    // Removed before the event goes out, so a dialogue put back on the stage and taken off again
    // does not tell a second time.
    d->removeEventListener(*id);
    Event told(EVENT_DIALOGUE_DEFAULT);
    d->dispatchEvent(told);
  });
  return dialogue;
}

void EmergePopups::ShowRSVP(int level) {
  LibraryClipPtr w = emergeWindow(kDialogArt);
  setText(w, "tBody", KEYS::Get(RsvpKey(level)));
  const ButtonPtr b = actionButton(w);
  // isLastDay is constantly false, so IsPostEvent alone decides. Until it holds the button is the
  // RSVP; afterwards it offers the town hall upgrade below level 5, and from 5 up there is no
  // button.
  if (!ASHDEEP_EMERGENCE_EVENT::isLastDay() && !ASHDEEP_EMERGENCE_EVENT::IsPostEvent()) {
    b->Setup(KEYS::Get("emerge_RSVP"));
    onActionClick(b, [] {
      // The page is a setting; without one the button only closes.
      if (const std::string page = eventPage(); !page.empty()) GLOBAL::gotoURL(page, {}, true);
      POPUPS::Next();
    });
  } else if (!townHallReady()) {
    offerTownHallUpgrade(b);
  } else {
    hideAction(b);
  }
  POPUPS::Push(w);
}

void EmergePopups::ShowStagePassed(int level) {
  LibraryClipPtr w = emergeWindow(kRoundOverArt);
  setText(w, "tBody", KEYS::Get("ai_caverndefense"));
  const ButtonPtr b = actionButton(w);
  b->Setup(KEYS::Get("btn_brag"));
  b->Highlight(true);
  onActionClick(b, [] {
    GLOBAL::CallJS("sendFeed", value::Json::array({"emerge-defense", KEYS::Get("ai_caverndefense_streamtitle"),
                                                   KEYS::Get("ai_caverndefense_streambody"),
                                                   "emergence_streampost01A.png"}));
    POPUPS::Next();
  });
  // The picture may arrive after the window has closed; the weak holder lets the window go and the
  // late picture is dropped.
  std::weak_ptr<Sprite> holder = w->child<Sprite>("mcImage");
  ImageCache::GetImageWithCallBack(std::string("popups/") + kPortrait,
                                   ImageCache::Plain([holder](const std::string&, const Picture& picture) {
                                     auto mc = holder.lock();
                                     if (!mc || !picture) return;
                                     auto portrait = std::make_shared<Bitmap>(picture);
                                     // Placed by its bottom edge, so portraits of different
                                     // heights stand on the same line: one 120 high gets y = 80 -
                                     // 120 = -40.
                                     portrait->setPosition(kRoundOverPortraitX,
                                                           kRoundOverPortraitBottom - picture->height());
                                     mc->addChild(portrait);
                                   }));
  POPUPS::Push(w);
  ShowDialogue(level);
  // The round ends here, while the windows may still be waiting in the queue, not when the player
  // closes them.
  ASHDEEP_EMERGENCE_EVENT::EndRound();
  const auto* portal = dynamic_cast<const ASHDEEPPORTAL*>(ASHDEEPPORTAL::building());
  // The cast gives null when there is no portal building, and the last stage is then the event's
  // 5. With a last stage of 5, level 4 stops here and level 5 goes on to the completion window.
  if (level == (portal ? portal->GetMaxLevel() : ASHDEEP_EMERGENCE_EVENT::_maxLevel)) ShowComplete();
}

void EmergePopups::ShowComplete() {
  LibraryClipPtr w = emergeWindow(kCompleteArt);
  setText(w, "tBody", KEYS::Get("entercavern_popup"));
  const ButtonPtr b = actionButton(w);
  if (townHallReady()) {
    // The same window serves both sides: the label says exit when the current yard belongs to the
    // realm, enter otherwise.
    b->Setup(KEYS::Get(BASE::isAshdeepMainYardOrOutpost() ? ASHDEEPPORTAL::EXIT_BUTTON : ASHDEEPPORTAL::ENTER_BUTTON));
    b->Highlight(true);
    // The window stays while the descent or the realm yard loads.
    onActionClick(b, [] { ASHDEEPPORTAL::EnterPortal(); });
  } else {
    hideAction(b);
  }
  POPUPS::Push(w, {}, nullptr, "", kCompletePicture);
}

void EmergePopups::ShowWarning(int stage) {
  State& s = state();
  // A second call while a warning is open does nothing, not even a save.
  if (s.warning) return;
  // Sizing the raid reads the yard's level, whose rise queues the level-up window.
  std::vector<RaidSpawnRow> rows = ASHDEEP_PORTAL_ATTACK::GetVariableCreeps();
  // A queued window on the screen is answered first: the warning never opens under the
  // queue's dim background, which belongs to that window.
  if (POPUPS::_open()) {
    // Runs the whole method again after a second, sizing the raid anew, and repeats while a queued
    // window is up; it gives up once the portal should no longer show. Calls made during the wait
    // each keep their own retry, and after the first one opens the warning the others return at
    // the top.
    GLOBAL::tweener().delayedCall(kWarningRetrySeconds, [stage] {
      if (ASHDEEP_EMERGENCE_EVENT::ShouldShowPortal()) ShowWarning(stage);
    });
    return;
  }
  // Remembered before it goes on the screen, so a ShowWarning set off by its showing returns at
  // once.
  s.warning = ASHDEEP_EMERGENCE_ATTACKPOPUP::create(std::move(rows));
  // The queue keeps its windows back until the warning is answered (from the moment it is put
  // on the screen: what its showing starts may queue a window).
  POPUPS::StandAside(s.warning);
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(s.warning);
  BASE::Save();
}

void EmergePopups::HideWarning() {
  State& s = state();
  if (!s.warning) return;
  if (auto* parent = s.warning->parent()) parent->removeChild(s.warning);
  // Forgotten even if it had no parent; until this is null no new warning can open.
  s.warning = nullptr;
}

}  // namespace qf
