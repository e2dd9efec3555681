/*
 * A fixed table turns a permission code into a rule, and the other functions read that rule to
 * change a status or pick a sentence. A caller looks the rule up with permissionRule, tests it for
 * null, then passes it to showPermission or attackText.
 */
#include "maproom/AttackPermission.hpp"

#include "platform/text/html_text.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "yard/BASE.hpp"
#include "shell/TimeInText.hpp"

namespace qf::maproom {

namespace {

using value::Json;

// The values follow the field order of PermissionRule. There is no row for 8, so permissionRule(8)
// gives null.
constexpr PermissionRule kRules[] = {
    {1, "", "#000000", false, true, false, "", true},
    {2, "", "#000000", false, true, false, "map_msg_higherlevelconfirm", true},
    {3, "map_status_level", "#000000", false, false, false, "map_msg_leveltoolow", false},
    {4, "map_status_vengeance", "#FF0000", false, true, false, "map_msg_vengeance", true},
    {5, "map_status_dp", "#000000", true, false, false, "map_msg_dp", false},
    {6, "map_status_sp", "#000000", true, false, false, "map_msg_sp", false},
    {7, "map_status_underattack", "#FF0000", true, false, true, "map_msg_inprogress", false},
    {9, "", "#000000", false, true, false, "map_msg_truceactive", false},
};


}  // namespace

const PermissionRule* permissionRule(std::int64_t code) {
  for (const PermissionRule& r : kRules)
    if (r.code == code) return &r;
  return nullptr;
}

void showPermission(const PermissionRule& rule, const model::BaseObject& d, bool truce, BaseStatus& status) {
  // During a truce only codes 5, 6 and 7 get past this line. The others leave the status line and
  // both flags untouched.
  if (truce && !rule.statusWithTruce) return;
  if (*rule.status) {
    const Json values = rule.code == 4 ? Json{{"v1", d.retaliatecount}} : Json(nullptr);
    status.extraStatus = KEYS::Get(rule.status, values);
    status.extraStatusColor = rule.statusColor;
  }
  // The flags are only switched off here, so the caller must have set them before, and an earlier
  // refusal survives.
  if (!rule.attackWithoutTruce) status.OKattack = false;
  if (rule.disablesView) status.OKview = false;
}

std::string attackText(const PermissionRule& rule, const model::BaseObject& d, std::int64_t now) {
  switch (rule.code) {
    case 1: {
      // Code 1 has no pressKey, so its line is chosen here. With protection until 5000 and now at
      // 1400, 3600 goes into the time text; from 5000 on the confirmation comes instead.
      const std::int64_t protectedUntil = BASE::_isProtected();
      if (protectedUntil > now)
        return KEYS::Get("map_msg_protection",
                         Json{{"v1", ToTimeInText(static_cast<double>(protectedUntil - now), false, false)}});
      return KEYS::Get(d.isFriend() ? "map_msg_attackfriend" : "map_msg_attackconfirm", ownerOnly(d));
    }
    case 3:
    case 4:
      return KEYS::Get(rule.pressKey);
    case 7:
      return KEYS::Get(rule.pressKey, Json{{"v1", escapeHtml(d.ownerName)}, {"v2", escapeHtml(d.attacker)}});
    default:
      return KEYS::Get(rule.pressKey, ownerOnly(d));
  }
}

TruceRelation truceRelation(const std::string& state) {
  if (state == "accepted") return {"map_status_tactive", "#00FF00"};
  if (state == "requested") return {"map_status_trequested", "#0000FF"};
  if (state == "rejected") return {"map_status_trejected", "#CC0000"};
  // Both pointers are null here, so test the key before using it as text.
  return {};
}

Json ownerOnly(const model::BaseObject& d) { return Json{{"v1", escapeHtml(d.ownerName)}}; }

}  // namespace qf::maproom
