#include "alliances/AllyInfo.hpp"

#include "alliances/ALLIANCES.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GameContext.hpp"

namespace qf {

namespace {

struct Cache {
  std::map<int, std::shared_ptr<AllyInfo>> byId;
};
Cache& cache() { return GameContext::current().service<Cache>(); }

int wholeAt(const value::Json& record, const char* key) {
  return record.contains(key) ? value::toInt32(record[key]) : 0;
}

}  // namespace

int AllyInfo::Relations(int playerAllianceID) {
  if (playerAllianceID != 0 && playerAllianceID == id)
    relationship = kMember;
  else
    relationship = playerAllianceID != 0 ? given_ : 0;
  return relationship;
}

std::uint32_t AllyInfo::relationColour(int relationship) {
  switch (relationship) {
    case -2:
    case -1: return 0xB02020;
    case 1:
    case 2: return 0x2E7D32;
    case 4:
    case 5: return 0x1E5AA8;
    default: return 0x8A8A8A;
  }
}

void AllyInfo::AlliancePic(const std::string& size, const DisplayObjectContainerPtr& holder,
                           const DisplayObjectContainerPtr& background, bool withRelation) const {
  if (id == 0 || image == 0 || !holder) return;
  const std::weak_ptr<DisplayObjectContainer> into = holder;
  ImageCache::GetImageWithCallBack(
      "alliances/" + std::to_string(image) + size + ".png",
      ImageCache::Plain([into](const std::string&, const Picture& loaded) {
        auto h = into.lock();
        if (!h || !loaded) return;
        h->addChild(std::make_shared<Bitmap>(loaded));
      }),
      true, 1);
  if (withRelation && background) {
    auto square = std::make_shared<Shape>();
    square->graphics().beginFill(relationColour(relationship));
    square->graphics().drawRect(0, 0, 50, 50);
    square->graphics().endFill();
    background->addChild(square);
  }
}

void AllyInfo::ProcessAlliances(const value::Json& list) {
  if (!list.is_array()) return;
  for (const value::Json& record : list) {
    if (!record.is_object()) continue;
    const int id = wholeAt(record, "alliance_id");
    if (id == 0) continue;
    auto& kept = cache().byId[id];
    if (!kept) kept = std::make_shared<AllyInfo>();
    kept->id = id;
    if (record.contains("name") && record["name"].is_string()) kept->name = record["name"].get<std::string>();
    kept->image = wholeAt(record, "image");
    kept->given_ = wholeAt(record, "relationship");
    kept->Relations(ALLIANCES::_allianceID());
  }
}

std::shared_ptr<AllyInfo> AllyInfo::find(int allianceID) {
  if (allianceID == 0) return nullptr;
  const auto& byId = cache().byId;
  const auto it = byId.find(allianceID);
  return it == byId.end() ? nullptr : it->second;
}

void AllyInfo::Clear() { cache().byId.clear(); }

}  // namespace qf
