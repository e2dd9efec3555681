// The map cell's display object: the look record drawn into the cell clip's parts.
#include <algorithm>
#include <string>
#include <vector>

#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "platform/display/event.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

// The parts the look sets, found once.
struct MapRoomCell::ArtParts {
  ClipPtr tile, ground, glow, player, marker, level, badge, barBG, bar;
  DisplayObjectPtr water, truce, worker, invite;
  std::shared_ptr<Sprite> prompt;
  std::shared_ptr<TextField> levelText, name;
  std::shared_ptr<Button> yes, no;  // the invitation prompt's answers
  ListenerId yesClick, noRelease;
  std::vector<const clips::ImageSlot*> asked;  // slots whose pictures were asked for
};

namespace {

// Asks once for the picture of each slot the current frames show; the cell's cached bitmap is
// drawn again when one arrives.
void fillMissing(const DisplayObjectContainer& root, const clips::LibraryClipPtr& art,
                 std::vector<const clips::ImageSlot*>& asked) {
  for (const DisplayObjectPtr& c : root.children()) {
    if (auto slot = std::dynamic_pointer_cast<clips::ImageSlot>(c)) {
      if (slot->hasPicture() || slot->imageKey().empty()) continue;
      if (std::find(asked.begin(), asked.end(), slot.get()) != asked.end()) continue;
      asked.push_back(slot.get());
      std::weak_ptr<clips::ImageSlot> weakSlot = slot;
      std::weak_ptr<clips::LibraryClip> weakArt = art;
      ImageCache::GetImageWithCallBack(
          slot->imageKey(), ImageCache::Plain([weakSlot, weakArt](const std::string&, const Picture& p) {
            const auto s = weakSlot.lock();
            if (!s || !p) return;
            s->setPicture(p, true);
            if (const auto a = weakArt.lock()) fx::invalidateCache(*a);
          }));
    } else if (auto inner = std::dynamic_pointer_cast<DisplayObjectContainer>(c)) {
      fillMissing(*inner, art, asked);
    }
  }
}

}  // namespace

const clips::LibraryClipPtr& MapRoomCell::buildArt() {
  if (art_) return art_;
  art_ = uiLibrary().build(kArt);
  const clips::LibraryClip& a = *art_;
  parts_ = std::make_shared<ArtParts>();
  ArtParts& p = *parts_;
  p.tile = a.path<Clip>("mc");
  p.ground = a.path<Clip>("mc.mcGround");
  p.glow = a.path<Clip>("mc.mcGlow");
  p.player = a.path<Clip>("mc.mcPlayer");
  p.marker = a.path<Clip>("mc.mcPlayer.mcArt");
  p.level = a.path<Clip>("mc.mcPlayer.mcLevel");
  p.badge = a.path<Clip>("mc.mcPlayer.mcLevel.mcBadge");
  p.barBG = a.path<Clip>("mc.mcPlayer.mcFlag.nameBar.mcBG");
  p.bar = a.path<Clip>("mc.mcPlayer.mcFlag.nameBar.mcBar");
  p.water = a.path<DisplayObject>("mc.mcWater");
  p.truce = a.path<DisplayObject>("mc.mcPlayer.mcTruce");
  p.worker = a.path<DisplayObject>("mc.mcPlayer.mcWorker");
  p.invite = a.path<DisplayObject>("mc.mcPlayer.mcInvite");
  p.prompt = a.path<Sprite>("mc.mcPrompt");
  p.levelText = a.path<TextField>("mc.mcPlayer.mcLevel.lv_txt");
  p.name = a.path<TextField>("mc.mcPlayer.mcFlag.txt");

  auto hit = a.path<Sprite>("mc.mcHit");
  std::weak_ptr<MapRoomCell> weak = weak_from_this();
  auto on = [weak](void (MapRoomCell::*action)()) {
    return [weak, action](Event&) {
      if (auto c = weak.lock()) ((*c).*action)();
    };
  };
  hit->addEventListener(events::kMouseOver, on(&MapRoomCell::Over));
  hit->addEventListener(events::kMouseOut, on(&MapRoomCell::Out));
  hit->addEventListener(events::kMouseUp, on(&MapRoomCell::Click));
  // The inviting yard's prompt answers the invitation. Its listeners live with the art, which
  // is built once, so a click is one answer however often the cell is drawn again.
  p.yes = a.path<Button>("mc.mcPrompt.bYes");
  p.no = a.path<Button>("mc.mcPrompt.bNo");
  p.yes->SetupKey("btn_yes");
  p.no->SetupKey("btn_no");
  auto answering = [weak] {
    const auto c = weak.lock();
    return c && MapRoom::_viewOnly() && c->invitingYard();
  };
  p.yesClick = p.yes->addEventListener(events::kClick, [answering](Event&) {
    if (!answering()) return;
    const auto& window = MapRoom::_mc();
    MapRoom::PreAcceptInvitation(window ? window->mc : nullptr);
  });
  p.noRelease = p.no->addEventListener(events::kMouseUp, [answering](Event&) {
    if (answering()) MapRoom::RejectInvitation();
  });
  for (const ClipPtr& c : {p.player, p.glow}) {
    c->setMouseEnabled(false);
    c->setMouseChildren(false);
  }
  a.path<DisplayObject>("mc.mcEdges")->setVisible(false);
  a.path<DisplayObject>("mc.mcPlayer.mcFlag.txtAlliance")->setVisible(false);
  p.prompt->setVisible(false);
  // Cached as a bitmap: the field scrolls by whole pixels, so a cell is drawn once per look.
  fx::setCacheAsBitmap(*art_, true);
  drawnGlowAlpha_ = -1;
  drawArt();
  return art_;
}

void MapRoomCell::cleanupArt() {
  if (!art_) return;
  auto hit = art_->path<Sprite>("mc.mcHit");
  for (const char* type : {events::kMouseOver, events::kMouseOut, events::kMouseUp}) hit->removeEventListeners(type);
  // The buttons keep their own pointer handlers.
  parts_->yes->removeEventListener(parts_->yesClick);
  parts_->no->removeEventListener(parts_->noRelease);
}

void MapRoomCell::drawArt() {
  if (!art_) return;
  if (drawnGlowAlpha_ == _glowAlpha && drawn_ == look_ && drawnLevel_ == _level) return;
  ArtParts& p = *parts_;
  // The tile's frame; its picture lies under the tile's other parts.
  if (look_.tile == "1" || !p.tile->gotoAndStop(look_.tile)) p.tile->gotoAndStop(1);
  p.ground->gotoAndStop(p.tile->currentFrame());
  // The tile stands by its height; water lies level whatever the seabed's depth.
  p.tile->setY(18 - look_.tileOffset);
  p.water->setVisible(look_.tile != "1" && _water);
  p.water->setY(look_.tileOffset);
  p.glow->gotoAndStop(look_.glow);
  p.glow->setAlpha(_glowAlpha);

  p.player->setVisible(look_.marker);
  if (look_.marker) {
    if (!p.player->gotoAndStop(look_.markerFrame) && look_.markerFrame.rfind("tribe-", 0) == 0)
      p.player->gotoAndStop("tribe");
    // The pictures lie in child clips, under the flag, the badge's text and the marks.
    p.marker->gotoAndStop(p.player->currentFrame());
    p.level->setVisible(look_.level);
    if (look_.level) {
      p.level->gotoAndStop(look_.levelFrame);
      p.badge->gotoAndStop(look_.levelFrame);
      p.levelText->setHtmlText("<b>" + std::to_string(_level) + "</b>");
    }
    p.name->setHtmlText(look_.flagText);
    const std::string bar = look_.barFrame.empty() ? "none" : look_.barFrame;
    p.barBG->gotoAndStop(bar);
    p.bar->gotoAndStop(bar);
    p.bar->setScaleX(std::max(0.0, look_.barWidth) / 100);
    p.truce->setVisible(look_.truceMark);
    p.worker->setVisible(look_.workerMark);
    p.invite->setVisible(look_.inviteMark);
  }
  // Only the inviting yard's prompt takes the mouse.
  p.prompt->setVisible(look_.prompt);
  p.prompt->setMouseEnabled(look_.prompt);
  p.prompt->setMouseChildren(look_.prompt);
  fillMissing(*art_, art_, p.asked);
  // Frame changes deep in the art are not seen by the cached bitmap: it is drawn again.
  fx::invalidateCache(*art_);
  drawn_ = look_;
  drawnGlowAlpha_ = _glowAlpha;
  drawnLevel_ = _level;
}

}  // namespace qf
