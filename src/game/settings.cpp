/*
 * Turns a JSON object into a set of strings. A failed read or a value of the wrong type leaves the
 * string empty, so callers test for emptiness instead of an error.
 */
#include "game/settings.h"

#include "engine/engine.h"
#include "engine/jsonFile.h"

namespace game {

Settings Settings::load(const std::string& path) {
    Settings s;
    std::string why;
    auto j = eng::readJsonFile(path, &why);
    if (!j) {
        // An absent file is ordinary and stays silent; other read failures are logged.
        if (why != "does not exist")
            eng::logWarn("settings file " + path + " " + why + "; using no addresses");
        return s;  // no settings file: no addresses
    }
    if (!j->is_object()) {
        eng::logWarn("settings file " + path + " is not a JSON object; using no addresses");
        return s;
    }
    auto text = [&](const char* key, std::string& out) {
        auto it = j->find(key);
        if (it != j->end() && it->is_string()) out = it->get<std::string>();
    };
    text("bbsServer", s.bbsServer);
    text("adServer", s.adServer);
    text("promotionUrl", s.promotionUrl);
    text("pcode", s.pcode);
    text("packageId", s.packageId);
    return s;
}

}  // namespace game
