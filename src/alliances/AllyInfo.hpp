#pragma once
// One alliance record of the server's replies: its name and picture, and its relation to the
// player's alliance, drawn as a coloured swatch behind the alliance's picture.
#include <cstdint>
#include <string>

#include "platform/core/value.hpp"
#include "platform/display/display_object.hpp"

namespace qf {

class AllyInfo {
 public:
  // Relation codes; there is no 3.
  struct RelationProps {
    static constexpr int hostile = -1, hostileleader = -2, neutral = 0, friendly = 1, friendlyleader = 2, member = 4,
                         leader = 5;
  };
  static constexpr int kMember = RelationProps::member;

  // Where a picture size puts its picture and how large its relation swatch is.
  struct PicProps {
    std::string suffix;
    int x = 0, y = 0;
    int swatch = 0;
    int madeFor = 0;  // the picture's own size, square
  };
  static const PicProps _picPropsL, _picPropsM, _picPropsS;
  struct PicURLs {
    static inline const std::string folder = "alliances/", large = "_large", medium = "_medium", small = "_small",
                                    extension = ".png";
    static constexpr std::uint32_t ally = 0xACD7F9, friendly = 0x13DD05, hostile = 0xFF4628, neutral = 0xFFFF00;
  };
  static inline const std::string sizeM = PicURLs::medium;

  explicit AllyInfo(const value::Json& record);

  std::string name;
  int image = 0;
  int relationship = 0;

  int alliance_id() const { return alliance_id_; }
  // Computes, keeps and returns this alliance's relation towards the given alliance (the
  // player's). Only the player's own record's relationships are read.
  int Relations(int allianceId);
  // Loads the alliance's picture of that size ("large", "_medium", ...) to the bottom of the
  // container; with the relation flag, the swatch container gets the relation's colour.
  void AlliancePic(const std::string& size, const DisplayObjectContainerPtr& picture,
                   const DisplayObjectContainerPtr& swatch = nullptr, bool relation = false) const;
  static std::uint32_t relationColour(int relationship);
  // The layout of a size, or null for an unknown one.
  static const PicProps* picProps(const std::string& size);

 private:
  int alliance_id_ = 0;
  value::Json relationships_;  // alliance id (as text) to relation code; null when absent
};

}  // namespace qf
