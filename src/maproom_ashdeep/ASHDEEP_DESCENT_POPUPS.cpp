/*
 * Builds the windows around a descent attack and puts them on the POPUPS queue, where the button
 * of each moves on to the next. ShowPostAttackPopup is the hub: it stores the level, adds up the
 * loot and then queues either the gloat or the whimper, report and, near the end of the descent,
 * the capture. The stored level is the only state, and the report's brag button reads it when
 * pressed. ShowCapturePopup changes progress as well as showing a window.
 */
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include "ai/WMBASE.hpp"
#include "buildings/BuildingClasses.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/hud_pictures.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

using clips::LibraryClip;
using clips::LibraryClipPtr;
using value::Json;

namespace {

// Leads the statistics entry for victories and defeats alike, followed by the level and the
// outcome.
constexpr int kStatDescent = 87;

void onClick(const std::shared_ptr<Button>& b, std::function<void()> action) {
  b->addEventListener(events::kClick, [action = std::move(action)](Event&) { action(); });
}

// One leader dialogue: the stem's message of the level in italics, answered by the player's
// line of the level on the one button, which closes it.
LibraryClipPtr dialogue(const std::string& message, const std::string& answer, const char* portrait, int level) {
  // The level is appended to both keys: a taunt at level 3 reads "descent_zoviza_taunt3" and
  // "taunt_player_response3", so each level in use needs both texts.
  const std::string n = std::to_string(level);
  return POPUPS::DisplayDialogue("", "<i>" + KEYS::Get(message + n) + "</i>", KEYS::Get(answer + n), portrait,
                                 ASHDEEP_DESCENT_POPUPS::kPortraitOffset, [] { POPUPS::Next(); });
}

bool bragLevel(unsigned level) {
  const auto& levels = ASHDEEP_DESCENT_POPUPS::kBragLevels;
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// Level 4 with "_streamtitle" gives "pop_cavernwin4_streamtitle"; the same stem with ".png" names
// the picture.
std::string bragKey(unsigned level, const char* suffix) { return "pop_cavernwin" + std::to_string(level) + suffix; }

// Placeholders count from 1 while the array counts from 0, so loot[0] fills v1 and loot[3] fills
// v4.
Json lootPlaceholders(const ASHDEEP_DESCENT_POPUPS::Amounts& loot) {
  Json v = Json::object();
  for (std::size_t i = 0; i < loot.size(); ++i) v["v" + std::to_string(i + 1)] = std::to_string(loot[i]);
  return v;
}

}  // namespace

bool ASHDEEP_DESCENT_POPUPS::isInDescent() {
  return BASE::isAshdeepMainYardOrOutpost() && !MAPROOM_DESCENT::DescentPassed() && GLOBAL::mode() == "wmattack";
}

// Negatives are raised to 0 before the cast; otherwise -5 would wrap round to a huge unsigned
// amount.
ASHDEEP_DESCENT_POPUPS::Amounts ASHDEEP_DESCENT_POPUPS::amountsOf(const HolderSet& resources) {
  Amounts out{};
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint64_t>(std::max<std::int64_t>(0, resources.get("r" + std::to_string(i + 1))));
  return out;
}

void ASHDEEP_DESCENT_POPUPS::ShowEnticePopup() {
  LibraryClipPtr w = uiLibrary().build(kEnticeArt);
  hud::fillSlots(*w);  // the realm leader's portrait in the oval
  w->child<TextField>("tDesc")->setHtmlText(KEYS::Get("entercavern_direct_popup"));
  auto label = w->child<TextField>("tButton");
  label->setHtmlText(KEYS::Get("btn_entercavern"));
  // The caption is a field of its own and the button's is blank, so the field must not take the
  // mouse, or it could catch clicks meant for the button.
  label->setMouseEnabled(false);
  auto enter = w->child<Button>("bEnter");
  enter->Setup(" ");
  // Only this button marks the descent as entered; any other close entices again next time.
  onClick(enter, [] {
    POPUPS::Next();
    GLOBAL::StatSet("p_id", 1);
    ASHDEEPPORTAL::EnterPortal();
  });
  POPUPS::Push(w);
}

void ASHDEEP_DESCENT_POPUPS::ShowTauntDialog(int level) {
  dialogue("descent_zoviza_taunt", "taunt_player_response", kNeutralPortrait, level);
}

LibraryClipPtr ASHDEEP_DESCENT_POPUPS::ShowGloatDialog(int level) {
  return dialogue("descent_zoviza_gloat", "gloat_player_response", kGloatPortrait, level);
}

LibraryClipPtr ASHDEEP_DESCENT_POPUPS::ShowWhimperDialog(int level) {
  return dialogue("descent_zoviza_whimper", "whimper_player_response", kWhimperPortrait, level);
}

// The windows are queued in the order of the calls, so on a win the player sees the whimper, then
// the report, then the capture. The report gets both sums: with 100 looted now and 400 from the
// descent so far, its text says 100 and its row 500.
void ASHDEEP_DESCENT_POPUPS::ShowPostAttackPopup(int level, bool won, const Amounts& loot, const Amounts& descentLoot) {
  _level() = static_cast<unsigned>(std::max(0, level));
  Amounts totals{};
  for (std::size_t i = 0; i < totals.size(); ++i) totals[i] = loot[i] + descentLoot[i];
  if (won) {
    ShowWhimperDialog(level);
    ShowBattleReport(level, loot, totals);
    // One below the maximum is already the last base, since the maximum itself is the level
    // ShowCapturePopup sets for a passed descent. With a maximum of 8, a win at level 7 would
    // bring the capture.
    if (level >= MAPROOM_DESCENT::_descentLvlMax - 1) ShowCapturePopup();
    LOGGER::Stat(Json::array({kStatDescent, level, "Victory"}));
  } else {
    ShowGloatDialog(level);
    LOGGER::Stat(Json::array({kStatDescent, level, "Defeat"}));
  }
}

// The body text takes this attack's loot and the rows take the totals. Only levels in kBragLevels
// get the brag button; at the others it just closes the window.
void ASHDEEP_DESCENT_POPUPS::ShowBattleReport(int level, const Amounts& loot, const Amounts& total) {
  auto w = AshdeepBattleReportPopup::create(boldMarkup(KEYS::Get("pop_youlooted_title")),
                                            KEYS::Get("descent_battlereport", lootPlaceholders(loot)),
                                            std::vector<std::uint64_t>(total.begin(), total.end()));
  auto button = w->child<Button>("bButton");
  if (bragLevel(static_cast<unsigned>(std::max(0, level)))) {
    button->SetupKey("btn_brag");
    button->Highlight(true);
    onClick(button, [] {
      // Read when the button is pressed, not when the window is built, so the level must be stored
      // before this report is shown, as ShowPostAttackPopup does.
      const unsigned n = _level();
      GLOBAL::CallJS("sendFeed", Json::array({"loot", KEYS::Get(bragKey(n, "_streamtitle")),
                                              KEYS::Get(bragKey(n, "_streambody")), bragKey(n, ".png")}));
      POPUPS::Next();
    });
  } else {
    button->SetupKey("btn_close");
    onClick(button, [] { POPUPS::Next(); });
  }
  POPUPS::Push(w, {}, nullptr, "", kNeutralPortrait);
}

void ASHDEEP_DESCENT_POPUPS::ShowCapturePopup() {
  LibraryClipPtr w = uiLibrary().build(kCaptureArt);
  w->child<TextField>("tBody")->setHtmlText(boldMarkup(KEYS::Get("descent_pop_victory_title")) + "<br><br>" +
                                            KEYS::Get("descent_pop_victory_body"));
  auto action = w->child<Button>("bAction");
  action->Setup(KEYS::Get("descent_pop_victory_button"));
  // The yard load that follows replaces every layer, this window with them.
  onClick(action, [] {
    MapRoomManager::instance().setMapRoomVersion(1);
    BASE::LoadBase(GLOBAL::_ashBaseURL(), 0, 0, "ibuild", false, static_cast<int>(EnumYardType::ASHDEEP_YARD));
  });
  POPUPS::Push(w);
  // Passed as soon as the window is queued, whichever way it is closed.
  MAPROOM_DESCENT::SetDescentLevel(MAPROOM_DESCENT::_descentLvlMax);
  // Runs when the window is queued, like the level change above, and doesn't wait for the button.
  WMBASE::DestroyAllDescent();
}

// --- the battle report ---

std::shared_ptr<AshdeepBattleReportPopup> AshdeepBattleReportPopup::create(const std::string& title,
                                                                           const std::string& body,
                                                                           const std::vector<std::uint64_t>& amounts) {
  // Binds the art to the class on the first call only. The window comes back filled but not
  // queued: the caller still has to set up its button and push it.
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<AshdeepBattleReportPopup>(kArt);
  auto w = lib.create<AshdeepBattleReportPopup>(kArt);
  w->child<TextField>("tTitle")->setHtmlText(title);
  w->child<TextField>("tBody")->setHtmlText(body);
  // Stops at the shorter of the two lists. The four totals of a descent attack fill rows 1 to 4
  // and leave row 5 as the art has it, and amounts past the fifth would be ignored.
  for (std::size_t i = 0; i < amounts.size() && i < kResourceKeys.size(); ++i) {
    auto row = w->child<LibraryClip>("mcResource" + std::to_string(i + 1));
    row->child<TextField>("tTitle")->setHtmlText(boldMarkup(KEYS::Get(kResourceKeys[i])));
    row->child<TextField>("tValue")->setHtmlText(boldMarkup(std::to_string(amounts[i])));
    row->gotoAndStop(1);
  }
  return w;
}

}  // namespace qf
