#include "game/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"

namespace game {

Settings Settings::load(const std::string& path) {
    Settings s;
    std::ifstream in(path, std::ios::binary);
    if (!in) return s;  // no settings file: no addresses
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (!j.is_object()) {
        eng::logWarn("settings file " + path + " is not a JSON object; using no addresses");
        return s;
    }
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    text("bbsServer", s.bbsServer);
    text("adServer", s.adServer);
    text("promotionUrl", s.promotionUrl);
    text("pcode", s.pcode);
    text("packageId", s.packageId);
    return s;
}

}  // namespace game
