/*
 * Builds a small item with a name, an optional count and an icon that arrives later. Setup places
 * the item and takes its markup from text, which needs no instance, then asks the image cache for
 * the picture.
 */
#include "maproom_advanced/PopupInfoMonster.hpp"

#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CreatureTable.hpp"
#include "buildings/GuardianTable.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/text_field.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

std::shared_ptr<PopupInfoMonster> PopupInfoMonster::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<PopupInfoMonster>(kArt);
  return lib.create<PopupInfoMonster>(kArt);
}

// A champion is looked up by its first two characters, so "G1_2" would be sought as "G1". An id
// that no table knows is shown as it stands.
std::string PopupInfoMonster::text(const std::string& monsterID, std::int64_t quantity) {
  if (!monsterID.empty() && monsterID[0] == 'G') {
    const GuardianTable::Entry* champion = CHAMPIONCAGE::_guardians().find(monsterID.substr(0, 2));
    return "<b>" + (champion ? champion->name : monsterID) + "</b>";
  }
  std::string key;
  // This id has a fixed language key, which takes precedence over the creature table.
  if (monsterID == "IC8") {
    key = "#m_k_wormzer#";
  } else if (const CreatureRow* row = CREATURELOCKER::_creatures().find(monsterID)) {
    key = row->name;
  }
  std::string name = key.empty() ? monsterID : KEYS::Get(key);
  if (quantity != 0) name += ": " + GLOBAL::FormatNumber(static_cast<double>(quantity));
  return "<b>" + name + "</b>";
}

void PopupInfoMonster::Setup(double x, double y, const std::string& monsterID, std::int64_t quantity) {
  setPosition(x, y);
  child<TextField>("tText")->setHtmlText(text(monsterID, quantity));
  // The picture is requested once in an item's life. A later Setup moves the item and changes its
  // text but keeps the icon, so another kind needs a new item.
  if (_imageRequested) return;
  _imageRequested = true;
  const std::weak_ptr<PopupInfoMonster> weak = std::static_pointer_cast<PopupInfoMonster>(shared_from_this());
  ImageCache::GetImageWithCallBack(
      "monsters/" + monsterID + "-small.png", ImageCache::Plain([weak](const std::string&, const Picture& loaded) {
        // The picture may arrive after the item is gone, or be empty; in both cases nothing is
        // added.
        auto item = weak.lock();
        if (!item || !loaded) return;
        auto icon = std::make_shared<Bitmap>(loaded);
        icon->setWidth(kIconWidth);
        icon->setHeight(kIconHeight);
        item->child<Sprite>("mcImage")->addChild(icon);
      }));
}

}  // namespace qf
