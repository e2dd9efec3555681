/*
 * Walks each segment of a path and lays the dash pattern on it, carrying the unfinished element
 * over to the next segment. Even indices of the pattern are dashes and odd ones gaps. Every move
 * and line goes to the fill shape too, so a fill follows the unbroken path.
 */
#include "baseplanner/components/DashedLine.hpp"

#include <cmath>

namespace qf {

namespace {

constexpr double kClosingGap = 5;

}  // namespace

// The fill is added first so that the dashes are drawn over it.
std::shared_ptr<DashedLine> DashedLine::create(double weight, std::uint32_t colour, std::vector<double> pattern) {
  auto line = std::make_shared<DashedLine>(weight, colour, std::move(pattern));
  line->addChild(line->fill_);
  line->addChild(line->stroke_);
  return line;
}

DashedLine::DashedLine(double weight, std::uint32_t colour, std::vector<double> pattern)
    : lineWeight(weight), lineColor(colour), lengthsArray(std::move(pattern)) {
  if (lengthsArray.empty()) lengthsArray = {5, 5};
  // Dashes and gaps alternate, so an odd pattern is closed by a gap.
  if (lengthsArray.size() % 2 != 0) lengthsArray.push_back(kClosingGap);
  applyStyle();
}

void DashedLine::applyStyle() {
  stroke_->graphics().lineStyle(lineWeight, lineColor, lineAlpha, LineScaleMode::None, CapsStyle::None);
}

void DashedLine::lineStyle(double weight, std::uint32_t colour, double alpha) {
  lineWeight = weight;
  lineColor = colour;
  lineAlpha = alpha;
  applyStyle();
}

// A move starts the pattern afresh from its first dash.
void DashedLine::moveTo(double x, double y) {
  stroke_->graphics().moveTo(x, y);
  fill_->graphics().moveTo(x, y);
  curX = x;
  curY = y;
  startIndex = curIndex = 0;
  remainingDist = 0;
}

void DashedLine::lineTo(double x, double y) {
  const double dx = x - curX, dy = y - curY, length = std::hypot(dx, dy);
  // A segment without length has no direction, and the division below would fail.
  if (length == 0) return;
  const double cosA = dx / length, sinA = dy / length;
  Graphics& g = stroke_->graphics();
  const std::size_t n = lengthsArray.size();
  curIndex = startIndex;
  // With pattern 5, 5 and a segment of 12, a dash ends at 5 and a gap at 10. The next dash is cut
  // at 12 with 3 left, so the following segment opens with 3 of dash.
  double element = remainingDist != 0 ? remainingDist : lengthsArray[curIndex];
  double laid = 0;
  // Whole elements that end before the segment does.
  while (laid + element < length) {
    laid += element;
    const double px = curX + cosA * laid, py = curY + sinA * laid;
    if (curIndex % 2 == 0)
      g.lineTo(px, py);
    else
      g.moveTo(px, py);
    curIndex = (curIndex + 1) % n;
    element = lengthsArray[curIndex];
  }
  // The element that reaches the end is cut there; what is left of it opens the next segment.
  if (curIndex % 2 == 0)
    g.lineTo(x, y);
  else
    g.moveTo(x, y);
  // Exactly 0 when the element ends on the corner; the next segment then opens with the following
  // element.
  const double left = element - (length - laid);
  if (left > 0) {
    startIndex = curIndex;
    remainingDist = left;
  } else {
    startIndex = (curIndex + 1) % n;
    remainingDist = 0;
  }
  curX = x;
  curY = y;
  fill_->graphics().lineTo(x, y);
}

// The style is applied again so that later strokes keep the line's weight and colour.
void DashedLine::clear() {
  stroke_->graphics().clear();
  fill_->graphics().clear();
  applyStyle();
  moveTo(0, 0);
}

void DashedLine::beginFill(std::uint32_t colour, double alpha) { fill_->graphics().beginFill(colour, alpha); }

void DashedLine::endFill() { fill_->graphics().endFill(); }

}  // namespace qf
