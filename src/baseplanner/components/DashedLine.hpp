#pragma once
// A line that lays a pattern of dashes and gaps along a path, the pattern running on across
// the path's corners; its strokes keep their pixel width at any scale. A plain copy of the
// path on a shape below takes the fill.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/sprite.hpp"

namespace qf {

class DashedLine : public Sprite {
 public:
  static std::shared_ptr<DashedLine> create(double weight = 0, std::uint32_t colour = 0,
                                            std::vector<double> pattern = {});
  DashedLine(double weight, std::uint32_t colour, std::vector<double> pattern);

  double lineWeight = 0;
  std::uint32_t lineColor = 0;
  double lineAlpha = 1;
  std::vector<double> lengthsArray;
  double curX = 0, curY = 0;
  std::size_t startIndex = 0, curIndex = 0;
  double remainingDist = 0;

  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void clear();
  void lineStyle(double weight = 0, std::uint32_t colour = 0, double alpha = 1);
  void beginFill(std::uint32_t colour, double alpha = 1);
  void endFill();

  const std::shared_ptr<Shape>& strokeShape() const { return stroke_; }
  const std::shared_ptr<Shape>& fillShape() const { return fill_; }

 private:
  void applyStyle();
  std::shared_ptr<Shape> fill_ = std::make_shared<Shape>();
  std::shared_ptr<Shape> stroke_ = std::make_shared<Shape>();
};

}  // namespace qf
