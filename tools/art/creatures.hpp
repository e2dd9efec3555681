#pragma once
// The monsters' own small pictures: the soft shadows under fliers and the health-bar sheet
// every monster draws its bar from.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

// What a monster sheet shows beyond the common body: wings for fliers, a segmented tail for
// burrowers.
enum class CreatureShape { Walker, Flier, Burrower };
CreatureShape creatureShape(const std::string& key);
// The parts drawn behind the body centred at (cx, cy) of radius r, facing and step as the
// sheet's frame.
void drawCreatureParts(const Painter& p, CreatureShape shape, double cx, double cy, double r, double facing, int step,
                       const Colour& body);

// Pictures no table lists: the health-bar sheet, the kinds' portraits ("monsters/<id>-medium.jpg"
// and "-portrait.jpg"), their popup cards ("popups/<id>-150.png"), feed pictures (by rule, and
// those the creature table names) and the monster lab's pictures of its kinds
// ("popups/<id>-LAB-150.png", "-LAB-75.jpg" and "-LAB-50.jpg").
std::vector<Picture> creaturePictures(const std::string& assetsDir);
// A dark, soft-edged ellipse filling the frame, for the multiply layer.
void drawCreatureShadow(const Painter& p, const Picture& picture);
// The resurrecting shot: a pale green ball of light with a white core and crackling arcs.
void drawResurrectBall(const Painter& p, const Picture& picture);
// Twelve 17 x 5 strips, full to empty: strip i is filled (11 - i) / 11.
void drawHealthBar(const Painter& p, const Picture& picture);
// A monster kind's face on a dark rounded card, coloured from its id, with wings or a tail
// for the kinds that fly or burrow.
void drawCreaturePortrait(const Painter& p, const Picture& picture);
// The portrait of a kind the monster lab powers up: a violet glow round the card and a
// bubbling flask in its lower right corner.
void drawLabPortrait(const Painter& p, const Picture& picture);

}  // namespace qf::art
