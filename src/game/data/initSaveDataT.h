#pragma once
// The initial save records and the start-up check.
#include <string>
#include <vector>

#include "game/record.h"

namespace game {

class BirdBox;

const Json& initialKormathData();  // the 63-field record, all 0
// The 63 field names of the stage record, in their order.
const std::vector<std::string>& kormathFieldNames();
const Json& initialGameSelect();
void init(BirdBox& b);         // writes isFirstAccess, gameSelect, kormathData in that order
void kormathInit(BirdBox& b);  // writes kormathData only
// Start-up check: rewrites all three when one is missing or gameSelect/kormathData is empty.
// Unreadable files are moved aside first (with a warning), never silently destroyed; a game in
// progress that the rewrite replaces is copied aside as well.
void ensureSaveRecords(BirdBox& b);

}  // namespace game
