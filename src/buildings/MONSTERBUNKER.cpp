#include "buildings/MONSTERBUNKER.hpp"

#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "windows/MONSTERBUNKERPOPUP.hpp"
#include "windows/PersistentMonsterBunker.hpp"

namespace qf {

namespace {

// A new window of the kind on the windows layer, held in its slot, centred and growing in.
template <class Window>
void openInto(std::shared_ptr<Window>& slot) {
  auto window = std::make_shared<Window>();
  slot = window;
  if (const DisplayObjectContainerPtr& layer = GLOBAL::_layerWindows()) layer->addChild(window);
  window->Open();
  window->Center();
  window->ScaleUp();
}

}  // namespace

void MONSTERBUNKER::Show(Event*) {
  Hide();
  _open() = true;
  GLOBAL::BlockerAdd();
  if (MapRoomManager::instance().isInMapRoom3())
    openInto(s_PersistantBunker());
  else
    openInto(_mc());
}

void MONSTERBUNKER::Hide(Event*) {
  if (!_open()) return;
  GLOBAL::BlockerRemove();
  SOUNDS::Play("close");
  if (_mc()) _mc()->removeFromParent();
  if (s_PersistantBunker()) s_PersistantBunker()->removeFromParent();
  _open() = false;
  _mc().reset();
  s_PersistantBunker().reset();
}

}  // namespace qf
