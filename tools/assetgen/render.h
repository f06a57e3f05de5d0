#pragma once
// Draws the image entries of the description at scale 1 or 2: painted from shapes (supersampled,
// on top of their bases), cut out of another picture ("crop"), or drawn in place on the picture they
// lie on ("on"; when that is an overlay too, on the whole chain down to the picture it starts from)
// and cut out, so that they line up with it. Entries are drawn once and shared.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "cache.h"
#include "canvas.h"
#include "description.h"
#include "fonts.h"

namespace assetgen {

class Renderer {
public:
    Renderer(const Description& d, Fonts& f) : d_(d), fonts_(f) {}

    // The entry at the given scale (1 or 2), at its pixel size.
    std::shared_ptr<const Canvas> get(const std::string& id, int scale);

    // An entry's size in pixels at that scale (rounded, at least 1).
    static std::pair<int, int> pixelSize(const nlohmann::json& e, int scale);

private:
    Canvas draw(const std::string& id, int scale);

    const Description& d_;
    Fonts& fonts_;
    CanvasCache cache_;
};

}  // namespace assetgen
