/*
 * Draws the worker icons and the small tool badges from one table, kIcons. workerIconPictures
 * turns each row into a picture to be made, and drawWorkerIcon looks the row up again by key and
 * layers the parts its look calls for: plate, then figure, then hammer or plus. The figure and its
 * additions are laid out on a 40-unit grid scaled to the icon's size, while the badges use
 * fractions of their side.
 */
#include "worker_icons.hpp"

#include <cairo.h>

#include <cmath>
#include <string>

namespace qf::art {

namespace {

enum class Face { Idle, Busy, Hire, Tools, BetterTools };

struct IconPicture {
  const char* key;
  int size;
  Face look;
  bool ashdeep;
};

// Each row is read twice, for listing and for drawing, so a new icon with an existing look needs
// only a row here. The badges' ashdeep flag has no effect on how they are drawn.
constexpr IconPicture kIcons[] = {
    {"ui/worker_idle.png", 40, Face::Idle, false},          {"ui/worker_busy.png", 40, Face::Busy, false},
    {"ui/worker_hire.png", 40, Face::Hire, false},          {"ui/worker_ashdeep_idle.png", 40, Face::Idle, true},
    {"ui/worker_ashdeep_busy.png", 40, Face::Busy, true},   {"ui/worker_ashdeep_hire.png", 40, Face::Hire, true},
    {"ui/worker_tools.png", 16, Face::Tools, false},        {"ui/worker_tools_better.png", 16, Face::BetterTools, false},
};

// Returns a pointer into the constant table, which stays valid for the whole run, or null when no
// key matches exactly.
const IconPicture* find(const std::string& key) {
  for (const IconPicture& i : kIcons)
    if (key == i.key) return &i;
  return nullptr;
}

// A round plate behind the figure: warm stone at home, dark basalt in Ashdeep.
void plate(const Painter& p, double s, bool ashdeep, bool faded) {
  const Colour rim = ashdeep ? Colour{0.95, 0.45, 0.10} : Colour{0.42, 0.29, 0.17};
  const Colour fill = ashdeep ? Colour{0.22, 0.16, 0.16} : Colour{0.86, 0.78, 0.60};
  p.disc(s / 2, s / 2, s / 2 - 1, rim);
  // Fading mixes the fill half and half with grey; the rim keeps its full colour.
  p.disc(s / 2, s / 2, s / 2 - 3, faded ? fill.mixed({0.6, 0.6, 0.6}, 0.5) : fill);
}

// The worker from the yard sheet, face on: legs, shirt, head and hard hat.
void figure(const Painter& p, double s, bool ashdeep, double alpha) {
  // One grid unit: 1 for a 40-pixel icon. The feet then stand at 32, the head is centred at 11 and
  // the hat at 9.
  const double u = s / 40;
  const double cx = s / 2, feet = s - 8 * u;
  const Colour shirt = ashdeep ? Colour{0.45, 0.45, 0.5} : Colour{0.9, 0.5, 0.15};
  p.line(cx - 2.5 * u, feet - 8 * u, cx - 3 * u, feet, 2.5 * u, {0.25, 0.25, 0.45}, alpha);
  p.line(cx + 2.5 * u, feet - 8 * u, cx + 3 * u, feet, 2.5 * u, {0.2, 0.2, 0.38}, alpha);
  p.line(cx, feet - 8 * u, cx, feet - 17 * u, 7 * u, shirt, alpha);
  p.disc(cx, feet - 21 * u, 4 * u, {0.95, 0.78, 0.6}, alpha);
  // Drawn after the head and 2 units higher, so the hat covers the crown and leaves the face
  // showing below.
  p.disc(cx, feet - 23 * u, 3.6 * u, {0.98, 0.85, 0.1}, alpha);
}

// A hammer raised over the shoulder: the worker is busy.
void hammer(const Painter& p, double s) {
  const double u = s / 40;
  p.line(s / 2 + 3 * u, s - 22 * u, s / 2 + 11 * u, s - 31 * u, 1.8 * u, {0.45, 0.3, 0.15});
  // The head crosses the far end of the handle: at size 40 it runs from (28, 6) to (34, 12), with
  // its middle at (31, 9), where the handle stops.
  p.line(s / 2 + 8 * u, s - 34 * u, s / 2 + 14 * u, s - 28 * u, 3.5 * u, {0.35, 0.35, 0.38});
}

// A green plus: a worker can be hired here.
void plus(const Painter& p, double s) {
  const double u = s / 40;
  const double x = s - 11 * u, y = 11 * u;
  p.disc(x, y, 7 * u, {0.2, 0.55, 0.2});
  p.line(x - 4 * u, y, x + 4 * u, y, 2.2 * u, {1, 1, 1});
  p.line(x, y - 4 * u, x, y + 4 * u, 2.2 * u, {1, 1, 1});
}

// The badge: a spanner, bronze for plain tools, gold with a spark for better ones.
void tools(const Painter& p, double s, bool better) {
  const Colour metal = better ? Colour{0.98, 0.8, 0.2} : Colour{0.7, 0.5, 0.3};
  p.disc(s / 2, s / 2, s / 2 - 0.5, {0.2, 0.15, 0.1});
  p.line(s * 0.3, s * 0.7, s * 0.65, s * 0.35, s * 0.16, metal);
  p.disc(s * 0.68, s * 0.32, s * 0.16, metal);
  // A disc in the badge's background colour bites into the round end and opens the spanner's jaw,
  // so it must follow the metal.
  p.disc(s * 0.74, s * 0.26, s * 0.07, {0.2, 0.15, 0.1});
  if (better) p.glow(s * 0.3, s * 0.3, s * 0.18, {1, 1, 0.8}, 0.9);
}

}  // namespace

std::vector<Picture> workerIconPictures() {
  std::vector<Picture> out;
  for (const IconPicture& i : kIcons) {
    Picture p = sizedPicture(i.key, i.size, i.size, Role::WorkerIcon);
    p.ashdeep = i.ashdeep;
    out.push_back(p);
  }
  return out;
}

void drawWorkerIcon(const Painter& p, const Picture& pic) {
  const IconPicture* icon = find(pic.key);
  // An unknown key draws nothing and raises no error.
  if (!icon) return;
  // The size comes from the table, not from the picture's geometry; the two agree for pictures
  // listed by workerIconPictures.
  const double s = icon->size;
  switch (icon->look) {
    case Face::Idle:
      plate(p, s, icon->ashdeep, false);
      figure(p, s, icon->ashdeep, 1);
      break;
    case Face::Busy:
      plate(p, s, icon->ashdeep, false);
      figure(p, s, icon->ashdeep, 1);
      hammer(p, s);
      break;
    case Face::Hire:
      plate(p, s, icon->ashdeep, true);
      // The figure is nearly see-through here, and the plus goes on last at full strength so that
      // it stands out.
      figure(p, s, icon->ashdeep, 0.35);
      plus(p, s);
      break;
    case Face::Tools: tools(p, s, false); break;
    case Face::BetterTools: tools(p, s, true); break;
  }
}

}  // namespace qf::art
