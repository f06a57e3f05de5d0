/*
 * Merges a directory of JSON files into one Description and resolves the references within it.
 * load reads the files in sorted path order, and that order matters: later defaults, things, sound
 * files and tune replace earlier ones, while a repeated image id is an error. Images are kept by
 * id, with a separate list remembering the order in which they came. Base pictures and variables
 * are not expanded while loading; layers, resolveVar and useVars do that on request, and the first
 * two stop with an error when references go round in a loop.
 */
#include "description.h"

#include <algorithm>
#include <fstream>

#include "error.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetgen {

namespace {

// A chain of variables longer than this is taken for a loop.
constexpr int kMaxVarChain = 8;
// A chain of bases deeper than this is taken for a loop.
constexpr size_t kMaxBaseDepth = 16;

// One icon per entry of the other-apps list: a coloured tile with the app's short name.
void addAppIcons(Description& d, const json& entry, const fs::path& dir) {
    fs::path list = dir / entry.at("from").get<std::string>();
    std::ifstream f(list);
    if (!f) throw Error("cannot read " + list.string() + " (the other-apps list)");
    json apps = json::parse(f);
    static const char* colours[] = {"#c0504d", "#4f81bd", "#9bbb59", "#8064a2", "#f79646", "#4bacc6",
                                    "#7f6084", "#c09030", "#508060", "#a05070", "#406890", "#806040"};
    int n = 0;
    for (const auto& a : apps) {
        std::string path = a.at("icon").get<std::string>();
        std::string caption = a.value("caption", "");
        std::string first = caption.substr(0, caption.find('\n'));
        // Takes the last word of the caption's first line: "My Great Game\nExtra" gives "Game". A
        // line without a space is used whole.
        std::string name = first.substr(first.rfind(' ') == std::string::npos ? 0 : first.rfind(' ') + 1);
        // The shape coordinates are fixed and fit the default size of 40 x 40. Names longer than 6
        // bytes get the smaller text size.
        json e = {{"path", path},
                  {"size", entry.value("size", json::array({40, 40}))},
                  {"shapes", json::array({{{"t", "rect"},
                                           {"x", 1},
                                           {"y", 1},
                                           {"w", 38},
                                           {"h", 38},
                                           {"r", 8},
                                           {"fill", colours[n % 12]},
                                           {"stroke", "#ffffff"},
                                           {"lw", 2}},
                                          {{"t", "text"},
                                           {"x", 20},
                                           {"y", 20},
                                           {"text", name},
                                           {"size", name.size() > 6 ? 9 : 13},
                                           {"align", "c"},
                                           {"valign", "m"},
                                           {"bold", true},
                                           {"color", "#ffffff"}}})}};
        // Counted before the check below, so an app whose icon is skipped still uses up its colour
        // and the others keep theirs by position in the list. The thirteenth app starts the
        // colours again.
        ++n;
        // An icon that is already described wins over the generated one. This holds for images in
        // the same file or an earlier one; an image with this path in a later file makes load
        // report it as described twice.
        if (d.images.count(path)) continue;
        d.images[path] = e;
        d.order.push_back(path);
    }
}

}  // namespace

const json& Description::entry(const std::string& id) const {
    auto it = images.find(id);
    if (it == images.end()) throw Error("\"" + id + "\" is not described");
    return it->second;
}

const json& Description::thing(const std::string& name) const {
    auto it = things.find(name);
    if (it == things.end()) throw Error("thing \"" + name + "\" is not described");
    return it->second;
}

std::vector<const json*> Description::layers(const json& e) const {
    // The result points at e itself and at entries in the images map, so it is valid only while
    // both stay in place.
    std::vector<const json*> out{&e};
    while (out.back()->contains("base")) {
        out.push_back(&entry((*out.back())["base"].get<std::string>()));
        // The list also holds e, hence the + 1: 16 bases are accepted and a 17th throws. Without
        // the limit a loop of bases would never end.
        if (out.size() > kMaxBaseDepth + 1) throw Error("\"base\" entries form a loop");
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::string entryId(const json& e) {
    // An entry that has both is known by its path.
    if (e.contains("path")) return e["path"].get<std::string>();
    if (e.contains("name")) return e["name"].get<std::string>();
    throw Error("an image entry has neither \"path\" nor \"name\": " + e.dump().substr(0, 120));
}

std::pair<double, double> entrySize(const json& e) {
    if (!e.contains("size")) return {480, 320};
    return {e["size"][0].get<double>(), e["size"][1].get<double>()};
}

Description load(const fs::path& dir) {
    Description d;
    d.dir = dir;
    std::vector<fs::path> paths;
    for (auto& p : fs::recursive_directory_iterator(dir))
        if (p.path().extension() == ".json" && p.path().filename() != "otherApps.json")
            paths.push_back(p.path());
    // Directory iteration has no fixed order; sorting makes the merged result the same on each
    // machine.
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) {
        std::ifstream f(p);
        json j;
        try {
            j = json::parse(f);
        } catch (const std::exception& e) {
            throw Error(p.string() + ": " + e.what());
        }
        // Merges key by key: a later file replaces the defaults it names and leaves the rest.
        if (j.contains("defaults")) d.defaults.update(j["defaults"]);
        // A thing given again in a later file replaces the earlier one whole, its shapes included.
        if (j.contains("things"))
            for (auto& [k, v] : j["things"].items()) d.things[k] = v;
        if (j.contains("images"))
            for (auto& e : j["images"]) {
                std::string id = entryId(e);
                if (d.images.count(id)) throw Error(p.string() + ": \"" + id + "\" is described twice");
                d.images[id] = e;
                d.order.push_back(id);
            }
        if (j.contains("files"))
            for (auto& e : j["files"]) d.files.push_back(e);
        if (j.contains("sounds")) {
            if (j["sounds"].contains("rules"))
                for (auto& r : j["sounds"]["rules"]) d.soundRules.push_back(r);
            if (j["sounds"].contains("files")) d.soundFiles.update(j["sounds"]["files"]);
        }
        if (j.contains("tune")) d.tune = j["tune"];
        // Must come after the images above, so that icons drawn by hand in this file are known
        // before the missing ones are generated.
        if (j.contains("appIcons")) addAppIcons(d, j["appIcons"], dir);
    }
    return d;
}

std::string resolveVar(std::string value, const json& vars) {
    const std::string asked = value;
    // Follows one reference per step: with a = "$b" and b = "#fff", "$a" becomes "$b" and then
    // "#fff". Eight lookups are allowed; a value that still starts with '$' after them throws,
    // naming the variable first asked for.
    for (int step = 0; !value.empty() && value[0] == '$'; ++step) {
        if (step == kMaxVarChain)
            throw Error("variable " + asked + " refers on and on (variables in a loop?)");
        auto vi = vars.find(value.substr(1));
        if (vi == vars.end()) throw Error("variable " + value + " is not set");
        value = vi->get<std::string>();
    }
    return value;
}

json useVars(const json& thing, const json& use, const json& vars) {
    // Starts from a copy of the defaults, whose own "$" values are left as they are here.
    json v = thing.value("defaults", json::object());
    if (use.contains("vars"))
        for (auto& [k, val] : use["vars"].items()) v[k] = resolveVar(val.get<std::string>(), vars);
    return v;
}

}  // namespace assetgen
