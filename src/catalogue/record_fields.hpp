/*
 * Walks two building records in step and hands a visitor each listed field's name with the
 * matching field from both, in a fixed order. The one-record form runs on the two-record form, so
 * both share this one list and its order. The visitor is compiled once per field type, so it must
 * accept the type of every field listed here.
 */
#pragma once
// The record's optional fields by name, listed once. f(name, fieldOfA, fieldOfB) is called
// for each; pass the same record twice to visit one.
#include "catalogue/building_props.hpp"

namespace qf::catalogue {

// A and B are deduced separately, so one record may be const while the other is written to. The
// same visitor object is called throughout, so what it gathers carries over from field to field.
// Its return value is ignored: a visitor cannot stop the walk early.
template <class A, class B, class F>
void forEachField(A& a, B& b, F&& f) {
  f("group", a.group, b.group);
  f("subgroup", a.subgroup, b.subgroup);
  f("order", a.order, b.order);
  f("buildStatus", a.buildStatus, b.buildStatus);
  f("type", a.type, b.type);
  f("names", a.names, b.names);
  f("description", a.description, b.description);
  f("descriptions", a.descriptions, b.descriptions);
  f("size", a.size, b.size);
  f("cycle", a.cycle, b.cycle);
  f("attackgroup", a.attackgroup, b.attackgroup);
  f("attackType", a.attackType, b.attackType);
  f("tutstage", a.tutstage, b.tutstage);
  f("sale", a.sale, b.sale);
  f("isNew", a.isNew, b.isNew);
  f("block", a.block, b.block);
  f("locked", a.locked, b.locked);
  f("rewarded", a.rewarded, b.rewarded);
  f("cls", a.cls, b.cls);
  f("hitCls", a.hitCls, b.hitCls);
  f("costs", a.costs, b.costs);
  f("quantity", a.quantity, b.quantity);
  f("hp", a.hp, b.hp);
  f("repairTime", a.repairTime, b.repairTime);
  f("capacity", a.capacity, b.capacity);
  f("produce", a.produce, b.produce);
  f("cycleTime", a.cycleTime, b.cycleTime);
  f("stats", a.stats, b.stats);
  f("damage", a.damage, b.damage);
  f("can_fortify", a.can_fortify, b.can_fortify);
  f("fortify_costs", a.fortify_costs, b.fortify_costs);
  f("additionalUpgradeInfo", a.additionalUpgradeInfo, b.additionalUpgradeInfo);
  f("recycleconfirmationoverride", a.recycleconfirmationoverride, b.recycleconfirmationoverride);
  f("isImmobile", a.isImmobile, b.isImmobile);
  f("isUntargetable", a.isUntargetable, b.isUntargetable);
  f("isNoMoreInfoButton", a.isNoMoreInfoButton, b.isNoMoreInfoButton);
  f("lifespan", a.lifespan, b.lifespan);
  f("rps", a.rps, b.rps);
  f("imageData", a.imageData, b.imageData);
  f("upgradeImgData", a.upgradeImgData, b.upgradeImgData);
  f("thumbImgData", a.thumbImgData, b.thumbImgData);
  f("fortImgData", a.fortImgData, b.fortImgData);
  f("buildingbuttons", a.buildingbuttons, b.buildingbuttons);
  f("lockedButtonOverlay", a.lockedButtonOverlay, b.lockedButtonOverlay);
}

// Picked over the form above by its two arguments. The record is passed as both sides and the
// second reference dropped.
template <class R, class F>
void forEachField(R& r, F&& f) {
  forEachField(r, r, [&](const char* name, auto& field, auto&) { f(name, field); });
}

}  // namespace qf::catalogue
