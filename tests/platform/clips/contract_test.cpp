// Every clip the game's windows are built from: the parts each needs, their kinds and frames.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/clips/clip_library.hpp"
#include "platform/fx/nine_slice.hpp"
#include "platform/text/text_field.hpp"

namespace qf::clips {
namespace {

// The kinds a part can be asked to have; checkKind turns each into a typed lookup. Text and
// InputText both look up a TextField, but only InputText also compares the field's type, so Text
// says nothing about whether the field can be typed in. Any looks up a plain DisplayObject, for
// parts whose exact class the contract leaves open.
enum class Kind { Text, InputText, Button, Clip, Sprite, Shape, Image, Any };

// One part that a window expects inside its clip. The struct owns no text, which keeps the tables
// as short literals but leaves the lifetime of a composed path to whoever builds the row.
struct Part {
  // Route from the clip's root through named children, joined by dots: "mcResources.mcR1.tTitle"
  // passes two parents before it reaches the text. The pointer is read when the tests run, long
  // after the row was made, so it must lead to a literal or to text in static storage.
  const char* path;
  // Kind of the last step of the path. The parents on the way have to exist, but their kind is
  // only held where they are listed as parts of their own.
  Kind kind;
};

// The contract for one piece of art, checked by one ClipContract case. The last two fields have
// defaults, so {"window_frame", {}} claims one frame, no labels and no particular children. The
// listed parts are a minimum, since the test never looks for extra children, while the frame count
// has to match exactly.
struct Row {
  // Name of the art in the library. It also becomes the name of the test case, so it has to be
  // unique among the rows and made of letters, digits and underscores. It is not owned and follows
  // the same lifetime rule as Part::path.
  const char* art;
  // Looked up in this order on one freshly built clip that is never moved to another frame. Each
  // part therefore has to be reachable through path() on the clip as build() returns it, whatever
  // frame its picture belongs to.
  std::vector<Part> parts;
  // Compared for equality with totalFrames(). Leaving it out claims a single frame, so giving art
  // a second frame fails its row until the new count is written there.
  int frames = 1;
  // Frame labels, each with the number of the frame it must name, counted from 1. The list may be
  // a sample: labels that are not listed are not checked, so a row with 21 frames can name just
  // six of them.
  std::vector<std::pair<const char*, int>> labels = {};
};

// Windows of the error, message and wait boxes, the login screen, the standard button, the
// mushroom pictures and their Radud window, the sign view, the ready-made popups and the info
// bubbles.
const std::vector<Row> kBoxRows = {
    {"Button_CLIP",
     {{"tLabel", Kind::Text}},
     5,
     {{"up", 1}, {"over", 2}, {"disabled", 3}, {"highlight", 4}, {"highlightOver", 5}}},
    {"window_frame", {}},
    {"popup_bg", {}},
    {"popup_bg2", {}},
    {"ERRORMESSAGE_CLIP", {{"tMessage", Kind::Text}, {"bg", Kind::Clip}}},
    {"popup_error",
     {{"mcFrame", Kind::Clip},
      {"tA", Kind::Text},
      {"tB", Kind::Text},
      {"blocker", Kind::Sprite},
      {"bAction", Kind::Button}}},
    {"MESSAGE_CLIP",
     {{"tMessage", Kind::Text}, {"mcBG", Kind::Clip}, {"bAction", Kind::Button}, {"bAction2", Kind::Button}}},
    {"PLEASEWAITMC", {{"tMessage", Kind::Text}, {"mcFrame", Kind::Clip}}},
    {"PROTIP_CLIP", {{"tTitle", Kind::Text}, {"tDesc", Kind::Text}, {"mcFrame", Kind::Clip}}},
    {"auth_connecting", {{"tTitle", Kind::Text}, {"tStatus", Kind::Text}, {"tError", Kind::Text}}},
    {"auth_header", {{"tPrefix", Kind::Text}, {"tSuffix", Kind::Text}}},
    {"auth_form",
     {{"mcBlock", Kind::Sprite},
      {"mcPicture", Kind::Image},
      {"tUsername", Kind::InputText},
      {"tEmail", Kind::InputText},
      {"tPassword", Kind::InputText},
      {"mcUsernameLine", Kind::Shape},
      {"mcEmailLine", Kind::Shape},
      {"mcPasswordLine", Kind::Shape},
      {"tEmailError", Kind::Text},
      {"tPasswordError", Kind::Text},
      {"bSubmit", Kind::Button},
      {"bSubmit.tLabel", Kind::Text},
      {"tLink", Kind::Text}}},
    {"auth_submit", {{"tLabel", Kind::Text}}, 4, {{"up", 1}, {"over", 2}, {"down", 3}, {"disabled", 4}}},
    {"auth_language_selector",
     {{"mcBox", Kind::Sprite}, {"tLanguage", Kind::Text}, {"mcList", Kind::Sprite}}},
    {"auth_language_row", {{"mcRowBG", Kind::Sprite}, {"tName", Kind::Text}}, 2, {{"up", 1}, {"over", 2}}},
    {"doodad_mushroom_mc", {{"mc", Kind::Clip}}},
    {"doodad_mushroom_shadow", {}, 5},
    {"popup_mushroomradud", {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tMessage", Kind::Text}}},
    // The ready-made popups and the info bubbles.
    {"popup_noradud",
     {{"tA", Kind::Text}, {"tB", Kind::Text}, {"bGet", Kind::Button}, {"mcImage", Kind::Sprite}, {"mcImageFrame", Kind::Shape}}},
    {"popup_noworker",
     {{"tA", Kind::Text}, {"tB", Kind::Text}, {"bGet", Kind::Button}, {"mcImage", Kind::Sprite}, {"mcImageFrame", Kind::Shape}}},
    {"popup_pleasebuy", {{"tMessage", Kind::Text}, {"bAction", Kind::Button}, {"mcImage", Kind::Sprite}}},
    {"popup_siegebrag",
     {{"tText", Kind::Text}, {"bAction", Kind::Button}, {"bSpeedup", Kind::Button}, {"mcImage", Kind::Sprite}}},
    {"popup_levelup",
     {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tHeadline", Kind::Text}, {"tBody", Kind::Text},
      {"bAction", Kind::Button}, {"mcImage", Kind::Sprite}}},
    {"popup_generic",
     {{"tA", Kind::Text}, {"tB", Kind::Text}, {"bAction", Kind::Button}, {"mcBG", Kind::Clip}, {"mcImage", Kind::Sprite}}},
    {"popup_dialogue",
     {{"tTitle", Kind::Text}, {"tBody", Kind::Text}, {"bAction", Kind::Button}, {"mcBG", Kind::Clip}, {"mcImage", Kind::Sprite}}},
    {"popup_pleaserate", {{"tA", Kind::Text}, {"bAction", Kind::Button}, {"mcImage", Kind::Sprite}}},
    {"popup_afk_gift", {{"tA", Kind::Text}, {"tB", Kind::Text}, {"bAction", Kind::Button}, {"mcImage", Kind::Sprite}}},
    {"popup_invite_friends", {{"tA", Kind::Text}, {"tB", Kind::Text}, {"bAction", Kind::Button}}},
    {"popup_welcome", {{"tA", Kind::Text}, {"tB", Kind::Text}, {"bAction", Kind::Button}}},
    {"popup_timeout", {{"tA", Kind::Text}, {"tB", Kind::Text}, {"bGift", Kind::Button}}},
    // The yard's windows: the brags, the monster windows, the horse's letter, the opening's.
    {"popup_building",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"bPost", Kind::Button}, {"mcImage", Kind::Sprite}}},
    {"popup_bigcup",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"bPost", Kind::Button}, {"mcImage", Kind::Sprite}}},
    {"popup_monster",
     {{"mcFrame", Kind::Clip}, {"tText", Kind::Text}, {"bAction", Kind::Button}, {"bSpeedup", Kind::Button},
      {"mcImage", Kind::Sprite}}},
    {"popup_loot",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"bAction", Kind::Button}, {"mcImage", Kind::Sprite}}},
    {"popup_damaged",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"bA", Kind::Button}, {"bB", Kind::Button},
      {"mcImage", Kind::Sprite}}},
    {"popup_damagedvisit", {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"bAction", Kind::Button}}},
    {"popup_helped",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"bAction", Kind::Button}, {"mcImage", Kind::Sprite},
      {"mcImageFrame", Kind::Shape}}},
    {"popup_horse",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tName", Kind::Text}, {"bA", Kind::Button}, {"bB", Kind::Button}}},
    {"popup_attackedme",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"mcPic.mcBG", Kind::Sprite}, {"bShare", Kind::Button}},
     2,
     {{"attacked", 1}, {"taunts", 2}}},
    {"popup_promo",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"bA", Kind::Button}, {"bB", Kind::Button},
      {"bInfo", Kind::Button}}},
    {"MapRoomPopup_Migrate_CLIP",
     {{"mcFrame", Kind::Clip},
      {"tTitle", Kind::Text},
      {"tDescription", Kind::Text},
      {"mcImage", Kind::Sprite},
      {"mcInstant.tDescription", Kind::Text},
      {"mcInstant.gCoin", Kind::Shape},
      {"mcInstant.bAction", Kind::Button},
      {"mcResources.mcR1.tTitle", Kind::Text},
      {"mcResources.mcR4.tValue", Kind::Text},
      {"mcResources.mcTime.tValue", Kind::Text},
      {"mcResources.bAction", Kind::Button}}},
    {"popup_mr2tutorial",
     {{"tBody", Kind::Text}, {"bAction", Kind::Button}, {"mcFrame", Kind::Clip}, {"mcImageContainer", Kind::Sprite}}},
    {"popup_new_map_confirm",
     {{"mcFrame", Kind::Clip},
      {"tfTitle", Kind::Text},
      {"tfBody", Kind::Text},
      {"btnJuice", Kind::Button},
      {"btnCancel", Kind::Button}}},
    // The hex map's attack cost offer and one of its costs (a frame per resource, then time).
    {"attackCostPopup",
     {{"mcFrame", Kind::Clip},
      {"tBody", Kind::Text},
      {"mcInstant", Kind::Sprite},
      {"mcInstant.tDescription", Kind::Text},
      {"mcInstant.bAction", Kind::Button},
      {"mcResources", Kind::Sprite},
      {"mcResources.bAction", Kind::Button},
      {"mcResources.mcR1.tValue", Kind::Text},
      {"mcResources.mcR2.tTitle", Kind::Text},
      {"mcResources.mcR3", Kind::Clip},
      {"mcResources.mcR4", Kind::Clip},
      {"mcResources.mcTime", Kind::Clip}}},
    {"attackCostIcon", {{"tValue", Kind::Text}, {"tTitle", Kind::Text}}, 5},
    // The hex map HUD's resource rows, in the main world's and the Ashdeep realm's looks.
    {"MapRoom3ResourcesDisplay",
     {{"resourceDisplay1.tR", Kind::Text},
      {"resourceDisplay1.mcBar", Kind::Shape},
      {"resourceDisplay2.tR", Kind::Text},
      {"resourceDisplay2.mcBar", Kind::Shape},
      {"resourceDisplay3.tR", Kind::Text},
      {"resourceDisplay3.mcBar", Kind::Shape},
      {"resourceDisplay4.tR", Kind::Text},
      {"resourceDisplay4.mcBar", Kind::Shape}},
     2,
     {{"surface", 1}, {"ashdeep", 2}}},
    // The hex map's bookmark strips (frame and rows; surface and Ashdeep looks) and the
    // bookmarks window with its rows.
    {"MapRoom3ExpandableFrame",
     {{"headerText", Kind::Text},
      {"contentsContainer", Kind::Sprite},
      {"background", Kind::Shape},
      {"frameHeader", Kind::Clip},
      {"frameBorders", Kind::Clip},
      {"frameFooter", Kind::Clip},
      {"collapseExpandButton", Kind::Clip}}},
    {"MapRoom3BookmarkDisplay",
     {{"background", Kind::Clip}, {"imageHolder", Kind::Sprite}, {"nameText", Kind::Text}, {"descriptionText", Kind::Text}}},
    {"MapRoom3BookmarksPopup",
     {{"mcFrame", Kind::Clip},
      {"titleText", Kind::Text},
      {"contentsFrame", Kind::Shape},
      {"contentsMask", Kind::Shape},
      {"contentsContainer", Kind::Sprite}}},
    {"MapRoom3BookmarksPopupItemDisplay",
     {{"nameText", Kind::Text}, {"coordinatesText", Kind::Text}, {"background", Kind::Clip}, {"removeButton", Kind::Button}}},
    // The hex map's move of the main yard and one friend's row in it.
    {"MapRoom3RelocateMainYardPopup",
     {{"mcFrame", Kind::Clip},
      {"titleText", Kind::Text},
      {"selectDescriptionText", Kind::Text},
      {"randomDescriptionText", Kind::Text},
      {"orText", Kind::Text},
      {"levelTitleText", Kind::Text},
      {"nameTitletext", Kind::Text},
      {"worldtTitleText", Kind::Text},
      {"randomButton", Kind::Button},
      {"contentsFrame", Kind::Sprite},
      {"contentsMask", Kind::Shape},
      {"contentsContainer", Kind::Sprite}}},
    {"MapRoom3RelocateMainYardPopupFriendItemDisplay",
     {{"imageHolder", Kind::Sprite},
      {"levelIcon", Kind::Clip},
      {"levelIcon.lv_txt", Kind::Text},
      {"nameText", Kind::Text},
      {"worldText", Kind::Text},
      {"coordinatesText", Kind::Text},
      {"relocateButton", Kind::Button}}},
    // The map room's transfer bubble, relocation offer and lost-main-yard popup.
    {"bubble_selecttarget", {{"mcBG", Kind::Sprite}, {"tDesc", Kind::Text}, {"bCancel", Kind::Button}}},
    {"PopupRelocateMe_CLIP",
     {{"mcFrame", Kind::Clip},
      {"tTitle", Kind::Text},
      {"tDescription", Kind::Text},
      {"mcInstant.tDescription", Kind::Text},
      {"mcInstant.bAction", Kind::Button},
      {"mcResources.mcR1.tTitle", Kind::Text},
      {"mcResources.mcR4.tValue", Kind::Text},
      {"mcResources.mcTime", Kind::Clip},
      {"mcResources.bAction", Kind::Button}}},
    {"map_cost_cell", {{"tTitle", Kind::Text}, {"tValue", Kind::Text}}, 5},
    {"map_tip_arrow", {{"gArrow", Kind::Shape}}},
    // The own and view-only cell cards of the second-generation map.
    {"PopupInfoMine_CLIP",
     {{"mcFrame", Kind::Clip},       {"tLabel1", Kind::Text},      {"tLabel2", Kind::Text},
      {"tLabel3", Kind::Text},       {"tLabel4", Kind::Text},      {"tName", Kind::Text},
      {"tLocation", Kind::Text},     {"tHeight", Kind::Text},      {"tBonus", Kind::Text},
      {"mMonsters", Kind::Sprite},   {"mMonstersMask", Kind::Shape}, {"scroll", Kind::Shape},
      {"txtButtonInfo", Kind::Text}, {"mcArrow", Kind::Clip},      {"bOpen", Kind::Button},
      {"bMonsters", Kind::Button},   {"bRelocate", Kind::Button},  {"bInviteMigrate", Kind::Button},
      {"bBookmark", Kind::Button}}},
    {"PopupInfoViewOnly_CLIP",
     {{"mcFrame", Kind::Clip},      {"tLabel1", Kind::Text},          {"tLabel2", Kind::Text},
      {"tName", Kind::Text},        {"tLocation", Kind::Text},        {"tHeight", Kind::Text},
      {"tBonus", Kind::Text},       {"mcProfilePic.mcBG", Kind::Sprite}, {"txtButtonInfo", Kind::Text},
      {"mcArrow", Kind::Clip},      {"bView", Kind::Button}}},
    {"MapRoomPopup_LostMainBase_CLIP",
     {{"mcFrame", Kind::Clip},
      {"mcImage", Kind::Sprite},
      {"tTitle", Kind::Text},
      {"tDesc", Kind::Text},
      {"tWarning", Kind::Text},
      {"bYes", Kind::Button},
      {"bNo", Kind::Button}}},
    // The end of an attack and the defender's windows.
    {"popup_attack_log",
     {{"mcFrame", Kind::Clip}, {"title_txt", Kind::Text}, {"mcShell", Kind::Sprite}, {"mcShell.body_txt", Kind::Text},
      {"mcMask", Kind::Shape}, {"bAction", Kind::Button}, {"b2", Kind::Button}}},
    {"taunt_icon", {}, 3},
    {"popup_taunt_friend",
     {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"mcIcon1", Kind::Clip}, {"mcIcon2", Kind::Clip},
      {"mcIcon3", Kind::Clip}, {"bShare", Kind::Button}}},
    {"popup_defense",
     {{"mcFrame", Kind::Clip}, {"tText", Kind::Text}, {"bAction", Kind::Button}, {"mcImage", Kind::Sprite},
      {"mcImageFrame", Kind::Shape}}},
    {"popup_damaged_ai",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"tC", Kind::Text}, {"bAction", Kind::Button},
      {"bAction2", Kind::Button}, {"mcImage", Kind::Sprite}, {"mcImageFrame", Kind::Shape}}},
    {"popup_quest", {{"mcBG", Kind::Clip}, {"tA", Kind::Text}, {"mcImage", Kind::Sprite}, {"bAction", Kind::Button}}},
    {"popup_attackend_CLIP",
     {{"tTitle", Kind::Text}, {"tMessage", Kind::Text}, {"tProcessing", Kind::Text}, {"bAction", Kind::Button},
      {"mcFrame", Kind::Clip}}},
    // The neighbour map's truce request and its share windows.
    {"truce_icon", {}, 6},
    {"popup_truce",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"bMessage", Kind::InputText},
      {"bSend", Kind::Button}}},
    {"popup_truce_sent",
     {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"mcIcon1", Kind::Clip}, {"mcIcon2", Kind::Clip},
      {"mcIcon3", Kind::Clip}, {"bShare", Kind::Button}}},
    {"popup_truce_accept",
     {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"mcIcon1", Kind::Clip}, {"mcIcon2", Kind::Clip},
      {"mcIcon3", Kind::Clip}, {"bShare", Kind::Button}}},
    {"popup_attacksettings",
     {{"mcFrame", Kind::Clip}, {"title_txt", Kind::Text}, {"taunt_txt", Kind::Text}, {"mcImage", Kind::Sprite},
      {"bMore", Kind::Button}, {"bSame", Kind::Button}, {"bLess", Kind::Button}}},
    {"popup_outpost_secured",
     {{"tfTitle", Kind::Text}, {"tfBody", Kind::Text}, {"mcEnter", Kind::Button}, {"mcMap", Kind::Button},
      {"mcFrame", Kind::Clip}}},
    {"popup_aibase_success",
     {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tHeadline", Kind::Text}, {"tBody", Kind::Text},
      {"mcImage", Kind::Sprite}, {"mcImageFrame", Kind::Shape}, {"bBrag", Kind::Button}, {"bLeave", Kind::Button}}},
    {"popup_aibase_failure",
     {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tHeadline", Kind::Text}, {"tBody", Kind::Text},
      {"mcImage", Kind::Sprite}, {"mcImageFrame", Kind::Shape}, {"bLeave", Kind::Button}}},
    {"bubblepopupBG_10", {}},
    {"bubblepopup_CLIP", {{"mcBG", Kind::Clip}, {"mcText", Kind::Text}}},
    {"bubblepopupRight_CLIP", {{"mcBG", Kind::Clip}, {"mcText", Kind::Text}, {"mcArrow", Kind::Shape}}},
    {"bubblepopup3_CLIP", {{"mcBG", Kind::Clip}, {"mcText", Kind::Text}}},
    {"bubblepopup4_CLIP", {{"tA", Kind::Text}}},
    {"bubblepopup5", {{"mcBG", Kind::Clip}, {"mcText", Kind::Text}}},
    {"TUTORIALPOPUPMC_CLIP",
     {{"mcBubble", Kind::Clip}, {"mcText", Kind::Text}, {"mcButton", Kind::Button}, {"mcBlocker", Kind::Sprite},
      {"mcArrow", Kind::Shape}}},
    {"TUTORIALARROWMC_CLIP", {{"mcArrow", Kind::Clip}, {"mcArrow.mcArrow", Kind::Clip}}},
    {"STOREPOPUP_CLIP",
     {{"mcBG", Kind::Clip}, {"tRadudBalance", Kind::Text}, {"bAdd", Kind::Button}, {"b1", Kind::Button},
      {"b2", Kind::Button}, {"b3", Kind::Button}, {"b4", Kind::Button}, {"b5", Kind::Button},
      {"window", Kind::Clip}, {"window.content", Kind::Sprite}, {"window.msk", Kind::Shape},
      {"bClose", Kind::Clip}}},
    // The Community tab's words over its banner.
    {"store_community", {{"tTitle", Kind::Text}, {"tBody", Kind::Text}, {"bJoin", Kind::Button}}},
    // One store row: the ordinary and the held look; its icon has a frame per item code.
    {"STOREITEM",
     {{"tA", Kind::Text}, {"tB", Kind::Text}, {"tC", Kind::Text}, {"bBuy", Kind::Button},
      {"mcScreen", Kind::Shape}, {"mcIcon", Kind::Clip}, {"mcIcon.pic", Kind::Image}},
     2,
     {{"normal", 1}, {"held", 2}}},
    {"popup_protected",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"mcImage", Kind::Sprite}, {"mcImageFrame", Kind::Shape}}},
    {"buttonProtection", {{"tCountdown", Kind::Text}}},
    {"buttonSaving", {{"mcIcon", Kind::Image}}, 4},
    {"buttonZoom", {{"mcIcon", Kind::Image}}, 6},
    {"buttonFullscreen", {{"mcIcon", Kind::Image}}, 3},
    {"buttonSound", {{"mcIcon", Kind::Image}}, 4},
    {"buttonMusic", {{"mcIcon", Kind::Image}}, 4},
    {"bubblepopupUpBuff_CLIP",
     {{"mcBG", Kind::Clip}, {"mcText", Kind::Text}, {"mcTextDuration", Kind::Text}, {"mcArrow", Kind::Shape}}},
    {"bubblepopupDownBuff_CLIP",
     {{"mcBG", Kind::Clip}, {"mcText", Kind::Text}, {"mcTextDuration", Kind::Text}, {"mcArrow", Kind::Shape}}},
    {"popup_sign_view",
     {{"mcFrame", Kind::Clip},
      {"placeholder", Kind::Image},
      {"name_txt", Kind::Text},
      {"subject_txt", Kind::Text},
      {"closeBtn", Kind::Button}}},
    // The top bar: every frame has the plates, the power-up holder, the toggles and a panel.
    {"UI_TOP_CLIP",
     {{"mc", Kind::Clip},
      {"mc.mcPoints.tName", Kind::Text},
      {"mcProtected", Kind::Clip},
      {"mcReinforcements", Kind::Clip},
      {"mcSpecialEvent", Kind::Clip},
      {"mcBuffHolder", Kind::Sprite},
      {"mcZoom", Kind::Clip},
      {"mcFullscreen", Kind::Clip},
      {"mcSound", Kind::Clip},
      {"mcMusic", Kind::Clip},
      {"mcSave", Kind::Clip}},
     12,
     {{"build", 1}, {"ibuild", 2}, {"view", 3}, {"iview", 4}, {"help", 5}, {"ihelp", 6}, {"attack", 7},
      {"iattack", 8}, {"wmattack", 9}, {"iwmattack", 10}, {"wmview", 11}, {"iwmview", 12}}},
    {"UI_TOP_BUILD",
     {{"mcPoints.tName", Kind::Text},
      {"mcPoints.mcLevel", Kind::Text},
      {"mcPoints.mcBar", Kind::Clip},
      {"mcPoints.tInfo", Kind::Text},
      {"mcR1.mcHit", Kind::Sprite},
      {"mcR1.bAdd", Kind::Button},
      {"mcR1.tR", Kind::Text},
      {"mcR1.mcBar", Kind::Clip},
      {"mcR1.mcIcon", Kind::Clip},
      {"mcR4.mcIcon", Kind::Clip},
      {"mcR4.mcBar", Kind::Clip},
      {"mcR5.tR", Kind::Text},
      {"mcR5.mcBG", Kind::Clip},
      {"mcR5.bAdd.txtAdd", Kind::Text},
      {"mcR5.bAdd.mcBG", Kind::Clip},
      {"mcOutposts.mcHit", Kind::Sprite},
      {"mcOutposts.bNext", Kind::Button},
      {"mcOutposts.tR", Kind::Text},
      {"bInvite.mcSpinner", Kind::Clip},
      {"bInvite.mcPicture", Kind::Image},
      {"bGift.mcPicture", Kind::Image},
      {"bInbox.mcPicture", Kind::Image},
      {"bAlert.mcPicture", Kind::Image},
      {"bGift.mcCounter.t", Kind::Text},
      {"bInbox.mcCounter.t", Kind::Text},
      {"bAlert.mcCounter.t", Kind::Text},
      {"bEarn.bAction.tLabel", Kind::Text},
      {"bDailyDeal.tLabel", Kind::Text},
      {"bOfferSpot", Kind::Clip}}},
    {"UI_TOP_VISIT", {{"mcPoints.tName", Kind::Text}, {"mcPic.mcBG", Kind::Sprite}}},
    // The attack panel: owner plate and picture, the countdown and its message, the loot rows.
    {"UI_TOP_ATTACK",
     {{"mcPoints.tName", Kind::Text}, {"mcPic.mcBG", Kind::Sprite}, {"tTime", Kind::Text}, {"tMessage", Kind::Text},
      {"mcR1.tR", Kind::Text}, {"mcR1.mcBar", Kind::Clip}, {"mcR2.tR", Kind::Text}, {"mcR3.tR", Kind::Text},
      {"mcR4.tR", Kind::Text}, {"mcR4.mcBar", Kind::Clip}}},
    {"flingerLevel",
     {{"_mc._txtContainer.flinger_txt", Kind::Text}, {"_mc._txtContainer.mcBar", Kind::Clip},
      {"_mc._txtContainer.tA", Kind::Text}, {"_mc._bottomBar", Kind::Clip}}},
    {"button_alert", {{"mcCounter.t", Kind::Text}}},
    {"VodudazHUD_CLIP", {{"mcLevel", Kind::Clip}, {"mcLevel.tLevel", Kind::Text}}, 2, {{"active", 1}, {"inactive", 2}}},
    {"popup_prefab_help",
     {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tMessage", Kind::Text}, {"b1", Kind::Button}}},
    // The starter kits' chooser and a kit's large picture.
    {"popup_prefab",
     {{"mcFrame", Kind::Clip}, {"tSelect", Kind::Text}, {"t1", Kind::Text}, {"t2", Kind::Text}, {"t3", Kind::Text},
      {"tCol1", Kind::Text}, {"tCol2", Kind::Text}, {"tCol3", Kind::Text}, {"tCol4", Kind::Text},
      {"img1", Kind::Sprite}, {"img2", Kind::Sprite}, {"img3", Kind::Sprite}, {"c1", Kind::Text}, {"c2", Kind::Text},
      {"c3", Kind::Text}, {"b1", Kind::Button}, {"b2", Kind::Button}, {"b3", Kind::Button}, {"b1s", Kind::Button},
      {"b2s", Kind::Button}, {"b3s", Kind::Button}, {"tRadud", Kind::Text}, {"tInstantNotice", Kind::Text}}},
    {"popup_prefab_enlarge", {{"mcFrame", Kind::Clip}, {"mcImage", Kind::Sprite}}},
    // The store's thank-you window: a frame for each item it thanks for.
    {"popup_purchase",
     {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"bPost", Kind::Button}},
     21,
     {{"BEW", 1}, {"ENL", 4}, {"HOD3I", 11}, {"TOD", 12}, {"CLOD", 18}, {"PRO3", 21}}},
    // The visitor panel, worker icons and banners.
    {"UI_VISITOR_CLIP", {{"mc", Kind::Clip}, {"mc.mcBG", Kind::Clip}, {"mc.bReturn", Kind::Button}, {"mc.bAttack", Kind::Button}}},
    {"button_buildings", {{"mcPicture", Kind::Image}, {"mcTick", Kind::Clip}}, 200},
    {"icon_worker",
     {{"mcIdle", Kind::Image}, {"mcBusy", Kind::Image}, {"mcHire", Kind::Image}, {"mcIcon", Kind::Clip}, {"label_txt", Kind::Text}},
     3,
     {{"idle", 1}, {"busy", 2}, {"hire", 3}}},
    {"icon_worker_ashdeep",
     {{"mcIdle", Kind::Image}, {"mcBusy", Kind::Image}, {"mcHire", Kind::Image}, {"mcIcon", Kind::Clip}, {"label_txt", Kind::Text}},
     3,
     {{"idle", 1}, {"busy", 2}, {"hire", 3}}},
    {"UI_WARNING_CLIP", {{"mc", Kind::Clip}, {"mc.tText", Kind::Text}}},
    {"UI_WILDMONSTERBAR_CLIP",
     {{"tA", Kind::Text}, {"info", Kind::Clip}, {"info.tA", Kind::Text}, {"eta_txt", Kind::Text}, {"back", Kind::Clip}}},
    {"UI_BAITERSCAREAWAY_CLIP", {{"bReturn", Kind::Button}, {"mcBG", Kind::Clip}}},
    // The planned raid's warning window and its three monster slots.
    {"AIATTACKPOPUP_CLIP",
     {{"title_txt", Kind::Text},       {"name_txt", Kind::Text},       {"mcImage", Kind::Image},
      {"mcFrame", Kind::Clip},         {"sendNow", Kind::Button},      {"waitBtn", Kind::Button},
      {"c1.mcIcon.mcImage", Kind::Image}, {"c1.tInfo", Kind::Text},    {"c1.tName", Kind::Text},
      {"c2.mcIcon.mcImage", Kind::Image}, {"c2.tInfo", Kind::Text},    {"c2.tName", Kind::Text},
      {"c3.mcIcon.mcImage", Kind::Image}, {"c3.tInfo", Kind::Text},    {"c3.tName", Kind::Text}}},
    // The portal raid's warning and its five monster cards.
    {"popup_ashdeepemerge_aiattack",
     {{"tTitle", Kind::Text}, {"tName", Kind::Text}, {"mcImage", Kind::Image}, {"mcFrame", Kind::Clip},
      {"bAction", Kind::Button},
      {"c1.mcIcon.mcImage", Kind::Image}, {"c1.tInfo", Kind::Text}, {"c1.tName", Kind::Text},
      {"c2.mcIcon.mcImage", Kind::Image}, {"c2.tInfo", Kind::Text}, {"c2.tName", Kind::Text},
      {"c3.mcIcon.mcImage", Kind::Image}, {"c3.tInfo", Kind::Text}, {"c3.tName", Kind::Text},
      {"c4.mcIcon.mcImage", Kind::Image}, {"c4.tInfo", Kind::Text}, {"c4.tName", Kind::Text},
      {"c5.mcIcon.mcImage", Kind::Image}, {"c5.tInfo", Kind::Text}, {"c5.tName", Kind::Text}}},
    // The realm's ascension window (fifteen rows m1 to m15) and one row.
    {"AshdeepTransferPopup_CLIP",
     {{"title_txt", Kind::Text},          {"capacity_desc_txt", Kind::Text}, {"transfer_action_txt", Kind::Text},
      {"transfer_desc_txt", Kind::Text},  {"tStorage", Kind::Text},          {"bTransfer", Kind::Button},
      {"mcStorage.mcBar", Kind::Shape},   {"mcStorage.mcBarB", Kind::Shape}, {"m1.bAdd", Kind::Button},
      {"m15.bRemove", Kind::Button},      {"m15.mcIcon.mcImage", Kind::Image}}},
    {"AshdeepTransferMonster_CLIP",
     {{"tName", Kind::Text}, {"tAvailable", Kind::Text}, {"mcIcon", Kind::Clip}, {"mcIcon.mcImage", Kind::Image},
      {"bAdd", Kind::Button}, {"bRemove", Kind::Button}}},
    // The attack HUD's catapult button with its bomb menu, and one bomb of the menu.
    {"CATAPULTPOPUP_view",
     {{"_imageContainer", Kind::Clip}, {"_imageContainer.txtName", Kind::Text}, {"_imageContainer._image", Kind::Image},
      {"_mc", Kind::Clip}, {"_mc._bg", Kind::Clip}, {"_mc.tTitleTwig", Kind::Text}, {"_mc.tTitlePebble", Kind::Text},
      {"_mc.tTitlePutty", Kind::Text}, {"_mc.tw0", Kind::Sprite}, {"_mc.pb3", Kind::Sprite}, {"_mc.pu3", Kind::Sprite}}},
    {"CATAPULTITEM_view", {{"_image", Kind::Image}, {"_txtMC", Kind::Sprite}, {"_txtMC._tA", Kind::Text}}},
    // The shots: the tower shell and the homing ball (fireball, heal ball, the champions' ball).
    {"PROJECTILE_CLIP", {{"shell", Kind::Shape}}},
    {"FIREBALL_CLIP", {{"ball", Kind::Shape}}, 3, {{"fireball", 1}, {"heal", 2}, {"dudad", 3}}},
    // The monster bunker's windows: the filling window (filling page and guide) and its two
    // rows, the transfer window (transfer page and guide) and its two rows.
    {"MONSTERBUNKERPOPUP_CLIP",
     {{"mcFrame", Kind::Clip},           {"title_txt", Kind::Text},          {"tCapacity", Kind::Text},
      {"tStored", Kind::Text},           {"tCost", Kind::Text},              {"tNoMonsters", Kind::Text},
      {"mcStorage.mcBar", Kind::Clip},   {"mcStorage.mcBarB", Kind::Clip},   {"bHousing", Kind::Button},
      {"bSpecial", Kind::Button},        {"bTransfer", Kind::Button},        {"transferCanvasA", Kind::Sprite},
      {"transferCanvasB", Kind::Sprite}, {"transferCanvasAmask", Kind::Shape}, {"transferCanvasBmask", Kind::Shape},
      {"scrollerA", Kind::Shape},        {"scrollerB", Kind::Shape},         {"txtGuide", Kind::Text},
      {"bContinue", Kind::Button},       {"bHelp", Kind::Button},            {"bClose", Kind::Button}},
     2,
     {{"transfer", 1}, {"guide", 2}}},
    {"MonsterBunkerPopup_TransferBtnA_CLIP",
     {{"mcIcon.mcImage", Kind::Image}, {"mcIcon.mcLoading", Kind::Shape}, {"tName", Kind::Text},
      {"tHoused", Kind::Text}, {"tSelected", Kind::Text}, {"bAdd", Kind::Button}, {"bRemove", Kind::Button}}},
    {"MonsterBunkerPopup_TransferBtnB_CLIP",
     {{"mcIcon.mcImage", Kind::Image}, {"mcIcon.mcLoading", Kind::Shape}, {"tName", Kind::Text},
      {"tHoused", Kind::Text}, {"bRemove", Kind::Button}}},
    {"MonsterBunkerPopup_Persistent_CLIP",
     {{"title_txt", Kind::Text},           {"tCapacity", Kind::Text},           {"tHousing", Kind::Text},
      {"tHoused", Kind::Text},             {"tStored", Kind::Text},             {"tNoMonsters", Kind::Text},
      {"mcHousing.mcBar", Kind::Clip},     {"mcHousing.mcBarB", Kind::Clip},    {"mcStorage.mcBar", Kind::Clip},
      {"mcStorage.mcBarB", Kind::Clip},    {"transferCanvasA", Kind::Sprite},   {"transferCanvasB", Kind::Sprite},
      {"transferCanvasAmask", Kind::Shape}, {"transferCanvasBmask", Kind::Shape}, {"txtGuide", Kind::Text},
      {"bContinue", Kind::Button},         {"bHelp", Kind::Button},             {"bClose", Kind::Button}},
     2,
     {{"transfer", 1}, {"guide", 2}}},
    {"MonsterBunkerPopup_TransferBtnA_CLIP_Persistant",
     {{"mcIcon.mcImage", Kind::Image}, {"mcIcon.mcLoading", Kind::Shape}, {"tName", Kind::Text},
      {"tHoused", Kind::Text}, {"tSize", Kind::Text}, {"bAdd", Kind::Button}}},
    {"MonsterBunkerPopup_TransferBtnB_CLIP_Persistant",
     {{"mcIcon.mcImage", Kind::Image}, {"mcIcon.mcLoading", Kind::Shape}, {"tName", Kind::Text},
      {"tHoused", Kind::Text}, {"tSize", Kind::Text}, {"bRemove", Kind::Button}}},
    {"ui_buffIcon_CLIP",
     {{"mcIcon", Kind::Image}},
     4,
     {{"ap_armament", 1}, {"ap_conquest", 2}, {"ap_declarewar", 3}, {"unknown", 4}}},
    // The building panel: title, background and the two status sides.
    {"buildingInfo",
     {{"tName", Kind::Text}, {"mcBG", Kind::Clip}, {"tInfoRight", Kind::Text}, {"tInfoLeft", Kind::Text},
      {"mcInfoRight", Kind::Sprite}, {"mcInfoLeft", Kind::Sprite}},
     3,
     {{"plain", 1}, {"right", 2}, {"left", 3}}},
    // The monster baiter's window (its fourteen slots, the eight side arrows, the musk bar) and
    // one monster row with its two step buttons.
    {"MONSTERBAITERPOPUP_CLIP",
     {{"mcFrame", Kind::Clip}, {"title_txt", Kind::Text}, {"tSize", Kind::Text}, {"tUpgrade", Kind::Text},
      {"clearBtn", Kind::Button}, {"sendBtn", Kind::Button}, {"mcStorage", Kind::Clip},
      {"mcStorage.mcBar", Kind::Shape}, {"mcStorage.mcBarB", Kind::Shape},
      {"m1", Kind::Clip}, {"m2", Kind::Clip}, {"m3", Kind::Clip}, {"m4", Kind::Clip}, {"m5", Kind::Clip},
      {"m6", Kind::Clip}, {"m7", Kind::Clip},
      {"m8", Kind::Clip}, {"m9", Kind::Clip}, {"m10", Kind::Clip}, {"m11", Kind::Clip}, {"m12", Kind::Clip},
      {"m13", Kind::Clip}, {"m14", Kind::Clip},
      {"tl_mc", Kind::Clip}, {"tr_mc", Kind::Clip}, {"br_mc", Kind::Clip}, {"bl_mc", Kind::Clip},
      {"t_mc", Kind::Clip}, {"r_mc", Kind::Clip}, {"b_mc", Kind::Clip}, {"l_mc", Kind::Clip}}},
    {"MonsterBaiterItem_CLIP",
     {{"mcIcon", Kind::Clip}, {"mcIcon.mcImage", Kind::Image}, {"tName", Kind::Text}, {"tInfo", Kind::Text},
      {"incr_btn", Kind::Clip}, {"decr_btn", Kind::Clip}}},
    // The housing windows: the plain one (frame 1 without a juicer, its footer), its kind rows,
    // the third-generation map's one with its sections in the list, its rows (frame 1 normal,
    // 2 healing) and the juice-all offer.
    {"HOUSINGPOPUP_CLIP",
     {{"mcFrame", Kind::Clip}, {"title_txt", Kind::Text}, {"capacity_desc_txt", Kind::Text}, {"tStorage", Kind::Text},
      {"mcStorage.mcBar", Kind::Shape}, {"monsterContainer", Kind::Clip}, {"monsterContainerMask", Kind::Shape},
      {"bAscend", Kind::Button}, {"ascend_desc_txt", Kind::Text}, {"footer_desc_txt", Kind::Text}},
     2,
     {{"plain", 1}, {"juicer", 2}}},
    {"HousingPopupMonster_CLIP",
     {{"mcIcon.mcImage", Kind::Image}, {"mcIcon.mcLoading", Kind::Shape}, {"tName", Kind::Text}, {"tInfo", Kind::Text}}},
    {"HousingPersistentPopup_CLIP",
     {{"mcFrame", Kind::Clip},
      {"title_txt", Kind::Text},
      {"capacity_desc_txt", Kind::Text},
      {"tStorage", Kind::Text},
      {"mcStorage.mcBar", Kind::Shape},
      {"mcStorage.mcBarB", Kind::Shape},
      {"monsterContainer.m_bgWhite", Kind::Shape},
      {"monsterContainer.tHealthText", Kind::Text},
      {"monsterContainer.tCapacityText", Kind::Text},
      {"monsterContainer.tTitleHealing", Kind::Text},
      {"monsterContainer.tTitleHousing", Kind::Text},
      {"monsterContainer.tTitleBunkers", Kind::Text},
      {"monsterContainerMask", Kind::Shape},
      {"tJuicingText", Kind::Text},
      {"bTransfer", Kind::Button},
      {"bJuice", Kind::Button},
      {"bClear", Kind::Button},
      {"bHealAll", Kind::Button}}},
    {"HousingPersistentMonsterBar_CLIP",
     {{"mcIcon.mcImage", Kind::Image}, {"tName", Kind::Text}, {"m_healthBar.mcBar", Kind::Shape},
      {"m_capacityBar.mcBar", Kind::Shape}, {"m_capacityBar.mcBarGrey", Kind::Shape}, {"tCapacityText", Kind::Text},
      {"tHealStatusText", Kind::Text}, {"m_shine", Kind::Shape}, {"bHeal", Kind::Button}, {"bJuice", Kind::Button}},
     2,
     {{"normal", 1}, {"heal", 2}}},
    {"popup_juice_all",
     {{"mcFrame", Kind::Clip}, {"tfTitle", Kind::Text}, {"tfBody", Kind::Text}, {"btnJuice", Kind::Button},
      {"btnCancel", Kind::Button}}},
    // The portal emergence's queued windows, each closable by its frame.
    {"popup_ashdeepemerge_upgrade",
     {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tBody", Kind::Text}, {"bAction", Kind::Button}}},
    {"popup_ashdeepemerge_dialog", {{"mcFrame", Kind::Clip}, {"tBody", Kind::Text}, {"bAction", Kind::Button}}},
    {"popup_ashdeepemerge_roundover",
     {{"mcFrame", Kind::Clip}, {"tBody", Kind::Text}, {"bAction", Kind::Button}, {"mcImage", Kind::Sprite}}},
    {"popup_ashdeepemerge_complete",
     {{"mcFrame", Kind::Clip}, {"tBody", Kind::Text}, {"bAction", Kind::Button}, {"mcImage", Kind::Sprite},
      {"mcImageFrame", Kind::Shape}}},
    // The invasion event's windows and its next-wave bar.
    {"ROUNDCOMPLETEPOPUP_CLIP",
     {{"mcBanner", Kind::Sprite}, {"mcImage", Kind::Sprite}, {"mcFrame", Kind::Clip}, {"mcTitle", Kind::Text},
      {"mcText", Kind::Text}, {"mcStats", Kind::Text}, {"lBtn", Kind::Button}, {"mBtn", Kind::Button},
      {"rBtn", Kind::Button}, {"bragBtn", Kind::Button}}},
    {"DEFENSEEVENTPOPUP_CLIP",
     {{"mcBanner", Kind::Sprite}, {"mcImage", Kind::Sprite}, {"mcText", Kind::Text}, {"mcFrame", Kind::Clip},
      {"rsvpBtn", Kind::Button}}},
    {"WMIEXTENSIONPOPUP_CLIP",
     {{"mcBanner", Kind::Sprite}, {"mcText", Kind::Text}, {"closeBtn", Kind::Clip}, {"mcImage", Kind::Sprite},
      {"mcFrame", Kind::Clip}}},
    {"NEXTWAVEBAR_CLIP", {{"mcHit", Kind::Clip}, {"tR", Kind::Text}}},
};

// The window frames' pieces (single pictures) and the controls of every window.
std::vector<Row> allRows() {
  // Static because the rows made below keep only c_str() pointers into these strings and are read
  // after this function has returned.
  static std::vector<std::string> names;
  // A copy, so the appends below leave kBoxRows as it was written. kBoxRows is defined earlier in
  // the same translation unit and is therefore already built when kRows calls this function during
  // static initialisation.
  std::vector<Row> rows = kBoxRows;
  // Endings that each frame skin has in common. They are joined to the skin with an underscore, so
  // frame2 and top_left give the art name frame2_top_left.
  const char* pieces[] = {"top_left",    "top_right",    "bottom_left",  "bottom_right", "filler_top",
                          "filler_left", "filler_right", "filler_bottom"};
  // Fills the list once. On a second call the names would be appended again, and a growing vector
  // may move its strings, which would leave the pointers in the rows of the first call dangling.
  if (names.empty()) {
    // Three skins times eight pieces give 24 names, from frame2_top_left to frame1_filler_bottom.
    // A skin added to this list is held to all eight pieces, because each name becomes a row whose
    // art must exist.
    for (const char* skin : {"frame2", "frame3", "frame1"})
      for (const char* piece : pieces) names.push_back(std::string(skin) + "_" + piece);
    // Names outside the skin and piece pattern. These 13 bring the list to 37.
    for (const char* other : {"frame2_background", "frame3_background", "frame1_top_middle", "frame1_top_middle_2",
                              "frame1_bottom_middle", "frame1_button_close", "frame1_button_help",
                              "frame1_button_fullscreen", "frame_button_close", "frame_button_help", "loading_52",
                              "button_spinner_235", "button_spinner"})
      names.push_back(other);
  }
  // The pointers are taken only now that the list has its final size; a pointer taken while it was
  // still growing could be left behind by a reallocation. These rows ask for no parts, just for
  // art that builds under its own name and has one frame.
  for (const std::string& n : names) rows.push_back({n.c_str(), {}});
  // The resting frame is labelled "out" here, not "up" as on the buttons below. Frames are found
  // by label, so the two words are not interchangeable.
  rows.push_back({"buttonClose", {}, 2, {{"out", 1}, {"over", 2}}});
  // The frames come in pairs, clear on the odd number and ticked right after it: clear 1 and
  // ticked 2, clearOver 3 and tickedOver 4, up to clearDown 7 and tickedDown 8. A further look
  // needs two more frames to keep the pattern, and the count of 8 has to grow with it.
  rows.push_back({"CheckBox_CLIP",
                  {},
                  8,
                  {{"clear", 1}, {"ticked", 2}, {"clearOver", 3}, {"tickedOver", 4}, {"clearDisabled", 5},
                   {"tickedDisabled", 6}, {"clearDown", 7}, {"tickedDown", 8}}});
  // Same five labels at the same numbers as Button_CLIP in kBoxRows, but without a demand for a
  // tLabel inside.
  rows.push_back({"ButtonBrown_CLIP",
                  {},
                  5,
                  {{"up", 1}, {"over", 2}, {"disabled", 3}, {"highlight", 4}, {"highlightOver", 5}}});
  // This art has no disabled frame, so highlight is frame 3 here and frame 4 on ButtonBrown_CLIP.
  // Labels carry over between the button arts; frame numbers do not.
  rows.push_back({"SmallButton_CLIP",
                  {{"label_txt", Kind::Text}},
                  4,
                  {{"up", 1}, {"over", 2}, {"highlight", 3}, {"highlightOver", 4}}});
  // The siege window, its list row (ten stars of two frames each) and its resource pictures.
  std::vector<Part> siege = {{"mcFrame", Kind::Clip},          {"tab_siegelab", Kind::Clip},
                             {"tab_siegelab.title_siegelab", Kind::Text},    {"tab_siegefactory", Kind::Clip},
                             {"tab_siegefactory.title_siegefactory", Kind::Text}, {"window", Kind::Clip},
                             {"weaponContainer_mc", Kind::Sprite}, {"weaponContainer_mask", Kind::Shape},
                             {"weaponContainer_frame", Kind::Shape}, {"scroller", Kind::Shape},
                             {"tNotice", Kind::Text},           {"tTitle", Kind::Text},
                             {"tTitleReady", Kind::Text},       {"tDesc", Kind::Text},
                             {"videoCanvas_mc", Kind::Sprite},  {"tWarning", Kind::Text},
                             {"mcInstant.bAction", Kind::Button}, {"mcInstant.tDescription", Kind::Text},
                             {"mcInstant.mcCoin", Kind::Shape}, {"mcResources.bAction", Kind::Button},
                             {"mcTime.mcBar", Kind::Clip},      {"mcTime.mcBar2", Kind::Clip},
                             {"mcTimeTxt", Kind::Text},         {"bCancel", Kind::Button},
                             {"bMap", Kind::Button}};
  // Part paths are kept alive for the rows' plain pointers.
  static std::vector<std::pair<std::string, Kind>> slots;
  static std::vector<std::string> stars;
  // One test covers both lists, as they are filled together. The filling is finished before the
  // first c_str() is taken further down, for the same reason as with the frame names above.
  if (slots.empty()) {
    // Three stats with five parts each give 15 slots. For i = 2 they are stat2_label,
    // stat2_bartxt, stat2_bar, stat2_bar.mcBar and stat2_bar.mcBar2, so the bar is asked for
    // itself and as the parent of two inner clips.
    for (int i = 1; i <= 3; ++i) {
      const std::string stat = "stat" + std::to_string(i);
      // Only the first element is spelt as a std::pair. It fixes the element type of the list,
      // which cannot be deduced from bare braces, and the other elements convert to it; without it
      // the loop does not compile.
      for (auto [part, kind] : {std::pair{"_label", Kind::Text}, {"_bartxt", Kind::Text}, {"_bar", Kind::Clip},
                                {"_bar.mcBar", Kind::Clip}, {"_bar.mcBar2", Kind::Clip}})
        slots.emplace_back(stat + part, kind);
    }
    // Four costs with four parts each add 16 slots and bring the list to 31. For i = 3 they
    // include mcResources.mcCost3.mcImage and mcResources.mcCost3.tValue.
    for (int i = 1; i <= 4; ++i) {
      const std::string cost = "mcResources.mcCost" + std::to_string(i);
      for (auto [part, kind] : {std::pair{"", Kind::Sprite}, {".mcImage", Kind::Clip}, {".tTitle", Kind::Text},
                                {".tValue", Kind::Text}})
        slots.emplace_back(cost + part, kind);
    }
    // Adds star1 to star10 for the list row further down. They are root names without a parent,
    // because they sit directly in that row's clip.
    for (int k = 1; k <= 10; ++k) stars.push_back("star" + std::to_string(k));
  }
  // The pair is bound by reference, so c_str() points into the static list. With a copy in the
  // loop variable the pointers would lead to strings that die at the end of each turn.
  for (const auto& [name, kind] : slots) siege.push_back({name.c_str(), kind});
  // The list is copied into the row: 25 parts written out above and 31 from the slots, 56 in all.
  rows.push_back({"SIEGEBUILDINGPOPUP_CLIP", siege});
  // Seven fixed parts of the list row; the ten stars follow, which makes 17. mcTime is listed both
  // itself and through its inner bar, so a missing parent is reported under its own name too.
  std::vector<Part> row = {{"tLabel", Kind::Text},  {"mcImage", Kind::Image}, {"tDescription", Kind::Text},
                           {"mcTime", Kind::Clip},  {"mcTime.mcBar", Kind::Clip}, {"tTime", Kind::Text},
                           {"tReady", Kind::Text}};
  // By reference again, so that the pointers lead into the static strings and not into a copy that
  // ends with the turn.
  for (const std::string& star : stars) row.push_back({star.c_str(), Kind::Clip});
  // The two frames are those of the list row itself. A star is only required to be a clip; how
  // many frames it has is not part of this row.
  rows.push_back({"SiegeBuildingPopup_ListItem_CLIP", row, 2, {{"normal", 1}, {"selected", 2}}});
  // Two runs of six: 1 to 6 go from twig to time, and 7 to 12 from bone to time2. The second radud
  // and time carry a 2 because a label has to lead to one frame number.
  rows.push_back({"SiegeBuildingPopup_Resource_CLIP",
                  {},
                  12,
                  {{"twig", 1}, {"pebble", 2}, {"putty", 3}, {"goo", 4}, {"radud", 5}, {"time", 6}, {"bone", 7},
                   {"coal", 8}, {"sulfur", 9}, {"magma", 10}, {"radud2", 11}, {"time2", 12}}});
  // The building options window and its cost cells (the realm's resources and time from 7).
  rows.push_back({"BUILDINGOPTIONSPOPUP_CLIP",
                  {{"tDescription", Kind::Text},         {"mcImage", Kind::Sprite},
                   {"mcBG", Kind::Clip},                 {"mcResources.bAction", Kind::Button},
                   {"mcResources.mcR1.tTitle", Kind::Text}, {"mcResources.mcR1.tValue", Kind::Text},
                   {"mcResources.mcR2", Kind::Clip},     {"mcResources.mcR3", Kind::Clip},
                   {"mcResources.mcR4", Kind::Clip},     {"mcResources.mcTime.tValue", Kind::Text},
                   {"mcInstant.bAction", Kind::Button},  {"mcInstant.tDescription", Kind::Text},
                   {"mcInstant.gCoin", Kind::Clip},      {"mcCBBG", Kind::Shape},
                   {"mcInfoCB", Kind::Text},             {"streampost_cb", Kind::Clip}}});
  rows.push_back({"buildingoptions_coin", {{"gDisc", Kind::Shape}}});
  // The same twelve labels at the same numbers as in SiegeBuildingPopup_Resource_CLIP, so a label
  // means the same frame in both arts. A frame inserted into one of them shifts the later numbers
  // and has to be matched in both rows if that is to stay true.
  rows.push_back({"buildingoptions_cell",
                  {{"tTitle", Kind::Text}, {"tValue", Kind::Text}},
                  12,
                  {{"twig", 1}, {"pebble", 2}, {"putty", 3}, {"goo", 4}, {"radud", 5}, {"time", 6}, {"bone", 7},
                   {"coal", 8}, {"sulfur", 9}, {"magma", 10}, {"radud2", 11}, {"time2", 12}}});
  // The hatchery window, its queue slots and the tiles of its grid (the made names outlive the rows).
  static std::deque<std::string> hatcheryNames;
  // Stores a composed path for good and returns the pointer to it. A deque fits because appending
  // never moves the elements already in it, so earlier pointers stay valid while later windows go
  // on adding; a vector would have to be complete before the first pointer was taken. There is no
  // guard against a second call of allRows(): it would store the paths again and leave the old
  // ones usable. The hatchery, academy, control centre, locker and cage lists all go through here.
  const auto named = [](std::string n) { return hatcheryNames.emplace_back(std::move(n)).c_str(); };
  // The 14 parts whose paths can be written out. The loops below add 12 texts, 6 bars, 10 slot
  // parts and 4 counters, which makes 46.
  std::vector<Part> hatchery = {{"mcFrame", Kind::Clip},          {"title_txt", Kind::Text},
                                {"bSpeedup", Kind::Button},       {"bFinish", Kind::Button},
                                {"scroller", Kind::Shape},        {"monsterCanvas", Kind::Clip},
                                {"monsterMask", Kind::Shape},     {"portrait1", Kind::Image},
                                {"bProgress.mcBar", Kind::Clip},  {"tProgress", Kind::Text},
                                {"mcMessage.tA", Kind::Text},     {"mcOverdrive.t", Kind::Text},
                                {"mcMonsterInfo.mcLocked.tText", Kind::Text}, {"mcMonsterInfo.tDescription", Kind::Text}};
  // Six names that end in _txt and six that begin with t, so speed_txt and tSpeed are two
  // different parts and both are required. The added parent makes every path a new string, which
  // is why it is stored through named().
  for (const char* f : {"speed_txt", "health_txt", "damage_txt", "goo_txt", "housing_txt", "time_txt", "tSpeed",
                        "tHealth", "tDamage", "tResource", "tStorage", "tTime"})
    hatchery.push_back({named(std::string("mcMonsterInfo.") + f), Kind::Text});
  // Only the inner mcBar is listed. The outer clip is covered all the same, as the path cannot
  // reach the bar without it: mcMonsterInfo.bSpeed.mcBar needs bSpeed first.
  for (const char* b : {"bSpeed", "bHealth", "bDamage", "bTime", "bResource", "bStorage"})
    hatchery.push_back({named(std::string("mcMonsterInfo.") + b + ".mcBar"), Kind::Clip});
  // These two families are numbered from 0, slot0 to slot4 and mcRemove0 to mcRemove4.
  for (const char* n : {"0", "1", "2", "3", "4"}) {
    hatchery.push_back({named(std::string("slot") + n), Kind::Clip});
    hatchery.push_back({named(std::string("mcRemove") + n), Kind::Clip});
  }
  // The counters run from 1 to 4, and no mcCount0 is asked for. This is why they have a loop of
  // their own: in the loop above they would add a demand for mcCount0.tCounter.
  for (const char* n : {"1", "2", "3", "4"})
    hatchery.push_back({named(std::string("mcCount") + n + ".tCounter"), Kind::Text});
  rows.push_back({"HATCHERYPOPUP_CLIP", hatchery});
  // The academy window (frame 1 the window, 2 to 5 its guide), its price and time boxes, and
  // the monster lab window with its list row.
  rows.push_back({"window_frame2", {}});
  // Both boxes are held to one contract. Twelve is also the frame count of buildingoptions_cell,
  // but no labels are given here, so the row fixes how many frames there are and not their order.
  for (const char* box : {"academy_cell", "academy_timecell"})
    rows.push_back({box, {{"gIcon", Kind::Shape}, {"tTitle", Kind::Text}, {"tValue", Kind::Text}}, 12});
  // Everything but mcFrame lies below mcPage, so a renamed mcPage shows up as a failure of all the
  // other parts at once. gArrow and gCoin are Any: they have to be there, in whatever class. With
  // the loops below the 11 parts grow to 47.
  std::vector<Part> academy = {{"mcFrame", Kind::Clip},
                               {"mcPage.bPrevious.mcArrow", Kind::Clip},
                               {"mcPage.bNext.mcArrow", Kind::Clip},
                               {"mcPage.mcImage", Kind::Image},
                               {"mcPage.tName", Kind::Text},
                               {"mcPage.bA.bAction", Kind::Button},
                               {"mcPage.bA.gArrow", Kind::Any},
                               {"mcPage.bA.gCoin", Kind::Any},
                               {"mcPage.bA.tDescription", Kind::Text},
                               {"mcPage.bB.bAction", Kind::Button},
                               {"mcPage.bB.mcTime.tValue", Kind::Text}};
  // Close to the hatchery's field list but not the same: the price is cost_txt here and goo_txt
  // there, and before_txt and after_txt exist only on this page. The lists have to be kept apart
  // for that reason.
  for (const char* f : {"speed_txt", "health_txt", "damage_txt", "cost_txt", "housing_txt", "time_txt", "before_txt",
                        "after_txt"})
    academy.push_back({named(std::string("mcPage.") + f), Kind::Text});
  // Each stem gives a bar and a text for both sides. Speed gives mcPage.bSpeedA.mcBar,
  // mcPage.tSpeedA, mcPage.bSpeedB.mcBar and mcPage.tSpeedB, and six stems make 24 parts.
  for (const char* stem : {"Speed", "Health", "Damage", "Resource", "Storage", "Time"})
    for (const char* side : {"A", "B"}) {
      academy.push_back({named(std::string("mcPage.b") + stem + side + ".mcBar"), Kind::Clip});
      academy.push_back({named(std::string("mcPage.t") + stem + side), Kind::Text});
    }
  // Four values that differ only in their number, such as mcPage.bB.mcR3.tValue. The time value
  // has no number and therefore stands in the written list above.
  for (const char* n : {"1", "2", "3", "4"})
    academy.push_back({named(std::string("mcPage.bB.mcR") + n + ".tValue"), Kind::Text});
  // The five frames are counted but not labelled. The lookup happens on the clip as built, so the
  // whole of mcPage has to be reachable without stepping to another frame.
  rows.push_back({"ACADEMYPOPUP_CLIP", academy, 5});
  // Below mcResources only mcR3, mcR4 and mcTime are asked for, so this window makes no claim
  // about an mcR1 or mcR2 as the other cost boxes do. The two progress bars, mcPBarStatus and
  // mcPBarStats, each need mcBar and mcBar2.
  rows.push_back({"MONSTERLABPOPUP_CLIP",
                  {{"mcFrame", Kind::Clip},
                   {"title_txt", Kind::Text},
                   {"tIdle", Kind::Text},
                   {"tStatusTitle", Kind::Text},
                   {"tStatusDesc", Kind::Text},
                   {"mcStatusIcon.mcImage", Kind::Image},
                   {"mcStatusIcon.loading", Kind::Any},
                   {"mcPBarStatus.mcBar", Kind::Clip},
                   {"mcPBarStatus.mcBar2", Kind::Clip},
                   {"tProgress", Kind::Text},
                   {"bAction", Kind::Button},
                   {"tStatsTitle", Kind::Text},
                   {"tStatsPBar", Kind::Text},
                   {"mcPBarStats.mcBar", Kind::Clip},
                   {"mcPBarStats.mcBar2", Kind::Clip},
                   {"tStatsPBarLabel", Kind::Text},
                   {"tStatsWarning", Kind::Text},
                   {"mcPortraitIcon.mcImage", Kind::Image},
                   {"mcResources.mcR3.tValue", Kind::Text},
                   {"mcResources.mcR4.tValue", Kind::Text},
                   {"mcResources.mcTime.tValue", Kind::Text},
                   {"mcResources.bAction", Kind::Button},
                   {"mcInstant.tDescription", Kind::Text},
                   {"mcInstant.gArrow", Kind::Any},
                   {"mcInstant.gCoin", Kind::Any},
                   {"mcInstant.bAction", Kind::Button},
                   {"mcList.mcContainer", Kind::Clip},
                   {"mcList.mcMask", Kind::Shape}}});
  // The part is called loading and may be any display object, while the hatchery arts call theirs
  // mcLoading and need it to be a Shape.
  rows.push_back({"MONSTERLABITEM_CLIP",
                  {{"tLabel", Kind::Text}, {"mcIcon.mcImage", Kind::Image}, {"mcIcon.loading", Kind::Any},
                   {"mcLevel.tLevel", Kind::Text}}});
  // Picture, loading shape and text are required of the clip as built, not once for each of its
  // two frames.
  rows.push_back({"HatcherySlot_CLIP",
                  {{"mcImage", Kind::Image}, {"mcLoading", Kind::Shape}, {"tLabel", Kind::Text}},
                  2,
                  {{"plain", 1}, {"open", 2}}});
  rows.push_back({"HatcheryMonsterIcon_CLIP", {{"mcImage", Kind::Image}}});
  // The control centre window (its magma parts live on its "v2" frame), its slots, tiles and kinds.
  std::vector<Part> centre = {{"mcFrame", Kind::Clip},         {"title_txt", Kind::Text},
                              {"bSpeedup", Kind::Button},      {"bFinish", Kind::Button},
                              {"bTopup", Kind::Button},        {"scroller", Kind::Shape},
                              {"monsterCanvas", Kind::Clip},   {"monsterMask", Kind::Shape},
                              {"mcSlotsGoldFrame", Kind::Shape}, {"mcStorage.mcBar", Kind::Clip},
                              {"mcStorage.mcBarB", Kind::Clip}, {"txtStorage", Kind::Text},
                              {"tHousingLabel", Kind::Text},   {"mcGoo.mcBar", Kind::Clip},
                              {"mcGoo.mcBarB", Kind::Clip},    {"txtGoo", Kind::Text},
                              {"tGooLabel", Kind::Text},       {"mcOverdrive.t", Kind::Text},
                              {"mcMonsterInfo.mcLocked.tText", Kind::Text}, {"mcMonsterInfo.tDescription", Kind::Text}};
  // The same twelve fields below the same parent as in the hatchery window. named() stores a new
  // string for each, so the two rows share no text and either list can change without the other.
  for (const char* f : {"speed_txt", "health_txt", "damage_txt", "goo_txt", "housing_txt", "time_txt", "tSpeed",
                        "tHealth", "tDamage", "tResource", "tStorage", "tTime"})
    centre.push_back({named(std::string("mcMonsterInfo.") + f), Kind::Text});
  // Six more inner bars, which bring the 20 written parts to 38 together with the texts.
  for (const char* b : {"bSpeed", "bHealth", "bDamage", "bTime", "bResource", "bStorage"})
    centre.push_back({named(std::string("mcMonsterInfo.") + b + ".mcBar"), Kind::Clip});
  // Numbered from 1 to 7, unlike the hatchery's 0 to 4. Here every slot has its counter, so one
  // loop serves all three families: i = 7 gives slot7, mcRemove7 and mcCount7.tCounter. That adds
  // 21 parts.
  for (int i = 1; i <= 7; ++i) {
    const std::string n = std::to_string(i);
    centre.push_back({named("slot" + n), Kind::Clip});
    centre.push_back({named("mcRemove" + n), Kind::Clip});
    centre.push_back({named("mcCount" + n + ".tCounter"), Kind::Text});
  }
  // Seven parts for each of five numbers add 35 and bring the row to 94. The number is not always
  // at the end of the name: i = 2 gives hatchery2.tLabel, hatlabel2_txt, bProgress2.mcBar and
  // tProgress2.
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    centre.push_back({named("hatchery" + n + ".tLabel"), Kind::Text});
    centre.push_back({named("hatchery" + n + ".mcImage"), Kind::Image});
    centre.push_back({named("hatcheryRemove" + n), Kind::Clip});
    centre.push_back({named("hatcheryBG" + n), Kind::Shape});
    centre.push_back({named("hatlabel" + n + "_txt"), Kind::Text});
    centre.push_back({named("bProgress" + n + ".mcBar"), Kind::Clip});
    centre.push_back({named("tProgress" + n), Kind::Text});
  }
  rows.push_back({"HATCHERYCCPOPUP_CLIP", centre, 2, {{"v1", 1}, {"v2", 2}}});
  rows.push_back({"HatcheryCCSlot_CLIP", {{"mcImage", Kind::Image}, {"mcLoading", Kind::Shape}}, 2, {{"plain", 1}, {"gold", 2}}});
  // Two frames are counted and one label is named, so the second frame is held by the count alone.
  rows.push_back({"HatcheryCCTile_CLIP", {{"mcImage", Kind::Image}, {"mcLoading", Kind::Shape}, {"tLabel", Kind::Text}}, 2,
                  {{"idle", 1}}});
  // The picture and its loading shape sit one level down, in mcMonster, whereas
  // HatcheryMonsterIcon_CLIP has mcImage at its root. The two tiles cannot share a part list.
  rows.push_back({"HatcheryCCMonsterIcon_CLIP",
                  {{"mcMonster.mcImage", Kind::Image}, {"mcMonster.mcLoading", Kind::Shape}, {"mcLevel.tLevel", Kind::Text}}});
  // The creature locker window and its list rows (the unlock buttons live on frames of mcButtons).
  std::vector<Part> locker = {{"mcFrame", Kind::Clip},      {"title_txt", Kind::Text},   {"prod_label_txt", Kind::Text},
                              {"tDescription", Kind::Text}, {"tCosts", Kind::Text},      {"mcImage", Kind::Image},
                              {"mcList", Kind::Clip},       {"bPrevious", Kind::Button}, {"bNext", Kind::Button},
                              {"bInstant", Kind::Button},   {"mcButtons.bStart", Kind::Button}};
  // The hatchery's twelve field names again, but at the root of this clip. Without a parent to add
  // they stay plain literals, which live as long as the program, so they can go into the list
  // without named().
  for (const char* f : {"speed_txt", "health_txt", "damage_txt", "goo_txt", "housing_txt", "time_txt", "tSpeed",
                        "tHealth", "tDamage", "tResource", "tStorage", "tTime"})
    locker.push_back({f, Kind::Text});
  // These are joined strings, so they do need named(); the temporary would be gone at the end of
  // the statement. With 11 written parts and 12 texts they bring the list to 29.
  for (const char* b : {"bSpeed", "bHealth", "bDamage", "bTime", "bResource", "bStorage"})
    locker.push_back({named(std::string(b) + ".mcBar"), Kind::Clip});
  rows.push_back({"CREATURELOCKERPOPUP_CLIP", locker});
  rows.push_back({"CreatureLockerItem", {{"tLabel", Kind::Text}, {"mcBar", Kind::Clip}, {"mcTick", Kind::Shape}}, 2,
                  {{"plain", 1}, {"unlocking", 2}}});
  // The screenshot editor and its save window.
  std::vector<Part> editor = {{"mcFrame", Kind::Clip},       {"mcImage", Kind::Sprite},     {"tBrightness", Kind::Text},
                              {"tContrast", Kind::Text},     {"tSaturation", Kind::Text},   {"tTilt", Kind::Text},
                              {"tGrain", Kind::Text},        {"bSave1", Kind::Button},      {"bSave2", Kind::Button},
                              {"bSave3", Kind::Button}};
  // A Down and an Up button for each of five settings, then six presets: 16 literals on top of the
  // ten parts above. A new setting needs its text in the list above and its pair of buttons here.
  for (const char* b : {"bBrightnessDown", "bBrightnessUp", "bContrastDown", "bContrastUp", "bSaturationDown",
                        "bSaturationUp", "bTiltDown", "bTiltUp", "bGrainDown", "bGrainUp", "bPreset1", "bPreset2",
                        "bPreset3", "bPreset4", "bPreset5", "bPreset6"})
    editor.push_back({b, Kind::Button});
  rows.push_back({"screenshot_ui_CLIP", editor});
  // tName is the one field here that has to take typing. As plain text it would still be found,
  // but the comparison of its type would fail the row.
  rows.push_back({"screenshot_save_CLIP",
                  {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tFolder", Kind::Text}, {"tName", Kind::InputText},
                   {"bSave", Kind::Button}, {"bCancel", Kind::Button}}});
  // The build menu, its tiles, the coming-soon tile and the paging arrows.
  rows.push_back({"BUILDINGSPOPUP_CLIP",
                  {{"mcFrame", Kind::Clip}, {"b1", Kind::Clip}, {"b2", Kind::Clip}, {"b3", Kind::Clip},
                   {"b4", Kind::Clip}, {"bPrevious.mcArrow", Kind::Clip}, {"bNext.mcArrow", Kind::Clip},
                   {"mcNew", Kind::Clip}}});
  // mcBG has to be an image slot here, while many windows have a clip of that name. A kind belongs
  // to the row and cannot be read off the name of the part. mcCheck is Any, so its class is left
  // open.
  rows.push_back({"BUILDINGBUTTON_CLIP",
                  {{"tName", Kind::Text}, {"tQuantity", Kind::Text}, {"mcBG", Kind::Image}, {"mcSale.t", Kind::Text},
                   {"mcNew.t", Kind::Text}, {"mcShroud", Kind::Clip}, {"mcCheck", Kind::Any}}});
  rows.push_back({"BUILDINGBUTTONSOON", {{"t", Kind::Text}}});
  rows.push_back({"BUILDINGSARROW_CLIP", {{"mcArrow", Kind::Clip}}});
  // The champion windows: the cage with its three tabs' parts, its stat bar, feed icon,
  // daily-feed row and quota mark; the selection and its portrait; the chamber and its slot.
  std::vector<Part> cage = {{"mcFrame", Kind::Clip},        {"window", Kind::Clip},
                            {"tTitle", Kind::Text},         {"b1", Kind::Button},
                            {"b2", Kind::Button},           {"b3", Kind::Button},
                            {"mcImage", Kind::Image},       {"barHP.mcBar", Kind::Clip},
                            {"bHeal", Kind::Button},        {"mcCurrGuardian", Kind::Clip},
                            {"mcNextGuardian", Kind::Clip}, {"barDNA", Kind::Clip},
                            {"barDNA_mask", Kind::Clip},    {"barDNA_bg", Kind::Shape},
                            {"bFeedTimer.mcBar", Kind::Clip}, {"mcInstant.tDescription", Kind::Text},
                            {"mcInstant.bAction", Kind::Button}, {"bEvolve", Kind::Button},
                            {"mcFeed1.mcImage", Kind::Image}, {"mcFeed2.tName", Kind::Text},
                            {"tBuffDesc", Kind::Text},      {"p3_mcImage.videoCanvas", Kind::Clip},
                            {"p3_mcImage.imageCanvas", Kind::Clip}, {"p3_mcAbility1", Kind::Clip},
                            {"p3_bTimeleft.mcFill", Kind::Clip}, {"p3_bLootLeft.mcBG", Kind::Shape},
                            {"p3_bLootLeft.mcFill", Kind::Clip}, {"p3_mcLootMark1.check", Kind::Clip},
                            {"p3_mcLootMark2.check", Kind::Clip}, {"p3_bHP.mcBar", Kind::Clip},
                            {"p3_bHeal", Kind::Button}};
  // The inner loop runs over the plain name and the name with a 2 added. Damage gives tDamage,
  // bDamage.mcBuff1 and p3_bDamage.mcBar, then tDamage2 and bDamage2.mcBuff1. Five parts for each
  // of four stats make 20.
  for (const std::string stat : {"Damage", "Health", "Speed", "Buff"})
    for (const std::string& name : {stat, stat + "2"}) {
      // name refers into a temporary list that ends with the inner loop. Joining makes a new
      // string, and that one is moved into the deque, so no stored pointer leads back into the
      // list.
      cage.push_back({named("t" + name), Kind::Text});
      cage.push_back({named("b" + name + ".mcBuff1"), Kind::Clip});
      // Just the plain name has a p3_ bar. Without this condition the row would also ask for
      // p3_bDamage2.mcBar and its three siblings.
      if (name == stat) cage.push_back({named("p3_b" + name + ".mcBar"), Kind::Clip});
    }
  // Each day is held by its divider alone. The texts of a day are listed in the row for
  // ChampionFeedDay_CLIP below, which asks for the same mcDivider.
  for (const char* day : {"day1", "day2", "day3"}) cage.push_back({named(std::string(day) + ".mcDivider"), Kind::Clip});
  // 31 written parts, 20 for the stats and 3 for the days make 54. The frame count is left at one,
  // so the tabs are not frames of this clip: the parts of all three, those with p3_ included, have
  // to be there together.
  rows.push_back({"GUARDIANCAGEPOPUP_CLIP", cage});
  // The cage asks for mcBuff1 of its bars; the other two marks, mcBuff2 and mcBuff3, are held
  // here.
  rows.push_back({"ChampionStatBar_CLIP",
                  {{"mcBar", Kind::Clip}, {"mcBuff1", Kind::Clip}, {"mcBuff2", Kind::Clip}, {"mcBuff3", Kind::Clip}}});
  rows.push_back({"ChampionFeedIcon_CLIP", {{"mcImage", Kind::Image}, {"tName", Kind::Text}}});
  rows.push_back({"ChampionFeedDay_CLIP",
                  {{"tDay", Kind::Text}, {"bonusDamage", Kind::Text}, {"bonusHealth", Kind::Text},
                   {"bonusSpeed", Kind::Text}, {"bonusBuff", Kind::Text}, {"mcDivider", Kind::Clip}}});
  rows.push_back({"ChampionLootMark_CLIP", {{"check", Kind::Clip}}});
  // mcMask is a Clip here and in the chamber window. Elsewhere a part of that name is mostly a
  // Shape, and in MapRoomPopup_CLIP it is a Sprite, so check the row before treating masks alike.
  rows.push_back({"GUARDIANSELECTPOPUP_CLIP", {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"mcMask", Kind::Clip}}});
  rows.push_back({"guardianselect_selectportrait_CLIP",
                  {{"mcImage", Kind::Image}, {"tGuard_label", Kind::Text}, {"tGuard_desc", Kind::Text},
                   {"bAction", Kind::Button}}});
  // tName has to be an input field in this window, while most rows use the same name for a text
  // that is only shown.
  rows.push_back({"CHAMPIONNAMEPOPUP_CLIP",
                  {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tName", Kind::InputText}, {"bOK", Kind::Button}}});
  rows.push_back({"GUARDIANCHAMBERPOPUP_CLIP",
                  {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"mcMask", Kind::Clip},
                   {"selectedImage", Kind::Clip}, {"tEvoStage", Kind::Text}, {"tEvoDesc", Kind::Text},
                   {"tDamage", Kind::Text}, {"bBuff.mcBar", Kind::Clip}}});
  rows.push_back({"ChampionChamberFrozen",
                  {{"mcImage", Kind::Image}, {"tName", Kind::Text}, {"bFreeze", Kind::Button}},
                  2,
                  {{"frozen", 1}, {"thaw", 2}}});
  // The world map's window with its frames and holders, a cell with its tile frames, glow,
  // owner marker and flag, and the least popup of a cell.
  rows.push_back({"MapRoomPopup_CLIP",
                  {{"mcFrame", Kind::Clip}, {"mcFrame2", Kind::Clip}, {"mcMask", Kind::Sprite},
                   {"mcMask.mcMask", Kind::Shape}, {"mcMask.mcBG", Kind::Sprite}, {"mcSide", Kind::Sprite},
                   {"mcInfo", Kind::Sprite}, {"mcBuffHolder", Kind::Sprite}, {"mcR1.tR", Kind::Text},
                   {"mcR4.mcBar", Kind::Shape}, {"mcOutposts.tR", Kind::Text}, {"bHome", Kind::Button},
                   {"bJump", Kind::Button}, {"bBookmarks", Kind::Button}, {"mcInfo.tOwner", Kind::Text},
                   {"mcInfo.tUserId", Kind::Text}, {"mcInfo.mcProfilePic.mcImage", Kind::Sprite},
                   {"mcInfo.mcAlliancePic.mcBG", Kind::Sprite}}});
  // The two coordinates are asked for as Text. That holds them to being text fields and leaves
  // open whether they take typing, as with tName in PopupNewBookmark below.
  rows.push_back({"MapRoomPopupJump",
                  {{"mcFrame", Kind::Clip}, {"tMessage", Kind::Text}, {"tX", Kind::Text}, {"tY", Kind::Text},
                   {"bJump", Kind::Button}}});
  // bDelete is asked for as a Sprite although names that begin like this are usually Buttons in
  // these rows. Code that wants a ButtonClip there needs the art and this row changed together.
  rows.push_back({"MapRoomBookmark", {{"mcBG", Kind::Sprite}, {"tName", Kind::Text}, {"bDelete", Kind::Sprite}}});
  rows.push_back({"PopupNewBookmark",
                  {{"mcFrame", Kind::Clip}, {"tMessage", Kind::Text}, {"tName", Kind::Text}, {"bSave", Kind::Button}}});
  rows.push_back({"map_frame1", {}});
  rows.push_back({"map_frame2", {}});
  // Some of the deepest paths in the tables: mc.mcPlayer.mcFlag.pic.mcImage goes through five
  // names. Parents such as mc.mcPlayer and mc.mcPlayer.mcFlag are listed as well, so when one of
  // them is lost the report shows it by name among the failures of its children.
  rows.push_back({"MapRoomCell_CLIP",
                  {{"mc", Kind::Clip}, {"mc.mcGround", Kind::Clip}, {"mc.mcGround.mcTile", Kind::Image},
                   {"mc.mcWater", Kind::Image}, {"mc.mcHit", Kind::Sprite}, {"mc.mcGlow", Kind::Clip},
                   {"mc.mcEdges", Kind::Sprite}, {"mc.mcPrompt.bYes", Kind::Button}, {"mc.mcPrompt.bNo", Kind::Button},
                   {"mc.mcPlayer", Kind::Clip}, {"mc.mcPlayer.mcArt.mcMarker", Kind::Image},
                   {"mc.mcPlayer.mcFlag", Kind::Clip}, {"mc.mcPlayer.mcFlag.txt", Kind::Text},
                   {"mc.mcPlayer.mcFlag.txtAlliance", Kind::Text}, {"mc.mcPlayer.mcFlag.pic.mcImage", Kind::Sprite},
                   {"mc.mcPlayer.mcFlag.nameBar.mcBar", Kind::Clip}, {"mc.mcPlayer.mcFlag.nameBar.mcBG", Kind::Clip},
                   {"mc.mcPlayer.mcFlag2", Kind::Sprite}, {"mc.mcPlayer.mcLevel", Kind::Clip},
                   {"mc.mcPlayer.mcLevel.lv_txt", Kind::Text},
                   {"mc.mcPlayer.mcLevel.mcBadge", Kind::Clip}, {"mc.mcPlayer.mcTruce", Kind::Image},
                   {"mc.mcPlayer.mcWorker", Kind::Image}, {"mc.mcPlayer.mcInvite", Kind::Image}}});
  // The neighbour map's window, a marker's options panel and the three markers.
  rows.push_back({"MapRoomWindow",
                  {{"mcFrame", Kind::Clip}, {"mcHolder", Kind::Sprite}, {"mvBtn", Kind::Button}, {"lvBtn", Kind::Button}}});
  rows.push_back({"MapBasePopup",
                  {{"mcBG", Kind::Shape}, {"tTitle", Kind::Text}, {"attackBtn", Kind::Button}, {"helpBtn", Kind::Button},
                   {"truceBtn", Kind::Button}, {"msgBtn", Kind::Button}}});
  // The neighbour map's board view: its view rectangle, the board with its ground first, and the
  // mini map's small board.
  rows.push_back({"MapView", {{"mask_mc", Kind::Shape}}});
  rows.push_back({"map_mc", {{"mcGround", Kind::Sprite}, {"mcGround.mcFill", Kind::Shape}}});
  rows.push_back({"MiniMap", {{"mcFrame", Kind::Shape}, {"background_mc", Kind::Clip}, {"background_mc.mcPicture", Kind::Image}}});
  // Five parts that all six map markers below have in common, on the neighbour map and on the
  // realm map. A change here reaches every one of those rows.
  const std::vector<Part> portraitAndName = {{"photoFrame_mc", Kind::Shape}, {"placeholder", Kind::Shape},
                                             {"frame_mc", Kind::Shape},      {"box_mc", Kind::Clip},
                                             {"name_txt", Kind::Text}};
  // Three hit shapes and popUp, required of the four foreign and wild monster markers. The two
  // player markers are built without this group.
  const std::vector<Part> hitAreas = {{"smallhit", Kind::Shape}, {"mediumhit", Kind::Shape}, {"largehit", Kind::Shape},
                                      {"popUp", Kind::Sprite}};
  // Builds one marker row by joining the groups in the order given and appends it to rows, which
  // is captured by reference. The parts are copied, so the shared groups stay as they are for the
  // next marker. Frames and labels keep their defaults, which holds each marker to a single frame.
  // ForeignBase, for example, ends with 5 + 4 + 2 = 11 parts.
  auto marker = [&](const char* art, std::vector<std::vector<Part>> groups) {
    Row row{art, {}};
    for (const auto& g : groups) row.parts.insert(row.parts.end(), g.begin(), g.end());
    rows.push_back(row);
  };
  marker("ForeignBase", {portraitAndName, hitAreas, {{"level", Kind::Clip}, {"level.lv_txt", Kind::Text}}});
  // 5 + 4 = 9 parts and none for a level. The realm's wild monster marker below does have one, in
  // the form of a text.
  marker("WildMonsterBase", {portraitAndName, hitAreas});
  // Portrait and name only. No hit shapes and no popUp are required, so code that treats all
  // markers alike cannot count on them for the player.
  marker("PlayerBase", {portraitAndName});
  // The neighbour list, its row (a tribe's row takes the same art) and its page arrow.
  rows.push_back({"ListView",
                  {{"levelBtn", Kind::Clip}, {"levelBtn.sorter_mc", Kind::Clip}, {"lastSeenBtn", Kind::Clip},
                   {"lastSeenBtn.sorter_mc", Kind::Clip}, {"nameBtn", Kind::Clip}, {"nameBtn.sorter_mc", Kind::Clip},
                   {"winBtn", Kind::Clip}, {"winBtn.sorter_mc", Kind::Clip}, {"statusBtn", Kind::Clip},
                   {"statusBtn.sorter_mc", Kind::Clip}, {"mask_mc", Kind::Shape}}});
  // placeholder is a Sprite here, while the markers' shared group has a Shape of that name; the
  // list row therefore writes its parts out and does not reuse the group.
  rows.push_back({"ListViewItem",
                  {{"name_txt", Kind::Text}, {"userid_txt", Kind::Text}, {"online_txt", Kind::Text}, {"dot", Kind::Clip},
                   {"attacks_txt", Kind::Text}, {"status_txt", Kind::Text}, {"extraStatus_txt", Kind::Text},
                   {"levelStar", Kind::Clip}, {"levelStar.lv_txt", Kind::Text}, {"placeholder", Kind::Sprite},
                   {"truceBtn", Kind::Button}, {"msgBtn", Kind::Button}, {"helpBtn", Kind::Button},
                   {"attackBtn", Kind::Button}}});
  // Three frames with none first. InboxSortArrow_CLIP further down follows the same pattern but
  // calls its middle frame "first" and not "normal", so the two lists need their own label names.
  rows.push_back({"ListViewSorter", {}, 3, {{"none", 1}, {"normal", 2}, {"reversed", 3}}});
  rows.push_back({"ListViewArrow", {{"mcArrow", Kind::Clip}}});
  // The realm list's tribe row (its dot, battles and status are taken away by the row).
  rows.push_back({"WMListViewItemAshdeep_CLIP",
                  {{"name_txt", Kind::Text}, {"placeholder", Kind::Sprite}, {"dot", Kind::Clip},
                   {"attacks_txt", Kind::Text}, {"status_txt", Kind::Text}, {"extraStatus_txt", Kind::Text},
                   {"helpBtn", Kind::Button}, {"attackBtn", Kind::Button}}});
  rows.push_back({"MapCellPopup_CLIP",
                  {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tBody", Kind::Text}, {"bAction", Kind::Button},
                   {"bBookmark", Kind::Button}}});
  // mcAlliancePic is held through two children, the holder mcImage and the background mcBG, while
  // mcProfilePic is held through its mcBG alone. Neither parent is listed itself; the paths need
  // them anyway.
  rows.push_back({"PopupInfoEnemy_CLIP",
                  {{"mcFrame", Kind::Clip}, {"tNameLabel", Kind::Text}, {"tLocationLabel", Kind::Text},
                   {"tHeightLabel", Kind::Text}, {"tYardHasLabel", Kind::Text}, {"tName", Kind::Text},
                   {"tLocation", Kind::Text}, {"tHeight", Kind::Text}, {"tBonus", Kind::Text},
                   {"mcLevel.lv_txt", Kind::Text}, {"mcProfilePic.mcBG", Kind::Sprite},
                   {"mcAlliancePic.mcImage", Kind::Sprite}, {"mcAlliancePic.mcBG", Kind::Sprite},
                   {"mcRelations", Kind::Sprite}, {"bAttack", Kind::Button}, {"bView", Kind::Button},
                   {"bSendMessage", Kind::Button}, {"bTruce", Kind::Button}, {"bAlliance", Kind::Button},
                   {"bBookmark", Kind::Button}}});
  // The cost rows are sampled at both ends: mcR1 with its name, cost and time, mcR4 with its cost
  // alone. The row makes no claim about mcR2 and mcR3.
  rows.push_back({"PopupTakeover_CLIP",
                  {{"mcFrame", Kind::Clip}, {"mcImage", Kind::Image}, {"tTitle", Kind::Text},
                   {"tDescription", Kind::Text}, {"mcR1.tName", Kind::Text}, {"mcR1.tCost", Kind::Text},
                   {"mcR1.tTime", Kind::Text}, {"mcR4.tCost", Kind::Text}, {"bResources", Kind::Button},
                   {"tRadudDescription", Kind::Text}, {"bRadud", Kind::Button}}});
  rows.push_back({"PopupAttackA_CLIP",
                  {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"mcImage", Kind::Sprite},
                   {"mcAlliancePic.mcImage", Kind::Sprite}, {"mcAlliancePic.mcBG", Kind::Sprite},
                   {"tCatapult", Kind::Text}, {"mcResources", Kind::Sprite}, {"tMonsters", Kind::Text},
                   {"mcMask", Kind::Shape}, {"mcMonsters", Kind::Sprite}, {"bCancel", Kind::Button},
                   {"bAttack", Kind::Button}}});
  rows.push_back({"PopupInfoMonster_CLIP", {{"mcImage", Kind::Sprite}, {"tText", Kind::Text}}});
  rows.push_back({"MonsterTransferBar",
                  {{"mcItem", Kind::Sprite}, {"bMinus", Kind::Button}, {"bPlus", Kind::Button}, {"tLeft", Kind::Text},
                   {"tChosen", Kind::Text}}});
  // Both arts are held to one list, so a part added here is demanded of both. A part that only one
  // of them has would need that art to get a row of its own.
  for (const char* art : {"PopupMonstersA_CLIP", "PopupMonstersB_CLIP"})
    rows.push_back({art,
                    {{"mcFrame", Kind::Clip}, {"tDescription", Kind::Text}, {"mcMask", Kind::Shape},
                     {"mcList", Kind::Sprite}, {"bCancel", Kind::Button}, {"bTransfer", Kind::Button}}});
  // The realm map's view, its board with the ground first, and the shared realm and descent
  // minimaps (the descent's with its fog).
  rows.push_back({"MapView_CLIP", {{"mask_mc", Kind::Shape}}});
  // mcGround is itself a Shape on this board. On map_mc and map_descent_bg it is a Sprite with the
  // shape mcFill inside, so code that looks for mcGround.mcFill suits those two and not this one.
  rows.push_back({"map_bg_ashdeep", {{"mcGround", Kind::Shape}}});
  rows.push_back({"MiniMapAshdeep_CLIP",
                  {{"mcFrame", Kind::Shape}, {"background_mc", Kind::Clip}, {"background_mc.mcPicture", Kind::Image}}});
  // This minimap has the shape fow_mc at its root and no demand for a background_mc.mcPicture,
  // which keeps it from sharing the row above.
  rows.push_back({"MiniMapDescent_CLIP", {{"mcFrame", Kind::Shape}, {"background_mc", Kind::Clip}, {"fow_mc", Kind::Shape}}});
  // The realm map's markers (a nail on the player's and a neighbour's) and their options panel.
  marker("ForeignBaseAshdeep_CLIP",
         {portraitAndName, hitAreas, {{"level", Kind::Clip}, {"level.lv_txt", Kind::Text}, {"nail", Kind::Shape}}});
  // The level is a text directly in the marker here, level_txt, and not a clip with lv_txt inside
  // as on the foreign marker above. 5 + 4 + 1 = 10 parts.
  marker("WildMonsterBaseAshdeep_CLIP", {portraitAndName, hitAreas, {{"level_txt", Kind::Text}}});
  // The nail is wrapped in braces of its own because marker() takes groups, not single parts. 5 +
  // 1 = 6 parts.
  marker("PlayerBaseAshdeep_CLIP", {portraitAndName, {{"nail", Kind::Shape}}});
  // The same four buttons as MapBasePopup, but the background is bg_mc and the title title_txt,
  // where that one has mcBG and tTitle. A panel that serves both maps has to look the two up under
  // different names.
  rows.push_back({"MapBasePopup_CLIP",
                  {{"bg_mc", Kind::Shape}, {"title_txt", Kind::Text}, {"attackBtn", Kind::Button}, {"helpBtn", Kind::Button},
                   {"truceBtn", Kind::Button}, {"msgBtn", Kind::Button}}});
  // The descent window, its view, board art and fog, a descent yard's marker and popup, and the
  // top bar's depth warning.
  rows.push_back({"MapRoomPopup_AshdeepDescent",
                  {{"mcFrame", Kind::Clip}, {"mcImage", Kind::Sprite}, {"bReturn", Kind::Button}}});
  // The third view art with this one demand, after MapView and MapView_CLIP. All three name the
  // shape mask_mc, so code may look it up the same way in each.
  rows.push_back({"DescentView_CLIP", {{"mask_mc", Kind::Shape}}});
  rows.push_back({"map_descent_bg", {{"mcGround", Kind::Sprite}, {"mcGround.mcFill", Kind::Shape}}});
  // Two bands stand for the set; the row makes no claim about an mcBand2 or mcBand3.
  rows.push_back({"MapViewDescent_Fog_Shroud", {{"mcBand1", Kind::Shape}, {"mcBand4", Kind::Shape}}});
  // The three hit shapes are written out because the shared hitAreas group would also ask for
  // popUp, which this marker is not required to have. Its picture sits one level down, in mcBase.
  rows.push_back({"DescentMonsterBase_CLIP",
                  {{"mcBase", Kind::Clip}, {"mcBase.mcArt", Kind::Image}, {"smallhit", Kind::Shape},
                   {"mediumhit", Kind::Shape}, {"largehit", Kind::Shape}}});
  // Four parts shared by the descent yard's popup and the top bar's depth warning. Both rows start
  // from a copy and add their own parts afterwards, so the list itself stays at four.
  const std::vector<Part> depthGauge = {{"tDepth", Kind::Text}, {"tDepth2", Kind::Text}, {"depthBar", Kind::Sprite},
                                        {"depthBar.mcBar", Kind::Shape}};
  rows.push_back({"DescentBasePopup_CLIP", depthGauge});
  // back() is the popup row pushed just before, so nothing may be pushed in between. The four
  // buttons bring that row to eight parts.
  rows.back().parts.insert(rows.back().parts.end(), {{"attackBtn", Kind::Button}, {"helpBtn", Kind::Button},
                                                     {"truceBtn", Kind::Button}, {"msgBtn", Kind::Button}});
  rows.push_back({"descentDebuff_info_CLIP", depthGauge});
  // back() now means descentDebuff_info_CLIP, which ends with five parts. Moved behind another
  // push_back, this line would hand tDesc to the wrong row.
  rows.back().parts.push_back({"tDesc", Kind::Text});
  // The descent's windows: the portal's invitation, the battle report and its resource rows
  // (filled on frame 1).
  rows.push_back({"popup_ashdeepentice_CLIP",
                  {{"tDesc", Kind::Text}, {"tButton", Kind::Text}, {"bEnter", Kind::Button}, {"mcPicture", Kind::Image}}});
  // All five resource rows are held by their title and value. The first and the last are also
  // asked for as clips, which the paths of the texts alone would not settle for the parents.
  rows.push_back({"popup_ashdeepdescent_battle_report",
                  {{"tTitle", Kind::Text}, {"tBody", Kind::Text}, {"bButton", Kind::Button}, {"mcImage", Kind::Sprite},
                   {"mcImageFrame", Kind::Shape}, {"mcResource1", Kind::Clip}, {"mcResource5", Kind::Clip},
                   {"mcResource1.tTitle", Kind::Text}, {"mcResource1.tValue", Kind::Text},
                   {"mcResource2.tTitle", Kind::Text}, {"mcResource2.tValue", Kind::Text},
                   {"mcResource3.tTitle", Kind::Text}, {"mcResource3.tValue", Kind::Text},
                   {"mcResource4.tTitle", Kind::Text}, {"mcResource4.tValue", Kind::Text},
                   {"mcResource5.tTitle", Kind::Text}, {"mcResource5.tValue", Kind::Text}}});
  // The quest window, its rows and detail, the weapon reward line and the mission list.
  rows.push_back({"QUESTSPOPUP_CLIP",
                  {{"mcFrame", Kind::Clip}, {"title_txt", Kind::Text}, {"mcGroups", Kind::Sprite},
                   {"mcQuests", Kind::Sprite}, {"mcInfo", Kind::Sprite}}});
  // Here and in the next two rows the frames, 3, 3 and 11, are counted without labels. The rows
  // fail when a frame is added or removed and say nothing about the order.
  rows.push_back({"QUESTGROUP", {{"tLabel", Kind::Text}}, 3});
  rows.push_back({"QUESTITEM", {{"tLabel", Kind::Text}, {"mcTick", Kind::Shape}}, 3});
  rows.push_back({"QUESTREWARD", {{"tTitle", Kind::Text}, {"tValue", Kind::Text}}, 11});
  // Common start of two rows, the quest detail and the mission detail. The loop below brings it
  // from 6 parts to 16.
  std::vector<Part> detail = {{"tReward", Kind::Text},      {"tDescription", Kind::Text}, {"tHint", Kind::Text},
                              {"mcImage", Kind::Sprite},    {"bCollect", Kind::Button},   {"mcArrow", Kind::Clip}};
  // Adds ten texts, from R1.tTitle and R1.tValue to R5.tValue.
  for (const char* r : {"R1", "R2", "R3", "R4", "R5"}) {
    // Declared in the loop body but static, so there is one deque for all five turns and it
    // outlives the function. Appending does not move its elements, which keeps the pointers taken
    // in earlier turns valid.
    static std::deque<std::string> paths;
    for (const char* leaf : {".tTitle", ".tValue"}) detail.push_back({paths.emplace_back(std::string(r) + leaf).c_str(), Kind::Text});
  }
  // The list is copied as it stands here, with 16 parts, so the frame added next is not demanded
  // of the quest detail.
  rows.push_back({"QUESTINFO", detail});
  // Has to stay between the two rows: placed earlier, it would make QUESTINFO ask for an mcFrame
  // too. The mission detail ends with 17 parts.
  detail.push_back({"mcFrame", Kind::Clip});
  rows.push_back({"MISSIONS_INFO_CLIP", detail, 2});
  rows.push_back({"SpecialInfo_CLIP", {{"tName", Kind::Text}, {"mcImage", Kind::Sprite}}});
  // The canvas lies two levels down, in frame.mcScreen, while mcMask and mcToggle sit beside
  // mcScreen in the frame. footer is the one listed part outside the frame, so moving it in
  // changes its path.
  rows.push_back({"UI_MISSIONMENU_CLIP",
                  {{"frame", Kind::Clip}, {"frame.tTitle", Kind::Text}, {"frame.border", Kind::Clip},
                   {"frame.header", Kind::Clip}, {"frame.mcScreen", Kind::Clip}, {"frame.mcScreen.canvas", Kind::Clip},
                   {"frame.mcMask", Kind::Shape}, {"frame.mcToggle", Kind::Clip}, {"footer", Kind::Clip}}});
  rows.push_back({"UI_MISSIONS_ITEM_CLIP",
                  {{"tName", Kind::Text}, {"tDesc", Kind::Text}, {"mcImage", Kind::Sprite}, {"bg", Kind::Clip}},
                  4});
  // The realm map's window.
  rows.push_back({"old_maproom",
                  {{"mcFrame", Kind::Clip}, {"mcHolder", Kind::Sprite}, {"mvBtn", Kind::Button}, {"lvBtn", Kind::Button}}});
  // The front page: its window, the pane of one message, a tab of its strip and the stone button.
  rows.push_back({"popup_frontpage_CLIP",
                  {{"mcFrame", Kind::Clip}, {"bNext", Kind::Button}, {"bPrev", Kind::Button}, {"bNext.tLabel", Kind::Text},
                   {"bPrev.tLabel", Kind::Text}, {"mcNew", Kind::Clip}, {"mcCarousel", Kind::Sprite},
                   {"mcContainer", Kind::Sprite}}});
  rows.push_back({"frontpage_featuredItem_CLIP",
                  {{"tTitle", Kind::Text}, {"tBody", Kind::Text}, {"mcImage", Kind::Sprite}, {"bAction", Kind::Button}}});
  rows.push_back({"CarouselCategoryButton2", {{"tLabel", Kind::Text}, {"mcBar", Kind::Clip}}});
  // The same four labels at the same numbers as auth_submit. Button_CLIP differs: it has no down
  // frame, and its disabled frame is number 3, not 4.
  rows.push_back({"frontpage_stonebtn", {{"tLabel", Kind::Text}}, 4, {{"up", 1}, {"over", 2}, {"down", 3}, {"disabled", 4}}});
  // The classic yard planner: its window (the planner and five guide pages) and a square.
  rows.push_back({"PLANNERPOPUP_CLIP",
                  {{"title_txt", Kind::Text}, {"mcMap", Kind::Clip}, {"mcMap.mc1", Kind::Shape}, {"mcMap.mc7", Kind::Shape},
                   {"tName", Kind::Text}, {"mcNameBG", Kind::Clip}, {"bZoom1", Kind::Button}, {"bZoom2", Kind::Button},
                   {"bRanges", Kind::Button}, {"bExpand", Kind::Button}, {"bHelp", Kind::Button}, {"bClose", Kind::Button}},
                  6});
  // mcFill, mcBlocked and mcOver are inside mcSquare, while mcLocked lies next to it at the root.
  // Whatever is done to mcSquare as a whole, such as hiding it, therefore leaves mcLocked alone.
  rows.push_back({"plannerBuilding_CLIP",
                  {{"mcSquare", Kind::Clip}, {"mcSquare.mcFill", Kind::Shape}, {"mcSquare.mcBlocked", Kind::Shape},
                   {"mcSquare.mcOver", Kind::Shape},
                   {"mcLocked", Kind::Shape}}});
  // The hosting page's store windows: the town-hall offer, the sale popup (its redemption on
  // the frame "redeem") and the gift icon with a frame per item code.
  rows.push_back({"SOCIAL_NCP_CLIP",
                  {{"mcArt", Kind::Image}, {"imageHolder", Kind::Sprite}, {"bYes", Kind::Sprite}, {"bNo", Kind::Sprite}}});
  // Redemption is the second frame of the sale popup and not art of its own. The parts are
  // required once, on the clip as built.
  rows.push_back({"SALESPECIALSPOPUP_CLIP",
                  {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tDesc", Kind::Text}, {"bAction", Kind::Button},
                   {"bAction2", Kind::Button}},
                  2,
                  {{"sale", 1}, {"redeem", 2}}});
  // 61 frames with two labels as samples. A frame inserted among the first seven shifts HOD2 away
  // from 8 and fails the row by its label; one added after it is noticed by the count.
  rows.push_back({"store_icon_CLIP", {{"pic", Kind::Image}}, 61, {{"ITEM", 1}, {"HOD2", 8}}});
  // The template planner: its main window's parts, the yes/no dialog, the centre marker and
  // one building item.
  rows.push_back({"BasePlannerPopup_CLIP", {{"guideBG", Kind::Shape}}});
  // mcframe and canvasmask are written in lower case here and in the display view below, while the
  // explorer's items and the transfer window have mcFrame. Take the spelling from the row of the
  // art in question.
  rows.push_back({"BasePlannerPopup_ExplorerContainer",
                  {{"canvas", Kind::Sprite}, {"canvasmask", Kind::Shape}, {"mcframe", Kind::Clip}, {"bg", Kind::Shape},
                   {"mcScroller", Kind::Clip}}});
  rows.push_back({"BasePlannerPopup_ExplorerHeader", {{"tLabel", Kind::Text}}});
  rows.push_back({"BasePlannerPopup_DisplayViewContainer",
                  {{"canvas", Kind::Sprite}, {"canvasmask", Kind::Shape}, {"mcframemask", Kind::Shape},
                   {"mcframe", Kind::Clip}}});
  // The four buttons are Any, so their class is left open. The four checks have to be clips, and
  // each has a text of its own beside it, not inside it: check1 goes with check1_txt.
  rows.push_back({"BasePlannerPopup_BottomLayout",
                  {{"btnSave", Kind::Any}, {"btnLoad", Kind::Any}, {"btnApply", Kind::Any}, {"btnClear", Kind::Any},
                   {"check1", Kind::Clip}, {"check2", Kind::Clip}, {"check3", Kind::Clip}, {"check4", Kind::Clip},
                   {"check1_txt", Kind::Text}, {"check2_txt", Kind::Text}, {"check3_txt", Kind::Text},
                   {"check4_txt", Kind::Text}}});
  rows.push_back({"BasePlannerPopup_ToolsLayout",
                  {{"mcSelectMove", Kind::Clip}, {"mcStore", Kind::Clip}, {"mcExpand", Kind::Clip}}});
  rows.push_back({"BasePlannerPopup_ZoomLayout", {{"btnUp", Kind::Clip}, {"btnDown", Kind::Clip}, {"scrollbar", Kind::Clip}}});
  rows.push_back({"BasePlannerPopup_ToolTip", {{"tLabel", Kind::Text}, {"mcBG", Kind::Clip}}});
  // This row and the next ask for nothing but art that builds with one frame. They are still
  // needed, because art in the library without a row fails EveryLoadedArtBuildsAndHasARow.
  rows.push_back({"buttonFullscreenFrame_CLIP", {}});
  rows.push_back({"BasePlannerPopup_xSpot", {}});
  rows.push_back({"BasePlannerTransferConfirmation_CLIP",
                  {{"tTitle", Kind::Text}, {"tBody", Kind::Text}, {"bCancel", Kind::Button}, {"bConfirm", Kind::Button},
                   {"mcClose", Kind::Clip}}});
  rows.push_back({"BasePlannerPopup_ExplorerItem_Category",
                  {{"tLabel", Kind::Text}, {"mcCarrot", Kind::Clip}, {"mcBG", Kind::Clip}, {"mcFrame", Kind::Clip}}});
  rows.push_back({"BasePlannerPopup_ExplorerItem_Type",
                  {{"tLabel", Kind::Text}, {"mcFrame", Kind::Clip}, {"mcLevel.tLabel", Kind::Text}}});
  rows.push_back({"BasePlannerTransfer_CLIP", {{"tTitle", Kind::Text}, {"mcRowContainer", Kind::Sprite}, {"mcFrame", Kind::Clip}}});
  rows.push_back({"BasePlannerTransferRow_CLIP",
                  {{"tSlotName", Kind::Text}, {"tTemplateName", Kind::Text}, {"bTransfer", Kind::Button},
                   {"mcBackground", Kind::Shape}}});
  // tLabel occurs twice, below mcLevel and below mcFort.mcLevel. The full path keeps the two
  // apart, and losing the fort's level does not touch the building's.
  rows.push_back({"BasePlannerPopup_DisplayItem_Building",
                  {{"mcFrame", Kind::Clip}, {"mcBG", Kind::Clip}, {"mcIcon", Kind::Clip}, {"mcInvalid", Kind::Shape},
                   {"mcLevel.tLabel", Kind::Text}, {"mcFort.mcLevel.tLabel", Kind::Text}}});
  // The replayable events' bars: the strip, the multi-reward bar and its slot, the hex map banner.
  rows.push_back({"EventsBar_CLIP",
                  {{"mcBG", Kind::Clip}, {"bAction", Kind::Clip}, {"bActionTxt", Kind::Text}, {"bHelp", Kind::Button},
                   {"mcLogo", Kind::Sprite}, {"mcImage", Kind::Sprite}, {"tTitle", Kind::Text}, {"tLabel", Kind::Text},
                   {"barProgressTxt", Kind::Text}, {"barProgress", Kind::Clip}, {"barProgress.mcBar", Kind::Shape},
                   {"mcHit", Kind::Shape}},
                  2,
                  {{"before", 1}, {"running", 2}}});
  // Of the three rewards only reward2 is looked into, down to its image and its ribbon; for
  // reward0 and reward1 it is enough to be a clip. The fill is a Sprite with a separate mask
  // shape, and both are at the root.
  rows.push_back({"MultiRewardEventsBar",
                  {{"tScore", Kind::Text}, {"buttonHelp", Kind::Button}, {"buttonAction", Kind::Clip},
                   {"buttonActionLabel", Kind::Text}, {"progressBarOverlay", Kind::Shape}, {"reward0", Kind::Clip},
                   {"reward1", Kind::Clip}, {"reward2", Kind::Clip}, {"reward2.rewardImage0", Kind::Sprite},
                   {"reward2.rewardRibbon0", Kind::Shape}, {"progressBarFill", Kind::Sprite},
                   {"progressBarFillMask", Kind::Shape}, {"timeLabel", Kind::Text}, {"mcBackground", Kind::Shape}}});
  // The two names asked for inside reward2 above, here required at the root of an art that is
  // built alone.
  rows.push_back({"EventRewardRibbon", {{"rewardImage0", Kind::Sprite}, {"rewardRibbon0", Kind::Shape}}});
  // before is frame 1 and running frame 2, as on EventsBar_CLIP above and DuvadodEdovavuBar_CLIP
  // below, so the three bars can be switched by the same labels.
  rows.push_back({"MR3EventHUD_CLIP",
                  {{"bInfo", Kind::Button}, {"tExperience", Kind::Text}, {"tCountdown", Kind::Text}},
                  2,
                  {{"before", 1}, {"running", 2}}});
  // The chat window, one chat line and a line's name area.
  rows.push_back({"ChatBox_CLIP",
                  {{"frame", Kind::Clip}, {"frame.border", Kind::Clip}, {"frame.header", Kind::Clip},
                   {"frame.tTitle", Kind::Text}, {"frame.alert", Kind::Sprite}, {"frame.arrowUp", Kind::Clip},
                   {"frame.arrowDown", Kind::Sprite}, {"frame.mcToggle", Kind::Clip}, {"frame.mcScreen", Kind::Clip},
                   {"frame.mcMask", Kind::Sprite}, {"frame._output", Kind::Text}, {"input", Kind::Sprite},
                   {"input.inputWoodBg", Kind::Clip}, {"input.inputTxtBG", Kind::Clip}, {"input._input", Kind::InputText}}});
  rows.push_back({"ChatBox_msg_CLIP", {{"bg", Kind::Clip}, {"txt", Kind::Text}, {"ignoreBtn", Kind::Clip}}});
  rows.push_back({"ChatBox_msg_name_CLIP", {{"label", Kind::Text}, {"hit", Kind::Shape}}});
  // The mailbox: the inbox with its headers and rows, the compose window, the recipient picker
  // and its items.
  rows.push_back({"system_message", {}});
  // msg_txt has to take typing. reportBtn is a Clip with its own label_txt, while sendBtn,
  // acceptBtn, denyBtn and viewBtn are Buttons, so it cannot be handled as a ButtonClip on the
  // strength of this row.
  rows.push_back({"Thread_CLIP",
                  {{"mcFrame", Kind::Clip}, {"subject_txt", Kind::Text}, {"msg_txt", Kind::InputText},
                   {"inputBox", Kind::Shape}, {"outline_mc", Kind::Shape}, {"largeOutline_mc", Kind::Shape},
                   {"sendBtn", Kind::Button}, {"acceptBtn", Kind::Button}, {"denyBtn", Kind::Button},
                   {"viewBtn", Kind::Button}, {"reportBtn", Kind::Clip}, {"reportBtn.label_txt", Kind::Text},
                   {"spinner", Kind::Shape}, {"fsWarning", Kind::Clip}, {"fsWarning.tBody", Kind::Text},
                   {"mask_mc", Kind::Shape}}});
  // Both sides' backgrounds are required of a single frame, so they are there together, and
  // showing one side means hiding the other part and not changing frame.
  rows.push_back({"ThreadMember_CLIP",
                  {{"body_txt", Kind::Text}, {"leftbg_mc", Kind::Shape}, {"rightbg_mc", Kind::Shape},
                   {"placeholder", Kind::Shape}, {"photoRing", Kind::Shape}}});
  rows.push_back({"popup_report",
                  {{"mcFrame", Kind::Clip}, {"title_txt", Kind::Text}, {"desc_txt", Kind::Text}, {"sendBtn", Kind::Button}}});
  rows.push_back({"InboxSortArrow_CLIP", {}, 3, {{"none", 1}, {"first", 2}, {"reversed", 3}}});
  rows.push_back({"InboxSortHeader_CLIP", {{"tLabel", Kind::Text}, {"sorter_mc", Kind::Clip}}, 2, {{"idle", 1}, {"active", 2}}});
  // The four headers, fromBtn, subjectBtn, dateBtn and unreadBtn, are Clips and not Buttons. The
  // sorter inside is asked for on dateBtn only, as a sample.
  rows.push_back({"Inbox_CLIP",
                  {{"mcFrame", Kind::Clip}, {"title_txt", Kind::Text}, {"newBtn", Kind::Button},
                   {"noMessages_btn", Kind::Button}, {"fromBtn", Kind::Clip}, {"subjectBtn", Kind::Clip},
                   {"dateBtn", Kind::Clip}, {"unreadBtn", Kind::Clip}, {"dateBtn.sorter_mc", Kind::Clip},
                   {"bPrevious", Kind::Button}, {"bNext", Kind::Button}, {"mask_mc", Kind::Shape}}});
  rows.push_back({"InboxMessage_CLIP",
                  {{"b1", Kind::Button}, {"sender_txt", Kind::Text}, {"subject_txt", Kind::Text},
                   {"subjectType_txt", Kind::Text}, {"sent_txt", Kind::Text}, {"userid_txt", Kind::Text},
                   {"replies_txt", Kind::Text}, {"dot_mc", Kind::Shape}, {"bg_mc", Kind::Clip},
                   {"placeholder", Kind::Shape}}});
  // Two fields take typing, subject_txt and body_txt. Their captions are separate plain texts,
  // subjectlabel_txt and messagelabel_txt; the similar names are easy to mix up.
  rows.push_back({"Message_CLIPB",
                  {{"mcFrame", Kind::Clip}, {"tolabel_txt", Kind::Text}, {"subjectlabel_txt", Kind::Text},
                   {"messagelabel_txt", Kind::Text}, {"subject_txt", Kind::InputText}, {"body_txt", Kind::InputText},
                   {"sendBtn", Kind::Button}, {"status_txt", Kind::Text}, {"fsWarning", Kind::Clip},
                   {"fsWarning.tBody", Kind::Text}, {"mcPicker", Kind::Sprite}}});
  rows.push_back({"FriendPicker_CLIP",
                  {{"hitBtn", Kind::Sprite}, {"arrowBtn", Kind::Clip}, {"arrowLine", Kind::Shape}, {"bg_mc", Kind::Shape},
                   {"name_txt", Kind::Text}, {"photoRing", Kind::Shape}, {"placeholder", Kind::Shape},
                   {"mask_mc", Kind::Shape}}});
  rows.push_back({"FriendPickerItem_CLIP",
                  {{"name_txt", Kind::Text}, {"userid_txt", Kind::Text}, {"background", Kind::Clip},
                   {"placeholder", Kind::Shape}, {"photoRing", Kind::Shape}}});
  // Gift and invitation news: one frame per resource.
  rows.push_back({"popup_gift",
                  {{"mcFrame", Kind::Clip}, {"tA", Kind::Text}, {"tB", Kind::Text}, {"bReturn", Kind::Button},
                   {"bThanks", Kind::Button}, {"mcPic", Kind::Sprite}, {"mcImage", Kind::Sprite}},
                  4,
                  {{"twigs", 1}, {"pebbles", 2}, {"putty", 3}, {"goo", 4}}});
  // The radio's notification settings.
  rows.push_back({"RADIOSETTINGSPOPUP_CLIP",
                  {{"mcFrame", Kind::Clip}, {"tTitle", Kind::Text}, {"tDesc", Kind::Text}, {"tNews", Kind::Text},
                   {"tAttack", Kind::Text}, {"tProxy", Kind::Text}, {"tEmail", Kind::Text},
                   {"tEmailInput", Kind::InputText}, {"cbNews", Kind::Clip}, {"cbAttack", Kind::Clip},
                   {"cbProxy", Kind::Clip}, {"bSave", Kind::Button}}});
  // The sign window: the owner's fixed line at picker, the sign's text, and the warning that
  // covers it in full screen.
  rows.push_back({"SIGNPOPUP_CLIP",
                  {{"mcFrame", Kind::Clip}, {"picker", Kind::Sprite}, {"subject_txt", Kind::InputText},
                   {"status_txt", Kind::Text}, {"sendBtn", Kind::Button}, {"closeBtn", Kind::Button},
                   {"fsWarning", Kind::Clip}, {"fsWarning.tBody", Kind::Text}}});
  // The event store window, its prize tile and prize window, and Rara Zadodoz's battle summary.
  rows.push_back({"EventStorePopupMC",
                  {{"titleImageHolder", Kind::Sprite}, {"tabButton1", Kind::Button}, {"tabButton2", Kind::Button},
                   {"displayContainer", Kind::Clip}, {"experienceDisplay", Kind::Clip},
                   {"experienceDisplay.xpBalanceText", Kind::Text}, {"bClose", Kind::Any}}});
  // The blue, green and yellow bars are three shapes on one frame, so they all exist at once, and
  // so do the lock and the tick. Picking a state is a matter of visibility and not of frames.
  rows.push_back({"EventStoreDisplayItem",
                  {{"nameText", Kind::Text}, {"imageHolder", Kind::Sprite}, {"xpText", Kind::Text},
                   {"xpBarBlue", Kind::Shape}, {"xpBarGreen", Kind::Shape}, {"xpBarYellow", Kind::Shape},
                   {"lockIcon", Kind::Shape}, {"tickIcon", Kind::Shape}}});
  rows.push_back({"EventStoreItemSelectedPopupMC",
                  {{"titleImageHolder", Kind::Sprite}, {"previewImageHolder", Kind::Sprite}, {"prizeNameText", Kind::Text},
                   {"descriptionText", Kind::Text}, {"experienceDisplay.xpBalanceText", Kind::Text},
                   {"xpCostText", Kind::Text}, {"purchaseButton", Kind::Button}, {"bClose", Kind::Any}}});
  // bClose is Any here, as in the two store windows above, so the row holds its presence and
  // leaves its class open.
  rows.push_back({"RaraZadodozBattleSummary_CLIP",
                  {{"mcImage", Kind::Sprite}, {"tBody", Kind::Text}, {"bAction", Kind::Button}, {"bClose", Kind::Any}}});
  // Duvadod Edovavu's bar (before the event, running) and its information window.
  rows.push_back({"DuvadodEdovavuBar_CLIP",
                  {{"mcHit", Kind::Clip}, {"mcBG", Kind::Clip}, {"bAction", Kind::Clip}, {"bActionTxt", Kind::Text},
                   {"tLabel", Kind::Text}, {"barProgress", Kind::Clip}, {"barProgress.mcBar", Kind::Clip},
                   {"barProgressTxt", Kind::Text}, {"mcImage", Kind::Sprite}},
                  2, {{"before", 1}, {"running", 2}}});
  rows.push_back({"DuvadodEdovavuPopup_CLIP",
                  {{"mcImage", Kind::Sprite}, {"tCopy", Kind::Text}, {"bAction", Kind::Button}, {"bAction2", Kind::Button},
                   {"mcVideo", Kind::Sprite}, {"mcLoading", Kind::Clip}, {"bClose", Kind::Any}}});
  // The rows leave by value, with their part and label lists copied. The texts are not copied:
  // every pointer leads to a literal or into one of the static containers above, and this is what
  // lets the rows be read after the function has ended.
  return rows;
}
// Built during static initialisation, before any test runs, and in the order of definition within
// this translation unit, so kBoxRows has to stay above it. Both the row cases and the completeness
// check read this one table.
const std::vector<Row> kRows = allRows();

// Looks the part up as the class that goes with its kind. For most kinds the result is dropped, so
// the only sign of trouble is an exception that leaves path(); the caller has to wrap the call in
// EXPECT_NO_THROW to turn it into a failure of that part.
void checkKind(const LibraryClip& root, const Part& p) {
  // There is no default branch. A new Kind without a case would pass through the switch without a
  // lookup, and every part of that kind would pass, so add the case together with the enumerator.
  switch (p.kind) {
    case Kind::Text:
      // A text field of any type passes here, an input field included.
      root.path<TextField>(p.path);
      break;
    case Kind::InputText:
      // Can fail in two ways: path() may throw, or the field is found but is not of the Input
      // type. The second is reported by EXPECT_EQ itself, with the path in the message, and does
      // not stop the remaining parts.
      EXPECT_EQ(root.path<TextField>(p.path)->type(), TextFieldType::Input) << p.path;
      break;
    case Kind::Button:
      root.path<ButtonClip>(p.path);
      break;
    case Kind::Clip:
      root.path<LibraryClip>(p.path);
      break;
    case Kind::Sprite:
      root.path<Sprite>(p.path);
      break;
    case Kind::Shape:
      root.path<Shape>(p.path);
      break;
    case Kind::Image:
      root.path<ImageSlot>(p.path);
      break;
    case Kind::Any:
      // Asks for the general display type, so the part's more specific class does not matter.
      root.path<DisplayObject>(p.path);
      break;
  }
}

// Takes a Row as its parameter and adds no state. Each row thereby becomes a test case of its own,
// so a broken window does not hide the others and can be run alone.
class ClipContract : public ::testing::TestWithParam<Row> {};

// Goes from the art's existence to its build, its name, its parts, the frame count and the labels.
// Only the first check ends the case; the later ones carry on after a failure, so one run can list
// all that is wrong with a clip.
TEST_P(ClipContract, HasThePartsAndFramesItsWindowNeeds) {
  const Row& row = GetParam();
  // The shared library, not a private one like the button tests' fixture has. Nothing is loaded
  // here, so the test relies on shared() to provide the game's art.
  ClipLibrary& lib = ClipLibrary::shared();
  // Ends the case when the art is missing, since everything below works on the built clip.
  ASSERT_TRUE(lib.has(row.art));
  LibraryClipPtr clip = lib.build(row.art);
  EXPECT_EQ(clip->artName(), row.art);
  for (const Part& p : row.parts) {
    // Puts the part's path into every failure message of this turn. Without it a thrown lookup
    // would be reported with the text of the checkKind call, which is the same for all parts.
    SCOPED_TRACE(p.path);
    // Turns a throw into a failure of this one part, and the loop goes on with the next.
    EXPECT_NO_THROW(checkKind(*clip, p));
  }
  EXPECT_EQ(clip->totalFrames(), row.frames);
  // A row without labels skips the loop. The label is added to the message because the frame
  // numbers alone would not tell which entry was wrong.
  for (auto [label, frame] : row.labels) EXPECT_EQ(clip->frameOfLabel(label), frame) << label;
}

// Names each case after its art, so the one for auth_form ends in /auth_form and can be picked
// with a test filter. GoogleTest accepts only unique names made of letters, digits and underscores
// here, so an art cannot have two rows; put all its parts into one.
INSTANTIATE_TEST_SUITE_P(Rows, ClipContract, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.art); });

// The other direction of the row cases: they go from each row to the library, and this goes from
// each loaded art to a row. Together they keep the table and the library at the same set of names,
// sample_window aside, so art that is added or removed calls for a change to the table.
TEST(ClipContractAll, EveryLoadedArtBuildsAndHasARow) {
  ClipLibrary& lib = ClipLibrary::shared();
  std::set<std::string> rows;
  // Strings, not the rows' pointers, so that count() compares the text of the names and not their
  // addresses.
  for (const Row& r : kRows) rows.insert(r.art);
  for (const std::string& art : lib.artNames()) {
    SCOPED_TRACE(art);
    // Runs for sample_window as well, which is excused from having a row but not from building.
    EXPECT_NO_THROW(lib.build(art));
    // The sample window is checked by its picture instead.
    if (art != "sample_window") {
      EXPECT_TRUE(rows.count(art)) << "add a contract row for " << art;
    }
  }
}

// Holds what a Row cannot express: who takes the pointer, how large the covers are and where the
// message box has its origin.
TEST(ClipContractAll, ScreenCoversAndDialogsTakeThePointer) {
  ClipLibrary& lib = ClipLibrary::shared();
  // Each cover is measured in its own coordinates, so a position or scale given to it elsewhere
  // plays no part. The sizes are compared exactly: a cover of another size, even a larger one,
  // fails until these numbers are changed.
  for (const char* art : {"popup_bg", "popup_bg2"}) {
    auto bg = lib.build(art);
    EXPECT_TRUE(bg->mouseEnabled());
    Rect r = bg->getBounds(bg.get());
    EXPECT_EQ(r.width, 760) << art;
    EXPECT_EQ(r.height, 670) << art;
  }
  // The message box is registered at its centre, so it can be placed by its middle.
  auto box = lib.build("MESSAGE_CLIP");
  // Bounds of the background in the box's own coordinates, where the registration point is (0, 0).
  Rect frame = box->child<LibraryClip>("mcBG")->getBounds(box.get());
  // The middle is x plus half the width and may be up to 8 away from 0. A background from -200
  // with a width of 410 has its middle at 5 and passes; with a width of 420 it is at 10 and fails.
  EXPECT_NEAR(frame.x + frame.width / 2, 0, 8);
  EXPECT_NEAR(frame.y + frame.height / 2, 0, 8);
  // Labels never take the pointer from their button.
  auto button = lib.create<ButtonClip>("Button_CLIP");
  EXPECT_FALSE(button->mouseChildren());
  EXPECT_TRUE(button->buttonMode());
}

}  // namespace
}  // namespace qf::clips
