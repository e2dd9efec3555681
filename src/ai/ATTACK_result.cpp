// The end of an attack: the log window and the taunt, the damage percentage and victory,
// the attack-over event and where the player goes next; and the defender's windows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/ATTACK.hpp"
#include "ai/TRIBES.hpp"
#include "ai/WMATTACK.hpp"
#include "ai/WMBASE.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CoreBuildings.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom/PopupAttackEnd.hpp"
#include "maproom3/MapRoom3AttackFinishedPopup.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/configs/QFNConfig.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/events/AttackEvent.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using value::Json;
using clips::LibraryClip;
using clips::LibraryClipPtr;

namespace {

constexpr const char* kResourceKeys[] = {"r1", "r2", "r3", "r4"};
constexpr double kUnchosenTauntAlpha = 0.4;
constexpr int kTauntPictures = 3;
constexpr double kLogScrollX = 613, kLogScrollY = 115, kLogVisibleHeight = 270;
constexpr int kPoorDefenseTutorialStage = 40;

// The hall is recognised by its class through the cast, and only a health of exactly 0 counts as
// down; a hall with 1 point left still stands.
bool isTownHallDown(const BFOUNDATION& b) { return dynamic_cast<const BUILDING14*>(&b) && b.health() == 0; }

// Stops at the first building that passes the test; an empty yard gives false. Null entries are
// skipped here, so the test may take a reference.
bool anyBuildingResult(const std::function<bool(const BFOUNDATION&)>& test) {
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b && test(*b)) return true;
  return false;
}

// Walls, traps that went off and lapsed type-53 buildings say nothing about the yard's defence.
bool countsTowardsDamage(const BFOUNDATION& b) {
  if (b._class == "wall") return false;
  // A trap that has not fired still counts, so leaving traps untouched keeps the damage percentage
  // down.
  if (b._class == "trap" && b._fired) return false;
  // A type-53 building counts up to and including the second of its _expireTime, since the
  // comparison is strict.
  return !(b._type == 53 && b._expireTime < GLOBAL::Timestamp());
}

void onButtonClick(const std::shared_ptr<Button>& b, std::function<void()> action) {
  // The listener owns the action, which runs long after the calling function has returned. Actions
  // must therefore hold their own copies or weak pointers, not references to locals.
  b->addEventListener(events::kClick, [action = std::move(action)](Event&) { action(); });
}

// The window's drawn area in its own space: a masked child counts only where its mask shows it.
Rect drawnArea(const LibraryClip& w) {
  Rect area;
  bool first = true;
  for (const DisplayObjectPtr& c : w.children()) {
    Rect r = c->getBounds(&w);
    if (const DisplayObjectPtr& mask = c->mask()) r = r.intersected(mask->getBounds(&w));
    // A child lying wholly outside its mask adds nothing to the area.
    if (r.empty()) continue;
    // The first visible child replaces the default rectangle instead of being united with it;
    // otherwise the empty starting rectangle could pull the area towards the origin.
    area = first ? r : area.united(r);
    first = false;
  }
  return area;
}

void placeLogWindow(LibraryClip& w) {
  const Rect drawn = drawnArea(w);
  const Point centre = POPUPSETTINGS::screenCentre();
  // Only the size of the drawn area is used, not its offset: with the centre at x 400 and a drawn
  // width of 300, the window's origin goes to x 250.
  w.setPosition(centre.x - drawn.width / 2, centre.y - drawn.height / 2);
}

// The next or return-home text the log window ends with.
std::string leaveLogKey() { return MapRoomManager::instance().isInMapRoom2() ? "btn_next" : "btn_returnhome"; }

void closeLogWindow() {
  ATTACK::_logOpen() = false;
  // The window must be removed while _attackLog still points to it, so the pointer is cleared
  // last.
  POPUPS::Remove(ATTACK::_attackLog());
  ATTACK::_attackLog() = nullptr;
}

AttackLoot lootTotals() {
  AttackLoot out;
  // Copies the four totals out of the loot books, so whoever receives the result does not depend
  // on the books staying unchanged.
  for (const char* r : kResourceKeys) out[r].Set(static_cast<double>(ATTACK::_loot().get(r)));
  return out;
}

void loadHomeYard() { BASE::LoadBase("", 0, 0, "build", false, static_cast<int>(EnumYardType::MAIN_YARD)); }

// The result windows of the world maps; their button waits for the final save.
void queueAttackEndWindow(bool victory) {
  CallTrace::note(std::string("popup_attackend ") + (victory ? "true" : "false"));
  PopupAttackEnd::Show(victory);
}
void showMapRoom3Finished(bool victory) {
  CallTrace::note(std::string("MapRoom3AttackFinishedPopup.Show ") + (victory ? "true" : "false"));
  MapRoom3AttackFinishedPopup::instance().Show(victory);
}

// Town-hall victory in a wild-monster yard: the first fallen hall that is not being repaired
// decides; the descent must be passed for it to count.
bool wonByTownHall() {
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    // A hall under repair is passed over rather than ending the search, so another fallen hall can
    // still decide.
    if (!b || !isTownHallDown(*b) || b->_repairing != 0) continue;
    if (TRIBES::TribeForBaseID(BASE::_wmID()).id == 2) ACHIEVEMENTS::Check("wm2hall", 1);
    return !MAPROOM_DESCENT::InDescent();
  }
  return false;
}

// Has side effects besides its answer: it marks wild bases destroyed, checks achievements and
// opens the descent's result window. Call it once for each finished attack.
bool decideVictory(int percent, bool descentAttack) {
  const bool byDamage = percent >= QFNConfig::k_sVICTORY_THRESHOLD;
  const MapRoomManager& maps = MapRoomManager::instance();
  // On the second world map, outside a descent attack, this block gives the whole answer and the
  // town hall is not consulted.
  if (maps.isInMapRoom2() && !descentAttack) {
    if (byDamage && (BASE::isOutpostMapRoom2Only() || GLOBAL::_loadmode() == "wmattack")) {
      if (GLOBAL::mode() == "wmattack") WMBASE::_destroyed() = true;
      return true;
    }
    if (byDamage && (BASE::isMainYardAshdeepOnly() || GLOBAL::_loadmode() == "iwmattack")) {
      if (GLOBAL::_loadmode() == "iwmattack") WMBASE::_destroyed() = true;
      return true;
    }
    return false;  // another player's main yard is never won here
  }
  // From here on only a wild-monster attack can be won; other modes return before the hall check
  // and the descent window.
  if (GLOBAL::mode() != "wmattack") return false;
  bool victory = wonByTownHall();
  // In the descent wonByTownHall gives false, so the damage threshold alone decides. Outside it
  // the percentage has no say here and a fallen hall is needed.
  if (byDamage && MAPROOM_DESCENT::InDescent()) victory = true;
  if (descentAttack) {
    ASHDEEP_DESCENT_POPUPS::ShowPostAttackPopup(MAPROOM_DESCENT::_descentLvl(), victory,
                                                ASHDEEP_DESCENT_POPUPS::amountsOf(ATTACK::_loot()),
                                                ASHDEEP_DESCENT_POPUPS::amountsOf(MAPROOM_DESCENT::_loot()));
    ACHIEVEMENTS::Check(ACHIEVEMENTS::DESCENT_LEVEL, MAPROOM_DESCENT::DescentLevel());
  }
  return victory;
}

// The order of the branches matters: the result window for outposts and wild yards is tested
// first, so the plain return to the map or to a yard is reached only by the remaining attacks.
void goOnAfterAttack(bool victory) {
  const MapRoomManager& maps = MapRoomManager::instance();
  if ((maps.isInMapRoom2() && BASE::isOutpostMapRoom2Only()) || GLOBAL::mode() == "wmattack") {
    queueAttackEndWindow(victory);
    if (maps.isInMapRoom2() && !GLOBAL::m_mapRoomFunctional()) GLOBAL::Message(KEYS::Get("map_msg_damaged"));
  } else if (maps.isInMapRoom2()) {
    GLOBAL::ShowMap();
  } else if (GLOBAL::_loadmode() == GLOBAL::mode() || MAPROOM_DESCENT::InDescent()) {
    // A plain load, or any attack in the descent, leads back to the main yard; the rest return to
    // the player's own realm yard below.
    loadHomeYard();
  } else {
    BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, static_cast<int>(EnumYardType::ASHDEEP_YARD));
  }
}

// Shows only the emergence's stage window while the portal's attack runs.
bool showEmergenceStageInstead() {
  // The return value tells the caller whether its own window must be left out. The stage shown is
  // the level of the first portal found, or 0 when the yard has none.
  if (!ASHDEEP_EMERGENCE_EVENT::isAttackActive()) return false;
  int level = 0;
  for (ASHDEEPPORTAL* portal : InstanceManager::getInstancesByClass<ASHDEEPPORTAL>())
    if (portal) {
      level = static_cast<int>(portal->_lvl.Get());
      break;
    }
  ASHDEEP_EMERGENCE_POPUPS::ShowStagePassed(level);
  return true;
}

void repairDamagedBuildings() {
  // Buildings already being repaired are left alone, so pressing a repair button does not start
  // their repair a second time.
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b && b->health() < b->maxHealth() && b->_repairing == 0) b->Repair();
}

std::string withoutPopupsFolder(std::string picture) {
  static const std::string folder = "popups/";
  // Every occurrence is removed, searching from the start after each cut: "popups/a.png" becomes
  // "a.png". The loop ends because each turn shortens the string.
  for (std::size_t at = picture.find(folder); at != std::string::npos; at = picture.find(folder))
    picture.erase(at, folder.size());
  return picture;
}

}  // namespace

// While this flag is up, ShowLog opens no window and goes straight to EndB, so it has to be
// lowered before another attack can show its log.
void ATTACK::ResetResult() { _logOpen() = false; }

void ATTACK::ShowComplete() { EndB(); }

// --- damage and victory ---

double ATTACK::CalculateBaseDamagePercent(double scale) {
  // Health is summed over the yard, so big buildings weigh more than small ones. With 150 of 200
  // points left and a scale of 100, the result is 100 - 75 = 25.
  double health = 0, maximum = 0;
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    if (!b || !countsTowardsDamage(*b)) continue;
    health += b->health();
    maximum += b->maxHealth();
  }
  // A yard where nothing counts has a maximum of 0; returning 0 avoids dividing by it.
  return maximum == 0 ? 0 : scale - health / maximum * scale;
}

// The log window is a stop on the way to EndB: without a window to show, EndB runs at once,
// otherwise it waits for the leave button.
void ATTACK::ShowLog() {
  const bool tauntOffered = BASE::_isProtected() > 0 || anyBuildingResult(isTownHallDown);
  if (_logOpen() || GLOBAL::mode() != "attack") return EndB();
  _logOpen() = true;
  const std::string log = LogRead();
  if (log.empty()) return EndB();

  LibraryClipPtr w = uiLibrary().build("popup_attack_log");
  w->child<TextField>("title_txt")->setHtmlText(boldMarkup(KEYS::Get("attack_log_title")));
  w->child<frame>("mcFrame")->Setup(false);
  auto action = w->child<Button>("bAction");
  auto second = w->child<Button>("b2");
  std::shared_ptr<Button> leave = action;
  // With a taunt on offer the main button opens it and the second one leaves. Without it the
  // second button is removed and the main one leaves, so leave always names the button that gets
  // the handler below.
  if (tauntOffered && !_taunted() && MAPROOM::_visitingFriend()) {
    action->SetupKey("btn_talktrash");
    action->Highlight(true);
    onButtonClick(action, [] { ShowTaunt(); });
    second->SetupKey(leaveLogKey());
    leave = second;
  } else {
    w->removeChild(second.get());
    action->SetupKey(leaveLogKey());
  }
  onButtonClick(leave, [] {
    closeLogWindow();
    EndB();
  });

  auto shell = w->child<Sprite>("mcShell");
  auto body = w->path<TextField>("mcShell.body_txt");
  // The body grows with its text, while the mask keeps the visible part fixed and the scroll set
  // moves the shell behind it.
  body->setAutoSize(TextFieldAutoSize::Left);
  body->setHtmlText(log + "<br><br>");
  auto mask = w->child<DisplayObject>("mcMask");
  shell->setMask(mask);
  auto scroll = std::make_shared<ScrollSet>();
  scroll->setName("scrollSet");
  scroll->setPosition(kLogScrollX, kLogScrollY);
  w->addChild(scroll);
  scroll->Init(shell, mask, 0, 0, kLogVisibleHeight);

  if (const auto& layer = GLOBAL::_layerMessages()) layer->addChild(w);
  // Placed as the top-left windows are, by what is drawn of it: the body of a long log runs
  // on below its mask and would lift the window off the top of the screen.
  placeLogWindow(*w);
  // The listener belongs to the window itself; a shared pointer captured in it would keep the
  // window alive for good.
  std::weak_ptr<LibraryClip> weak = w;
  w->addEventListener(events::kEnterFrame, [weak](Event&) {
    if (auto window = weak.lock()) placeLogWindow(*window);
  });
  // Kept so that closeLogWindow and ShowTaunt can find the window and take it down.
  _attackLog() = w;
}

void ATTACK::ShowTaunt() {
  if (_attackLog()) {
    POPUPS::Remove(_attackLog());
    _attackLog() = nullptr;
  }
  LibraryClipPtr w = uiLibrary().build("popup_taunt_friend");
  std::weak_ptr<LibraryClip> weak = w;
  // Shared by the frame's close button and the share button, so both ways out remove the window
  // and call End.
  auto close = [weak] {
    if (auto window = weak.lock()) POPUPS::Remove(window);
    End();
  };
  w->child<TextField>("tTitle")->setHtmlText(KEYS::Get("popup_title_tauntfriend"));
  w->child<frame>("mcFrame")->Setup(true, close);
  results().tauntPicture = 1;
  auto choose = [weak](int picked) {
    auto window = weak.lock();
    if (!window) return;
    // The choice is kept in the results, not in the closure, so the share handler reads the latest
    // pick when pressed. After choose(2), icon 2 is opaque and icons 1 and 3 are at 0.4.
    results().tauntPicture = picked;
    for (int n = 1; n <= kTauntPictures; ++n)
      window->child<Clip>("mcIcon" + std::to_string(n))->setAlpha(n == picked ? 1.0 : kUnchosenTauntAlpha);
  };
  for (int n = 1; n <= kTauntPictures; ++n) {
    auto icon = w->child<Clip>("mcIcon" + std::to_string(n));
    icon->gotoAndStop(n);
    icon->addEventListener(events::kClick, [choose, n](Event&) { choose(n); });
  }
  // Dims the other two pictures before the window is first seen, matching the default choice.
  choose(1);
  auto share = w->child<Button>("bShare");
  share->SetupKey("btn_talktrash");
  share->Highlight(true);
  onButtonClick(share, [close] {
    // Once set, ShowLog no longer offers the taunt.
    _taunted() = true;
    GLOBAL::CallJS("sendFeed", Json::array({"taunt", KEYS::Get("attack_taunt_streamtitle"),
                                            KEYS::Get("attack_taunt_streambody"),
                                            "taunt" + std::to_string(results().tauntPicture) + ".png",
                                            BASE::_loadedFBID()}));
    close();
  });
  if (const auto& layer = GLOBAL::_layerMessages()) layer->addChild(w);
  POPUPS::assignAlignToUpperLeft(w);
}

void ATTACK::EndB() {
  const int percent = damagePercent();
  const bool descentAttack = ASHDEEP_DESCENT_POPUPS::isInDescent();
  // Attacks on the third world map leave here, before the victory rules, music and attack-over
  // event below. Descent attacks and realm yards stay on the common path even on that map.
  if (MapRoomManager::instance().isInMapRoom3() && !descentAttack && !BASE::isAshdeepMainYardOrOutpost())
    return EndBForMapRoom3();
  const bool victory = decideVictory(percent, descentAttack);
  SOUNDS::PlayMusic(BASE::isAshdeepMainYardOrOutpost() ? "musicibuild" : "musicbuild");
  // Listeners hear of the result, with its own copy of the loot totals, before goOnAfterAttack
  // starts loading another yard or opens the map.
  GLOBAL::eventDispatcher().dispatchEvent(
      AttackEvent(AttackEvent::ATTACK_OVER, victory, BASE::_wmID(), lootTotals()));
  goOnAfterAttack(victory);
}

void ATTACK::EndBForMapRoom3() {
  const int percent = value::toInt32(CalculateBaseDamagePercent(100));
  // Victory here rests on the damage percentage alone; a fallen town hall makes no difference.
  const bool victory = percent >= QFNConfig::k_sVICTORY_THRESHOLD;
  if (BASE::isMainYard()) {
    GLOBAL::ShowMap();
  } else if (BASE::isOutpost()) {
    if (!victory) showMapRoom3Finished(false);  // a won outpost is announced by the save reply
  } else if (GLOBAL::mode() == "wmattack") {
    // Written on defeat as well, so a value left from an earlier base cannot remain.
    WMBASE::_destroyed() = victory;
    showMapRoom3Finished(victory);
  }
}

// --- the defender's windows ---

void ATTACK::WellDefended(bool wildMonsters, const std::string& attackersNames) {
  if (showEmergenceStageInstead()) return;
  const TRIBES::Tribe tribe = TRIBES::TribeForBaseID(WMATTACK::_attackersBaseID());
  LibraryClipPtr w = uiLibrary().build("popup_defense");
  // The attackers' names come from the server: shown as text, never read as markup.
  const std::string text = wildMonsters ? KEYS::Get("ai_gooddefense", Json{{"v1", tribe.name}})
                                        : KEYS::Get("attack_gooddefense", Json{{"v1", escapeHtml(attackersNames)}});
  w->child<TextField>("tText")->setHtmlText(boldMarkup(text));
  auto brag = w->child<Button>("bAction");
  brag->SetupKey("btn_brag");
  brag->Highlight(true);
  Json story = wildMonsters
                   ? Json::array({"defense-wild", KEYS::Get("ai_gooddefense_streamtitle", Json{{"v1", tribe.name}}),
                                  KEYS::Get("ai_gooddefense", Json{{"v1", tribe.name}}), tribe.streampostpic})
                   : Json::array({"defense-human",
                                  KEYS::Get("attack_gooddefense_streamtitle", Json{{"v1", attackersNames}}),
                                  KEYS::Get("attack_gooddefense_streambody"), "defense2.png"});
  // The handler takes over the finished story, because attackersNames is a reference that may be
  // gone by the time the button is pressed.
  onButtonClick(brag, [story = std::move(story)] {
    GLOBAL::CallJS("sendFeed", story);
    POPUPS::Next();
  });
  // The tribe's splash path carries a folder that is cut off, giving a bare file name like the one
  // used for human attackers.
  POPUPS::Push(w, {}, nullptr, "", wildMonsters ? withoutPopupsFolder(tribe.splash) : "defense2.png");
}

void ATTACK::PoorDefense() {
  if (showEmergenceStageInstead()) return;
  // Players at stage 40 or below see no window; it first appears at 41.
  if (TUTORIAL::_stage() <= kPoorDefenseTutorialStage) return;
  LibraryClipPtr w = uiLibrary().build("popup_damaged_ai");
  w->child<frame>("mcFrame")->Setup(false);
  w->child<TextField>("tA")->setHtmlText(boldMarkup(KEYS::Get("ai_poordefense_ta")));
  w->child<TextField>("tB")->setHtmlText(boldMarkup(KEYS::Get("ai_poordefense_tb")));
  w->child<TextField>("tC")->setHtmlText(KEYS::Get("ai_poordefense_tc"));
  auto repair = w->child<Button>("bAction");
  repair->SetupKey("ai_repairdamage_btn");
  auto repairNow = w->child<Button>("bAction2");
  repairNow->SetupKey("pop_damaged_repairnow_btn");
  repairNow->Highlight(true);
  // Repairing at once is bought in the store: offered only where the store opens.
  repairNow->setVisible(STORE::reachable());
  // One answer only: the first press of either button unhooks both.
  auto answered = std::make_shared<bool>(false);
  // Both wrapped actions share one flag through the pointer, which also keeps it alive after this
  // function returns. The flag is raised before the action runs, so a press during the action is
  // ignored too.
  auto once = [answered](std::function<void()> action) {
    return [answered, action = std::move(action)] {
      if (*answered) return;
      *answered = true;
      action();
    };
  };
  onButtonClick(repair, once([] {
    repairDamagedBuildings();
    SOUNDS::Play("repair1", 0.25);
    POPUPS::Next();
  }));
  // Starts the same repairs as the other button, then opens the store.
  onButtonClick(repairNow, once([] {
    repairDamagedBuildings();
    STORE::ShowB(3, 1, {"FIX"}, true);
    POPUPS::Next();
  }));
  POPUPS::Push(w, {}, nullptr, "shotgun", "military.png");
}

}  // namespace qf
