#pragma once
// The live stage state record (`kormathData`): one JSON object shared by every scene, the item
// panel and the item viewer for as long as a game is played. Reading a missing or malformed field
// gives 0; writing keeps every other field (unknown ones included) as it is.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

using Json = nlohmann::json;
using Record = std::shared_ptr<Json>;

// Field of the record as a whole number; 0 when absent or not a number.
int field(const Json& rec, const std::string& key);
void setField(Json& rec, const std::string& key, int value);
// Holding value of item n (1..35); 0 when the list is missing, too short or holds no number.
int itemValue(const Json& rec, int n);
// Sets item n's holding value, growing/repairing the list to 35 numbers if it must.
void setItemValue(Json& rec, int n, int value);

}  // namespace game
