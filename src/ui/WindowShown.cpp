/*
 * Climbs from a window through its parents and answers true once it meets a current screen layer,
 * the window itself included; a null window gives false.
 */
#include "ui/WindowShown.hpp"

#include "shell/GLOBAL.hpp"

namespace qf {

bool onTheLayers(const DisplayObject* window) {
  const DisplayObject* layers[] = {GLOBAL::_layerMap().get(), GLOBAL::_layerUI().get(), GLOBAL::_layerWindows().get(),
                                   GLOBAL::_layerMessages().get(), GLOBAL::_layerTop().get()};
  for (const DisplayObject* p = window; p; p = p->parent())
    for (const DisplayObject* layer : layers)
      if (layer && p == layer) return true;
  return false;
}

}  // namespace qf
