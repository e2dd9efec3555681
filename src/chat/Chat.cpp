#include "chat/Chat.hpp"

#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

void QFNChat::slideChatBox(double y, double seconds) {
  if (!chatBox) return;
  fx::TweenOptions o;
  o.ease = fx::ease::quadOut;
  o.overwrite = fx::Overwrite::All;
  o.scope = &slide_;
  o.onUpdate = [] { chatBoxMoved(); };
  GLOBAL::tweener().to(chatBox, seconds, {fx::prop(chatBox, "y", &DisplayObject::y, &DisplayObject::setY, y)},
                       std::move(o));
}

void QFNChat::chatBoxMoved() {
  if (!MapRoom3::mapRoom3Window()) return;
  if (MapRoom3WindowHUD* hud = MapRoom3::mapRoom3WindowHUD()) hud->PositionLeftMenuButtonsBar();
}

}  // namespace qf
