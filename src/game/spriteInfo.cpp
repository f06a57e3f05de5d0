/*
 * Builds one frame table at two scales and serves it in two forms: by suffix, with names and
 * source sizes, or as an engine sheet that carries both scales. All positions come from table(),
 * so the two resolutions keep the same layout and order.
 */
#include "game/spriteInfo.h"

namespace game {

namespace {

// Positions are multiplied by the scale: the first frame lies at (54, 2) with side 50 at scale 1,
// and at (108, 4) with side 100 at scale 2.
SpriteSheetData table(double scale) {
    const double s = scale;
    const double size = 50 * s;
    auto frame = [&](const char* name, double x, double y) {
        SpriteFrameInfo f;
        f.name = name;
        f.spriteColorRect = {0, 0, size, size};
        f.textureRect = {x * s, y * s, size, size};
        f.sourceWidth = size;
        f.sourceHeight = size;
        return f;
    };
    return {{frame("kiraki_001.png", 54, 2), frame("kiraki_002.png", 2, 54), frame("kiraki_003.png", 2, 2)}};
}

SpriteSheetData normalTable() { return table(1); }
SpriteSheetData doubleTable() { return table(2); }

const SpriteInfo kNormal{"spriteKirakira", &normalTable};
const SpriteInfo kDouble{"spriteKirakira@2x", &doubleTable};

// Keeps the frame order, so an index means the same picture in both tables.
std::vector<eng::SpriteFrame> engineFrames(const SpriteSheetData& d) {
    std::vector<eng::SpriteFrame> out;
    for (const auto& f : d.frames)
        out.push_back({f.textureRect.x, f.textureRect.y, f.textureRect.w, f.textureRect.h});
    return out;
}

}  // namespace

const SpriteInfo& spriteInfo(const std::string& suffix) { return suffix == "@2x" ? kDouble : kNormal; }

std::string spriteKirakiraPath(const std::string& suffix) {
    return "spriteSheet/spriteKirakira" + suffix + ".png";
}

std::shared_ptr<const eng::SpriteSheet> spriteKirakiraSheet() {
    static const std::shared_ptr<const eng::SpriteSheet> sheet = [] {
        auto s = std::make_shared<eng::SpriteSheet>();
        s->path = spriteKirakiraPath("");
        s->frames = engineFrames(normalTable());
        s->frames2x = engineFrames(doubleTable());
        // The three 50-point frames with their 2-point margins.
        s->sheetWidth = 106;
        s->sheetHeight = 106;
        return s;
    }();
    return sheet;
}

}  // namespace game
