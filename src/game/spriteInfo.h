#pragma once
// Frame tables of the sparkle sprite sheet ("spriteSheet/spriteKirakira.png" and its "@2x" twin).
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace game {

struct SpriteFrameInfo {
    std::string name;
    eng::Rect spriteColorRect;
    eng::Rect textureRect;
    double sourceWidth = 0, sourceHeight = 0;  // spriteSourceSize
    bool spriteTrimmed = false;
    bool textureRotated = false;
};

struct SpriteSheetData {
    std::vector<SpriteFrameInfo> frames;
};

// One frame table: `spriteKirakira` (normal) or `spriteKirakira@2x` (double resolution).
struct SpriteInfo {
    std::string tableName;
    SpriteSheetData (*getSpriteSheetData)();
};

// The table for the suffix ("" or "@2x"); any other suffix gives the normal table.
const SpriteInfo& spriteInfo(const std::string& suffix);
// "spriteSheet/spriteKirakira" + suffix + ".png"
std::string spriteKirakiraPath(const std::string& suffix);
// The sheet for the engine's sprites: the normal image with both frame tables.
std::shared_ptr<const eng::SpriteSheet> spriteKirakiraSheet();

}  // namespace game
