/*
 * Reads one alliance record from a server reply, works out its relation to the player's alliance
 * and draws its picture and relation swatch. The relation comes from the table in the player's own
 * record, reached through ALLIANCES, so it stays neutral until that record is set. AlliancePic
 * draws the swatch at once from the stored relation, while the picture follows when its load
 * finishes.
 */
#include "alliances/AllyInfo.hpp"

#include "alliances/ALLIANCES.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/ImageCache.hpp"

namespace qf {

namespace {
// Gives 0 for a missing field, which the rest of the class reads as no alliance or no picture.
int wholeAt(const value::Json& record, const char* key) {
  return record.is_object() && record.contains(key) ? value::toInt32(record[key]) : 0;
}
}  // namespace

const AllyInfo::PicProps AllyInfo::_picPropsL{PicURLs::large, 0, 0, 75, 75};
// The 46 pixel picture sits at 2, 2 on a 50 pixel swatch, leaving a 2 pixel rim of the relation's
// colour on each side.
const AllyInfo::PicProps AllyInfo::_picPropsM{PicURLs::medium, 2, 2, 50, 46};
const AllyInfo::PicProps AllyInfo::_picPropsS{PicURLs::small, 0, 0, 25, 25};

AllyInfo::AllyInfo(const value::Json& record)
    : image(wholeAt(record, "image")), alliance_id_(wholeAt(record, "alliance_id")) {
  if (record.is_object() && record.contains("name")) {
    const value::Json& n = record["name"];
    name = n.is_string() ? n.get<std::string>() : value::toText(n);
  }
  if (record.is_object() && record.contains("relationships") && record["relationships"].is_object())
    relationships_ = record["relationships"];
  // Comes last, since Relations reads the id and the relationships set above.
  if (ALLIANCES::_allianceID() != 0 && alliance_id_ != 0) Relations(ALLIANCES::_allianceID());
}

int AllyInfo::Relations(int allianceId) {
  if (alliance_id_ != 0) relationship = RelationProps::neutral;
  const std::shared_ptr<AllyInfo>& mine = ALLIANCES::_myAlliance();
  // This test precedes the membership test, so a record that came without a relationships object
  // stays neutral even for the player's own alliance.
  if (relationships_.is_null() || !mine) return RelationProps::neutral;
  if (allianceId == alliance_id_) return relationship = RelationProps::member;
  int code = 0;
  const std::string key = std::to_string(alliance_id_);
  // The player's table is keyed by the other alliance's id as text: for alliance 12, an entry "12"
  // of -1 makes it hostile, and no entry leaves 0.
  if (mine->relationships_.is_object() && mine->relationships_.contains(key))
    code = value::toInt32(mine->relationships_[key]);
  return relationship = code;
}

// Zero has to be tested first, or it would fall through to hostile. After that 4 and 5 give the
// ally colour, 1 and 2 friendly, and negative codes hostile.
std::uint32_t AllyInfo::relationColour(int relationship) {
  if (relationship == 0) return PicURLs::neutral;
  if (relationship >= RelationProps::member) return PicURLs::ally;
  if (relationship >= RelationProps::friendly) return PicURLs::friendly;
  return PicURLs::hostile;
}

const AllyInfo::PicProps* AllyInfo::picProps(const std::string& size) {
  for (const PicProps* p : {&_picPropsL, &_picPropsM, &_picPropsS})
    if (size == p->suffix || "_" + size == p->suffix) return p;
  return nullptr;
}

void AllyInfo::AlliancePic(const std::string& size, const DisplayObjectContainerPtr& picture,
                           const DisplayObjectContainerPtr& swatch, bool relation) const {
  if (alliance_id_ <= 0 || image == 0) return;
  const PicProps* props = picProps(size);
  if (!props) return;
  // The load may finish after the container is gone, so the callback holds it weakly and does
  // nothing then.
  const std::weak_ptr<DisplayObjectContainer> into = picture;
  const int x = props->x, y = props->y;
  ImageCache::GetImageWithCallBack(
      PicURLs::folder + std::to_string(image) + props->suffix + PicURLs::extension,
      ImageCache::Plain([into, x, y](const std::string&, const Picture& loaded) {
        auto holder = into.lock();
        if (!holder || !loaded) return;
        auto bitmap = std::make_shared<Bitmap>(loaded);
        bitmap->setX(x);
        bitmap->setY(y);
        holder->addChildAt(bitmap, 0);
      }),
      true, 1);
  if (relation && swatch) {
    swatch->removeChildren();
    auto square = std::make_shared<Shape>();
    square->graphics().beginFill(relationColour(relationship));
    square->graphics().drawRect(0, 0, props->swatch, props->swatch);
    square->graphics().endFill();
    swatch->addChild(square);
  }
}

}  // namespace qf
