/*
 * Lists the event pictures the art tool must produce and draws those in the event style.
 * eventPictures turns the tables into Picture records, and drawEventArt later picks a drawing
 * routine from the layer text stored in each record, so both must agree on those strings. The
 * routines share no mutable state: hues come from a hash of a folder path, and details such as
 * stud counts and blade angles from dice seeded by a hash of the picture's key or prize id. The
 * same names therefore give the same choices on each run, and renaming a picture can change its
 * look.
 */
#include "events.hpp"

#include <algorithm>
#include <cmath>

#include "frontpage.hpp"

namespace qf::art {

namespace eventart {

struct Art {
  const char* key;
  double width, height;
  // Copied into the picture's layer and compared there by drawEventArt. A word it doesn't know
  // raises no error and is drawn as a badge.
  const char* shape;
};

// The bar pictures of the four events and the Zeviduru war's rewards, the looting contest's
// pictures, and Duvadod Edovavu's banner, page pictures and bar icons.
constexpr Art kBarArt[] = {
    {"events/monblitz/monblitz_logo.v3.png", 200, 24, "title"},
    {"events/monblitz/monblitz_event.png", 52, 52, "badge"},
    {"events/creatureCarnage/creatureCarnage_logo.v3.png", 200, 24, "title"},
    {"events/creatureCarnage/creatureCarnage_event.v3.png", 52, 52, "badge"},
    {"events/zeviduruWar/zeviduru_countdown_title_v2.png", 200, 24, "title"},
    {"events/zeviduruWar/zeviduru_countdown_image_v2.png", 52, 52, "badge"},
    {"events/zeviduruWar/zeviduru_logo.png", 200, 24, "title"},
    {"events/zeviduruWar/zeviduru_running_image.png", 52, 52, "badge"},
    {"events/zeviduruWar/zeviduru_reward_1.png", 40, 40, "badge"},
    {"events/zeviduruWar/zeviduru_reward_2.png", 40, 40, "badge"},
    {"events/zeviduruWar/zeviduru_reward_3.png", 40, 40, "badge"},
    {"events/rarazadodoz/rarazadodoz_title.png", 200, 24, "title"},
    {"events/rarazadodoz/rarazadodoz_event_store_title.png", 300, 40, "title"},
    {"events/rarazadodoz/rarazadodoz_reward.png", 52, 52, "badge"},
    {"events/rarazadodoz/preEventHud.png", 56, 48, "hud"},
    {"events/rarazadodoz/eventHud.png", 56, 48, "hud"},
    {"events/rarazadodoz/rarazadodoz_win.jpg", 360, 200, "hud"},
    {"events/rarazadodoz/rarazadodoz_lose.jpg", 360, 200, "lose"},
    {"events/koth/koth_title.png", 200, 24, "title"},
    {"events/koth/koth_reward.png", 52, 52, "badge"},
    {"specialevent/duvadodedovavu/qfn_mm_banner_600x82.png", 600, 82, "title"},
    {"specialevent/duvadodedovavu/pop_three_puttyface.png", 200, 200, "hud"},
    {"specialevent/duvadodedovavu/pop_one_destroyedbases.png", 200, 200, "hud"},
    {"specialevent/duvadodedovavu/pop_four_epic.png", 200, 200, "hud"},
    {"specialevent/duvadodedovavu/mm_infoicon_1.v3.png", 48, 48, "badge"},
    {"specialevent/duvadodedovavu/mm_infoicon_2.v4.png", 48, 48, "badge"},
    {"specialevent/duvadodedovavu/mm_infoicon_3.v3.png", 48, 48, "badge"},
};

// The event store's prizes: each drawn whole and in its locked look.
constexpr const char* kPrizes[] = {"prize_rezghul",         "prize_gold_totem",          "prize_black_totem",
                                   "prize_spurtz_cannon_1", "prize_spurtz_cannon_2",     "prize_spurtz_cannon_bd",
                                   "prize_unlock_vorg",     "prize_unlock_slimeattikus", "prize_vavevi",
                                   "prize_vavevi_ability_1", "prize_vavevi_ability_2"};
constexpr double kPrizeSize = 80;

// The front-page pictures named apart from any message's keyword.
constexpr const char* kFrontPageExtras[] = {"magmaabove", "world_map_popup1", "world_map_popup2", "world_map_popup3"};
// The recaptured champions' portraits.
constexpr const char* kRecapturePortraits[] = {"qfn_pop_vedar", "qfn_pop_rurid", "qfn_pop_dudad", "qfn_pop_vavevi"};

// The messages whose picture is not the keyword's own.
constexpr const char* kMessagePictures[] = {"event2pop1.v2", "event2pop2.v2", "event2pop3.v2", "event2start.v2",
                                            "event1pop1.v2", "event1pop2.v2", "event1pop3.v2", "event1start.v2",
                                            "event1end.v2",  "event1reward.v2", "event_kothwin", "event_kothlose",
                                            "event_kothstart.v2"};

// 32-bit FNV-1a: each byte is xored in before the multiplication, and unsigned overflow wraps by
// design. Changing either constant would reshuffle the hues and dice-chosen details drawn here.
std::uint32_t hashOf(const std::string& text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// The event's folder names its colours, so an event's pictures match.
Colour eventColour(const std::string& key, double light) {
  // Keeps the text before the second slash, so "events/koth/koth_title.png" and
  // "events/koth/koth_reward.png" both yield "events/koth". With fewer than two slashes the search
  // returns npos and the whole key is hashed.
  const std::string folder = key.substr(0, key.find('/', key.find('/') + 1));
  const double hue = (hashOf(folder) % 360) / 360.0;
  // Hue to RGB with saturation fixed at 0.6 and light as the brightest channel. For hue 0, shift 5
  // gives k = 5, which clamps to 0 and leaves the full light, while shifts 3 and 1 both clamp to 1
  // and leave 0.4 of it: a soft red.
  auto channel = [&](double shift) {
    const double k = std::fmod(hue * 6 + shift, 6.0);
    return light * (1 - 0.6 * std::clamp(std::min(k, 4 - k), 0.0, 1.0));
  };
  return {channel(5), channel(3), channel(1)};
}

void title(const Painter& p, const Picture& pic) {
  const double w = pic.geometry.width, h = pic.geometry.height;
  cairo_t* cr = p.cr();
  roundedRect(cr, 1, 1, w - 2, h - 2, h / 3);
  p.colour(eventColour(pic.key, 0.45));
  // Preserving the path lets the stroke below outline the same rounded shape; a plain fill would
  // clear it and leave no border.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  p.colour({0.95, 0.85, 0.55});
  cairo_stroke(cr);
  // A row of bright studs whose count follows the picture's name.
  Dice dice{hashOf(pic.key)};
  // The count is drawn before the brightness. Both come from one dice sequence, so swapping the
  // two draws would alter existing pictures.
  const int studs = 3 + static_cast<int>(dice.in(0, 5));
  const double light = dice.in(0.7, 1.0);
  // Studs are spread evenly between 0.8 h from the left edge and 0.8 h from the right. On a 200 by
  // 24 title the centres run from 19.2 to 180.8, so five studs stand 40.4 apart.
  for (int i = 0; i < studs; ++i)
    p.disc(h * 0.8 + (w - 1.6 * h) * i / std::max(1, studs - 1), h / 2, h / 6, eventColour(pic.key, light));
}

void badge(const Painter& p, const Picture& pic) {
  const double w = pic.geometry.width, h = pic.geometry.height, r = std::min(w, h) / 2 - 1;
  p.glow(w / 2, h / 2, r, eventColour(pic.key, 1), 0.5);
  p.disc(w / 2, h / 2, r * 0.9, {0.2, 0.15, 0.1});
  p.disc(w / 2, h / 2, r * 0.8, eventColour(pic.key, 0.7));
  // Crossed blades, turned by the picture's name.
  Dice dice{hashOf(pic.key)};
  // A quarter turn covers all distinct looks, because the second blade is at right angles to the
  // first and the cross repeats every 90 degrees.
  const double a = dice.in(0, kPi / 2);
  for (double turn : {a, a + kPi / 2}) {
    // These are half-lengths from the centre. At 0.6 r the blades stay within the 0.8 r coloured
    // disc, and the minimum width of 2 keeps them visible on small badges.
    const double dx = std::cos(turn) * r * 0.6, dy = std::sin(turn) * r * 0.6;
    p.line(w / 2 - dx, h / 2 - dy, w / 2 + dx, h / 2 + dy, std::max(2.0, r / 6), {0.95, 0.92, 0.85});
  }
}

void hud(const Painter& p, const Picture& pic) {
  const double w = pic.geometry.width, h = pic.geometry.height;
  // The ground takes its hue from the same key as the badge placed on it, so the two differ in
  // brightness but not in hue.
  shadeDown(p, w, h, {{0, eventColour(pic.key, 0.8)}, {1, eventColour(pic.key, 0.35)}});
  badge(p, pic);
}

// A defeat: the same ground under a dusk, the badge dimmed.
void lose(const Painter& p, const Picture& pic) {
  const double w = pic.geometry.width, h = pic.geometry.height;
  shadeDown(p, w, h, {{0, {0.18, 0.16, 0.22}}, {1, eventColour(pic.key, 0.25)}});
  badge(p, pic);
  cairo_rectangle(p.cr(), 0, 0, w, h);
  p.colour({0.1, 0.1, 0.15});
  // Comes after the badge so that the wash covers ground and badge alike. At 0.35 alpha, a blade's
  // red of 0.95 becomes 0.95 * 0.65 + 0.1 * 0.35, about 0.65.
  cairo_paint_with_alpha(p.cr(), 0.35);
}

// A prize: a medallion in the prize's own colour with a mark that follows its name.
void prize(const Painter& p, const Picture& pic, bool locked) {
  const double w = pic.geometry.width, h = pic.geometry.height, r = std::min(w, h) / 2 - 2;
  // Drops the "prize:" or "locked:" prefix, so both versions of a prize seed the dice with the
  // same id and show the same mark. Without a colon, npos + 1 wraps to 0 and the whole layer is
  // used.
  const std::string id = pic.layer.substr(pic.layer.find(':') + 1);
  // The id takes the place of the second folder in the path given to eventColour, so the hue is
  // chosen per prize and not shared by the whole store.
  const Colour c = locked ? Colour{0.45, 0.45, 0.45} : eventColour("event_store/" + id + "/", 0.85);
  if (!locked) p.glow(w / 2, h / 2, r, c, 0.45);
  p.disc(w / 2, h / 2, r * 0.92, {0.22, 0.17, 0.12});
  p.disc(w / 2, h / 2, r * 0.82, c);
  Dice dice{hashOf(id)};
  const int points = 3 + static_cast<int>(dice.in(0, 4));
  const double turn = dice.in(0, kPi);
  for (int i = 0; i < points; ++i) {
    // Spokes are spaced evenly round the full circle from a random start; with four points they
    // stand 90 degrees apart.
    const double a = turn + 2 * kPi * i / points;
    p.line(w / 2, h / 2, w / 2 + std::cos(a) * r * 0.6, h / 2 + std::sin(a) * r * 0.6, std::max(2.0, r / 8),
           locked ? Colour{0.7, 0.7, 0.7} : Colour{0.98, 0.95, 0.85});
  }
  if (!locked) return;
  // The padlock over the greyed medallion.
  cairo_t* cr = p.cr();
  // For an 80 by 80 prize r is 38, so the body is 30.4 by 22.8 with its top at 34.3. Starting it
  // only a quarter of its height above the centre leaves room for the shackle.
  const double bw = r * 0.8, bh = r * 0.6, bx = w / 2 - bw / 2, by = h / 2 - bh / 4;
  // cairo_arc joins itself to any current point with a straight line, so the path must be empty
  // before the shackle is added.
  cairo_new_path(cr);
  // With y pointing down, the sweep from pi to 2 pi is the upper half circle. It is centred on the
  // body's top edge, and the body is filled afterwards to cover the ends of the stroke.
  cairo_arc(cr, w / 2, by, bw * 0.32, kPi, 2 * kPi);
  cairo_set_line_width(cr, std::max(2.0, r / 7));
  p.colour({0.15, 0.15, 0.15});
  cairo_stroke(cr);
  roundedRect(cr, bx, by, bw, bh, bh / 5);
  p.colour({0.2, 0.2, 0.2});
  cairo_fill(cr);
  p.disc(w / 2, by + bh / 2, bh / 7, {0.85, 0.85, 0.85});
}

}  // namespace eventart

// Builds the list in table order. The layer means different things by role: a shape word or
// prefixed prize id for EventArt, and the keyword or portrait name for FrontPage.
std::vector<Picture> eventPictures() {
  std::vector<Picture> out;
  for (const eventart::Art& a : eventart::kBarArt) {
    Picture pic = sizedPicture(a.key, a.width, a.height, Role::EventArt);
    pic.layer = a.shape;
    out.push_back(std::move(pic));
  }
  for (const char* keyword : eventart::kMessagePictures) {
    Picture pic = sizedPicture(frontPagePictureKey(keyword), kFrontPageWidth, kFrontPageHeight, Role::FrontPage);
    pic.layer = keyword;
    out.push_back(std::move(pic));
  }
  for (const char* keyword : eventart::kFrontPageExtras) {
    Picture pic = sizedPicture(frontPagePictureKey(keyword), kFrontPageWidth, kFrontPageHeight, Role::FrontPage);
    pic.layer = keyword;
    out.push_back(std::move(pic));
  }
  for (const char* name : eventart::kRecapturePortraits) {
    Picture pic = sizedPicture(std::string("popups/front_page/") + name + ".png", kFrontPageWidth, kFrontPageHeight,
                               Role::FrontPage);
    pic.layer = name;
    out.push_back(std::move(pic));
  }
  for (const char* id : eventart::kPrizes) {
    // Each id yields two pictures, for example "event_store/prize_vavevi.png" and
    // "event_store/prize_vavevi_locked.png". The layer prefix set below is what tells prize which
    // look to draw.
    for (bool locked : {false, true}) {
      Picture pic = sizedPicture(std::string("event_store/") + id + (locked ? "_locked.png" : ".png"),
                                 eventart::kPrizeSize, eventart::kPrizeSize, Role::EventArt);
      pic.layer = locked ? std::string("locked:") + id : std::string("prize:") + id;
      out.push_back(std::move(pic));
    }
  }
  return out;
}

// Exact shape words are tested first, then the prize prefixes; rfind with position 0 matches only
// at the start of the text. Within the prize branch the first letter is enough to tell "locked:"
// from "prize:". The last branch serves "badge" and also any unrecognised layer.
void drawEventArt(const Painter& p, const Picture& pic) {
  if (pic.layer == "title")
    eventart::title(p, pic);
  else if (pic.layer == "hud")
    eventart::hud(p, pic);
  else if (pic.layer == "lose")
    eventart::lose(p, pic);
  else if (pic.layer.rfind("prize:", 0) == 0 || pic.layer.rfind("locked:", 0) == 0)
    eventart::prize(p, pic, pic.layer[0] == 'l');
  else
    eventart::badge(p, pic);
}

}  // namespace qf::art
