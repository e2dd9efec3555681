#pragma once
// An alliance as the world map knows it: its name, its picture number and its relationship
// to the player's alliance, kept by alliance id from the "alliancedata" lists of the map's
// replies. Only what the map's cells and popups read.
#include <map>
#include <memory>
#include <string>

#include "platform/core/value.hpp"
#include "platform/display/display_object.hpp"

namespace qf {

class AllyInfo {
 public:
  // The relationship: -2 hostile leader, -1 hostile, 0 neutral, 1 friendly, 2 friendly
  // leader, 4 member, 5 leader.
  static constexpr int kMember = 4;
  static inline const std::string sizeM = "_medium";

  int id = 0;
  std::string name;
  int image = 0;
  int relationship = 0;

  // The relationship to the player's alliance: 4 for the player's own; otherwise what the
  // record said (0 without an alliance of the player's own).
  int Relations(int playerAllianceID);
  // Loads "alliances/<image><size>.png" into the holder; with the relation, fills the
  // background with a 50-pixel square of the relationship's colour.
  void AlliancePic(const std::string& size, const DisplayObjectContainerPtr& holder,
                   const DisplayObjectContainerPtr& background, bool withRelation) const;
  static std::uint32_t relationColour(int relationship);

  // The alliance cache: records of the map's replies by id.
  static void ProcessAlliances(const value::Json& list);
  static std::shared_ptr<AllyInfo> find(int allianceID);
  static void Clear();

 private:
  int given_ = 0;  // the relationship the server gave
};

}  // namespace qf
