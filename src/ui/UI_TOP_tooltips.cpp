// The top bar's tooltips: one bubble at a time beside the hovered icon, resource row or
// outposts row, and the experience text inside the level plate.
#include <cmath>
#include <string>

#include "baseBuffs/BaseBuffHandler.hpp"
#include "baseBuffs/buffs/YardBuffs.hpp"
#include "buildings/CoreBuildings.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/bubblepopup.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Row counts handed to the bubble's Setup: 3 for the icon tips and the plain resource tip, 4 when
// the resource tip also carries the empire figure.
constexpr int kIconRows = 3, kResourceRows = 3, kEmpireRows = 4;
constexpr double kSecondsPerHour = 3600;

// What a hovered control says and where its bubble stands, from the control's place (or its
// row's, for the outposts row's hover area). The offer buttons have no tooltip.
struct IconTip {
  const char* control;
  const char* key;
  double dx, dy;
  bool fromRow;
};
// The offsets are added to the place's position: bInvite at (100, 10) puts its bubble at (150,
// 35). For mcHit the position is that of its parent.
constexpr IconTip kIconTips[] = {
    {"bInvite", "pop_invite", 50, 25, false},   {"bGift", "pop_sendgifts", 50, 25, false},
    {"bInbox", "pop_mailbox", 50, 25, false},   {"bAlert", "pop_alerts", 50, 25, false},
    {"mcHit", "pop_outposts", 140, 20, true},
};

const IconTip* tipOf(const std::string& control) {
  for (const IconTip& t : kIconTips)
    if (control == t.control) return &t;
  return nullptr;
}

// The gift icon invites to accept the gifts waiting, else to send some.
std::string iconText(const IconTip& tip) {
  // One waiting gift uses the singular key without a parameter, three pass v1 = 3, and none falls
  // through to the table's pop_sendgifts. The count is read at each hover, so the text follows the
  // queue.
  if (std::string(tip.control) == "bGift")
    if (const int waiting = POPUPS::QueueCount("gifts"); waiting > 0)
      return waiting == 1 ? KEYS::Get("pop_acceptgift") : KEYS::Get("pop_acceptgifts", Json{{"v1", waiting}});
  return KEYS::Get(tip.key);
}

DisplayObject* hovered(Event& event) { return dynamic_cast<DisplayObject*>(event.currentTarget()); }

// A third-generation resource outpost earns by its cell, not by its harvesters.
const ResourceOutpost* resourceOutpost() {
  // Null outside a resource yard or when no instance exists; the caller then keeps the yard's own
  // hourly rate.
  if (BASE::yardType() != EnumYardType::RESOURCE) return nullptr;
  for (ResourceOutpost* outpost : InstanceManager::getInstancesByClass<ResourceOutpost>())
    if (outpost) return outpost;
  return nullptr;
}

}  // namespace

void UI_TOP::BubbleShow(double x, double y, const std::string& html, int rows) {
  auto bubble = bubblepopup3::create();
  bubble->Setup(x, y, html, rows);
  bubble->Wobble();
  addChild(bubble);
  _bubbleDo = bubble;
}

void UI_TOP::BubbleHide() {
  // _bubbleDo stays set after the removal, so the parent test is what turns a second hide into a
  // no-op.
  if (_bubbleDo && _bubbleDo->parent() == this) removeChild(_bubbleDo);
}

void UI_TOP::ButtonInfoShow(Event& event) {
  DisplayObject* control = hovered(event);
  const IconTip* tip = control ? tipOf(control->name()) : nullptr;
  if (!tip) return;
  const DisplayObject* place = tip->fromRow ? control->parent() : control;
  if (!place) return;
  BubbleShow(place->x() + tip->dx, place->y() + tip->dy, iconText(*tip), kIconRows);
}

void UI_TOP::ButtonInfoHide(Event&) { BubbleHide(); }

void UI_TOP::InfoShow(Event&) {
  const auto plate = mc()->child<clips::LibraryClip>("mcPoints");
  plate->gotoAndStop(2);
  const BaseLevelInfo level = BASE::BaseLevel();
  // A level without a needed value shows 0 for it. v3 names the next level: at level 7 the text
  // says 8.
  plate->child<TextField>("tInfo")->setHtmlText(
      KEYS::Get("pop_experiencebar", Json{{"v1", GLOBAL::FormatNumber(static_cast<double>(level.points))},
                                          {"v2", GLOBAL::FormatNumber(static_cast<double>(level.needed.value_or(0)))},
                                          {"v3", level.level + 1}}));
}

void UI_TOP::InfoHide(Event&) { mc()->child<clips::LibraryClip>("mcPoints")->gotoAndStop(1); }

// The returned handler holds a raw this, so it must not run after this UI_TOP is gone.
std::function<void(Event&)> UI_TOP::StatsShow(int n) {
  return [this, n](Event&) { showResourceTip(n); };
}

void UI_TOP::StatsHide(Event&) { BubbleHide(); }

void UI_TOP::showResourceTip(int n) {
  const auto row = mc()->child<DisplayObject>("mcR" + std::to_string(n));
  // Half the row height is truncated to whole pixels: a row at y 40 with height 25 gives y 52.
  const double x = row->x() + 135, y = row->y() + std::trunc(row->height() * 0.5);
  const std::string name = resourceName(n);
  const double cap = BASE::_resources().cap(n);
  double rate = BASE::_resources().hourly(n);
  const auto number = [](double v) { return GLOBAL::FormatNumber(v); };

  const MapRoomManager& maps = MapRoomManager::instance();
  // Without a second- or third-generation map there is no empire income to show, so the shorter
  // text is used and the name is put in bold here.
  if (!maps.isInMapRoom2or3()) {
    BubbleShow(x, y,
               boldMarkup("<font size=\"12\">" + name + "</font>") + "<br>" +
                   KEYS::Get("pop_resource", Json{{"v1", number(cap)}, {"v2", number(rate)}}),
               kResourceRows);
    return;
  }
  double empire = BASE::getEmpireResources(n);
  // On the third-generation map two figures may be replaced: the rate by the outpost's own, the
  // empire income by the auto-bank buff's. Both sources count per second, so 2 becomes 7200 an
  // hour. Where either is absent, the value read above stands.
  if (maps.isInMapRoom3()) {
    if (const ResourceOutpost* outpost = resourceOutpost()) rate = outpost->resourcesPerSecond() * kSecondsPerHour;
    if (const BaseBuff* bank = BaseBuffHandler::instance().getBuffByName(AutoBankBaseBuff::k_NAME))
      empire = bank->getValue() * kSecondsPerHour;
  }
  BubbleShow(x, y,
             KEYS::Get("pop_resource2",
                       Json{{"v1", name}, {"v2", number(cap)}, {"v3", number(rate)}, {"v4", number(empire)}}),
             kEmpireRows);
}

}  // namespace qf
