#pragma once
// Reads the hex map's header file, {width, height, data: [{h, t}, ...]}, straight into the
// terrain the cell store is made from. A 512 x 512 header holds 262,144 records, so the text is
// read as a stream of tokens and never becomes a tree of objects.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maproom3/data/MapRoom3Data.hpp"

namespace qf {

// The rules that turn header values into terrain, shared by the text reader and by a header
// already decoded: a side must be a whole number 1 to 512 and `data` a list, or the whole map
// is the default one; a record that is missing or not an object reads altitude 0 and type
// empty; records past width x height are ignored; altitude and type keep their low 7 bits and
// a type of -1 stands for empty ground.
class MapRoom3TerrainBuilder {
 public:
  void width(double v) { width_ = v; }
  void height(double v) { height_ = v; }
  void dataIsList() { dataSeen_ = true; }
  void dataIsNotList() { dataBad_ = true; }
  // One record of `data`, in order; a field absent from it is passed as none.
  void record(const double* h, const double* t);
  // The terrain, or the default map when the header was unusable (`fault` then says why).
  MapRoom3Terrain finish(std::string* fault);

 private:
  double width_ = 0, height_ = 0;
  bool dataSeen_ = false, dataBad_ = false;
  std::vector<std::int16_t> heights_, types_;
};

class MapRoom3HeaderReader {
 public:
  // The terrain of a header text; a text that isn't a usable header gives the default map, and
  // `fault`, when given, says why (empty when the header was used).
  static MapRoom3Terrain Read(std::string_view text, std::string* fault = nullptr);
};

}  // namespace qf
