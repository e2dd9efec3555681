#pragma once
// One neighbouring yard on the neighbour map: a player's yard from the neighbour list, or a
// tribe's yard that the neighbour layer builds from the loaded yard's tribes. Markers and list
// rows read it and listen for its "change" after each refresh.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/value.hpp"
#include "platform/display/event.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf::maproom::model {

class BaseObject {
 public:
  using Json = value::Json;
  static constexpr const char* kChange = "change";
  static constexpr std::int64_t kOnlineSeconds = 62;

  explicit BaseObject(const Json& entry);
  virtual ~BaseObject() = default;
  BaseObject(BaseObject&&) = default;
  BaseObject& operator=(BaseObject&&) = default;

  // A newer entry of the same player's yard: refreshes the fields that move and says so once.
  // A tribe's record keeps what it has.
  void Update(const Json& entry);
  ListenerId addEventListener(const std::string& type, Listener listener);
  void removeEventListener(ListenerId id);
  // Drops every field and listener; the records die with the map.
  virtual void Clear();

  bool isWildMonster() const { return wm.Get() == 1; }
  bool isFriend() const { return friend_.Get() != 0; }
  bool hasTruceState() const { return !trucestate.empty(); }
  // The owner played within the last minute or so and is still in the yard.
  bool savedRecently(std::int64_t now) const { return saved.Get() >= now - kOnlineSeconds; }

  SecNum baseid, level;
  std::string basename, ownerName, pic;
  SecNum wm, userid, attackpermitted;
  SecNum friend_;  // `friend` of the entry
  std::string attacker;
  SecNum helpsto, helpsfrom, baseseed, attacksto, attacksfrom, saved;
  int retaliatecount = 0;
  int truceexpire = 0;
  std::string trucestate;
  int type = 0;
  bool online = false;

  // The owner's name: the yard's name up to its first "'s".
  static std::string ownerOf(const std::string& basename);

 protected:
  // How the counts other than the id and the level are read: cut to 64 bits, or wrapped to
  // 32 bits as the realm's records keep them.
  enum class Counts { Whole64, Int32 };
  BaseObject(const Json& entry, Counts counts);
  std::int64_t count(const Json& entry, const char* key) const;

 private:
  Counts counts_ = Counts::Whole64;
  std::unique_ptr<EventDispatcher> dispatcher_ = std::make_unique<EventDispatcher>();
};

using BaseObjectPtr = std::shared_ptr<BaseObject>;

}  // namespace qf::maproom::model
