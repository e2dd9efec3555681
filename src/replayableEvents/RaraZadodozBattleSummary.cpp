/*
 * Fills the battle summary clip in its constructor: the picture for a win or a loss, the points
 * line and the two buttons. The picture arrives through a callback, so the clip can be shown
 * before it is there. Closing moves the popup queue on, while the map button leaves the queue
 * alone.
 */
#include "replayableEvents/RaraZadodozBattleSummary.hpp"

#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

RaraZadodozBattleSummary::RaraZadodozBattleSummary(bool victory, double points)
    : m_graphic(uiLibrary().create<clips::LibraryClip>(kArt)) {
  // The image callback holds the clip weakly: if the window has been closed and released before
  // the picture comes, the callback finds nothing and returns. A null picture is dropped too,
  // leaving mcImage as it was.
  std::weak_ptr<clips::LibraryClip> weak = m_graphic;
  ImageCache::GetImageWithCallBack(victory ? k_winImageURL : k_loseImageURL,
                                   ImageCache::Plain([weak](const std::string&, const Picture& picture) {
                                     auto clip = weak.lock();
                                     if (!clip || !picture) return;
                                     clip->child<DisplayObjectContainer>("mcImage")->addChild(std::make_shared<Bitmap>(picture));
                                   }));
  m_graphic->child<TextField>("tBody")->setText(">YOU GOT SUM POINTS, LOL :" + value::numberToText(points));
  auto action = m_graphic->child<Button>("bAction");
  action->SetupKey("btn_openmap");
  // The map opens over the summary; the summary stays in the queue until it is closed.
  action->addEventListener(events::kClick, [](Event&) { MapRoomManager::instance().SetupAndShow(); });
  m_graphic->child<DisplayObject>("bClose")->addEventListener(events::kClick, [](Event& e) { POPUPS::Next(&e); });
}

}  // namespace qf
