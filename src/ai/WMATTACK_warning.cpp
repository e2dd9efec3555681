/*
 * Shows and hides the warning for a queued attack, keeping the popup in the shared state so that a
 * second call cannot stack another one. Showing it also starts loading the attackers' pictures and
 * saves the base.
 */
#include "ai/AIATTACKPOPUP.hpp"
#include "ai/WMATTACK.hpp"
#include "rendering/ImageCache.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf {

void WMATTACK::ShowWarning() {
  State& s = state();
  if (s.warningPopup || !s.queued.is_object()) return;
  // A queued attack without a type is treated as TYPE_TOWERS.
  const int type = value::toInt32(s.queued.value("type", value::Json(TYPE_TOWERS)));
  DisplayObjectPtr popup = AIATTACKPOPUP::create(type);
  s.warningPopup = popup;
  // Straight onto the window layer: the warning is not one of the queued popups.
  if (const auto& layer = GLOBAL::_layerWindows()) layer->addChild(popup);
  PreloadAttackers();
  BASE::Save();
}

void WMATTACK::HideWarning() {
  State& s = state();
  if (!s.warningPopup) return;
  if (auto* parent = s.warningPopup->parent()) parent->removeChild(s.warningPopup);
  s.warningPopup = nullptr;
}

void WMATTACK::PreloadAttackers() {
  const value::Json& q = _queued();
  if (!q.is_object() || !q.contains("attack") || !q["attack"].is_object()) return;
  const auto& sprites = SPRITES::_sprites();
  for (const auto& [id, count] : q["attack"].items()) {
    // Written as a negated test so that a count that is not a number is skipped along with zero
    // and negative ones.
    if (!(value::toNumber(count) > 0)) continue;
    const auto it = sprites.find(id);
    if (it != sprites.end() && it->second && !it->second->key.empty()) ImageCache::GetImageWithCallBack(it->second->key);
  }
}

}  // namespace qf
