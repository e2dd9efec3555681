/*
 * Builds a ground tile by repeating small pictures over full-size layers and blending those layers
 * through noise. MakeTile() takes the picture names from imageNames(), gets each picture from the
 * installed source or else from builtInImage(), and stacks the layers in table order. The source
 * and the yard's seed are read at the moment of the call, so both have to be in place before a
 * tile is made.
 */
#include "rendering/MAPBG.hpp"

#include <exception>
#include <map>

#include "platform/core/random.hpp"
#include "platform/fx/noise.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGGER.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {
// Held as a service of the current game context, so an installed source belongs to that context.
struct BgState {
  MAPBG::ImageSource source;
};

// Base colours of the built-in ground art, one per image.
const std::map<std::string, std::uint32_t>& artColours() {
  static const std::map<std::string, std::uint32_t> colours = {
      {"isograss1", 0x4E7A2A},     {"isograss2", 0x5A8A30},     {"isograss3", 0x466F25},
      {"isograss4", 0x628F3A},     {"isograss5", 0x557D2E},     {"isograss6", 0x6B8F40},
      {"isograss7", 0x4A6E2C},     {"isorock1", 0x77726A},      {"isorock2", 0x6A655D},
      {"isorock3", 0x837D73},      {"isosand1", 0xC8AE78},      {"isosand2", 0xBEA16A},
      {"isosand3", 0xD2B984},      {"isosand4", 0xB39660},      {"isocrater1", 0x5F5247},
      {"ashdeep_lava1", 0x4A2A20}, {"ashdeep_lava2", 0x7A2F15}, {"ashdeep_lava3", 0x5B2418},
      {"ashdeep_lava4", 0x993A12},
  };
  return colours;
}
}  // namespace

const std::vector<std::string>& MAPBG::imageNames(const std::string& texture) {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"grass", {"isograss1", "isograss2", "isograss3", "isograss4", "isograss5", "isograss6", "isograss7"}},
      {"rock", {"isorock1", "isorock2", "isorock3", "isograss1", "isograss2"}},
      {"sand", {"isosand1", "isosand2", "isosand3", "isosand4"}},
      {"crater", {"isocrater1"}},
      {"lava", {"ashdeep_lava1", "ashdeep_lava2", "ashdeep_lava3", "ashdeep_lava4"}},
  };
  // Static because the function returns a reference, which has to outlive the call for unknown
  // names too.
  static const std::vector<std::string> none;
  auto it = table.find(texture);
  return it == table.end() ? none : it->second;
}

MAPBG::ImageSource& MAPBG::imageSource() { return GameContext::current().service<BgState>().source; }

BitmapDataPtr MAPBG::builtInImage(const std::string& name) {
  auto it = artColours().find(name);
  // A name without a colour gets mid grey instead of failing.
  std::uint32_t base = it == artColours().end() ? 0x808080 : it->second;
  auto bmp = std::make_shared<BitmapData>(kImageWidth, kImageHeight, true, 0xFF000000u | base);
  // A speckle of lighter and darker pixels, seeded by the name, so patches read as ground.
  std::uint32_t seed = 2166136261u;
  // FNV-1a over the bytes of the name; unsigned arithmetic wraps, so the seed is the same on every
  // platform.
  for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  Random rng(seed);
  for (int y = 0; y < kImageHeight; ++y) {
    for (int x = 0; x < kImageWidth; ++x) {
      // One draw per pixel, from -20 to 20, shared by the three channels, so a pixel changes
      // brightness more than hue. A red of 0x4E (78) ends between 58 and 98. The row by row order
      // of the draws is part of the result.
      int shift = static_cast<int>(rng.nextDouble() * 41) - 20;
      auto ch = [&](int s) {
        return static_cast<std::uint32_t>(std::clamp(int((base >> s) & 0xFF) + shift, 0, 255));
      };
      bmp->setPixel32(x, y, 0xFF000000u | ch(16) << 16 | ch(8) << 8 | ch(0));
    }
  }
  return bmp;
}

BitmapDataPtr MAPBG::MakeTile(const std::string& texture) {
  BitmapDataPtr result;
  try {
    const std::vector<std::string>& names = imageNames(texture);
    const ImageSource& source = imageSource();
    std::vector<BitmapDataPtr> layers;
    for (const std::string& name : names) {
      BitmapDataPtr image = source ? source(name) : builtInImage(name);
      auto layer = std::make_shared<BitmapData>(kTileWidth, kTileHeight, true, 0);
      // A missing picture leaves its layer transparent, yet the layer is still pushed so that
      // later ones keep their index and thus their noise. The 5 by 5 copies fill the tile exactly:
      // 4 * 200 + 200 = 1000 and 4 * 100 + 100 = 500.
      if (image)
        for (int h = 0; h < 5; ++h)
          for (int v = 0; v < 5; ++v)
            layer->copyPixels(*image, {0, 0, kImageWidth, kImageHeight}, {200.0 * h, 100.0 * v}, nullptr, {},
                              true);
      layers.push_back(std::move(layer));
    }
    result = std::make_shared<BitmapData>(kTileWidth, kTileHeight, true, 0);
    if (!layers.empty()) result->draw(*layers[0]);
    for (std::size_t i = 1; i < layers.size(); ++i) {
      // The second layer has i = 1 and k = 2, hence a noise base of 100 by 50 and seed + 3; a
      // different k gives each layer its own pattern.
      int k = static_cast<int>(i) + 1;
      BitmapData mask(kTileWidth, kTileHeight, true, 0);
      fx::PerlinOptions o;
      o.baseX = 50.0 * k;
      o.baseY = 25.0 * k;
      o.numOctaves = 2;
      // Added as unsigned so that a seed near the integer limit wraps instead of overflowing.
      o.randomSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(BASE::_baseSeed()) + 1u +
                                               static_cast<std::uint32_t>(k));
      o.stitch = true;
      o.fractalNoise = false;
      // Only the alpha of the mask is read, so the grey colour channels are left out.
      o.channels = fx::kAlpha;
      fx::perlinNoise(mask, o);
      result->copyPixels(*layers[i], layers[i]->rect(), {0, 0}, &mask, {0, 0}, true);
    }
  } catch (const std::exception& e) {
    // The error goes no further: the caller gets the tile as far as it was composed, or null if
    // the failure came before it was allocated.
    LOGGER::Log("err", std::string("MAPBG.MakeTile: ") + e.what() + " | ");
  }
  return result;
}

}  // namespace qf
