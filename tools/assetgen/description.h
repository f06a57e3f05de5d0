#pragma once
// The content description (content/*.json) as loaded, and how its references resolve: "$var" values
// against the variables of the thing being drawn, a "use" of a thing, and "base" pictures.
//
// The description is a set of JSON files, each an object with any of:
//   "defaults": {"labelSize": 11, ...}
//   "things":   {"name": {"defaults": {vars}, "shapes": [...]}}  drawings in a 100 x 100 box
//   "images":   [entry, ...]
//   "files":    [{"path": p, "text": t} | {"path": p, "json": j} | {"path": p, "copy": file in content}]
//   "sounds":   {"rules": [{"match": "substring", "kind": ...}], "files": {"sound/x.wav": recipe}}
//   "tune":     recipe of the ending tune
//   "appIcons": {"from": list, "size": [w, h]}  one icon per entry of the other-apps list
// An image entry: {"path": "img/x.png" or "name": "virtual", "size": [w, h], "bg": colour,
//   "base": id (drawn first), "shapes": [...]}, a cut-out {"path", "size", "crop": id, "at": [x, y]}, or an
//   overlay drawn in place {"path", "size", "at": [x, y], "on": id, "shapes": [... in id's coordinates]}.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct Description {
    nlohmann::json defaults = nlohmann::json::object();
    std::map<std::string, nlohmann::json> things;
    std::map<std::string, nlohmann::json> images;  // by id: path, or name for virtual entries
    std::vector<std::string> order;                // ids in file order
    std::vector<nlohmann::json> files;
    nlohmann::json soundRules = nlohmann::json::array();
    nlohmann::json soundFiles = nlohmann::json::object();
    nlohmann::json tune = nlohmann::json::object();
    std::filesystem::path dir;

    // The image entry with that id; throws if there is none.
    const nlohmann::json& entry(const std::string& id) const;
    // The thing with that name; throws if there is none.
    const nlohmann::json& thing(const std::string& name) const;
    // The entry and the entries it builds on through "base", the deepest base first (the order in
    // which they are painted); throws on a loop.
    std::vector<const nlohmann::json*> layers(const nlohmann::json& e) const;
};

// Reads every *.json under dir (in path order) except the other-apps list, which only the app icons
// read.
Description load(const std::filesystem::path& dir);

// The id of an image entry: its path, or its name for a virtual one.
std::string entryId(const nlohmann::json& e);

// The logical size of an entry (a full screen when it gives none).
std::pair<double, double> entrySize(const nlohmann::json& e);

// Resolves a "$name" value against the variables of the thing being drawn; a variable may itself
// hold "$other" of the same thing. Anything not starting with '$' is returned as it is.
std::string resolveVar(std::string value, const nlohmann::json& vars);

// The variables a thing is drawn with at a "use": the thing's defaults, overridden by the use's
// "vars", each resolved against the variables of the drawing the use stands in.
nlohmann::json useVars(const nlohmann::json& thing, const nlohmann::json& use, const nlohmann::json& vars);

}  // namespace assetgen
