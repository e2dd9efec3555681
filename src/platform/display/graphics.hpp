#pragma once
// Vector drawing: fills (solid, linear/radial gradient or bitmap), strokes, rectangles, rounded
// rectangles, ellipses and free paths, kept as data and rasterised with anti-aliasing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/dirty_region.hpp"
#include "platform/display/geometry.hpp"

namespace qf {

struct RenderContext;
class BitmapData;

enum class GradientType { Linear, Radial };

struct FillStyle {
  enum class Kind { None, Solid, Gradient, Bitmap } kind = Kind::None;
  std::uint32_t color = 0;  // straight ARGB (alpha folded in)
  GradientType gradient = GradientType::Linear;
  std::vector<std::uint32_t> colors;  // straight ARGB per stop
  std::vector<double> ratios;         // 0..255
  Matrix gradientMatrix;
  // A bitmap fill: the picture's pixel grid mapped into local space by bitmapMatrix, tiled
  // when repeat, else its edge pixels stretched outward.
  std::shared_ptr<const BitmapData> bitmap;
  Matrix bitmapMatrix;
  bool repeat = true;
};

// How a stroke's thickness follows the transform it is drawn through.
enum class LineScaleMode { Normal, None };
enum class CapsStyle { Round, None };
struct LineStyle {
  double thickness = -1;  // < 0: no line; 0 is a hairline
  std::uint32_t color = 0;  // straight ARGB
  // None: the thickness is in target pixels whatever the scale.
  LineScaleMode scaleMode = LineScaleMode::Normal;
  // None: the open ends stop square at their points (joins stay round).
  CapsStyle caps = CapsStyle::Round;
};

class Graphics {
 public:
  void clear();
  void beginFill(std::uint32_t rgb, double alpha = 1.0);
  // colors are RGB, alphas 0..1, ratios 0..255; all three lists have one entry per stop.
  void beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                         const std::vector<double>& alphas, const std::vector<double>& ratios,
                         const Matrix& matrix = Matrix::gradientBox(100, 100));
  // Fills with a picture (sampled at the nearest pixel); no picture ends the fill.
  void beginBitmapFill(std::shared_ptr<const BitmapData> bitmap, const Matrix& matrix = {}, bool repeat = true);
  void endFill();
  // thickness < 0 (or NaN) turns the line off.
  void lineStyle(double thickness = -1, std::uint32_t rgb = 0, double alpha = 1.0);
  // The same with the scale mode and caps; pixel hinting is never applied.
  void lineStyle(double thickness, std::uint32_t rgb, double alpha, LineScaleMode scaleMode,
                 CapsStyle caps = CapsStyle::Round);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double ax, double ay);
  void drawRect(double x, double y, double w, double h);
  // ellipseWidth/Height are the corner ellipse's diameters (height defaults to width).
  void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight = -1);
  void drawEllipse(double x, double y, double w, double h);
  void drawCircle(double cx, double cy, double radius);

  bool empty() const { return items_.empty() && current_.points.empty(); }
  Rect bounds() const;
  bool hitTest(double x, double y) const;
  void render(RenderContext& ctx) const;
  // Moves on every change of the drawing.
  std::uint64_t version() const { return changes_.version(); }

  // A drawn item: one fill (its closed subpaths) or one stroke (its open polylines).
  struct Polyline {
    std::vector<Point> points;
    bool closed = false;
  };
  struct Item {
    bool isFill = true;
    FillStyle fill;
    LineStyle line;
    std::vector<Polyline> paths;
  };
  const std::vector<Item>& items() const;

 private:
  void flushStroke();
  void flushFill();
  void addClosedShape(const std::vector<Point>& pts);
  void startPathAtPen();
  // A shape redrawn every frame keeps its room: cleared items and paths wait here for reuse.
  Item& newItem();
  void addPath(std::vector<Polyline>& to, const std::vector<Point>& points, bool closed);
  void recycle(std::vector<Polyline>& paths);

  std::vector<Item> items_;
  FillStyle fill_;
  LineStyle line_;
  // Fill being built (its subpaths) and the stroke's open polyline.
  std::vector<Polyline> fillPaths_;
  Polyline current_;       // pen path for the fill
  Polyline strokeCurrent_;  // pen path for the line
  std::vector<Polyline> strokePaths_;
  Point pen_;
  mutable std::vector<Item> snapshot_;
  ChangeLog changes_;
  std::vector<Item> spareItems_;
  std::vector<Polyline> sparePaths_;
  std::vector<Point> shape_;  // the closed shape being added
};

}  // namespace qf
