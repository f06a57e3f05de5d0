#include "game/record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

namespace {

constexpr int kItemCount = 35;

// A JSON number as a whole number; anything else (a fraction, a number out of range) is 0.
int asInt(const Json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(u);
        }
        auto i = v.get<std::int64_t>();
        if (i > std::numeric_limits<int>::max() || i < std::numeric_limits<int>::min()) return 0;
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Only whole numbers are values of the record (1.0 is 1; 1.5 is no value at all).
        if (!std::isfinite(d) || d != std::floor(d) || d > std::numeric_limits<int>::max() ||
            d < std::numeric_limits<int>::min())
            return 0;
        return static_cast<int>(d);
    }
    return 0;
}

// A record that is not an object cannot hold fields; it becomes an empty one before a write.
void makeObject(Json& rec) {
    if (!rec.is_object()) rec = Json::object();
}

}  // namespace

int field(const Json& rec, const std::string& key) {
    if (!rec.is_object()) return 0;
    auto it = rec.find(key);
    if (it == rec.end()) return 0;
    return asInt(*it);
}

void setField(Json& rec, const std::string& key, int value) {
    makeObject(rec);
    rec[key] = value;
}

int itemValue(const Json& rec, int n) {
    if (n < 1 || !rec.is_object()) return 0;
    auto it = rec.find("item");
    if (it == rec.end() || !it->is_array()) return 0;
    if (static_cast<size_t>(n) > it->size()) return 0;
    return asInt((*it)[static_cast<size_t>(n - 1)]);
}

void setItemValue(Json& rec, int n, int value) {
    if (n < 1) return;
    makeObject(rec);
    Json& list = rec["item"];
    if (!list.is_array()) list = Json::array();
    const size_t want = std::max<size_t>(kItemCount, static_cast<size_t>(n));
    while (list.size() < want) list.push_back(0);
    for (auto& v : list)
        if (!v.is_number()) v = 0;
    list[static_cast<size_t>(n - 1)] = value;
}

}  // namespace game
