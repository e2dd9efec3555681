#pragma once
// The sprite table and frame choice. Monsters, champions, workers, projectiles, siege pieces
// and status icons are drawn from sprite sheets cut into equal frames: a column is a facing,
// a row a state or an animation step. GetSprite picks the frame from the code, the state,
// the facing angle and a frame counter and copies it into the caller's bitmap.
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/display/bitmap_data.hpp"
#include "rendering/SpriteData.hpp"

namespace qf {

class SPRITES {
 public:
  SPRITES() = delete;

  // One row of the table, with the sheet's grid as the content server lays it out.
  struct Sheet {
    const char* code;
    const char* key;
    double width, height;
    double anchorX, anchorY;
    int columns, rows;
  };
  // The rows Setup makes, in order, with the worker of the given realm.
  static std::span<const Sheet> sheets(bool ashdeep);

  // Code -> entry. Other subsystems read middle, width, height, key and sprite directly.
  static std::map<std::string, std::shared_ptr<SpriteData>>& _sprites();

  static void Setup();
  static void Clear();
  // Starts loading the code's sheet (priority 4); a cached sheet is attached at once.
  static void SetupSprite(const std::string& code);
  static SpriteData* GetSpriteDescriptor(const std::string& code);
  // The code's entry, or one made from its table row when Setup has not made it yet, so an
  // animation has its frame size before the sheet arrives; none for an unknown code.
  static std::shared_ptr<SpriteData> sheetData(const std::string& code);
  static void onAssetLoaded(const std::string& key, const Picture& picture);

  // Draws the frame for the state and facing and returns the id to pass back as
  // lastFrameId; -1 and nothing drawn while rendering is off.
  static int GetSprite(BitmapData* target, const std::string& code, const std::string& state, double angle,
                       int frame = 0, int lastFrameId = -1);
  static void GetFrame(BitmapData* target, SpriteData* entry, int column, int row = 0);
  static void GetFrameById(BitmapData* target, const std::string& code, int column, int row = 0);
};

}  // namespace qf
